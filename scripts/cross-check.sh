#!/usr/bin/env bash
# The native code on the CPUs the Android app ships for, as far as a Debian
# machine can take it: the engine, the game and the script mode cross-built
# for aarch64 (arm64-v8a) and armhf (armeabi-v7a's CPU) with Debian's cross
# compilers (cmake/toolchains/), the third-party libraries compiled from
# Debian's sources as the Android build has them, each CPU in a build folder
# of its own (build-aarch64/, build-armhf/); then, under qemu-user, every
# trace scenario (tests/traces/make_scenarios.py) played with the same
# command line as on x86-64 and diffed line for line, timestamps and exit
# code included, against the x86-64 program of build/ on the same content
# (build/assets); every picture of libpng's test set, the fuzz corpora and the
# content read to the same verdict, size and pixel hash as on x86-64
# (tests/png_decoder/png_verdicts.cpp); and the core tests that need no GL
# run there by ctest.
# Installs what it needs with apt-get. Ends with one line counting what ran:
# "cross-check: N passed, M failed".
#
#   scripts/cross-check.sh [CPU...]   CPUs: aarch64 armhf (default: both)
#   JOBS caps the parallel jobs; CMAKE_ARGS is applied to the cross builds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
fail() { printf 'cross-check: error: %s\n' "$*" >&2; exit 1; }

# CPU name: the toolchain's triplet, the qemu-user program, the machine readelf names.
declare -A triplet=([aarch64]=aarch64-linux-gnu [armhf]=arm-linux-gnueabihf)
declare -A qemu=([aarch64]=qemu-aarch64 [armhf]=qemu-arm)
declare -A machine=([aarch64]=AArch64 [armhf]=ARM)
cpus=("$@")
[ ${#cpus[@]} -gt 0 ] || cpus=(aarch64 armhf)
for cpu in "${cpus[@]}"; do
  [ -n "${triplet[$cpu]:-}" ] || fail "unknown CPU $cpu (known: ${!triplet[*]})"
done

# What the builds need, installed once.
packages=(cmake ninja-build dpkg-dev googletest qemu-user)
for cpu in "${cpus[@]}"; do packages+=("g++-${triplet[$cpu]}"); done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "cross-check: installing ${missing[*]}"
  apt_log=$(mktemp)
  { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      -o DPkg::Lock::Timeout=300 "${missing[@]}"; } >"$apt_log" 2>&1 ||
    { tail -n 20 "$apt_log" >&2; fail "apt-get could not install ${missing[*]}"; }
  rm -f "$apt_log"
fi

# The x86-64 programs and the content pack they play (./test builds them all).
# shellcheck disable=SC2086 # CMAKE_ARGS holds several arguments
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-} >/dev/null
timeout -k 5 900 cmake --build build -j "$jobs" --target hiddenten png_verdicts assets >/dev/null ||
  fail "the x86-64 programs or the content could not be built in build/"
scripts/fetch-deps-sources.sh

scenarios=build-cross/scenarios
rm -rf build-cross && mkdir -p build-cross/x86-64
python3 tests/traces/make_scenarios.py "$scenarios" >/dev/null
scripts=("$scenarios"/*.txt)
# A trace as trace-diff.sh takes it: standard output and error, then the exit code.
play() {  # script program... -> trace
  local script=$1
  shift
  timeout -k 5 120 "$@" --headless --timestamps --assets build/assets --script "$script" 2>&1
  echo "exit code $?"
}
for s in "${scripts[@]}"; do
  play "$s" build/hiddenten >"build-cross/x86-64/$(basename "$s")"
done
pictures=(tests/png_decoder/libpng-pictures fuzz/corpus build/assets)
timeout -k 5 120 build/tests/png_decoder/png_verdicts "${pictures[@]}" >build-cross/x86-64/png-verdicts.txt

passed=0 failed=0
for cpu in "${cpus[@]}"; do
  build=build-$cpu
  sysroot=/usr/${triplet[$cpu]}
  # shellcheck disable=SC2086 # CMAKE_ARGS holds several arguments
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/${triplet[$cpu]}.cmake" \
    -DHIDDENTEN_SCRIPT_MODE_ONLY=ON -DHIDDENTEN_DEPS_FROM_SOURCE=ON -DHIDDENTEN_ZLIB_FROM_SOURCE=ON \
    ${CMAKE_ARGS:-} >"build-cross/$cpu-configure.log" 2>&1 ||
    { tail -n 30 "build-cross/$cpu-configure.log" >&2; fail "configuring $build failed"; }
  timeout -k 5 900 cmake --build "$build" -j "$jobs" >"build-cross/$cpu-build.log" 2>&1 ||
    { grep -E 'error|FAILED' "build-cross/$cpu-build.log" | head -n 30 >&2; fail "building $build failed"; }
  readelf -h "$build/hiddenten" | grep -Eq "Machine: +${machine[$cpu]}\$" ||
    fail "$build/hiddenten is no ${machine[$cpu]} program"
  # The tests read the content from the build folder, as on x86-64.
  ln -sfn ../build/assets "$build/assets"

  changed=0
  for s in "${scripts[@]}"; do
    name=$(basename "$s" .txt)
    if diff -u "build-cross/x86-64/$name.txt" <(play "$s" "${qemu[$cpu]}" -L "$sysroot" "$build/hiddenten") \
        >"build-cross/$cpu-$name.diff"; then
      passed=$((passed + 1))
    else
      changed=$((changed + 1))
      echo "cross-check: $cpu plays $name differently:"
      head -n 20 "build-cross/$cpu-$name.diff"
    fi
  done
  failed=$((failed + changed))
  echo "cross-check: $cpu: $changed of ${#scripts[@]} scenarios differ from x86-64"

  if diff -u build-cross/x86-64/png-verdicts.txt \
      <(timeout -k 5 300 "${qemu[$cpu]}" -L "$sysroot" "$build/tests/png_decoder/png_verdicts" "${pictures[@]}") \
      >"build-cross/$cpu-png-verdicts.diff"; then
    passed=$((passed + 1))
    echo "cross-check: $cpu: all $(wc -l <build-cross/x86-64/png-verdicts.txt) pictures read as on x86-64"
  else
    failed=$((failed + 1))
    head -n 40 "build-cross/$cpu-png-verdicts.diff"
    echo "cross-check: $cpu: $(grep -c '^+[^+]' "build-cross/$cpu-png-verdicts.diff") pictures read otherwise than on x86-64"
  fi

  ctest_log=build-cross/$cpu-ctest.log
  ctest --test-dir "$build" -j "$jobs" --timeout 300 --output-on-failure >"$ctest_log" 2>&1 || true
  sed -n '/tests passed/,$p' "$ctest_log"
  grep -E '\*\*\*Failed|\*\*\*Timeout|\*\*\*Exception' "$ctest_log" || true
  summary=$(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$ctest_log" | tail -n 1)
  [ -n "$summary" ] || { tail -n 30 "$ctest_log" >&2; fail "ctest in $build gave no summary"; }
  ctest_failed=${summary%% *}
  ctest_total=${summary##* }
  skipped=$(grep -c '\*\*\*Skipped' "$ctest_log" || true)
  echo "cross-check: $cpu: ctest $ctest_failed failed of $ctest_total ($skipped of them skipped)"
  passed=$((passed + ctest_total - ctest_failed - skipped))
  failed=$((failed + ctest_failed))
done
echo "cross-check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
