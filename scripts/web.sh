#!/usr/bin/env bash
# The game in a browser. Usage:
#   scripts/web.sh            installs what it needs, builds the libraries and the game for
#                             WebAssembly into build/web/site/
#   scripts/web.sh serve PORT serves build/web/site/ on 127.0.0.1:PORT
#   scripts/web.sh test [--whole-road]
#                             builds, then plays the page in headless Chromium (tests/web/)
# The libraries are built from Debian's own source packages into a cache outside the clone
# ($CARSERVICE_WEB_CACHE, default ~/.cache/carservice-web), one folder per set of source
# versions and flags, so a second build only rebuilds the game.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
export NODE_PATH=/usr/share/nodejs   # emcc's JS tools need Debian's acorn with any node

packages=(emscripten chromium chromium-driver dpkg-dev cmake ninja-build nlohmann-json3-dev python3
          g++ pkg-config libsdl2-dev libsdl2-image-dev    # these three: the icon maker, on the host
          libstb-dev)                                     # stb_truetype's header, which sets the text
# Each library's source package; built in this order.
sources=(zlib libpng1.6 libjpeg-turbo libsdl2 libsdl2-image)
# One kind of build for every library and the game: without threads (see docs/architecture.md).
cflags="-O2"
jobs=${CARSERVICE_WEB_JOBS:-4}

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    echo "web: installing ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# apt with a private source list and state: deb-src lines for the suites this machine
# installs from (main and its updates; the security suite lacks some of these sources), so
# the machine's own apt set-up is never touched.
apt_src=()
private_apt() {
    local dir=$1
    mkdir -p "$dir/lists/partial" "$dir/archives/partial"
    : >"$dir/sources.list"
    apt-cache policy | awk '$2 ~ /^https?:/ && $3 ~ /\/main$/ { split($3, s, "/"); print $2, s[1] }' |
        sort -u | while read -r uri suite; do
            case $suite in *-security) continue ;; esac
            echo "deb-src $uri $suite main" >>"$dir/sources.list"
        done
    apt_src=(apt-get -qq -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
             -o Dir::State::Lists="$dir/lists" -o Dir::Cache::Archives="$dir/archives" -o APT::Sandbox::User=root)
    "${apt_src[@]}" update
}

# The version of each source package that apt would fetch, in the order above.
source_versions() {
    for s in "${sources[@]}"; do
        "${apt_src[@]}" -o APT::Get::Print-URIs=1 source --download-only "$s" 2>/dev/null |
            awk -v s="$s" '/\.dsc/ { gsub(/\x27/, "", $2); sub(/\.dsc$/, "", $2); print $2; exit }'
    done
}

# Emscripten's CMake set-up with our own try-run emulator: emcmake's adds a flag that a
# current node rejects, and CMake would take that exit code as the answer; node's own fetch
# must stay off, or the emitted loader tries to fetch its .wasm file as a URL.
web_cmake() {
    local src=$1 build=$2
    shift 2
    emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
        -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER= -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 || { tail -30 "$build.log"; return 1; }
    cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 && cmake --install "$build" >>"$build.log" 2>&1 ||
        { tail -30 "$build.log"; return 1; }
}

# One library from its unpacked source folder into $prefix. Only what the game uses is
# built: art is SVG (SDL_image's own nanosvg) and PNG, text is the game's own type setter
# on stb_truetype's header, sound is the game's own mix on SDL's audio.
build_library() {
    local name=$1 src=$2 build=$work/build/$1
    rm -rf "$build"
    echo "web: building $name"
    case $name in
    zlib)
        # zlib's CMake wants files the Debian tree lacks; its configure script does not.
        (cd "$src" && CFLAGS="$cflags" emconfigure ./configure --static --prefix="$prefix" >"$build.log" 2>&1 &&
            emmake make -j "$jobs" libz.a >>"$build.log" 2>&1 && emmake make install >>"$build.log" 2>&1) ||
            { tail -30 "$build.log"; return 1; }
        ;;
    libpng1.6)
        web_cmake "$src" "$build" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF ;;
    libjpeg-turbo)
        web_cmake "$src" "$build" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF ;;
    libsdl2)
        web_cmake "$src" "$build" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF ;;
    libsdl2-image)
        web_cmake "$src" "$build" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
            -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
            -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
            -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
            -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF ;;
    esac
}

