#!/usr/bin/env bash
# The command line's contract on bad input: exit codes and messages that name the fault.
set -uo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
passes=0
run() {  # NAME EXPECTED_CODE EXPECTED_STDERR_TEXT ("": any) ARGS...
  local name=$1 want=$2 text=$3; shift 3
  "$game" --headless --data-dir "$dir/data" "$@" > "$dir/out" 2> "$dir/err" < "${STDIN:-/dev/null}"
  local got=$?
  if [ "$got" != "$want" ] || { [ -n "$text" ] && ! grep -qF -- "$text" "$dir/err"; }; then
    echo "FAIL $name: exit $got (wanted $want), stderr:"; cat "$dir/err"
    failures=$((failures + 1))
  else
    echo "ok   $name"
    passes=$((passes + 1))
  fi
}

printf '{"storeLink": "x",\n  "broken" }\n' > "$dir/bad.json"
run "malformed settings name the file and line" 1 "bad.json" --settings "$dir/bad.json" --script /dev/null
grep -q "line 2" "$dir/err" || { echo "FAIL: no line number in: $(cat "$dir/err")"; failures=$((failures + 1)); }
run "missing settings file" 1 "nowhere.json" --settings "$dir/nowhere.json" --script /dev/null
run "unknown argument" 2 "unknown argument" --bogus
run "bad device size states the range" 2 "each side from 16 to 8192" --device-size 12by5
run "device size out of range" 2 "each side from 16 to 8192" --device-size 99999999999x720
"$game" --help | grep -qF "each side from 16 to 8192" || { echo "FAIL: usage text lacks the size range"; failures=$((failures + 1)); }
run "negative seed" 2 "0 to 18446744073709551615" --seed -1 --script /dev/null
run "overflowing seed" 2 "0 to 18446744073709551615" --seed 1234567890123456789012345 --script /dev/null
run "largest seed" 0 "" --seed 18446744073709551615 --script /dev/null

printf 'frames 1\nfly away\n' > "$dir/s1"
run "unknown command names its line" 2 "line 2" --script "$dir/s1"
printf 'frames x\n' > "$dir/s2"
run "malformed command" 2 "line 1" --script "$dir/s2"
printf 'frames 1\n\n# a comment\nexpect-screen Gallery\n' > "$dir/s3"
run "failed expectation shows what was found" 1 "line 4" --script "$dir/s3"
# An expectation is held against what the command just before it printed, never an
# earlier dump: here only the store's dump holds the text.
printf 'dump store\ndump screen\n#= "skins"\n' > "$dir/s10"
"$(dirname "$0")/run_scenario.sh" "$game" "$dir/s10" > "$dir/out" 2> "$dir/err"
got=$?
if [ "$got" = 1 ] && grep -qF 'line 3: #= "skins": not in the output of line 2' "$dir/err"; then
  echo "ok   an expectation met only by an earlier dump fails"; passes=$((passes + 1))
else
  echo "FAIL an expectation met only by an earlier dump: exit $got, $(cat "$dir/err")"; failures=$((failures + 1))
fi
printf 'dump screen\n#= "screen"\nframes 1\n#= "screen"\n' > "$dir/s11"
run "an expectation after a command that prints nothing fails" 1 "line 4" --script "$dir/s11"
# A repeat runs its lines, nested ones too, that many times.
printf 'repeat 2\n  repeat 3\n    dump screen\n    #= "transition":true\n  end\nend\nrepeat 0\ndump store\nend\n' > "$dir/s12"
run "repeat" 0 "" --script "$dir/s12"
[ "$(grep -c '"transition":true' "$dir/out")" = 6 ] && [ "$(wc -l < "$dir/out")" = 6 ] ||
  { echo "FAIL: repeat 2 of repeat 3 did not dump 6 times: $(cat "$dir/out")"; failures=$((failures + 1)); }
