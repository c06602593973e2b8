#!/usr/bin/env bash
# Builds the product (the plug-in bundles and the host program, optimised, no sanitizers), writes a
# test signal and renders it through each bundle with a few parameters set, draws each bundle's
# editor to a PNG, and says where the files are. Everything lands in build/release/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash tools/setup.sh

build="build/release"
products=(Mono Dual Stereo)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVO_SANITIZE= -DZELVO_BUILD_TESTS=OFF >/dev/null
targets=(tessel-host)
for product in "${products[@]}"; do
  targets+=("TesselMixer$product" "TesselMixer${product}LV2")
done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

host="$build/Host/tessel-host"
out="$build/run"
mkdir -p "$out"
# The Mono bundle takes one channel, the Dual and Stereo bundles two.
"$host" signal "$out/test-signal.wav" --seconds 6 --rate 48000
"$host" signal "$out/test-signal-stereo.wav" --seconds 6 --rate 48000 --channels 2

# Each deliverable with three bands, the low band down 12 dB (Dual: its side channel; Stereo:
# made mono), the high band up 6 dB from the sweep on (Dual: its mid channel) and the master at
# -3 dB (Stereo: narrowed by 30 %).
for product in "${products[@]}"; do
  case "$product" in
    Mono)
      signal="$out/test-signal.wav"
      settings=(-p "Bands=3" -p "B1 Gain=-12" -p "B3 Gain=6@3" -p "Gain=-3") ;;
    Dual)
      signal="$out/test-signal-stereo.wav"
      settings=(-p "Bands=3" -p "M/S=1" -p "B1 Gain Ch2=-12" -p "B3 Gain Ch1=6@3" -p "Gain Ch1=-3" -p "Gain Ch2=-3") ;;
    Stereo)
      signal="$out/test-signal-stereo.wav"
      settings=(-p "Bands=3" -p "B1 Spread=-100" -p "B3 Gain=6@3" -p "Gain=-3" -p "Spread=-30") ;;
  esac
  echo
  "$host" render "$build/TesselMixer$product.aaxplugin" "$signal" "$out/TesselMixer$product.wav" "${settings[@]}"
done

# Each editor after two seconds of noise, drawn to a PNG; on a display of its own when none is set.
display=()
if [ -z "${DISPLAY:-}" ]; then
  display=(xvfb-run -a)
fi
for product in "${products[@]}"; do
  echo
  "${display[@]}" "$host" editor "$build/TesselMixer$product.aaxplugin" --seconds 2 \
    --screenshot "$out/TesselMixer$product-editor.png"
done

echo
echo "Bundles: $build/TesselMixer*.aaxplugin (tessel-host describe|render|state|validate|editor BUNDLE)"
echo "LV2 bundles: $root/$build/lv2/TesselMixer*.lv2 (LV2_PATH=$root/$build/lv2 lv2ls)"
echo "Test signals: $root/$out/test-signal.wav (mono), $root/$out/test-signal-stereo.wav (stereo)"
for product in "${products[@]}"; do
  echo "Rendered through TesselMixer$product: $root/$out/TesselMixer$product.wav"
done
for product in "${products[@]}"; do
  echo "Editor of TesselMixer$product: $root/$out/TesselMixer$product-editor.png"
done
