#!/usr/bin/env bash
# Makes the README's pictures from the script mode's screenshots: the main
# menu, the level select, level 1 in play (four finds, a hint showing) and
# its completion board. Writes docs/pictures/*.jpg, 512 pixels wide. Needs
# the build (build/, or $BUILD_DIR) with its content pack.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
[ -f "$build_dir/build.ninja" ] || BUILD_DIR=$build_dir scripts/build.sh
cmake --build "$build_dir" -j 8 --target hiddenten assets readme_picture
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Design-grid points (1024 x 768, y up): the menu's play button, level 1's
# button, level 1's objects 1 to 10 (game/levels/LevelCatalogue.h), the hint button.
"$build_dir/hiddenten" --headless --script - >"$work/trace.txt" <<SCRIPT
wait 0.5
screenshot $work/main-menu.png
design-tap 519 253
wait 1.6
screenshot $work/level-select.png
design-tap 178 504
wait 1.6
design-tap 354 376
wait 0.3
design-tap 98 584
wait 0.3
design-tap 436 349
wait 0.3
design-tap 513 43     # the hint marks object 4
wait 0.4
design-tap 565 512    # object 5: its "+10" rises in the picture
wait 0.2
screenshot $work/level-in-play.png
design-tap 820 550
design-tap 82 224
design-tap 674 379
design-tap 608 339
design-tap 233 377
design-tap 959 500
wait 0.6              # the board shows 0.5 s after the tenth find
screenshot $work/level-complete.png
SCRIPT

# The pictures show what they say only if the game did what the script meant.
for line in "scene LevelScene1" "log display hint" "log hint 4 display" "log you win" "host advertising-unit"; do
  grep -qx "$line" "$work/trace.txt" || { echo "readme-pictures: the trace lacks \"$line\"" >&2; exit 1; }
done

mkdir -p docs/pictures
for shot in main-menu level-select level-in-play level-complete; do
  "$build_dir/tools/pictures/readme_picture" "$work/$shot.png" "docs/pictures/$shot.jpg" 512 85
  echo "docs/pictures/$shot.jpg: $(stat -c %s "docs/pictures/$shot.jpg") bytes"
done
