#!/usr/bin/env bash
# Installs the program's and the tests' packages (scripts/deps.sh), builds
# everything, and runs every test through CTest.
# Extra arguments go to ctest (e.g. -L unit, -R Kvlog).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
# KV_CMAKE_ARGS: options for the configure step (.ci/run: -DKV_WERROR=ON).
# shellcheck disable=SC2086
BUILD_DIR="$build" bash "$root/scripts/build.sh" ${KV_CMAKE_ARGS:-}
# No inherited display: tests that need one start their own Xvfb.
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen
start=$(date +%s)
set +e
# Most tests wait on sockets, timers and child programs rather than on the
# CPU: twice as many run at once as there are cores.
ctest --test-dir "$build" --output-on-failure -j "$(( $(nproc) * 2 ))" "$@"
rc=$?
set -e
echo "tests took $(( $(date +%s) - start )) s"
exit $rc
