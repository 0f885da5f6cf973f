#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for
# FUZZ_SECONDS (default 30) from its seed corpus in fuzz/corpus/. A crash,
# a sanitizer report or a leak fails the run and leaves the input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
seconds=${FUZZ_SECONDS:-30}
if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHIDDENTEN_FUZZ=ON -DHIDDENTEN_TESTS=OFF
fi
targets=()
for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"
export HIDDENTEN_FUZZ_ASSETS="$PWD/build/assets"
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  work=build-fuzz/corpus-$name
  mkdir -p "$work"
  [ -d "fuzz/corpus/$name" ] && cp -n fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  echo "fuzzing $name for ${seconds}s"
  log=build-fuzz/fuzz-$name.log
  if ! (cd build-fuzz && ./fuzz/"$t" -max_total_time="$seconds" -print_final_stats=1 \
          -artifact_prefix="crash-$name-" "corpus-$name" >"fuzz-$name.log" 2>&1); then
    tail -n 40 "$log"
    echo "fuzz $name found a failure; the input is in build-fuzz/crash-$name-*"
    exit 1
  fi
  grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$log" | sed "s/^/  $name /"
done
echo "fuzzing done"
