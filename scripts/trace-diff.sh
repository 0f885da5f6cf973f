#!/usr/bin/env bash
# Checks that a change moves no trace line: plays a broad set of scenarios
# (tests/traces/make_scenarios.py) with the program built from a base revision
# and with build/hiddenten, and diffs the traces (with timestamps).
#   scripts/trace-diff.sh [BASE_REV]      (default: origin/main or HEAD~1)
# The base is built once per revision in build-trace/<rev>/ (or taken from
# $TRACE_BASE_BUILD, a build folder of it made elsewhere).
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-$(git rev-parse --verify -q origin/main || git rev-parse HEAD~1)}
rev=$(git rev-parse --short "$base")
work=build-trace/$rev
base_build=${TRACE_BASE_BUILD:-$work/build}
if [ ! -x "$base_build/hiddenten" ]; then
  rm -rf "$work/src"
  mkdir -p "$work"
  git worktree add --detach -f "$work/src" "$rev" >/dev/null 2>&1
  cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHIDDENTEN_TESTS=OFF >/dev/null
  cmake --build "$work/build" -j "$(nproc)" --target hiddenten assets >/dev/null
  git worktree remove --force "$work/src"
fi
scripts/build.sh >/dev/null
scenarios=build-trace/scenarios
rm -rf "$scenarios" && python3 tests/traces/make_scenarios.py "$scenarios" >/dev/null
play() {  # binary assets script -> trace with exit code and stderr
  local out
  out=$(timeout 120 "$1" --headless --timestamps --assets "$2" --script "$3" 2>&1; echo "exit code $?")
  printf '%s\n' "$out"
}
changed=0 total=0
for s in "$scenarios"/*.txt; do
  total=$((total + 1))
  if ! diff -u <(play "$base_build/hiddenten" "$base_build/assets" "$s") \
               <(play build/hiddenten build/assets "$s") >"${s%.txt}.diff"; then
    changed=$((changed + 1))
    echo "changed: $(basename "$s")"; head -n 20 "${s%.txt}.diff"
  fi
done
echo "trace-diff against ${TRACE_BASE_BUILD:-$rev}: $changed of $total scenarios changed"
[ "$changed" -eq 0 ]
