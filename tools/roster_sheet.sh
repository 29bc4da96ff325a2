#!/bin/sh
# Redraws docs/roster.png: every character of the roster on a thumb in its costume and
# hand colour, captioned with its id and name, drawn by the game's own renderer.
# Run from anywhere after configuring the build (see README).
set -e
cd "$(dirname "$0")/.."
cmake --build build -j4 --target wrendle >&2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
build/wrendle --data-dir "$data" --roster-sheet docs/roster.png
echo "roster_sheet: wrote docs/roster.png" >&2
