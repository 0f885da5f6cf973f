#!/usr/bin/env bash
# Builds everything with AddressSanitizer + UndefinedBehaviorSanitizer into
# build-asan/ and runs the whole test suite there; then builds everything with
# ThreadSanitizer in build-tsan/ (the content tool's threads run as a build
# step) and runs the picture preparer's thread test and the JNI entries driven
# by several Java threads there. Any report fails the run; scripts/tsan.supp
# says why races inside cairo, FreeType and fontconfig are not reports,
# scripts/tsan-jvm.supp why the JVM's own are not.
# JOBS caps the parallel build and test jobs (default: all cores); CMAKE_ARGS
# given from outside (CI's -DHIDDENTEN_WERROR=ON) are passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Set before the build too: the content tool runs as a build step.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export JOBS=${JOBS:-$(nproc)}
BUILD_DIR=build-asan CMAKE_ARGS="-DHIDDENTEN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug ${CMAKE_ARGS:-}" scripts/build.sh
scripts/run-ctest.sh build-asan --output-on-failure -j "$JOBS" --timeout 900
# The whole program under ThreadSanitizer: the content tool's worker threads
# as it makes the pack, then the one thread of the engine (the picture preparer).
export TSAN_OPTIONS=suppressions=$PWD/scripts/tsan.supp:halt_on_error=1:second_deadlock_stack=1
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHIDDENTEN_TSAN=ON ${CMAKE_ARGS:-} >/dev/null
cmake --build build-tsan -j "$JOBS"
# Counted for the closing line: every case run under ThreadSanitizer.
tsan_log=$(mktemp "${TMPDIR:-/tmp}/hiddenten-tsan-$$-XXXXXX")
trap 'rm -f "$tsan_log"' EXIT
build-tsan/tests/picture_preparer_tests | tee "$tsan_log"
tsan_passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\.$/\1/p' "$tsan_log")
# The JNI entries from several Java threads (the handover between rendering
# threads): the sanitizer's runtime goes first into the JVM, which is not
# built with it.
java_home=$(sed -n 's/^JAVA_HOME:PATH=//p' build-tsan/CMakeCache.txt)
if [ -z "$java_home" ] || [ ! -f build-tsan/tests/jni/libhiddenten_jni_test.so ]; then
  why="no Java home in build-tsan/CMakeCache.txt, or no JNI test library built"
  # In CI a case left out is a failure, not a quiet pass.
  if [ "${CI:-}" = "true" ]; then
    echo "sanitize: the JNI entries' thread cases cannot run ($why); CI (CI=true) runs them" >&2
    exit 1
  fi
  echo "sanitize: the JNI entries' thread cases are left out ($why)" >&2
else
  for case in TwoThreadsHandTheGameOverBetweenEntries RecreatedActivityResumesOnItsNewThread \
              CallsFromAnotherThreadAreRefused SurfaceOnASecondLiveThreadTakesTheGameAndSaysSo \
              NewThreadsSurfaceAfterTheEndStartsAFreshGame; do
    LD_PRELOAD=$(${CXX:-c++} -print-file-name=libtsan.so) \
    TSAN_OPTIONS="halt_on_error=1:report_signal_unsafe=0:suppressions=$PWD/scripts/tsan-jvm.supp" \
      timeout -k 5 300 "$java_home/bin/java" -Xcheck:jni \
        -Djava.library.path=build-tsan/tests/jni -Dhiddenten.library=hiddenten_jni_test \
        -cp build-tsan/tests/jni/classes/harness:build-tsan/tests/jni/classes/host-recording \
        org.hiddenten.game.JvmHostTest "$case"
    tsan_passed=$((tsan_passed + 1))
  done
fi
echo "tsan: ${tsan_passed:-0} passed, 0 failed"
