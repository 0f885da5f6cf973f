#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as $BUILD_DIR): every
# target, or only the targets named as arguments (./run: the game and its content).
# CMAKE_ARGS (e.g. -DHIDDENTEN_WERROR=ON, as CI sets it) is applied to a new
# folder and to one configured before; JOBS caps the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-}
elif [ -n "${CMAKE_ARGS:-}" ]; then
  cmake -S . -B "$build_dir" ${CMAKE_ARGS} >/dev/null
fi
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build "$build_dir" -j "$jobs" "${targets[@]}"
