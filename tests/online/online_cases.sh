#!/usr/bin/env bash
# What a player meets when the online match does not go well, with real games on
# loopback against service nodes started here: CASE is one of ghost, unreachable,
# stopped, silent, opponentLeft, noJoin, nodeKilled. Each game is driven through a pipe, and every
# step waits for the state the game reports, bounded by a time-out.
set -euo pipefail
server=$1 game=$2 case=$3
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -CONT "$p" 2>/dev/null || true; kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

fail() {
  echo "$case: $*" >&2
  for f in "$dir"/*.out "$dir"/*.err; do [ -e "$f" ] && { echo "--- $f" >&2; tail -20 "$f" >&2; }; done
  exit 1
}

# node NAME SETTINGS [PORT]: starts a node; its pid goes to NAME_pid, its port to NAME_port.
node() {
  local name=$1 port=
  echo "$2" > "$dir/$name.json"
  # Made here: the node's own redirection may come after the first read of it.
  : > "$dir/$name.err"
  "$server" --settings "$dir/$name.json" --bind 127.0.0.1 --port "${3:-0}" > "$dir/$name.err" 2>&1 &
  pids+=($!)
  printf -v "${name}_pid" %s $!
  for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$dir/$name.err")
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || fail "service node $name did not start"
  printf -v "${name}_port" %s "$port"
}

# start NAME PORT: a game reading its commands from a pipe, pointed at the port.
declare -A fd lines gpid
games=0
start() {
  local name=$1
  echo "{\"multiplayerServer\": \"127.0.0.1:$2\"}" > "$dir/$name.json"
  mkfifo "$dir/$name.in"
  "$game" --headless --device-size 320x180 --seed $((++games)) --data-dir "$dir/$name" \
    --settings "$dir/$name.json" --script - < "$dir/$name.in" > "$dir/$name.out" 2> "$dir/$name.err" &
  gpid[$name]=$!
  pids+=($!)
  exec {f}> "$dir/$name.in"
  fd[$name]=$f
  lines[$name]=0
  say "$name" "wait 1500"
}

say() {
  local name=$1
  shift
  printf '%s\n' "$@" >&"${fd[$name]}"
}

# post NAME COMMANDS...: sends the commands, then `dump online`; collect NAME waits for
# the lines their dumps print, into $reply. Games run frames only while they carry out
# a command, so two that must meet are both posted before either is collected.
declare -A want
post() {
  local name=$1
  shift
  say "$name" "$@" "dump online"
  want[$name]=$((lines[$name] + 1 + $(printf '%s\n' "$@" | grep -c '^dump ' || true)))
}
collect() {
  local name=$1
  for _ in $(seq 600); do
    [ "$(wc -l < "$dir/$name.out")" -ge "${want[$name]}" ] && break
    kill -0 "${gpid[$name]}" 2>/dev/null || fail "$name stopped"
    sleep 0.05
  done
  [ "$(wc -l < "$dir/$name.out")" -ge "${want[$name]}" ] || fail "$name did not answer"
  reply=$(sed -n "$((lines[$name] + 1)),${want[$name]}p" "$dir/$name.out")
  lines[$name]=${want[$name]}
}
ask() {
  post "$@"
  collect "$1"
}

# expect TEXT: the last reply holds it.
expect() { [[ $reply == *"$1"* ]] || fail "expected $1 in $reply"; }

# The card the player sees, with the client's state.
card() { ask "$1" "frames 1" "dump tree onlineMessage"; }

looking() { echo "open OnlineLooking {\"player\": {\"skin\": $2, \"name\": \"$1\"}}"; }

# Both games on the wait screen until the match runs.
pair() {
  ask "$1" "$(looking "$1" 0)" "online-wait-status 10000 looking"
  post "$1" "online-wait-status 10000 playing" "online-wait 20000 OnlineLevel" "online-wait-state 15000 GamePlay"
  post "$2" "$(looking "$2" 1)" "online-wait-status 10000 playing" "online-wait 20000 OnlineLevel" \
    "online-wait-state 15000 GamePlay"
  collect "$1"
  expect "\"remotePlayerName\":\"$2\""
  collect "$2"
  expect "\"remotePlayerName\":\"$1\""
}

case $case in
ghost)
  # Ann backs out of the queue to the menu; the two who come later play each other.
  node n '{}'
  for who in Ann Bob Cid; do start "$who" "$n_port"; done
  ask Ann "$(looking Ann 0)" "online-wait-status 10000 looking" "wait 1000" "back" "online-wait 5000 Menu"
  expect '"status":"idle"'
  expect '"matchMaking":false'
  ask Bob "$(looking Bob 1)" "online-wait-status 10000 looking"
  post Bob "online-wait-status 10000 playing"
  post Cid "$(looking Cid 2)" "online-wait-status 10000 playing"
  post Ann "online-wait 2000"
  collect Cid
  expect '"remotePlayerName":"Bob"'
  collect Bob
  expect '"remotePlayerName":"Cid"'
  collect Ann
  ask Ann "expect-screen Menu"
  expect '"status":"idle"'
  expect '"roomID":""'
  expect '"gameRoom":false'
  ;;
unreachable)
  # A node that accepts connections but never answers, then none at all, then a full
  # one: each is said within 10 s, with Retry and Back.
  node n '{}'
  kill -STOP "$n_pid"
  start Ann "$n_port"
  ask Ann "$(looking Ann 0)" "online-wait-status 10000 unreachable"
  card Ann
  expect "Can't reach the game service"
  expect '"btRetry"'
  kill -KILL "$n_pid"
  wait "$n_pid" 2>/dev/null || true
  ask Ann "tap btRetry" "online-wait-status 10000 connecting" "online-wait-status 10000 unreachable"
  expect '"status":"unreachable"'
  node full '{"maxRooms": 0}' "$n_port"
  ask Ann "tap btRetry" "online-wait-status 10000 full"
  card Ann
  expect "The service is full"
  ask Ann "tap btBack" "online-wait 5000 OnlineSelectCharacter"
  expect '"status":"idle"'
  ;;
stopped | silent)
  # The service goes away mid-match: stopped, both games see the drop at once; frozen,
  # both hear nothing for 3 s. Either way the match ends as lost.
  node n '{}'
  start Ann "$n_port"
  start Bob "$n_port"
  pair Ann Bob
  if [ "$case" = stopped ]; then kill -TERM "$n_pid"; else kill -STOP "$n_pid"; fi
  for who in Ann Bob; do post "$who" "online-wait-status 6000 lost" "frames 1" "dump tree onlineMessage"; done
  for who in Ann Bob; do
    collect "$who"
    expect '"status":"lost"'
    expect "Connection lost"
  done
  ask Ann "tap btBack" "online-wait 5000 OnlineSelectCharacter"
  expect '"status":"idle"'
  ;;
opponentLeft)
  # Bob's game goes to the background mid-match: he leaves, and Ann is told.
  node n '{}'
  start Ann "$n_port"
  start Bob "$n_port"
  pair Ann Bob
  post Ann "online-wait-status 5000 opponentLeft" "frames 1" "dump tree onlineMessage"
  ask Bob "deactivate" "online-wait-status 2000 lost" "frames 1" "dump tree onlineMessage"
  expect '"gameRoom":false'
  expect "Connection lost"
  collect Ann
  expect '"status":"opponentLeft"'
  expect "Your opponent left"
  ask Ann "tap btBack" "online-wait 5000 OnlineSelectCharacter"
  ;;
noJoin)
  # Ann is paired while her game is frozen, so she never comes: Bob's room closes and he
  # goes back into the queue; when Ann wakes, her room is gone (refused) and she goes
  # back too. Then they are paired again and play.
  node n '{"joinSeconds": 2}'
  start Ann "$n_port"
  start Bob "$n_port"
  ask Ann "$(looking Ann 0)" "online-wait-status 10000 looking"
  kill -STOP "${gpid[Ann]}"
  ask Bob "$(looking Bob 1)" "online-wait-status 10000 paired" "online-wait-status 10000 looking"
  expect '"notice":"ONLINE_REQUEUED"'
  ask Bob "dump tree waiting"
  expect "NO OPPONENT CAME"
  kill -CONT "${gpid[Ann]}"
  post Ann "online-wait-status 15000 playing"
  post Bob "online-wait-status 15000 playing"
  collect Ann
  expect '"remotePlayerName":"Bob"'
  collect Bob
  expect '"remotePlayerName":"Ann"'
  grep -q "refused" "$dir/Ann.err" || fail "Ann's join was not refused"
  ;;
nodeKilled)
  # Two nodes share a Redis server; one is killed outright during a match on each.
  # Its players, and one waiting in the queue, are told the connection is lost; the
  # match on the other node plays on, and that node pairs newcomers, passing over the
  # dead node's waiter left in the shared queue.
  command -v redis-server > /dev/null || { echo "redis-server is not installed" >&2; exit 77; }
  source "$here/redis.sh"
  start_redis
  node a "{\"redis\": \"127.0.0.1:$rport\"}"
  node b "{\"redis\": \"127.0.0.1:$rport\"}"
  for who in Ann Bob Gus; do start "$who" "$a_port"; done
  for who in Cid Dan Eve Fay; do start "$who" "$b_port"; done
  # Both of a pair wait on one node: their room is made there.
  pair Ann Bob
  pair Cid Dan
  ask Gus "$(looking Gus 2)" "online-wait-status 10000 looking"
  kill -KILL "$a_pid"
  for who in Ann Bob Gus; do post "$who" "online-wait-status 6000 lost" "frames 1" "dump tree onlineMessage"; done
  for who in Ann Bob Gus; do
    collect "$who"
    expect '"status":"lost"'
    expect "Connection lost"
  done
  # The first player attacks; the second sees it come: the room still runs the fight.
  post Dan "online-wait-letter 5000 l"
  ask Cid "key-down 65" "online-wait 1200" "key-up 65"
  expect '"status":"playing"'
  expect '"gameRoom":true'
  collect Dan
  expect '"status":"playing"'
  expect '"gameRoom":true'
  ask Eve "$(looking Eve 3)" "online-wait-status 10000 looking"
  post Eve "online-wait-status 20000 playing"
  post Fay "$(looking Fay 4)" "online-wait-status 20000 playing"
  collect Eve
  expect '"remotePlayerName":"Fay"'
  collect Fay
  expect '"remotePlayerName":"Eve"'
  ;;
*)
  fail "no such case"
  ;;
esac
