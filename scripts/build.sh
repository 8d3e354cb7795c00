#!/usr/bin/env bash
# Configures and builds the project into build/ (or $ZL_BUILD_DIR); the arguments go
# to cmake's configure step. ZL_BUILD_TARGETS (blank-separated) builds only those.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZL_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
targets=()
for target in ${ZL_BUILD_TARGETS:-}; do
  targets+=(--target "$target")
done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
