#!/usr/bin/env bash
# The browser build: installs Debian's emscripten, builds the libraries the game links from Debian's own
# source packages into a cache outside the checkout, then builds the game into build-web/web/.
#
#   ./scripts/web.sh           set up (a cache hit takes seconds) and build
#   ./scripts/web.sh --serve   build, then serve build-web/web on http://localhost:${FB_WEB_PORT:-8080}/
#   ./scripts/web.sh --check [PNG]
#                              build, serve it for a moment and open it in headless Chromium (Debian's
#                              chromium, installed when missing, driven by playwright-core from npm):
#                              the game must draw its first frame; its screenshot
#                              goes to PNG (default build-web/splash.png)
#
# The cache lives in ${XDG_CACHE_HOME:-$HOME/.cache}/flickboard-web/emscripten-<version>/: one prefix
# (include/, lib/) and a stamp per library naming its source package's version, so a new Debian version of
# one library rebuilds that library only. No emscripten port is used: ports download at build time.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${FB_WEB_JOBS:-4}"
PORT="${FB_WEB_PORT:-8080}"
SERVE=0
CHECK=""
while [ $# -gt 0 ]; do
    arg="$1"
    shift
    case "$arg" in
    --serve) SERVE=1 ;;
    --check)
        CHECK="$ROOT/build-web/splash.png"
        if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
            CHECK="$(realpath -m "$1")"
            shift
        fi
        ;;
    -h | --help)
        sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "web.sh: unknown argument $arg (see --help)" >&2
        exit 2
        ;;
    esac
done

say() { echo "web.sh: $*"; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo > /dev/null 2>&1; then
        sudo "$@"
    else
        echo "web.sh: run as root: $*" >&2
        exit 1
    fi
}

