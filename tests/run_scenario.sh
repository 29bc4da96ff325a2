#!/usr/bin/env bash
# Runs one harness script headless on a fresh data folder. A script may hold
# "#! ARGS" lines with extra command-line arguments, and "#= TEXT" lines with text
# that standard output must contain.
set -euo pipefail
game=$1 script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
args=()
while IFS= read -r line; do args+=($line); done < <(sed -n 's/^#! //p' "$script")
"$game" --headless --data-dir "$dir/data" --seed 1 "${args[@]}" --script "$script" > "$dir/out"
expected=$(sed -n 's/^#= //p' "$script")
if [ -n "$expected" ]; then
  while IFS= read -r want; do
    grep -qF -- "$want" "$dir/out" || { echo "missing in output: $want" >&2; cat "$dir/out" >&2; exit 1; }
  done <<< "$expected"
fi
