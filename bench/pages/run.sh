#!/usr/bin/env bash
# Builds a Release pages_bench in build-bench/, writes 1,000 invented records with
# the import benchmark's generator and builds every page of them offscreen. The last
# line gives the median milliseconds a page; the target is under 50 for both.
#
# usage: run.sh [PAGES_BENCH]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)

bench=${1:-}
if [[ -z $bench ]]; then
  build=${ZL_BENCH_BUILD:-$top/build-bench}
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZL_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" --target pages_bench >/dev/null
  bench=$build/bench/pages/pages_bench
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$top/bench/import/generate.py" 1000 "$work/1000.csv"
QT_QPA_PLATFORM=offscreen "$bench" "$work/1000.csv"