# Debian's packages the build needs: emscripten itself, dpkg-source and the native tools sqlite's
# amalgamation is made with, and the header-only libraries the game shares with the desktop build.
need=()
command -v emcc > /dev/null 2>&1 || need+=(emscripten)
command -v dpkg-source > /dev/null 2>&1 || need+=(dpkg-dev)
command -v tclsh > /dev/null 2>&1 || need+=(tcl)
command -v cc > /dev/null 2>&1 || need+=(gcc)
command -v make > /dev/null 2>&1 || need+=(make)
command -v ninja > /dev/null 2>&1 || need+=(ninja-build)
[ -d /usr/include/nlohmann ] || need+=(nlohmann-json3-dev)
[ -d /usr/include/CLI ] || need+=(libcli11-dev)
[ -d /usr/include/spdlog ] || need+=(libspdlog-dev)
[ -d /usr/include/fmt ] || need+=(libfmt-dev)
[ -e /usr/include/tweeny/tweeny.h ] || [ -e /usr/include/tweeny.h ] || need+=(libtweeny-dev)
[ -e /usr/include/GLES3/gl3.h ] || true # emscripten brings its own GLES3 headers
if [ ${#need[@]} -gt 0 ]; then
    say "installing ${need[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${need[@]}"
fi

# apt-get source needs deb-src lines; a machine without them gets a file of its own.
has_src() { grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; }
if ! has_src; then
    say "adding Debian's source packages to apt (/etc/apt/sources.list.d/flickboard-src.sources)"
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
    as_root tee /etc/apt/sources.list.d/flickboard-src.sources > /dev/null << EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    as_root apt-get update -q
fi

EMVER="$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\).*/\1/p')"
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/flickboard-web/emscripten-${EMVER:-unknown}"
PREFIX="$CACHE/prefix"
mkdir -p "$CACHE/src" "$CACHE/build" "$CACHE/stamps" "$PREFIX/include" "$PREFIX/lib"

UPDATED="$CACHE/stamps/.apt-updated.$$" # once a run, whichever package asks first
trap 'rm -f "$UPDATED"' EXIT
srcversion() {
    local v
    v="$(apt-cache showsrc "$1" 2> /dev/null | awk '/^Version:/ {print $2; exit}')"
    if [ -z "$v" ] && [ ! -e "$UPDATED" ] && ! ls "$CACHE/src/$1"_*.dsc > /dev/null 2>&1; then
        # deb-src is there but apt has not read its lists yet.
        as_root apt-get update -q >&2
        touch "$UPDATED"
        v="$(apt-cache showsrc "$1" 2> /dev/null | awk '/^Version:/ {print $2; exit}')"
    fi
    if [ -z "$v" ]; then
        # Already fetched once but the source lists are gone: use what the cache holds.
        v="$(ls "$CACHE/src" 2> /dev/null | sed -n "s/^$1_\(.*\)\.dsc$/\1/p" | sort -V | tail -1)"
    fi
    [ -n "$v" ] || {
        echo "web.sh: no source package $1 (apt-get update, and deb-src in apt's lists?)" >&2
        exit 1
    }
    echo "$v"
}

# Unpacks source package $1 at version $2 (Debian's patches applied); prints the tree's folder.
unpacked() {
    local pkg="$1" ver="$2" tree="$CACHE/src/$1-$2"
    if [ ! -d "$tree" ]; then
        if [ ! -e "$CACHE/src/${pkg}_${ver#*:}.dsc" ]; then
            (cd "$CACHE/src" && apt-get source --download-only "$pkg=$ver" > /dev/null 2>&1) ||
                (cd "$CACHE/src" && apt-get source --download-only "$pkg=$ver") >&2
        fi
        dpkg-source --no-check -x "$CACHE/src/${pkg}_${ver#*:}.dsc" "$tree.tmp" > /dev/null
        mv "$tree.tmp" "$tree"
    fi
    echo "$tree"
}

# Builds a CMake project from source package $1 into the prefix, with the further cache entries given.
cmake_lib() {
    local pkg="$1"
    shift
    local ver tree stamp key
    ver="$(srcversion "$pkg")"
    stamp="$CACHE/stamps/$pkg"
    key="$ver $*" # a changed option builds the library anew too
    if [ "$(cat "$stamp" 2> /dev/null)" = "$key" ]; then return; fi
    say "building $pkg $ver"
    tree="$(unpacked "$pkg" "$ver")"
    rm -rf "$CACHE/build/$pkg"
    emcmake cmake -S "$tree" -B "$CACHE/build/$pkg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF "$@" > "$CACHE/build/$pkg.log" 2>&1 ||
        { tail -30 "$CACHE/build/$pkg.log" >&2; exit 1; }
    cmake --build "$CACHE/build/$pkg" -j"$JOBS" >> "$CACHE/build/$pkg.log" 2>&1 ||
        { tail -30 "$CACHE/build/$pkg.log" >&2; exit 1; }
    cmake --install "$CACHE/build/$pkg" >> "$CACHE/build/$pkg.log" 2>&1 ||
        { tail -30 "$CACHE/build/$pkg.log" >&2; exit 1; }
    echo "$key" > "$stamp"
}

# sqlite's tree makes its one-file amalgamation with native tools (lemon, tclsh); emcc then compiles that
# file into a static library. One page is one process: no threads, and a rollback journal rather than the
# write-ahead log (whose shared-memory index needs mmap of a file, which the browser's file system only
# imitates).
sqlite_lib() {
    local ver tree b key stamp="$CACHE/stamps/sqlite3"
    ver="$(srcversion sqlite3)"
    key="$ver threadsafe=0 omit-wal"
    if [ "$(cat "$stamp" 2> /dev/null)" = "$key" ]; then return; fi
    say "building sqlite3 $ver"
    tree="$(unpacked sqlite3 "$ver")"
    b="$CACHE/build/sqlite3"
    rm -rf "$b" && mkdir -p "$b"
    (cd "$b" && "$tree/configure" --disable-tcl > ../sqlite3.log 2>&1 && make sqlite3.c >> ../sqlite3.log 2>&1) ||
        { tail -30 "$CACHE/build/sqlite3.log" >&2; exit 1; }
    (cd "$b" && emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_WAL && emar rcs libsqlite3.a sqlite3.o) >> "$CACHE/build/sqlite3.log" 2>&1 ||
        { tail -30 "$CACHE/build/sqlite3.log" >&2; exit 1; }
    cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$PREFIX/include/" 2> /dev/null || cp "$b/sqlite3.h" "$PREFIX/include/"
    cp "$b/libsqlite3.a" "$PREFIX/lib/"
    echo "$key" > "$stamp"
}

# The header-only libraries come from the same Debian packages the desktop build uses; they are copied
# into the prefix so that the web build never searches the host's /usr/include.
headers() {
    local key
    key="$(dpkg-query -W -f '${Version} ' nlohmann-json3-dev libcli11-dev libspdlog-dev libfmt-dev libtweeny-dev 2> /dev/null)"
    if [ "$(cat "$CACHE/stamps/headers" 2> /dev/null)" = "$key" ]; then return; fi
    say "copying the header-only libraries"
    for d in nlohmann CLI spdlog fmt tweeny; do
        [ -e "/usr/include/$d" ] && rm -rf "$PREFIX/include/$d" && cp -r "/usr/include/$d" "$PREFIX/include/"
    done
    [ -e /usr/include/tweeny.h ] && cp /usr/include/tweeny*.h "$PREFIX/include/" 2> /dev/null
    echo "$key" > "$CACHE/stamps/headers"
}

start=$(date +%s)
headers
sqlite_lib
cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
cmake_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
cmake_lib libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
cmake_lib box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_lib bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF
say "libraries ready in $PREFIX ($(($(date +%s) - start)) s)"

BUILD="$ROOT/build-web"
if [ ! -e "$BUILD/build.ninja" ]; then
    emcmake cmake -S "$ROOT" -B "$BUILD" -G Ninja -DFB_WEB=ON -DFB_WEB_PREFIX="$PREFIX" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$BUILD" -j"$JOBS"
say "built $BUILD/web/index.html ($(($(date +%s) - start)) s in all)"

if [ -n "$CHECK" ]; then
    command -v chromium > /dev/null 2>&1 || {
        say "installing chromium"
        as_root apt-get update -q
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q chromium
    }
    port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
    python3 -m http.server "$port" --bind 127.0.0.1 --directory "$BUILD/web" > "$BUILD/serve.log" 2>&1 &
    server=$!
    trap 'kill "$server" 2> /dev/null; rm -f "$UPDATED"' EXIT
    for _ in $(seq 50); do
        python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2> /dev/null && break
        sleep 0.1
    done
    # playwright-core drives the system's Chromium (it downloads no browser of its own); it is kept in the
    # cache beside the libraries.
    if [ ! -d "$CACHE/node/node_modules/playwright-core" ]; then
        command -v npm > /dev/null 2>&1 || as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q npm
        say "installing playwright-core into $CACHE/node"
        npm install --silent --no-audit --no-fund --prefix "$CACHE/node" playwright-core@1 > /dev/null
    fi
    rm -f "$CHECK"
    NODE_PATH="$CACHE/node/node_modules" node "$ROOT/scripts/web_check.js" "http://127.0.0.1:$port/" "$CHECK" \
        "$(command -v chromium)"
    say "the splash draws in Chromium; screenshot: $CHECK"
fi

if [ "$SERVE" -eq 1 ]; then
    say "serving $BUILD/web on http://localhost:$PORT/ (Ctrl-C stops)"
    exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$BUILD/web"
fi
