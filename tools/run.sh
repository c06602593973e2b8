#!/usr/bin/env bash
# Builds the product (the plug-in bundles and the host program, optimised, no sanitizers), writes a
# test signal and renders it through each bundle with a few parameters set, and says where the
# files are. Everything lands in build/release/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash tools/setup.sh

build="build/release"
products=(Mono)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVO_SANITIZE= -DZELVO_BUILD_TESTS=OFF >/dev/null
targets=(tessel-host)
for product in "${products[@]}"; do
  targets+=("TesselMixer$product")
done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

host="$build/Host/tessel-host"
out="$build/run"
mkdir -p "$out"
signal="$out/test-signal.wav"
"$host" signal "$signal" --seconds 6 --rate 48000

for product in "${products[@]}"; do
  bundle="$build/TesselMixer$product.aaxplugin"
  rendered="$out/TesselMixer$product.wav"
  echo
  # Three bands, the low band down 12 dB, the high band up 6 dB from the sweep on, the master at -3 dB.
  "$host" render "$bundle" "$signal" "$rendered" \
    -p "Bands=3" -p "B1 Gain=-12" -p "B3 Gain=6@3" -p "Gain=-3"
done

echo
echo "Bundles: $build/TesselMixer*.aaxplugin (tessel-host describe|render|state|validate BUNDLE)"
echo "Test signal: $root/$signal"
for product in "${products[@]}"; do
  echo "Rendered through TesselMixer$product: $root/$out/TesselMixer$product.wav"
done
