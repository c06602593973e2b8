#!/usr/bin/env bash
# Installs, from Debian's packages, everything the project builds and tests with.
# Idempotent and quiet: packages already present are skipped, and the package lists
# are refreshed only when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libxerces-c-dev libtinyxml-dev libantlr3c-dev antlr3 default-jre-headless
  libpng-dev zlib1g-dev
  gnustep-devel gobjc++
  xvfb xauth xdg-utils libx11-dev libxext-dev libxtst-dev openbox
  libcairo2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libsndfile1-dev
  lv2-dev lilv-utils liblilv-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
