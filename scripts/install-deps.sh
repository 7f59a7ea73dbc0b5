#!/usr/bin/env bash
# Installs what building, testing and benchmarking need from Debian's archive. Safe to run
# twice: it installs only what is missing. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  cmake make pkg-config g++ clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core fonts-ocr-b
  libzxing-dev python3-fonttools
  libcli11-dev libzbar-dev librsvg2-bin
  libcairo2-dev poppler-utils
  libzint-dev libdeflate-dev
  pybind11-dev python3-dev python3-numpy python3-pil python3-pytest python3-zxing-cpp
  python3 man-db groff-base dpkg-dev file fontconfig
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
