#!/usr/bin/env bash
# Builds the static WebAssembly libraries the browser build links, from Debian's own
# source packages, into build-web/deps (the prefix). Each library is built once: a stamp
# naming its source version (and its patches' digest) marks it done, so a second run
# skips it. With --threads, the same libraries for the threaded build (shared memory,
# locks of their own) go into build-web/deps-threads.
# Usage: web/build-libraries.sh [BUILD-WEB-DIR] [--threads]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-web}
threads=0
[ "${2:-}" = "--threads" ] && threads=1
if [ $threads -eq 1 ]; then
    prefix=$out/deps-threads
    work=$out/deps-build-threads
else
    prefix=$out/deps
    work=$out/deps-build
fi
# The source packages are fetched once for both.
downloads=$out/deps-build/download
jobs=${WRENDLE_JOBS:-4}
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$prefix/.stamps" "$work"
prefix=$(cd "$prefix" && pwd)
work=$(cd "$work" && pwd)

log() { printf 'wrendle web: %s\n' "$*" >&2; }

# Debian source package names, in build order (later ones link earlier ones).
LIBRARIES=(zlib libpng1.6 freetype harfbuzz pixman cairo libsdl2 libogg libvorbis libsdl2-mixer sqlite3 pugixml)

source "$root/scripts/deps.sh"
wrendle_install_deps "${WRENDLE_WEB_PACKAGES[@]}"
source "$root/web/web-env.sh"

# The version apt-get source would fetch, from the source lists; empty when unknown.
source_version() {
    apt-get source --print-uris "$1" 2>/dev/null | sed -n "s/^'[^']*' $1_\([^ ]*\)\.dsc .*/\1/p" | head -n 1
}

# Fills VERSION for every library, adding the source lists first when they are missing.
declare -A VERSION
ensure_sources() {
    local missing=0 lib
    for lib in "${LIBRARIES[@]}"; do
        VERSION[$lib]=$(source_version "$lib")
        [ -n "${VERSION[$lib]}" ] || missing=1
    done
    [ $missing -eq 0 ] && return 0
    local f changed=0
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        if grep -q '^Types:' "$f" && ! grep -q '^Types:.*deb-src' "$f"; then
            sed -i 's/^Types: *deb *$/Types: deb deb-src/' "$f"
            changed=1
        fi
    done
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list && ! grep -q '^deb-src ' /etc/apt/sources.list; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >> /etc/apt/sources.list
        changed=1
    fi
    [ $changed -eq 1 ] && log "added the deb-src type to the Debian sources"
    apt-get update >&2
    for lib in "${LIBRARIES[@]}"; do VERSION[$lib]=$(source_version "$lib"); done
}

# Fetches and unpacks the source package into $work/NAME-VERSION; prints that folder.
fetch() {
    local name=$1 version=$2 dir=$work/$1-$2
    if [ ! -d "$dir" ]; then
        mkdir -p "$downloads/$name"
        [ -f "$downloads/$name/${name}_$version.dsc" ] ||
            (cd "$downloads/$name" && apt-get source --download-only "$name" >&2) || true
        local dsc=$downloads/$name/${name}_$version.dsc
        [ -f "$dsc" ] || { log "could not fetch the source of $name"; exit 1; }
        if ! dpkg-source --no-check -x "$dsc" "$dir" >&2; then
            # A source package whose Debian changes cannot be had: its upstream tarball.
            rm -rf "$dir"
            local orig
            orig=$(ls "$downloads/$name/${name}_${version%-*}".orig.tar.* 2>/dev/null | head -n 1)
            [ -n "$orig" ] || { log "no upstream tarball for $name"; exit 1; }
            mkdir -p "$dir"
            tar -xf "$orig" -C "$dir" --strip-components=1
        fi
    fi
    echo "$dir"
}

# Older config.sub files do not know emscripten.
fresh_config_scripts() {
    local f
    for f in $(find "$1" -name config.sub -o -name config.guess); do
        cp "/usr/share/misc/$(basename "$f")" "$f"
    done
}

