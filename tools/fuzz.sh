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

# target | seed folder (below Fuzz/) | dictionary (below Fuzz/, or -) | maximum input length |
# further libFuzzer flags (or -)
# The formula parser's runtime prints a diagnostic for every bad text: the fuzzers that parse
# formulas run with the target's standard error closed (libFuzzer keeps its own reports and the
# sanitizers' on a copy). A skin may expand to the skin parser's whole work bound, which takes a
# fraction of a second in a release build and some seconds under the fuzzer's instrumentation: that
# target's timeout is longer.
targets=(
  "XmlStateFuzzer|seeds|xml.dict|16384|-"
  "ValueTextFuzzer|seeds-value-text|-|1024|-"
  "FormulaFuzzer|formula-seeds|formula.dict|4096|-close_fd_mask=2"
  "PNGLoaderFuzzer|seeds-png|-|65536|-"
  "SkinParserFuzzer|seeds-skin|skin.dict|16384|-close_fd_mask=2 -timeout=30"
  "ModelStateFuzzer|seeds-model-state|model-state.dict|16384|-"
)

selected=("$@")
CC=clang CXX=clang++ cmake -S "$root/Fuzz" -B "$build" -G Ninja >/dev/null

for entry in "${targets[@]}"; do
  IFS='|' read -r name seeds dict max_len flags <<<"$entry"
  if [ ${#selected[@]} -gt 0 ] && [[ ! " ${selected[*]} " == *" $name "* ]]; then
    continue
  fi
  cmake --build "$build" --target "$name"
  corpus="$root/Fuzz/corpus-$name"
  mkdir -p "$corpus"
  dict_arg=()
  if [ "$dict" != "-" ]; then dict_arg=(-dict="$root/Fuzz/$dict"); fi
  flag_args=()
  if [ "$flags" != "-" ]; then read -r -a flag_args <<<"$flags"; fi
  echo "== $name: ${seconds}s"
  "$build/$name" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
    "${dict_arg[@]}" "${flag_args[@]}" -artifact_prefix="$root/Fuzz/" -print_final_stats=1 \
    "$corpus" "$root/Fuzz/$seeds"
done
