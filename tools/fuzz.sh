#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them one after another.
#   tools/fuzz.sh [seconds] [target ...]     (default: 60 seconds each, every target)
# Not part of CI. Findings are written to Fuzz/crash-* (and are git-ignored); each target keeps its
# growing corpus in Fuzz/corpus-<target>/ (also git-ignored).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
seconds="${1:-60}"
shift || true

# target | seed folder (below Fuzz/) | dictionary (below Fuzz/, or -) | maximum input length
targets=(
  "XmlStateFuzzer|seeds|xml.dict|16384"
  "ValueTextFuzzer|seeds-value-text|-|1024"
  "SkinParserFuzzer|seeds-skin|skin.dict|16384"
)

selected=("$@")
CC=clang CXX=clang++ cmake -S "$root/Fuzz" -B "$build" -G Ninja >/dev/null

for entry in "${targets[@]}"; do
  IFS='|' read -r name seeds dict max_len <<<"$entry"
  if [ ${#selected[@]} -gt 0 ] && [[ ! " ${selected[*]} " == *" $name "* ]]; then
    continue
  fi
  cmake --build "$build" --target "$name"
  corpus="$root/Fuzz/corpus-$name"
  mkdir -p "$corpus"
  dict_arg=()
  if [ "$dict" != "-" ]; then dict_arg=(-dict="$root/Fuzz/$dict"); fi
  echo "== $name: ${seconds}s"
  "$build/$name" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
    "${dict_arg[@]}" -artifact_prefix="$root/Fuzz/" -print_final_stats=1 \
    "$corpus" "$root/Fuzz/$seeds"
done
