#!/usr/bin/env bash
# Installs what building and running the program needs (scripts/deps.sh
# program: no test peer or tool), builds the program and the tree's libraries
# it loads into build/ (BUILD_DIR overrides), and runs it; arguments go to
# the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
bash "$root/scripts/deps.sh" program
start=$(date +%s)
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc)" --target CorvaneClient
echo "build took $(( $(date +%s) - start )) s"
exec "$build/src/CorvaneClient" "$@"
