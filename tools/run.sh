#!/usr/bin/env bash
# Builds the product. The plug-in bundles and the host that loads them do not exist yet: for now
# this builds the framework libraries (optimised, no sanitizers) and says so.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVO_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
echo "Built the framework libraries in build/release."
echo "There is no plug-in bundle or host program to run yet."
