#!/usr/bin/env bash
# Installs what building and running the program needs (scripts/deps.sh
# program: no test framework, peer or tool), configures without the tests
# (-DBUILD_TESTING=OFF; scripts/build.sh and scripts/test.sh turn them on
# again), builds the program and the tree's libraries it loads into build/
# (BUILD_DIR overrides), and runs it; arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
bash "$root/scripts/deps.sh" program
start=$(date +%s)
cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target CorvaneClient
echo "build took $(( $(date +%s) - start )) s"
exec "$build/src/CorvaneClient" "$@"
