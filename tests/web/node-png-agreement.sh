#!/usr/bin/env bash
# The browser build reads every picture as the native build does: libpng's
# test pictures, the fuzz corpora and the content pack, through the engine's
# picture decoding built both ways (tests/png_decoder/png_verdicts.cpp), the
# wasm one under node; the verdicts (ok or the reason), sizes and pixel
# hashes must match line for line.
#   tests/web/node-png-agreement.sh      (needs build/ and build-web/game)
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build/build.ninja ] || { echo "node png agreement: no build/ (run scripts/build.sh)" >&2; exit 1; }
[ -f build-web/game/build.ninja ] || { echo "node png agreement: no build-web/game (run scripts/build-web.sh)" >&2; exit 1; }
export NODE_PATH=/usr/share/nodejs  # Debian's emcc runs node tools that need it
cmake --build build --target png_verdicts >/dev/null
cmake --build build-web/game --target png_verdicts_node >/dev/null
folders=(tests/png_decoder/libpng-pictures fuzz/corpus build/assets)
out=build-web/png-agreement
mkdir -p "$out"
timeout -k 5 120 build/tests/png_decoder/png_verdicts "${folders[@]}" >"$out/native.txt"
timeout -k 5 300 node --no-experimental-fetch build-web/game/web/png_verdicts.js "${folders[@]}" >"$out/wasm.txt"
files=$(wc -l <"$out/native.txt")
decoded=$(grep -c ': ok ' "$out/native.txt" || true)
if ! diff -u "$out/native.txt" "$out/wasm.txt" >"$out/diff.txt"; then
  head -n 40 "$out/diff.txt"
  echo "node png agreement: the browser build reads $(grep -c '^+/' "$out/diff.txt") of $files pictures otherwise"
  exit 1
fi
echo "node png agreement: $files pictures ($decoded decoded, the rest refused), the same in both builds"
