#!/usr/bin/env bash
# Runs the browser tests on build-web/site (made by scripts/build-web.sh) in
# headless Chromium. Installs puppeteer-core into build-web/node when it is
# missing (the version pinned in tests/web/package-lock.json).
#   tests/web/run.sh [FILTER]       only the tests whose name contains FILTER
# Screenshots go to build-web/test-out. The whole run is bounded in time.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build-web/site/index.html ] && [ -f build-web/site/hiddenten.wasm ] ||
  { echo "browser tests: no site in build-web/site (run scripts/build-web.sh)" >&2; exit 1; }
[ -x "${CHROMIUM:-/usr/bin/chromium}" ] ||
  { echo "browser tests: no ${CHROMIUM:-/usr/bin/chromium} (apt-get install chromium)" >&2; exit 1; }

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

timeout -k 5 "${BROWSER_TESTS_TIMEOUT:-300}" node tests/web/browser-tests.mjs "$@"