for bad in "repeat 2:frames 1" "end:" "repeat x:frames 1:end" "repeat -1:end"; do
  IFS=: read -ra lines <<< "$bad"
  printf '%s\n' "${lines[@]}" > "$dir/s13"
  run "refused: ${bad//:/ \/ }" 2 "line 1" --script "$dir/s13"
done
printf 'open NoSuchScreen\n' > "$dir/s4"
run "unknown screen class" 2 "NoSuchScreen" --script "$dir/s4"
for line in "frames 99999999999999999999" "frames 2147483648" "wait 1e300" "wait nan" \
            "store-set big 18446744073709551615" "store-set big -99999999999999999999"; do
  printf 'frames 1\n%s\n' "$line" > "$dir/s6"
  run "refused: $line" 2 "line 2" --script "$dir/s6"
done

printf 'store-set big 9223372036854775807\nstore-set small -9223372036854775808\ndump store\n' > "$dir/s7"
run "64-bit integers are stored" 0 "" --script "$dir/s7"
grep -q '"big":{"type":"integer","value":9223372036854775807}' "$dir/out" &&
  grep -q '"small":{"type":"integer","value":-9223372036854775808}' "$dir/out" ||
  { echo "FAIL: 64-bit integers not stored as given: $(cat "$dir/out")"; failures=$((failures + 1)); }
printf 'frames 2\ndump store\n' > "$dir/s8"
for lang in ES pt-BR; do
  rm -rf "$dir/data"
  run "device language $lang is read as the device's own" 0 "" --device-lang "$lang" --script "$dir/s8"
  want=$(echo "$lang" | cut -c1-2 | tr a-z A-Z)
  grep -q "\"language\":{\"type\":\"text\",\"value\":\"$want\"}" "$dir/out" ||
    { echo "FAIL: --device-lang $lang did not choose $want: $(cat "$dir/out")"; failures=$((failures + 1)); }
done

mkdir -p "$dir/data"
echo "not a store at all" > "$dir/data/wrendle.db"
printf 'frames 2\ndump store\n' > "$dir/s5"
run "a damaged store is kept aside and the game starts" 0 "wrendle.db" --script "$dir/s5"
ls "$dir/data" | grep -q "wrendle.db.damaged-" || { echo "FAIL: damaged store not kept"; failures=$((failures + 1)); }
grep -q '"skins"' "$dir/out" || { echo "FAIL: fresh store not started"; failures=$((failures + 1)); }

run "the roster sheet is drawn" 0 "" --roster-sheet "$dir/roster.png"
head -c 8 "$dir/roster.png" | od -An -c | grep -q "P   N   G" || { echo "FAIL: no roster sheet PNG"; failures=$((failures + 1)); }
run "an unwritable roster sheet names its file" 1 "nowhere/roster.png" --roster-sheet "$dir/nowhere/roster.png"

printf '{"logoTapCount": "seven"}\n' > "$dir/typed.json"
run "a setting of the wrong kind names its key" 1 '"logoTapCount"' --settings "$dir/typed.json" --script /dev/null
printf '{"logoTapCuont": 3}\n' > "$dir/unknown.json"
run "an unknown setting is said and the game starts" 0 '"logoTapCuont"' --settings "$dir/unknown.json" --script /dev/null

# No ad network: no ad shows, nothing is paid; no games service: nothing opens.
printf '{"adVideoAvailable": false, "adInterstitialAvailable": false, "gamesSignIn": "unavailable"}\n' > "$dir/off.json"
printf 'wait 4500\nad-show\nframes 10\ndump ads\ndump callbacks\ndump analytics\nshow-achievements\nwait 1000\ndump tree\ndump achievements\n' > "$dir/s6"
run "no ad network and no games service" 0 "" --settings "$dir/off.json" --script "$dir/s6"
for want in '{"showing":false}' '{"rewards":0,"sharesClosed":0}' '{"action":"noAdFound","category":"ADS","label":"Show","value":1}]' \
            '{"available":false,"signedIn":false,"unlocked":[]}'; do
  grep -qF -- "$want" "$dir/out" || { echo "FAIL: no ads: missing $want in $(cat "$dir/out")"; failures=$((failures + 1)); }
