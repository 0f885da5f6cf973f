#!/usr/bin/env bash
# The Android build's CMake path, run with the host compiler (CI runs this):
# libdeflate, pugixml and FreeType compiled from Debian's source
# packages by engine/deps (HIDDENTEN_DEPS_FROM_SOURCE=ON, no pkg-config for
# them, GL ES 2 and EGL linked by name, no fontconfig), in build-deps/host;
# the Android branches of our CMake files configured (without the NDK, so
# not compiled); the JNI library and its JVM tests built on them and run,
# with the tests of
# what those libraries do for the game (the PNG decoder against stb_image on
# every format, labels' sizes and pixels through FreeType with the module
# list Android gets); and the library checked for what the app needs: none of
# those four (nor fontconfig) taken from the system, every segment aligned to
# 16 KB.
#
#   scripts/deps-from-source.sh      JOBS caps the parallel jobs; CMAKE_ARGS is applied
set -euo pipefail
cd "$(dirname "$0")/.."
build=${DEPS_BUILD_DIR:-build-deps/host}
jobs=${JOBS:-$(nproc)}
sources=${DEPS_SOURCE_DIR:-$PWD/build-deps/src}  # where scripts/fetch-deps-sources.sh puts them
fail() { printf 'deps-from-source: error: %s\n' "$*" >&2; exit 1; }

scripts/fetch-deps-sources.sh
# shellcheck disable=SC2086 # CMAKE_ARGS holds several arguments
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHIDDENTEN_DEPS_FROM_SOURCE=ON \
  -DHIDDENTEN_DEPS_SOURCE_DIR="$sources" ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$jobs" --target hiddenten_jni hiddenten_jni_test jvm_test_classes \
  png_decoder_tests render_tests

# The Android branches of our CMake files, configured only (the NDK's
# toolchain sets ANDROID; here it is set by hand, so nothing can be compiled):
# the libraries from source, none of them from the system's pkg-config, and
# no desktop program or content tool among the targets.
android_configure=${build}-android-configure
rm -rf "$android_configure"
cmake -S . -B "$android_configure" -G Ninja -DANDROID=ON -DHIDDENTEN_TESTS=OFF \
  -DHIDDENTEN_DEPS_SOURCE_DIR="$sources" >/dev/null
grep -qx 'HIDDENTEN_DEPS_FROM_SOURCE:BOOL=ON' "$android_configure/CMakeCache.txt" ||
  fail "an Android configuration does not build its libraries from source"
if grep -q '^THIRDPARTY_' "$android_configure/CMakeCache.txt"; then
  fail "an Android configuration asked pkg-config for: $(grep -o '^THIRDPARTY_[A-Z]*' "$android_configure/CMakeCache.txt" | sort -u | tr '\n' ' ')"
fi
targets=$(ninja -C "$android_configure" -t targets all | cut -d: -f1)
for wanted in hiddenten_jni hiddenten_libdeflate hiddenten_pugixml; do
  grep -qx "$wanted" <<<"$targets" || fail "an Android configuration has no target $wanted"
done
for unwanted in hiddenten hiddenten_content engine_gl_offscreen; do
  if grep -qx "$unwanted" <<<"$targets"; then fail "an Android configuration makes the desktop's $unwanted"; fi
done
echo "deps-from-source: the Android configuration takes its libraries from source and makes no desktop target"

library=$build/game/app/jni/libhiddenten_jni.so
[ -f "$library" ] || fail "no $library"
needed=$(readelf -dW "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for system in libdeflate libpugixml libfreetype libfontconfig; do
  if grep -q "^$system" <<<"$needed"; then fail "$library loads the system's $system"; fi
done
misaligned=$(readelf -lW "$library" | awk '$1 == "LOAD" && $NF != "0x4000"')
[ -z "$misaligned" ] || fail "segments of $library not aligned to 16 KB: $misaligned"
echo "deps-from-source: $library needs only: $(tr '\n' ' ' <<<"$needed")"
echo "deps-from-source: every LOAD segment aligned to 0x4000"

ctest --test-dir "$build" -R '^(jvm\.|PngDecoder\.|TextService\.|LabelPixels\.)' -j "$jobs" \
  --output-on-failure --timeout 120
