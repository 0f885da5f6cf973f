#!/usr/bin/env bash
# Runs the browser tests (browser-tests.mjs, network-tests.mjs) on build-web/site (made by scripts/build-web.sh) in
# headless Chromium and in Firefox ESR, in a window on a private Xvfb display
# (headless Firefox has no WebGL). Installs puppeteer-core into build-web/node
# when it is missing (the version pinned in tests/web/package-lock.json).
#   tests/web/run.sh [FILTER]                  only the tests whose name contains FILTER
#   tests/web/run.sh --browser firefox [FILTER]  one engine only (chromium or firefox)
# Screenshots go to build-web/test-out. Each test and the whole run are bounded in time.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build-web/site/index.html ] && [ -f build-web/test-site/index.html ] ||
  { echo "browser tests: no site in build-web/site (run scripts/build-web.sh)" >&2; exit 1; }
[ -x "${CHROMIUM:-/usr/bin/chromium}" ] ||
  { echo "browser tests: no ${CHROMIUM:-/usr/bin/chromium} (apt-get install chromium)" >&2; exit 1; }
[ -x "${FIREFOX:-/usr/bin/firefox-esr}" ] ||
  { echo "browser tests: no ${FIREFOX:-/usr/bin/firefox-esr} (apt-get install firefox-esr)" >&2; exit 1; }
command -v xvfb-run >/dev/null ||
  { echo "browser tests: no xvfb-run for Firefox's window (apt-get install xvfb xauth)" >&2; exit 1; }

node_dir=build-web/node
if ! cmp -s tests/web/package-lock.json "$node_dir/package-lock.json" ||
   [ ! -f "$node_dir/node_modules/puppeteer-core/package.json" ]; then
  echo "browser tests: installing puppeteer-core into $node_dir"
  rm -rf "$node_dir"
  mkdir -p "$node_dir"
  cp tests/web/package.json tests/web/package-lock.json "$node_dir/"
  # puppeteer-core downloads no browser: it drives Debian's chromium.
  (cd "$node_dir" && timeout -k 5 300 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi

# Firefox's window goes to a display of its own, whatever DISPLAY says: the
# tests never draw on a desktop and never meet another program's windows.
# Two suites: the page and the game (browser-tests.mjs), then the network's
# faults and the first visit over the shaping proxy (network-tests.mjs); the
# last line counts both.
summary=$(mktemp)
trap 'rm -f "$summary" "$summary.one" "$summary.out"' EXIT
suite() {  # BOUND FILE ARGS...: its count line goes to $summary; none (a crash, the bound) is a failure
  local bound=$1 file=$2
  shift 2
  { timeout -k 5 "$bound" xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" node "tests/web/$file" "$@" 2>&1 || true; } |
    tee "$summary.out"
  grep -E '^[0-9]+ passed, [0-9]+ failed' "$summary.out" | tail -n 1 >"$summary.one" || true
  [ -s "$summary.one" ] || { echo "FAIL - $file printed no count: stopped, or out of its $bound s" >&2; echo "0 passed, 1 failed" >"$summary.one"; }
  cat "$summary.one" >>"$summary"
}
suite "${BROWSER_TESTS_TIMEOUT:-400}" browser-tests.mjs "$@"
suite "${NETWORK_TESTS_TIMEOUT:-130}" network-tests.mjs "$@"
# Each suite's "N passed, M failed[, K skipped]" added up (a filter may match the tests of one suite only).
awk '{ p += $1; f += $3; s += ($5 == "" ? 0 : $5) } END {
  printf "%d passed, %d failed%s\n", p, f, s ? ", " s " skipped" : ""; exit (f || !p) }' "$summary"
