#!/usr/bin/env bash
# Builds the sanitizer canaries (tests/sanitizer_canaries) and only what they
# need, in both sanitizer configurations, each in a folder of its own, and
# runs them through CTest: a suppression that hides one of their faults, or
# a canary that reports without its fault, fails.
# CANARY_BUILD_PREFIX overrides the folders' prefix (default build-canary).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
prefix="${CANARY_BUILD_PREFIX:-$root/build-canary}"
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen
rc=0
for sanitize in thread "address;undefined"; do
  build="$prefix-${sanitize%%;*}"
  start=$(date +%s)
  cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=ON "-DSANITIZE=$sanitize" >/dev/null
  cmake --build "$build" -j "$(nproc)" --target sanitizer_canary_test
  echo "canaries ($sanitize): build took $(( $(date +%s) - start )) s"
  start=$(date +%s)
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -R '^(Canaries/SanitizerCanary|SanitizerLimit)\.' || rc=1
  echo "canaries ($sanitize): tests took $(( $(date +%s) - start )) s"
done
exit $rc
