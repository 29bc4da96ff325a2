# Writes OUT, a C++ source that defines `const char NAME[]` holding the bytes of IN.
file(READ "${IN}" content HEX)
# Every byte as an escape, one source line a 64-byte chunk.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" content "${content}")
string(REGEX REPLACE "((\\\\x[0-9a-f][0-9a-f]){64})" "\\1\"\n\"" content "${content}")
file(WRITE "${OUT}" "// Generated from ${NAME}; do not edit.\nextern const char ${NAME}[];\nconst char ${NAME}[] =\n\"${content}\";\n")
