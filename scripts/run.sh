#!/usr/bin/env bash
# Installs dependencies, builds, and runs the client program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
BUILD_DIR="$build" bash "$root/scripts/build.sh"
exec "$build/src/CorvaneClient" "$@"
