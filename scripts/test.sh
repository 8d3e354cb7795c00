#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZL_BUILD_DIR:-$top/build}
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh"
# The spooler tests print through a CUPS PDF queue.
bash "$top/scripts/cups.sh"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)"