autotools_build() {
    local dir=$1; shift
    fresh_config_scripts "$dir"
    (cd "$dir" && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" \
        --disable-shared --enable-static "$@" >&2 && emmake make -j"$jobs" >&2 && emmake make install >&2)
}

meson_build() {
    local dir=$1; shift
    (cd "$dir" && rm -rf build-wasm && meson setup build-wasm --cross-file "$work/emscripten.cross" \
        --prefix="$prefix" --libdir=lib --buildtype=plain --default-library=static --wrap-mode=nofallback "$@" >&2 &&
        ninja -C build-wasm -j"$jobs" >&2 && ninja -C build-wasm install >&2)
}

cmake_build() {
    local dir=$1; shift
    (cd "$dir" && rm -rf build-wasm && emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >&2 &&
        cmake --build build-wasm -j"$jobs" >&2 && cmake --install build-wasm >&2)
}

# Meson's threads dependency puts -pthread into the installed .pc files, which would
# force shared memory on every program that links the library: only the threaded
# build keeps it.
drop_meson_threads() {
    [ $threads -eq 1 ] || sed -i "s/dependency('threads'[^)]*)/dependency('', required : false)/" "$@"
}

build_zlib() {
    (cd "$1" && emconfigure ./configure --static --prefix="$prefix" >&2 &&
        emmake make -j"$jobs" libz.a >&2 && emmake make install >&2)
}

build_libpng1.6() {
    autotools_build "$1" --disable-tools --without-binconfigs --enable-hardware-optimizations=no
}

build_freetype() {
    meson_build "$1" -Dzlib=system -Dpng=enabled -Dbzip2=disabled -Dbrotli=disabled -Dharfbuzz=disabled -Dmmap=disabled
}

build_harfbuzz() {
    drop_meson_threads "$1/meson.build"
    local mt=()
    [ $threads -eq 1 ] || mt=(-Dcpp_args=-DHB_NO_MT)
    meson_build "$1" "${mt[@]}" -Dfreetype=enabled -Dglib=disabled -Dgobject=disabled -Dcairo=disabled \
        -Dicu=disabled -Dgraphite2=disabled -Dchafa=disabled -Dtests=disabled -Ddocs=disabled \
        -Dintrospection=disabled -Dbenchmark=disabled
}

build_pixman() {
    drop_meson_threads "$1/meson.build"
    meson_build "$1" -Dloongson-mmi=disabled -Dmmx=disabled -Dsse2=disabled -Dssse3=disabled -Dvmx=disabled \
        -Darm-simd=disabled -Dneon=disabled -Da64-neon=disabled -Diwmmxt=disabled -Dmips-dspr2=disabled \
        -Dgnu-inline-asm=disabled -Dopenmp=disabled -Dtimers=false -Dgtk=disabled -Dlibpng=disabled -Dtests=disabled
}

build_cairo() {
    local dir=$1
    # Debian's patches touch configure.ac.
    (cd "$dir" && GTKDOCIZE=true autoreconf -fi >&2)
    python3 "$root/web/patches/cairo-spline-points.py" "$dir/src"
    fresh_config_scripts "$dir"
    # Its float-endianness probe greps object files, which fails on wasm; with no
    # threads it needs no locks.
    local locks=-DCAIRO_NO_MUTEX=1
    [ $threads -eq 0 ] || locks=
    (cd "$dir" && ax_cv_c_float_words_bigendian=no CFLAGS="$CFLAGS $locks" \
        emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --enable-static \
        --enable-ft --disable-fc --enable-png --disable-xlib --disable-xlib-xrender --disable-xcb --disable-xlib-xcb \
        --disable-xcb-shm --disable-gl --disable-glesv2 --disable-glesv3 --disable-egl --disable-glx --disable-wgl \
        --disable-ps --disable-pdf --disable-svg --disable-script --disable-interpreter --disable-trace \
        --disable-symbol-lookup --disable-gobject --disable-full-testing --disable-valgrind --disable-quartz \
        --disable-win32 --disable-directfb --disable-vg --disable-cogl --disable-drm --disable-tee --disable-xml \
        --disable-test-surfaces >&2 &&
        emmake make -C src -j"$jobs" >&2 && emmake make -C src install >&2)
}

build_libsdl2() {
    cmake_build "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_libogg() {
    # Its CMake build fails under emcmake ("No 16 bit type found").
    autotools_build "$1"
}

build_libvorbis() {
    autotools_build "$1" --disable-docs --disable-examples --disable-oggtest
}

build_libsdl2-mixer() {
    cmake_build "$1" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON
}

build_sqlite3() {
    local dir=$1
    # Debian ships the full tree: the amalgamation is generated with the host compiler.
    (cd "$dir" && mkdir -p build-host && cd build-host && env -u CFLAGS -u CXXFLAGS ../configure >&2 &&
        make sqlite3.c sqlite3.h >&2 &&
        emcc $CFLAGS -DSQLITE_THREADSAFE=$threads -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o >&2 &&
        rm -f libsqlite3.a && emar rcs libsqlite3.a sqlite3.o &&
        cp libsqlite3.a "$prefix/lib/" && cp sqlite3.h "$dir/src/sqlite3ext.h" "$prefix/include/")
    local version
    version=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$dir/build-host/sqlite3.h")
    cat > "$prefix/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
PC
}

build_pugixml() {
    cmake_build "$1" -DPUGIXML_BUILD_TESTS=OFF
}

cat > "$work/emscripten.cross" <<CROSS
[binaries]
c = 'emcc'
cpp = 'em++'
ar = 'emar'
ranlib = 'emranlib'
pkgconfig = 'pkg-config'
exe_wrapper = 'node'

[host_machine]
system = 'emscripten'
cpu_family = 'wasm32'
cpu = 'wasm32'
endian = 'little'
CROSS

if [ $threads -eq 1 ]; then
    export CFLAGS="-O2 -pthread" CXXFLAGS="-O2 -pthread" LDFLAGS="-L$prefix/lib -pthread"
else
    export CFLAGS="-O2" CXXFLAGS="-O2" LDFLAGS="-L$prefix/lib"
fi
export CPPFLAGS="-I$prefix/include"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=

ensure_sources
for lib in "${LIBRARIES[@]}"; do
    version=${VERSION[$lib]}
    [ -n "$version" ] || { log "no source package $lib"; exit 1; }
    stamp=$prefix/.stamps/${lib}_$version
    # A library is built again when its build steps or its patches change: one built
    # before a fix would keep the fault.
    patches=("$root/web/patches/$lib"-*)
    stamp+=_$({ declare -f fresh_config_scripts autotools_build meson_build cmake_build drop_meson_threads "build_$lib"; if [ -e "${patches[0]}" ]; then cat "${patches[@]}"; fi; } | sha256sum | cut -c1-12)
    [ -f "$stamp" ] && continue
    log "building $lib $version"
    started=$(date +%s)
    dir=$(fetch "$lib" "$version")
    "build_$lib" "$dir" || { log "$lib failed"; exit 1; }
    rm -f "$prefix/.stamps/$lib"_*
    touch "$stamp"
    log "built $lib in $(( $(date +%s) - started )) s"
done
if [ $threads -eq 0 ] && grep -l -- '-pthread' "$prefix"/lib/pkgconfig/*.pc >&2; then
    log "a library asks for threads; the browser build has none"
    exit 1
fi
