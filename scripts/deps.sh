#!/usr/bin/env bash
# Installs the Debian packages the build, the program and its tests need, when missing.
# Run as root on Debian 12.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libpcre2-dev
  libgtest-dev
  fonts-liberation fonts-wqy-microhei
  xvfb xauth
  libzbar-dev zbar-tools poppler-utils
  cups cups-bsd printer-driver-cups-pdf libcups2-dev
  python3 time
  # The fuzz targets: clang and its runtimes (libFuzzer, the sanitizers).
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
