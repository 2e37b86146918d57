#!/usr/bin/env bash
# Runs the window tests that picture the program's pages and copies their
# screenshots into docs/ for the README. BUILD_DIR overrides build/; JOBS
# sets the build's parallelism (default 3).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
shots="$build/screenshots"

[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "${JOBS:-3}" --target corvane_main_window_test corvane_main_window_mirror_test

# The test font and an off-screen display, as the suite runs them.
unset DISPLAY
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure \
  -R '^Languages/TextsWhole\.EveryTextOfEachPageFitsItsWidget/en( |$)|^MirrorPage\.ListsPicksSharesStopsAndDisconnects$'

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
