#!/usr/bin/env bash
# Builds a Release (-O2) pages_bench in build-bench/, writes 1,000 invented records
# with the import benchmark's generator and builds every page of them offscreen. The
# last line gives the median milliseconds a page; the target is under 50 for both.
#
# usage: run.sh [PAGES_BENCH]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)

source "$top/bench/build-release.sh"
bench=${1:-$(build_release pages_bench)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$top/bench/import/generate.py" 1000 "$work/1000.csv"
QT_QPA_PLATFORM=offscreen "$bench" "$work/1000.csv"
