#!/usr/bin/env bash
# Builds a Release (-O2) coordinates_bench in build-bench/ and runs it: the seconds
# to shorten a coordinates line of "a12345" repeated 1,000 to 64,000 times.
#
# usage: run.sh [COORDINATES_BENCH]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)

source "$top/bench/build-release.sh"
bench=${1:-$(build_release coordinates_bench)}
"$bench"
