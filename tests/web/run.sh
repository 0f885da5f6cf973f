#!/usr/bin/env bash
# Runs the browser tests (browser-tests.mjs, network-tests.mjs) on build-web/site (made by scripts/build-web.sh) in
# headless Chromium and in Firefox ESR, in a window on a private Xvfb display
# (headless Firefox has no WebGL). Installs puppeteer-core into build-web/node
# when it is missing (the version pinned in tests/web/package-lock.json).
#   tests/web/run.sh [FILTER]                  only the tests whose name contains FILTER
#   tests/web/run.sh --browser firefox [FILTER]  one engine only (chromium or firefox)
#   tests/web/run.sh --out DIR ...             screenshots kept in DIR
# Screenshots go to a folder of this run's own, build-web/test-out-PID (copies
# of the run never share one), removed after a run that passed and kept, and
# named, after one that failed. Each test and the whole run are bounded in time.
# Firefox's sounds play on a PulseAudio null sink of the run's own (Chromium
# keeps its headless fake device). Under CI=true a case that cannot run on
# this machine (a comparison with the native build without build/hiddenten or
# EGL for it, a sound case without the sound device) fails the run with its
# reason instead of passing as a skip; what an engine itself lacks stays a skip.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ "${CI:-}" = "true" ] && [ ! -x build/hiddenten ]; then
  echo "browser tests: no native build (build/hiddenten) to compare with; CI (CI=true) runs every comparison (build it with ./test first)" >&2
  exit 1
fi
[ -f build-web/site/index.html ] && [ -f build-web/test-site/index.html ] ||
  { echo "browser tests: no site in build-web/site (run scripts/build-web.sh)" >&2; exit 1; }
[ -x "${CHROMIUM:-/usr/bin/chromium}" ] ||
  { echo "browser tests: no ${CHROMIUM:-/usr/bin/chromium} (apt-get install chromium)" >&2; exit 1; }
[ -x "${FIREFOX:-/usr/bin/firefox-esr}" ] ||
  { echo "browser tests: no ${FIREFOX:-/usr/bin/firefox-esr} (apt-get install firefox-esr)" >&2; exit 1; }
command -v xvfb-run >/dev/null ||
  { echo "browser tests: no xvfb-run for Firefox's window (apt-get install xvfb xauth)" >&2; exit 1; }
# Firefox's AudioContext runs only on a sound device: the run's own, below.
# Without pulseaudio its sound cases are skipped, and under CI=true fail.
if ! command -v pulseaudio >/dev/null; then
  [ "${CI:-}" != "true" ] ||
    { echo "browser tests: no pulseaudio for Firefox's sound device; CI (CI=true) plays every sound case (apt-get install pulseaudio)" >&2; exit 1; }
  echo "browser tests: no pulseaudio (apt-get install pulseaudio): Firefox's sound cases are skipped" >&2
fi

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

out_dir=
for arg in "$@"; do [ "$arg" != --out ] || out_dir=given; done
out_args=()
if [ -z "$out_dir" ]; then
  out_dir=build-web/test-out-$$
  out_args=(--out "$out_dir")
fi
log=$(mktemp "${TMPDIR:-/tmp}/hiddenten-browser-tests-$$-XXXXXX")

# Firefox's window goes to a display of its own, whatever DISPLAY says: the
# tests never draw on a desktop and never meet another program's windows.
# Two suites: the page and the game (browser-tests.mjs), then the network's
# faults and the first visit over the shaping proxy (network-tests.mjs); the
# last line counts both.
summary="$log.summary"
audio_dir=
stop_audio() {  # the run's sound daemon, by the pid it wrote, and its folder
  [ -n "$audio_dir" ] || return 0
  [ ! -s "$audio_dir/pid" ] || kill "$(cat "$audio_dir/pid")" 2>/dev/null || true
  rm -rf "$audio_dir"
}
trap 'stop_audio; rm -f "$log" "$log.cannot" "$summary" "$summary.one" "$summary.out"' EXIT
# A run stopped by a signal (its bound in .ci/run, ^C) still stops the daemon.
trap 'exit 130' INT
trap 'exit 143' TERM

