#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then the
# whole suite again built with ASan and UBSan (build-asan/), where any report fails
# its test, then each fuzz target for ZL_FUZZ_SECONDS (default 60) under libFuzzer.
# ZL_SANITIZE_SUITE=0 or ZL_FUZZ_SECONDS=0 leaves a stage out.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZL_BUILD_DIR:-$top/build}
asan_build=${ZL_ASAN_BUILD_DIR:-$top/build-asan}
fuzz_seconds=${ZL_FUZZ_SECONDS:-60}
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh"
# The spooler tests print through a CUPS PDF queue.
bash "$top/scripts/cups.sh"
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)")

if [[ ${ZL_SANITIZE_SUITE:-1} != 0 ]]; then
  echo "== the tests under ASan and UBSan"
  ZL_BUILD_DIR=$asan_build bash "$top/scripts/build.sh" -DZL_SANITIZE=ON -DZL_BUILD_BENCH=OFF
  (source "$top/scripts/sanitizer-env.sh" && cd "$asan_build" && ctest --output-on-failure --parallel "$(nproc)")
fi

if [[ $fuzz_seconds != 0 ]]; then
  echo "== fuzzing, $fuzz_seconds s a target"
  bash "$top/scripts/fuzz.sh" "$fuzz_seconds"
fi
