#!/usr/bin/env bash
# The wasm build plays the generated scenarios (tests/traces/make_scenarios.py)
# as the script mode under node, and its traces must match the native build's
# line for line, timestamps and exit codes included: the same game on both.
#   tests/web/node-trace-diff.sh      (needs build/ and build-web/site)
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -x build/hiddenten ] || { echo "node trace diff: no build/hiddenten (run scripts/build.sh)" >&2; exit 1; }
[ -f build-web/site/hiddenten.js ] || { echo "node trace diff: no site (run scripts/build-web.sh)" >&2; exit 1; }
scenarios=build-web/scenarios
rm -rf "$scenarios" && python3 tests/traces/make_scenarios.py "$scenarios" >/dev/null
site=$PWD/build-web/site
native() { timeout -k 5 120 build/hiddenten --headless --timestamps --assets build/assets --script "$1" 2>&1; echo "exit code $?"; }
# The content packs (packs.json, packs/) are read from the working folder.
wasm() { (cd "$site" && timeout -k 5 120 node --no-experimental-fetch hiddenten.js --timestamps <"$1" 2>&1; echo "exit code $?"); }
changed=0 total=0
for s in "$PWD/$scenarios"/*.txt; do
  total=$((total + 1))
  if ! diff -u <(native "$s") <(wasm "$s") >"${s%.txt}.diff"; then
    changed=$((changed + 1))
    echo "changed: $(basename "$s")"; head -n 20 "${s%.txt}.diff"
  fi
done
echo "node trace diff: $changed of $total scenarios changed"
[ "$changed" -eq 0 ]
