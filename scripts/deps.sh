# Sourced by scripts/run and scripts/test: installs the Debian packages the build needs.
# Messages go to standard error so that the game's standard output stays clean.

WRENDLE_PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-mixer-dev libcairo2-dev libharfbuzz-dev libfreetype-dev
  libsqlite3-dev libpugixml-dev nlohmann-json3-dev
  libboost-dev libboost-system-dev libmsgpack-cxx-dev libssl-dev
  libhiredis-dev redis-server openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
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

# Configures (first time) and builds incrementally. $1 build dir, rest: extra cmake args.
wrendle_build() {
  local dir=$1; shift
  local root; root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    wrendle_log "configuring $dir"
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >&2 || exit 1
  fi
  wrendle_log "building $dir"
  cmake --build "$dir" -j "$(nproc)" >&2 || exit 1
}
