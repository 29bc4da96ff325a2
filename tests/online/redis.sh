# Sourced by the online tests: start_redis starts a Redis server of the test's own,
# keeping nothing on disk; its port goes to rport, its pid to pids, its output to
# $dir/redis.out.

# Redis on a random port: it either binds the port itself and says it is ready, or
# exits at once, and another port is tried. (Redis cannot pick a free port itself.)
start_redis() {
  local pid
  for _ in $(seq 20); do
    rport=$((20000 + RANDOM % 20000))
    redis-server --port "$rport" --bind 127.0.0.1 --save "" --appendonly no > "$dir/redis.out" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
      if grep -q "Ready to accept connections" "$dir/redis.out"; then
        pids+=($pid)
        return
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  echo "redis-server did not start" >&2
  cat "$dir/redis.out" >&2
  exit 1
}
