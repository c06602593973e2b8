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
  lv2-dev liblilv-dev lilv-utils sordi serdi
  jalv jackd2 ardour lsp-plugins-lv2 x42-plugins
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
# jackd2 asks whether JACK may run with real-time priority: the answer is given beforehand (no), so
# that nothing waits for a person; the tests run their JACK servers without real-time priority.
if printf '%s\n' "${missing[@]}" | grep -qx jackd2 && command -v debconf-set-selections >/dev/null; then
  echo "jackd2 jackd/tweak_rt_limits boolean false" | $SUDO debconf-set-selections
fi
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
