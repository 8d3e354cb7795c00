#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the examples.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZL_BUILD_DIR:-$top/build}
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh"
cd "$top/examples"
exec "$build/app/ZorvaneLabeler"
