#!/usr/bin/env bash
# Builds the browser version into build-web/site (the page, hiddenten.js and
# .wasm, the content in packs, the service worker, precompressed copies) and
# its test build into build-web/test-site. Idempotent: every step is cached in
# build-web/, so a second run only lets ninja check that nothing changed.
#
#   scripts/build-web.sh            install what is missing, build deps, build the site
#   ASSETS=DIR scripts/build-web.sh ship this content folder instead of the native build's
#   WEB_BUILD_TYPE=Debug ...        another CMake build type for the game (default Release)
#   JOBS=N ...                      parallel build jobs (default: nproc, the cores this may run on)
#
# Steps (each skipped when its result is there):
#   1. Debian packages: emscripten, chromium, firefox-esr, dpkg-dev, fonts-liberation2, npm, brotli,
#      and pulseaudio alone, without the session services it recommends (the browser
#      tests' sound device: tests/web/run.sh starts a daemon of the run's own)
#      (apt-get as root; otherwise it says what to install and stops).
#   2. FreeType, pugixml, libdeflate and zlib sources from Debian (apt-get source
#      through a private sources list in build-web/apt: /etc/apt is never touched).
#   3. FreeType and pugixml built for wasm into the prefix build-web/deps; the
#      sources linked there as src/, for the game's build to compile libdeflate
#      and zlib itself (engine/deps).
#   4. The content pack: the native build's (assets target only; scripts/install-deps.sh
#      first when build/ is not configured yet).
#   5. The game for wasm in build-web/game (web/toolchain.cmake), and the site around it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
prefix=$out/deps
jobs=${JOBS:-$(nproc)}  # nproc follows CPU affinity: a 2-core CI machine is not over-committed
build_type=${WEB_BUILD_TYPE:-Release}
# Debian's emcc runs node tools that find their modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
step() { printf 'build-web: %s\n' "$*"; }
logs=$out/logs
mkdir -p "$logs"
quiet_build() {  # NAME DIR ARGS...: builds, showing the log only when it fails
  local log=$logs/$1.build.log dir=$2
  shift 2
  cmake --build "$dir" -j "$jobs" "$@" >"$log" 2>&1 ||
    { tail -n 40 "$log" >&2; fail "building in $dir failed (log: $log)"; }
}
fail() { printf 'build-web: error: %s\n' "$*" >&2; exit 1; }

# 1. Packages ----------------------------------------------------------------
# (chromium and firefox-esr: the two engines of the browser tests.)
packages=(emscripten chromium firefox-esr dpkg-dev fonts-liberation2 npm brotli)
missing=()
for p in "${packages[@]}"; do
  # npm comes with nodesource's nodejs on some machines: a working npm is enough.
  if [ "$p" = npm ] && command -v npm >/dev/null; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  [ "$(id -u)" = 0 ] || fail "missing packages: ${missing[*]} (run: sudo apt-get install ${missing[*]})"
  step "installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
if ! dpkg-query -W -f='${Status}' pulseaudio 2>/dev/null | grep -q 'install ok installed'; then
  [ "$(id -u)" = 0 ] || fail "missing package: pulseaudio (run: sudo apt-get install --no-install-recommends pulseaudio)"
  step "installing pulseaudio"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends pulseaudio >/dev/null
fi
emscripten_root=/usr/share/emscripten
[ -f "$emscripten_root/cmake/Modules/Platform/Emscripten.cmake" ] || fail "no emscripten in $emscripten_root"

# 2. Third-party sources -------------------------------------------------------
# shellcheck source=scripts/debian-sources.sh
. scripts/debian-sources.sh
apt_dir=$out/apt
src_dir=$out/src
source_of() { debian_source_of "$src_dir" "$1"; }
missing_sources=()
for p in freetype pugixml libdeflate zlib; do
  [ -n "$(source_of "$p")" ] || missing_sources+=("$p")
