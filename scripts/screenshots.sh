#!/usr/bin/env bash
# Runs the window tests that picture the program's pages, and the program
# itself for its dialogs with and without a compositing manager, and copies their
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

# The program's connect dialog (a code no receiver has fails with -111) on a
# private Xvfb over a blue root, without and with a compositing manager that
# casts shadows itself (xcompmgr -c): without one the dialog keeps its rounded
# shape, with one its soft shadow and no square box. hsetroot names the root's
# pixmap, which the compositing manager paints. In a network namespace of its
# own (no discovery reaches a real network); skipped where none can be made.
dialog_shot() {  # <name> <with compositing: 0|1>
  local name=$1 composite=$2
  unshare -n env ROOT="$root" BUILD="$build" NAME="$name" COMPOSITE="$composite" bash -c '
    set -u
    ip link set lo up
    tmp=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$tmp/display")"
    hsetroot -solid "#204060" >/dev/null
    helper=
    if [ "$COMPOSITE" = 1 ]; then xcompmgr -c >/dev/null 2>&1 & helper=$!; fi
    sleep 1
    QT_QPA_PLATFORM=xcb HOME="$tmp" XDG_RUNTIME_DIR="$tmp" CORVANE_QT_LANG_NAME=en "$BUILD/src/CorvaneClient" --pincode ab3x5z \
      >/dev/null 2>&1 &
    app=$!
    sleep 9
    # The dialog shows centred over the main window, at (300, 209) on this screen.
    import -window root -crop 470x290+277+188 +repage "$ROOT/docs/$NAME"
    kill -TERM "$app"
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$app" 2>/dev/null
    [ -n "$helper" ] && kill "$helper"
    kill "$xvfb"
    wait
    rm -rf "$tmp"' && echo "docs/$name <- the program under Xvfb" || echo "no network namespace: docs/$name kept" >&2
}
cmake --build "$build" -j "${JOBS:-3}" --target CorvaneClient
dialog_shot dialog_without_compositing.png 0
dialog_shot dialog_with_compositing.png 1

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
