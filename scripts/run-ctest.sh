#!/usr/bin/env bash
# Runs ctest in a build folder and closes with what ran:
#   ctest: N passed, F failed, S skipped
# (ctest's own "out of N" counts a skipped case as passed). Under CI=true a
# case that did not run (a GoogleTest skip, a missing binary) fails the run,
# each named with the reason it gave, so that a green CI ran what it names.
#   scripts/run-ctest.sh BUILD_DIR [ctest options...]
set -euo pipefail
build_dir=$1
shift
log=$(mktemp "${TMPDIR:-/tmp}/hiddenten-ctest-$$-XXXXXX")
trap 'rm -f "$log"' EXIT
status=0
ctest --test-dir "$build_dir" "$@" 2>&1 | tee "$log" || status=$?

total=$(grep -Eo 'tests failed out of [0-9]+' "$log" | tail -n 1 | grep -Eo '[0-9]+$' || true)
failed=$(grep -Eo '[0-9]+ tests failed out of' "$log" | tail -n 1 | grep -Eo '^[0-9]+' || true)
# ctest lists the cases that did not run under this heading, one a line:
#   "	  12 - Suite.Case (Skipped)" or "(Not Run)"
not_run=$(sed -n '/^The following tests did not run:/,/^$/p' "$log" |
            sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\(Skipped\|Not Run\|Disabled\))$/\1/p')
skipped=0
[ -z "$not_run" ] || skipped=$(printf '%s\n' "$not_run" | wc -l)
if [ -z "$total" ]; then
  echo "ctest: no closing line in $build_dir (it ran no test)"
  exit 1
fi
echo "ctest: $((total - failed - skipped)) passed, $failed failed, $skipped skipped"

if [ "${CI:-}" = "true" ] && [ "$skipped" -gt 0 ]; then
  echo "ctest: under CI=true a case that cannot run is a failure; these did not run:"
  while IFS= read -r name; do
    # The reason is in the case's own output (GoogleTest: "Skipped" and the message after it).
    reason=$(ctest --test-dir "$build_dir" -R "^$(printf '%s' "$name" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$" -V 2>&1 |
               sed 's/^[0-9]*: //' | grep -A1 -E ': Skipped$|^Could not find executable|^Unable to find' |
               grep -v -- '^--$' | tr '\n' ' ' || true)
    echo "  $name: ${reason:-no reason given}"
  done <<<"$not_run"
  exit 1
fi
exit "$status"
