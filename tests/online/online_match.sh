#!/usr/bin/env bash
# Two headless games play a whole online match on loopback against a service node
# started here on a free port; both must see the second player win both rounds. With
# "redis" as the third argument, a Redis server and two nodes sharing it are started,
# and each game asks a different node; with "tls", the node speaks TLS with a
# certificate from a CA made here, which the games are told to trust. Each game then
# plays the replay it kept of the match. Everything started here is stopped on exit.
set -euo pipefail
server=$1 game=$2 mode=${3:-one}
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

source "$here/redis.sh"

# Starts a node with the given settings file; its port goes to node_port.
start_node() {
  local n=$1 port=
  # Made here: the node's own redirection may come after the first read of it.
  : > "$dir/server$n.out"
  "$server" --settings "$2" --bind 127.0.0.1 --port 0 > "$dir/server$n.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$dir/server$n.out")
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || { echo "service node $n did not start" >&2; cat "$dir/server$n.out" >&2; exit 1; }
  node_port=$port
}

echo '{}' > "$dir/node.json"
if [ "$mode" = redis ]; then
  command -v redis-server > /dev/null || { echo "redis-server is not installed" >&2; exit 77; }
  start_redis
  echo "{\"redis\": \"127.0.0.1:$rport\"}" > "$dir/node.json"
fi
scheme= trust=
if [ "$mode" = tls ]; then
  ec=(-newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes)
  (cd "$dir" &&
    openssl req -x509 "${ec[@]}" -keyout ca.key -out ca.pem -days 1 -subj /CN=wrendle-test-ca \
      -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign &&
    openssl req "${ec[@]}" -keyout server.key -out server.csr -subj /CN=127.0.0.1 &&
    echo "subjectAltName=IP:127.0.0.1" > ext.cnf &&
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 1 \
      -extfile ext.cnf -out server.pem) > "$dir/openssl.out" 2>&1 ||
    { echo "openssl could not make the test certificates" >&2; cat "$dir/openssl.out" >&2; exit 1; }
  echo "{\"certificate\": \"$dir/server.pem\", \"privateKey\": \"$dir/server.key\"}" > "$dir/node.json"
  scheme=wss://
  trust=", \"multiplayerCaFile\": \"$dir/ca.pem\""
fi
start_node 1 "$dir/node.json"
port1=$node_port port2=$node_port
if [ "$mode" = redis ]; then
  start_node 2 "$dir/node.json"
  port2=$node_port
fi
echo "{\"multiplayerServer\": \"${scheme}127.0.0.1:$port1\"$trust}" > "$dir/first.json"
echo "{\"multiplayerServer\": \"${scheme}127.0.0.1:$port2\"$trust}" > "$dir/second.json"

for role in first second; do
  timeout 90 "$game" --headless --device-size 320x180 --seed 1 --data-dir "$dir/$role" \
    --settings "$dir/$role.json" --script "$here/$role.script" > "$dir/$role.out" 2> "$dir/$role.err" &
  pids+=($!)
done
status=0
n=${#pids[@]}
wait "${pids[n-2]}" || status=1
wait "${pids[n-1]}" || status=1
if [ $status -ne 0 ]; then
  for role in first second; do echo "--- $role" >&2; cat "$dir/$role.out" "$dir/$role.err" >&2; done
  exit 1
fi

# Each device shows itself on the left: the first lost both rounds, the second won them.
check() {
  grep -q "$2" "$dir/$1.out" || { echo "$1: expected $2" >&2; cat "$dir/$1.out" >&2; exit 1; }
}
check first '"cantLeft":0,"cantRight":2'
check second '"cantLeft":2,"cantRight":0'
check first '"remotePlayerName":"Bob"'
check second '"remotePlayerName":"Ann"'
check second '"side":true'
check first '"side":false'
check first '"status":"playing"'
check second '"status":"playing"'

# Each device kept a replay of the online match, made of the updates it took; played
# again it ends as the match ended on that device (a replay that ends at another frame
# or with other numbers than recorded says so, and is refused here).
printf 'wait 4000\nexpect-screen Replay\ntap skipBT\nframes 120\ndump replay\ndump level\n' > "$dir/watch.script"
for role in first second; do
  files=("$dir/$role"/Replays/replay-*.json)
  [ ${#files[@]} -eq 1 ] && [ -f "${files[0]}" ] || { echo "$role: expected one replay" >&2; exit 1; }
  grep -q '"mode":"online"' "${files[0]}" || { echo "$role: the replay is not of the online match" >&2; exit 1; }
  timeout 60 "$game" --headless --device-size 320x180 --data-dir "$dir/$role" --replay "${files[0]}" \
    --script "$dir/watch.script" > "$dir/$role.replay.out" 2> "$dir/$role.replay.err" ||
    { echo "--- $role replay" >&2; cat "$dir/$role.replay.out" "$dir/$role.replay.err" >&2; exit 1; }
  check $role.replay '"ended":true'
  check $role.replay '"refusal":null'
done
check first.replay '"cantLeft":0,"cantRight":2'
check second.replay '"cantLeft":2,"cantRight":0'