done
if [ ${#missing_sources[@]} -gt 0 ]; then
  step "fetching Debian's ${missing_sources[*]} sources"
  fetch_debian_sources "$apt_dir" "$src_dir" "$logs/sources.log" "${missing_sources[@]}" || fail "no sources"
fi
freetype_src=$(source_of freetype)
pugixml_src=$(source_of pugixml)
[ -f "$freetype_src/CMakeLists.txt" ] && [ -f "$pugixml_src/CMakeLists.txt" ] ||
  fail "the sources in $src_dir are incomplete: remove that folder and run again"

# 3. Third-party libraries for wasm ---------------------------------------------
wasm_cmake() {  # NAME SOURCE BUILD_DIR ARGS...: configures with the project's toolchain
  local log=$logs/$1.configure.log src=$2 dir=$3
  shift 3
  emcmake cmake -G Ninja -S "$src" -B "$dir" \
    -DCMAKE_TOOLCHAIN_FILE="$root/web/toolchain.cmake" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch" \
    -DHIDDENTEN_WEB_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$log" 2>&1 ||
    { tail -n 30 "$log" >&2; fail "configuring $src failed (log: $log)"; }
}
build_dep() {  # NAME SOURCE STAMP ARGS...
  local name=$1 src=$2 stamp=$3
  shift 3
  [ -f "$stamp" ] && return 0
  step "building $name for wasm"
  mkdir -p "$out/deps-build"
  wasm_cmake "$name" "$src" "$out/deps-build/$name" -DCMAKE_BUILD_TYPE=Release "$@"
  quiet_build "$name" "$out/deps-build/$name"
  cmake --install "$out/deps-build/$name" >/dev/null
  [ -f "$stamp" ] || fail "$name installed no $stamp"
}
# Only the modules and options the game uses (engine/deps/freetype); a new list makes a new build.
ft_modules=$(cat engine/deps/freetype/*-hiddenten.h engine/deps/freetype/modules.cmake | cksum | cut -d' ' -f1)
if [ "$(cat "$out/deps-build/freetype.modules" 2>/dev/null)" != "$ft_modules" ]; then
  rm -rf "$out/deps-build/freetype" "$prefix/lib/pkgconfig/freetype2.pc"
fi
build_dep freetype "$freetype_src" "$prefix/lib/pkgconfig/freetype2.pc" \
  -DCMAKE_PROJECT_INCLUDE="$root/engine/deps/freetype/modules.cmake" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
echo "$ft_modules" >"$out/deps-build/freetype.modules"
build_dep pugixml "$pugixml_src" "$prefix/lib/pkgconfig/pugixml.pc"
# libdeflate and zlib are compiled with the game, from here (engine/deps).
ln -sfn "$src_dir" "$prefix/src"

# 4. Content -----------------------------------------------------------------
assets=${ASSETS:-}
if [ -z "$assets" ]; then
  assets=$root/build/assets
  if [ ! -f "$root/build/build.ninja" ]; then
    step "configuring the native build for the content pack"
    scripts/install-deps.sh
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  step "content pack: the native build's assets target"
  quiet_build content "$root/build" --target assets
fi
[ -d "$assets" ] || fail "no content folder at $assets"
assets=$(cd "$assets" && pwd)

# 5. The game ------------------------------------------------------------------
game=$out/game
if [ ! -f "$game/build.ninja" ]; then
  step "configuring the game for wasm ($build_type)"
  mkdir -p "$game"
  wasm_cmake game "$root" "$game" -DCMAKE_BUILD_TYPE="$build_type" -DHIDDENTEN_TESTS=OFF
fi
step "building the game for wasm"
quiet_build game "$game"

site=$out/site
mkdir -p "$site"
copy() { cmp -s "$1" "$2" || cp "$1" "$2"; }  # an unchanged file keeps its time
for f in hiddenten.js hiddenten.wasm; do copy "$game/web/$f" "$site/$f"; done
# The content in packs, the main menu's first (web/make-packs.py).
# The browser has no system fonts: "Arial" is the bundled Liberation Sans.
font=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
[ -f "$font" ] || fail "no font at $font (install fonts-liberation2)"
python3 web/make-packs.py "$assets" "$font" "$site/hiddenten.wasm" "$site" || fail "making the content packs failed"
for f in index.html page.js page.css manifest.webmanifest; do copy "web/page/$f" "$site/$f"; done
# The title art of the loading screen and the icons, from the game's own pictures.
copy "$assets/name.png" "$site/title.png"
python3 web/make-icons.py "$assets/bg.png" "$assets/name.png" "$site" || fail "making the icons failed"
# The service worker keeps this build for offline play: its list of files with
# their SHA-256 (it keeps no copy that differs) and a build id from their
# contents, so that a new build replaces the old cache. The page is "./", the
# address it is fetched by.
site_files=(index.html page.js page.css manifest.webmanifest title.png icon-48.png icon-192.png icon-512.png
            icon-maskable-192.png icon-maskable-512.png apple-touch-icon.png
            hiddenten.js hiddenten.wasm packs.json)
for p in "$site"/packs/*.bin; do site_files+=("packs/$(basename "$p")"); done
build_id=$(cd "$site" && cat "${site_files[@]}" | cksum | cut -d' ' -f1)
list=$(cd "$site" && for f in "${site_files[@]}"; do
  printf '["%s","%s"],' "$([ "$f" = index.html ] && echo ./ || echo "$f")" "$(sha256sum "$f" | cut -d' ' -f1)"
done)
sed -e "s|@BUILD@|$build_id|" -e "s|@FILES@|${list%,}|" web/page/sw.js >"$site/sw.js.new"
if cmp -s "$site/sw.js.new" "$site/sw.js"; then rm "$site/sw.js.new"; else mv "$site/sw.js.new" "$site/sw.js"; fi

# Precompressed copies beside each file (gzip, and brotli when there), for
# servers that send them as they are (tests/web/serve.mjs does); kept only
# where they save something.
compress() {  # FILE
  local f=$1
  if [ ! -f "$f.gz" ] || [ "$f" -nt "$f.gz" ]; then gzip -9 -n -k -f "$f"; fi
  if command -v brotli >/dev/null && { [ ! -f "$f.br" ] || [ "$f" -nt "$f.br" ]; }; then brotli -q 11 -k -f "$f"; fi
  for c in "$f.gz" "$f.br"; do
    [ -f "$c" ] && [ $(($(stat -c %s "$c") * 100)) -gt $(($(stat -c %s "$f") * 95)) ] && rm -f "$c"
  done
  return 0
}
for f in "$site"/*.html "$site"/*.js "$site"/*.css "$site"/*.json "$site"/*.webmanifest "$site"/*.wasm \
         "$site"/packs/*.bin; do
  compress "$f"
done
# A kept copy of a file that no longer compresses well would be stale: gone above.

# The test build of the page: the same site and the hook that plays script
# lines from the address (web/page/test-hook.js); never shipped.
test_site=$out/test-site
rm -rf "$test_site.new" && mkdir -p "$test_site.new"
cp -al "$site/." "$test_site.new/"
rm -f "$test_site.new"/index.html* "$test_site.new"/sw.js*  # no offline cache between tests
sed 's|<script src="page.js" defer></script>|<script src="test-hook.js"></script>\n<script src="page.js" defer></script>|' \
  web/page/index.html >"$test_site.new/index.html"
cp web/page/test-hook.js "$test_site.new/"
rm -rf "$test_site" && mv "$test_site.new" "$test_site"
step "site ready in ${site#"$root"/} (serve it with tests/web/serve.mjs); the test build in ${test_site#"$root"/}"
