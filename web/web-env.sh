# Sourced by the browser build's scripts: what Debian's emscripten needs from the shell.

# Its JavaScript optimiser loads Debian's acorn, which the node on the PATH may not find.
WRENDLE_NODE_MODULES=$(dpkg -L node-acorn 2>/dev/null | sed -n 's|/acorn$||p' | grep -v '/bin$' | head -n 1)
export NODE_PATH=$WRENDLE_NODE_MODULES${NODE_PATH:+:$NODE_PATH}
# With node's own fetch, emscripten's output asks for its .wasm by URL and fails under
# node, which configure probes run their test programs with.
export NODE_OPTIONS=--no-experimental-fetch