done
grep -q 'GamesViewMC' "$dir/out" && { echo "FAIL: a games view opened without a service"; failures=$((failures + 1)); }

# A damaged analytics log is kept aside; the game starts with a fresh one.
rm -rf "$dir/data"; mkdir -p "$dir/data"
printf '{"cut": ' > "$dir/data/analytics.jsonl"
printf 'wait 500\n' > "$dir/s7"
run "a damaged analytics log is kept aside" 0 "analytics.jsonl" --script "$dir/s7"
ls "$dir/data" | grep -q "analytics.jsonl.damaged-" || { echo "FAIL: damaged log not kept"; failures=$((failures + 1)); }
grep -q '"screenView":"screens::PreLoader"' "$dir/data/analytics.jsonl" || { echo "FAIL: no fresh log"; failures=$((failures + 1)); }
for want in "--help:usage: wrendle" "--version:wrendle [0-9]+\.[0-9]+"; do
  arg=${want%%:*} text=${want#*:}
  if "$game" "$arg" > "$dir/out" 2> "$dir/err" && grep -qE "^$text" "$dir/out"; then
    echo "ok   $arg"
    passes=$((passes + 1))
  else
    echo "FAIL $arg: $(cat "$dir/out" "$dir/err")"; failures=$((failures + 1))
  fi
done

printf 'frames 1\nopen Menu\n' > "$dir/s8"
run "an open refused during a change says so with its line" 0 "line 2: open Menu refused" --script "$dir/s8"

rm -rf "$dir/data" && mkdir -p "$dir/data/inbox"
echo "[{broken" > "$dir/data/notifications.json"
echo "{also broken" > "$dir/data/inbox/gift"
printf 'wait 1000\n' > "$dir/s9"
run "damaged notification files are kept aside" 0 "notifications.json" --script "$dir/s9"
grep -q "inbox/gift" "$dir/err" || { echo "FAIL: damaged inbox file not said: $(cat "$dir/err")"; failures=$((failures + 1)); }
ls "$dir/data" | grep -q "notifications.json.damaged-" || { echo "FAIL: damaged schedule not kept"; failures=$((failures + 1)); }
ls "$dir/data/inbox" | grep -q "gift.damaged-" || { echo "FAIL: damaged inbox file not kept"; failures=$((failures + 1)); }

# SIGTERM ends a script that waits for its next line, through the game's own handler:
# it says so, and the store is closed (a clean close leaves no write-ahead log).
rm -rf "$dir/data"
mkfifo "$dir/lines" "$dir/answers"
"$game" --headless --data-dir "$dir/data" --script - < "$dir/lines" > "$dir/answers" 2> "$dir/err" &
pid=$!
exec 3> "$dir/lines" 4< "$dir/answers"
echo "dump screen" >&3
# The answer comes from the script loop: the game is running and waits for a line.
if read -r -t 60 -u 4 answer && [ -e "$dir/data/wrendle.db-wal" ]; then
  kill -TERM "$pid"
  # A game that does not end is stopped after a while, and fails.
  for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2> /dev/null
  wait "$pid"; got=$?
  if [ "$got" = 143 ] && grep -q "ended by signal 15" "$dir/err" && [ ! -e "$dir/data/wrendle.db-wal" ]; then
    echo "ok   SIGTERM during a script"; passes=$((passes + 1))
  else
    echo "FAIL SIGTERM during a script: exit $got, log left: $(ls "$dir/data"), stderr: $(cat "$dir/err")"
    failures=$((failures + 1))
  fi
else
  echo "FAIL SIGTERM during a script: no answer from the running game, or no open store"
  kill -KILL "$pid"; failures=$((failures + 1))
fi
exec 3>&- 4<&-

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
