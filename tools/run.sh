#!/usr/bin/env bash
# Builds the product. The plug-in bundles do not exist yet: for now this builds the framework
# libraries and the host program that loads bundles (optimised, no sanitizers), and says so.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVO_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
echo "Built the framework libraries and the host program build/release/Host/tessel-host."
echo "There is no plug-in bundle for it to run yet (see tessel-host --help)."
