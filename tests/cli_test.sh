#!/usr/bin/env bash
# The command line's contract on bad input: exit codes and messages that name the fault.
set -uo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
run() {  # NAME EXPECTED_CODE EXPECTED_STDERR_TEXT ARGS...
  local name=$1 want=$2 text=$3; shift 3
  "$game" --headless --data-dir "$dir/data" "$@" > "$dir/out" 2> "$dir/err" < "${STDIN:-/dev/null}"
  local got=$?
  if [ "$got" != "$want" ] || ! grep -qF -- "$text" "$dir/err"; then
    echo "FAIL $name: exit $got (wanted $want), stderr:"; cat "$dir/err"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

printf '{"storeLink": "x",\n  "broken" }\n' > "$dir/bad.json"
run "malformed settings name the file and line" 1 "bad.json" --settings "$dir/bad.json" --script /dev/null
grep -q "line 2" "$dir/err" || { echo "FAIL: no line number in: $(cat "$dir/err")"; failures=$((failures + 1)); }
run "missing settings file" 1 "nowhere.json" --settings "$dir/nowhere.json" --script /dev/null
run "unknown argument" 2 "unknown argument" --bogus
run "bad device size" 2 "--device-size" --device-size 12by5

printf 'frames 1\nfly away\n' > "$dir/s1"
run "unknown command names its line" 2 "line 2" --script "$dir/s1"
printf 'frames x\n' > "$dir/s2"
run "malformed command" 2 "line 1" --script "$dir/s2"
printf 'frames 1\n\n# a comment\nexpect-screen Gallery\n' > "$dir/s3"
run "failed expectation shows what was found" 1 "line 4" --script "$dir/s3"
printf 'open NoSuchScreen\n' > "$dir/s4"
run "unknown screen class" 2 "NoSuchScreen" --script "$dir/s4"

mkdir -p "$dir/data"
echo "not a store at all" > "$dir/data/wrendle.db"
printf 'frames 2\ndump store\n' > "$dir/s5"
run "a damaged store is kept aside and the game starts" 0 "wrendle.db" --script "$dir/s5"
ls "$dir/data" | grep -q "wrendle.db.damaged-" || { echo "FAIL: damaged store not kept"; failures=$((failures + 1)); }
grep -q '"skins"' "$dir/out" || { echo "FAIL: fresh store not started"; failures=$((failures + 1)); }

echo "$((12 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
