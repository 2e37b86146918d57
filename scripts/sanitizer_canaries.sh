#!/usr/bin/env bash
# Builds the sanitizer canaries (tests/sanitizer_canaries) and only what they
# need, in both sanitizer configurations, each in a folder of its own, and
# runs them through CTest: a suppression that hides one of their faults, or
# a canary that reports without its fault, fails.
# CANARY_BUILD_PREFIX overrides the folders' prefix (default build-canary);
# KV_CMAKE_ARGS are extra configure options (CI's make warnings errors).
# The step fails unless every canary the binary lists ran and passed: none
# skipped (a canary whose Xvfb or sound daemon cannot start fails), none left
# out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
prefix="${CANARY_BUILD_PREFIX:-$root/build-canary}"
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen
tests='^(Canaries/SanitizerCanary|SanitizerLimit)\.'
rc=0
for sanitize in thread "address;undefined"; do
  name="canaries (${sanitize})"
  build="$prefix-${sanitize%%;*}"
  start=$(date +%s)
  # shellcheck disable=SC2086 # KV_CMAKE_ARGS holds several options
  cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=ON "-DSANITIZE=$sanitize" ${KV_CMAKE_ARGS:-} >/dev/null
  cmake --build "$build" -j "$(nproc)" --target sanitizer_canary_test
  echo "$name: build took $(( $(date +%s) - start )) s"
  start=$(date +%s)
  listed=$("$build/tests/sanitizer_canaries/sanitizer_canary_test" --gtest_list_tests | grep -c '^  ' || true)
  log="$build/canaries.log"
  set +e
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)" -R "$tests" 2>&1 | tee "$log"
  ctest_rc=${PIPESTATUS[0]}
  set -e
  echo "$name: tests took $(( $(date +%s) - start )) s"
  ran=$(sed -n 's/^.*tests passed, [0-9]* tests\{0,1\} failed out of \([0-9]*\)$/\1/p' "$log" | tail -1)
  skipped=$(grep -cE '\*\*\*Skipped|Not Run' "$log" || true)
  if [ "$ctest_rc" -ne 0 ]; then
    echo "$name: FAILED"
    rc=1
  elif [ "$listed" -eq 0 ] || [ "${ran:-0}" -ne "$listed" ]; then
    echo "$name: FAILED: ${ran:-no} canaries ran of the $listed the binary lists"
    rc=1
  elif [ "$skipped" -ne 0 ]; then
    echo "$name: FAILED: $skipped canaries skipped"
    rc=1
  else
    echo "$name: all $listed canaries ran and passed"
  fi
done
exit $rc
