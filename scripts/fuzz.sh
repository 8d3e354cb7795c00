#!/usr/bin/env bash
# Runs the fuzz targets under libFuzzer with ASan and UBSan, in parallel, each for
# SECONDS (default $ZL_FUZZ_SECONDS, else 60). Builds them with clang in
# build-fuzz/ (or $ZL_FUZZ_BUILD_DIR). Each target starts from its seeds (slices of
# examples/ and of the real exports in ZL_REAL_DATA_DIR when present), its
# regression inputs and the corpus kept in build-fuzz/corpus/ by earlier runs.
# Prints the executions of each target. An input that fails is left in
# build-fuzz/findings/TARGET/: keep it as a regression row in
# tests/fuzz/regressions/TARGET/ once the fault is mended.
#
# usage: fuzz.sh [SECONDS] [TARGET...]     targets: extract_field import config code128 label
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZL_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${1:-${ZL_FUZZ_SECONDS:-60}}
shift || true
all=(extract_field import config code128 label)
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")

# The largest input of each target: whole lines for the fast ones, a few records
# for the file and the labels.
declare -A max_len=([extract_field]=4096 [import]=16384 [config]=8192 [code128]=1024 [label]=8192)
# The longest one input may take before it counts as a hang.
declare -A timeout=([extract_field]=10 [import]=20 [config]=10 [code128]=10 [label]=60)

bash "$top/scripts/deps.sh"
CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZL_FUZZ=ON -DZL_BUILD_TESTS=OFF -DZL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "${ZL_FUZZ_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}" >/dev/null

rm -rf "$build/seeds" "$build/logs"
real=$(sed -n 's/^ZL_REAL_DATA_DIR:PATH=//p' "$build/CMakeCache.txt")
python3 "$top/tests/fuzz/make_seeds.py" "$build/seeds" "$real"
mkdir -p "$build/logs"

source "$top/scripts/sanitizer-env.sh"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen

run_target() {
  local t=$1 corpus=$build/corpus/$1 findings=$build/findings/$1
  mkdir -p "$corpus" "$findings" "$build/seeds/$t"
  # New inputs go to the first folder only; seeds and regressions are read.
  local inputs=("$corpus" "$build/seeds/$t")
  [[ -d $top/tests/fuzz/regressions/$t ]] && inputs+=("$top/tests/fuzz/regressions/$t")
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout="${timeout[$t]}" \
    -artifact_prefix="$findings/" -print_final_stats=1 "${inputs[@]}" > "$build/logs/$t.log" 2>&1
}

pids=()
for t in "${targets[@]}"; do
  run_target "$t" &
  pids+=($!)
done
status=0
passed=0
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log")
    echo "fuzz $t: ${runs:-?} executions in ${seconds} s, no finding"
    passed=$((passed + 1))
  else
    status=1
    failed=$((failed + 1))
    echo "fuzz $t: FAILED, see $build/logs/$t.log; inputs in $build/findings/$t/"
    grep -E "ERROR|SUMMARY|check failed|runtime error" "$build/logs/$t.log" | head -5 || true
  fi
done
echo "fuzz: $passed passed, $failed failed"
exit "$status"
