#!/usr/bin/env bash
# The layers of src/: a file may include its own room and the rooms of lower lines,
# never a room of its own line or of a higher one. A room is a top folder of src/ or
# of src/game/; rooms joined by "+" count as one. src/main.cpp stands above them all.
set -uo pipefail
src=${1:?usage: layering.sh SRC_DIR}
layers='
engine rules
game/shell
game/presentation game/services
game/progress
game/skins
game/popups game/promos
game/levels+game/tournament+game/replays
game/minigames
game/screens
app
'
cd "$src" || exit 2
find engine rules game app -name '*.h' -o -name '*.cpp' | sort |
  xargs grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  awk -v layers="$layers" '
    # The room of a path under src/, or "" for a path that names none (a header of
    # the same folder, a third-party one).
    function room(path,   n, p) {
      n = split(path, p, "/")
      if (n < 2) return ""
      if (p[1] == "game") return n < 3 ? "" : "game/" p[2]
      return p[1]
    }
    BEGIN {
      nl = split(layers, line, "\n")
      for (i = 1; i <= nl; ++i) {
        nr = split(line[i], rooms, " ")
        for (j = 1; j <= nr; ++j) {
          ng = split(rooms[j], members, "+")
          for (k = 1; k <= ng; ++k) { level[members[k]] = i; group[members[k]] = rooms[j] }
        }
      }
    }
    {
      file = $0; sub(/:.*/, "", file)
      inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
      from = room(file); to = room(inc)
      if (!(from in level)) { print file ": the room " from " has no line in the layers"; bad = 1; next }
      if (to == "") next
      if (!(to in level)) { print file ": includes " inc ", whose room has no line in the layers"; bad = 1; next }
      if (group[to] == group[from]) next
      if (level[to] >= level[from]) { print file ": " from " includes " inc; bad = 1 }
    }
    END { exit bad }
  '
