#!/usr/bin/env bash
# Runs the window tests that picture the program's pages and copies their
# screenshots into docs/ for the README. BUILD_DIR overrides build/; JOBS
# sets the build's parallelism (default 3).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
shots="$build/screenshots"

[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "${JOBS:-3}" --target corvane_main_window_test corvane_main_window_mirror_test \
  corvane_e2e_test

# The test font and an off-screen display, as the suite runs them.
unset DISPLAY
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure \
  -R '^Languages/TextsWhole\.EveryTextOfEachPageFitsItsWidget/en( |$)|^MirrorPage\.ListsPicksSharesStopsAndDisconnects$'

# The running program with its more-menu open (the whole-program test, in a
# network namespace of its own; it skips where none can be made).
"$build/tests/e2e/corvane_e2e_test" \
  --gtest_filter='MenuTest.TheMoreMenuAndTheUserButtonOpenTheirDialogsAndQuitEndsTheProgram'
menu="$shots/G12/more_menu.png"
if [ -s "$menu" ]; then
  # The X screen's top-left corner, where the main window (490 x 640) shows.
  ffmpeg -v error -y -i "$menu" -vf "crop=490:640:0:0" "$root/docs/more_menu.png"
  echo "docs/more_menu.png <- G12/more_menu.png"
else
  echo "no screenshot $menu: docs/more_menu.png kept" >&2
fi

# docs/<name> from the test's picture.
copies=(
  "connect_page.png:texts_whole/en_connect.png"
  "mirror_page.png:main_window/mirror_page_sharing.png"
  "statistics_page.png:texts_whole/en_statistics.png"
  "byom_page.png:texts_whole/en_byom.png"
  "file_share_page.png:texts_whole/en_file_share.png"
)
for entry in "${copies[@]}"; do
  name="${entry%%:*}"
  from="$shots/${entry#*:}"
  if [ ! -s "$from" ]; then
    echo "no screenshot $from" >&2
    exit 1
  fi
  cp "$from" "$root/docs/$name"
  echo "docs/$name <- ${entry#*:}"
done
