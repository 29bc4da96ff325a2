#!/usr/bin/env bash
# Runs one harness script headless on a fresh data folder. A script may hold "#! ARGS"
# lines with extra command-line arguments; its "#= TEXT" lines are expectations that the
# harness itself holds against the output of the command just before each.
set -euo pipefail
game=$1 script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
args=()
while IFS= read -r line; do args+=($line); done < <(sed -n 's/^#! //p' "$script")
"$game" --headless --data-dir "$dir/data" --seed 1 "${args[@]}" --script "$script" > "$dir/out"