# Fetches, unpacks and builds every library unless the cache already holds this set.
libraries() {
    local cache=${CARSERVICE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/carservice-web}
    work=$cache/work
    mkdir -p "$work"
    private_apt "$work/apt"
    local versions key
    versions=$(source_versions)
    [ "$(wc -l <<<"$versions")" -eq ${#sources[@]} ] || { echo "web: apt found no source for some of: ${sources[*]}"; exit 1; }
    key=$( { echo "$versions"; echo "$cflags"; declare -f build_library web_cmake; emcc --version | sed -n 1p; } |
        sha256sum | cut -c1-16)
    prefix=$cache/libs-$key
    if [ -f "$prefix/.complete" ]; then
        echo "web: libraries from the cache ($prefix)"
        prune_libraries "$cache"
        return
    fi
    fetch_sources "$versions"
    [ -n "${fetch_only:-}" ] && return
    rm -rf "$prefix" "$work/build"
    mkdir -p "$work/build"
    local i=0 s v
    for s in "${sources[@]}"; do
        i=$((i + 1))
        v=$(sed -n "${i}p" <<<"$versions")
        build_library "$s" "$work/src/$v" || { echo "web: building $s failed (log: $work/build/$s.log)"; exit 1; }
    done
    echo "$versions" >"$prefix/versions.txt"
    touch "$prefix/.complete"
    rm -rf "$work/src" "$work/build"
    prune_libraries "$cache"
}

# Once this set of libraries is whole, the sets of earlier sources or flags go: every other
# finished libs-KEY folder, and unfinished ones left for a day (a build that failed; one
# still running elsewhere is younger).
prune_libraries() {
    local d
    for d in "$1"/libs-*; do
        [ -d "$d" ] && [ "$d" != "$prefix" ] || continue
        [[ $(basename "$d") =~ ^libs-[0-9a-f]{16}$ ]] || continue
        if [ -f "$d/.complete" ] || [ -z "$(find "$d" -maxdepth 0 -mmin -1440)" ]; then
            echo "web: removing the older libraries $d"
            rm -rf "$d"
        fi
    done
}

# Each source package unpacked into $work/src/NAME_VERSION (kept until the libraries are built).
fetch_sources() {
    local v
    mkdir -p "$work/src"
    for v in $1; do
        [ -d "$work/src/$v" ] && continue
        (cd "$work/src" && "${apt_src[@]}" source --download-only "${v%%_*}" >/dev/null &&
            dpkg-source --no-check -x "$v.dsc" "$v.tmp" >/dev/null && mv "$v.tmp" "$v") ||
            { echo "web: cannot fetch the source $v"; exit 1; }
    done
}

# The game for the browser, then the site: the module, its content package, the page and
# its offline worker, stamped with a version made from every other file in it.
game() {
    local build=$root/build/web/module site=$root/build/web/site
    echo "web: building the game"
    # CMake remembers where it found the libraries; a new set of them starts it afresh.
    [ "$(cat "$build/libraries" 2>/dev/null)" = "$prefix" ] || rm -rf "$build"
    mkdir -p "$build"
    echo "$prefix" >"$build/libraries"
    emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DCMAKE_COMPILE_WARNING_AS_ERROR="${CARSERVICE_WERROR:-OFF}" >/dev/null
    cmake --build "$build" -j "$jobs"
    rm -rf "$site"
    mkdir -p "$site"
    cp "$build"/carservice.{js,wasm,data} "$site/"
    cp "$root"/web/{index.html,app.js,page.css,manifest.webmanifest} "$site/"
    cp "$root/content/art/app_icon.svg" "$site/icon.svg"
    icons "$site"
    local files version
    files=$(cd "$site" && ls | sort)
    version=$(cd "$site" && cat $files | sha256sum | cut -c1-16)
    python3 - "$root/web/sw.js" "$site/sw.js" "$version" $files <<'PY'
import json, sys
template, out, version, files = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
text = open(template).read().replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + files))
open(out, "w").write(text)
PY
    echo "web: the page is build/web/site/index.html (version $version); scripts/web.sh serve PORT serves it"
}

# The home-screen icons, drawn from the game's icon by the desktop's icon maker.
icons() {
    local maker=$root/build/web/make_icon
    if [ ! -x "$maker" ] || [ "$maker" -ot "$root/dist/make_icon.cpp" ]; then
        c++ -std=c++20 -O1 "$root/dist/make_icon.cpp" -o "$maker" $(pkg-config --cflags --libs sdl2 SDL2_image)
    fi
    for size in 192 512; do "$maker" "$root/content/art/app_icon.svg" "$size" "$1/icon-$size.png"; done
}

main() {
    case "${1:-build}" in
    build) install_packages; libraries; game ;;
    serve) [ -n "${2:-}" ] || { echo "usage: scripts/web.sh serve PORT"; exit 2; }
           exec python3 "$root/web/serve.py" "$root/build/web/site" "$2" ;;
    test) install_packages; libraries; game; exec python3 "$root/tests/web/browser_test.py" "${@:2}" ;;
    libs) install_packages; libraries ;;
    fetch) install_packages; fetch_only=1; libraries ;;   # sources only, no build slot needed
    *) echo "usage: scripts/web.sh [build | serve PORT | test]"; exit 2 ;;
    esac
}

# On one line, so bash has read the whole file before anything runs.
main "$@"; exit $?
