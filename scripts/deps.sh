# Sourced by scripts/run and scripts/test: installs the Debian packages the build needs.
# Messages go to standard error so that the game's standard output stays clean.

WRENDLE_PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-mixer-dev libcairo2-dev libharfbuzz-dev libfreetype-dev
  libsqlite3-dev libpugixml-dev nlohmann-json3-dev
  libboost-dev libboost-system-dev libmsgpack-cxx-dev libssl-dev
  libhiredis-dev redis-server openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev lld
)

# What the browser build adds: Debian's emscripten, the tools that build the libraries
# from their source packages, and the browser its tests run in.
WRENDLE_WEB_PACKAGES=(
  emscripten dpkg-dev cmake meson ninja-build pkg-config make autoconf automake libtool
  autotools-dev gperf tcl node-acorn gcc python3 chromium
)

wrendle_log() { printf 'wrendle: %s\n' "$*" >&2; }

# Installs the packages named, or the desktop build's when none are.
wrendle_install_deps() {
  local missing=() p wanted=("$@")
  [ ${#wanted[@]} -gt 0 ] || wanted=("${WRENDLE_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    wrendle_log "missing packages: ${missing[*]}"
    wrendle_log "install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  wrendle_log "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update >&2 || { wrendle_log "apt-get update failed"; exit 1; }
  apt-get install -y --no-install-recommends "${missing[@]}" >&2 || { wrendle_log "apt-get install failed"; exit 1; }
}

# The sanitized tree, build-sanitize: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer. Its libraries carry libFuzzer's instrumentation, so the same
# objects serve the sanitized tests and the fuzz targets (scripts/test, scripts/fuzz).
# Line tables only (-g1): the backtraces keep their files and lines, the objects stay small.
WRENDLE_SANITIZE_ARGS=(-DCMAKE_CXX_COMPILER=clang++ -DWRENDLE_FUZZ=ON -DWRENDLE_BENCH=OFF
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")

# Configures $1 (build dir) with the cmake args that follow: the first time, and again
# from scratch when the args differ from those it was configured with.
wrendle_configure() {
  local dir=$1; shift
  local root; root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  local args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "$@")
  local stamp; stamp=$(printf '%q ' "${args[@]}")
  if [ -f "$dir/CMakeCache.txt" ] && [ "$(cat "$dir/.wrendle-args" 2>/dev/null)" = "$stamp" ]; then
    return 0
  fi
  wrendle_log "configuring $dir"
  local fresh=()
  [ -f "$dir/CMakeCache.txt" ] && fresh=(--fresh)
  cmake "${fresh[@]}" -S "$root" -B "$dir" "${args[@]}" >&2 || exit 1
  printf '%s' "$stamp" > "$dir/.wrendle-args"
}

# Configures (see wrendle_configure) and builds incrementally. $1 build dir, rest: extra
# cmake args.
wrendle_build() {
  local dir=$1
  wrendle_configure "$@"
  wrendle_log "building $dir"
  cmake --build "$dir" -j "$(nproc)" >&2 || exit 1
}
