#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then the
# whole suite again built with ASan and UBSan (build-asan/), where any report fails
# its test, then the page writer's tests built with ThreadSanitizer (build-tsan/,
# only what they need), then each fuzz target for ZL_FUZZ_SECONDS (default 60)
# under libFuzzer. ZL_SANITIZE_SUITE=0, ZL_TSAN_WRITER=0 or ZL_FUZZ_SECONDS=0
# leaves a stage out.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZL_BUILD_DIR:-$top/build}
asan_build=${ZL_ASAN_BUILD_DIR:-$top/build-asan}
tsan_build=${ZL_TSAN_BUILD_DIR:-$top/build-tsan}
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

# The page writer draws in a thread of its own; its tests start no child
# process, which ThreadSanitizer cannot follow through Qt's fork.
if [[ ${ZL_TSAN_WRITER:-1} != 0 ]]; then
  echo "== the page writer's tests under ThreadSanitizer"
  ZL_BUILD_DIR=$tsan_build ZL_BUILD_TARGETS=page_writer_tests bash "$top/scripts/build.sh" -DZL_TSAN=ON -DZL_BUILD_BENCH=OFF
  (source "$top/scripts/sanitizer-env.sh" && cd "$tsan_build" && ctest --output-on-failure -R '^page_writer_tests$')
fi

if [[ $fuzz_seconds != 0 ]]; then
  echo "== fuzzing, $fuzz_seconds s a target"
  bash "$top/scripts/fuzz.sh" "$fuzz_seconds"
fi