# A sound device of the run's own: a PulseAudio daemon with a null sink (it
# plays into nothing) in a runtime folder of this process's, its socket the
# only way in. No system daemon is asked or started: the clients spawn none,
# and copies of the run never share one. The browsers reach it through
# PULSE_SERVER (browser-tests.mjs gives it to Firefox only).
if command -v pulseaudio >/dev/null; then
  audio_dir=$(mktemp -d "${TMPDIR:-/tmp}/hiddenten-audio-$$-XXXXXX")
  printf 'autospawn = no\n' >"$audio_dir/client.conf"
  # --daemonize returns once the daemon is up (or has failed), its pid in $audio_dir/pid.
  if HOME=$audio_dir PULSE_RUNTIME_PATH=$audio_dir PULSE_STATE_PATH=$audio_dir/state \
     timeout -k 5 30 pulseaudio -n -F /dev/null --daemonize=yes --use-pid-file=yes --exit-idle-time=-1 \
       --log-target="file:$audio_dir/daemon.log" \
       -L "module-null-sink sink_name=browser-tests" \
       -L "module-native-protocol-unix socket=$audio_dir/native auth-anonymous=1" &&
     [ -S "$audio_dir/native" ]; then
    export PULSE_SERVER="unix:$audio_dir/native" PULSE_CLIENTCONFIG="$audio_dir/client.conf"
  else
    echo "browser tests: the sound daemon did not start; its log:" >&2
    sed 's/^/  /' "$audio_dir/daemon.log" >&2 2>/dev/null || true
    [ "${CI:-}" != "true" ] || exit 1
    echo "browser tests: Firefox's sound cases are skipped" >&2
  fi
fi
suite() {  # BOUND FILE ARGS...: its count line goes to $summary; none (a crash, the bound) is a failure
  local bound=$1 file=$2
  shift 2
  { timeout -k 5 "$bound" xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" node "tests/web/$file" "$@" 2>&1 || true; } |
    tee "$summary.out"
  cat "$summary.out" >>"$log"
  grep -E '^[0-9]+ passed, [0-9]+ failed' "$summary.out" | tail -n 1 >"$summary.one" || true
  [ -s "$summary.one" ] || { echo "FAIL - $file printed no count: stopped, or out of its $bound s" >&2; echo "0 passed, 1 failed" >"$summary.one"; }
  cat "$summary.one" >>"$summary"
}
suite "${BROWSER_TESTS_TIMEOUT:-400}" browser-tests.mjs "${out_args[@]}" "$@"
suite "${NETWORK_TESTS_TIMEOUT:-130}" network-tests.mjs "${out_args[@]}" "$@"
status=0
# Each suite's "N passed, M failed[, K skipped]" added up (a filter may match the tests of one suite only).
awk '{ p += $1; f += $3; s += ($5 == "" ? 0 : $5) } END {
  printf "%d passed, %d failed%s\n", p, f, s ? ", " s " skipped" : ""; exit (f || !p) }' "$summary" || status=$?

# What could not be compared with the native build says so on its line: a
# skipped test ("skip - ... native build ..."), a skipped case or an
# unmade comparison inside a test that passed. (A test that needs what one
# engine lacks is skipped there by design, and stays a skip.)
if [ "${CI:-}" = "true" ] &&
   grep -E '^skip - .*native build|: skipped \(|not compared' "$log" >"$log.cannot" 2>/dev/null; then
  echo "browser tests: under CI=true these could not run, a failure:"
  sed 's/^/  /' "$log.cannot"
  status=1
fi
if [ "$status" -eq 0 ] && [ "$out_dir" != given ]; then
  rm -rf "$out_dir"
elif [ "$out_dir" != given ]; then
  echo "browser tests: screenshots kept in $out_dir"
fi
exit "$status"
