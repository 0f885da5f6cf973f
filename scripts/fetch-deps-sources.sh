#!/usr/bin/env bash
# Fetches the sources of the engine's third-party libraries
# (libdeflate, pugixml, FreeType, and zlib where the platform has none) from
# Debian's source packages into build-deps/src (or $DEPS_SOURCE_DIR), for
# builds that compile them themselves: the Android app (every ABI), the host
# build of the same CMake (scripts/deps-from-source.sh) and the builds for
# other CPUs (scripts/cross-check.sh, whose sysroots have no zlib).
# Already fetched: does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-deps
src=${DEPS_SOURCE_DIR:-$out/src}
packages=(libdeflate pugixml freetype zlib)
. scripts/debian-sources.sh
fail() { printf 'fetch-deps-sources: error: %s\n' "$*" >&2; exit 1; }

missing=()
for p in "${packages[@]}"; do
  [ -n "$(debian_source_of "$src" "$p")" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# dpkg-dev comes with build-essential (scripts/install-deps.sh).
command -v dpkg-source >/dev/null || fail "dpkg-source is missing (run scripts/install-deps.sh)"
mkdir -p "$out"
printf 'fetch-deps-sources: fetching %s into %s\n' "${missing[*]}" "$src"
fetch_debian_sources "$out/apt" "$src" "$out/sources.log" "${missing[@]}" || fail "no sources"
for p in "${missing[@]}"; do
  [ -n "$(debian_source_of "$src" "$p")" ] || fail "apt-get source $p unpacked nothing into $src"
done
