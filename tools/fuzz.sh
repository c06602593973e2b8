#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs the XML state reader for a while.
#   tools/fuzz.sh [seconds]      (default 60)
# Not part of CI. Findings are written to Fuzz/crash-* (and are git-ignored).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
seconds="${1:-60}"

CC=clang CXX=clang++ cmake -S "$root/Fuzz" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target XmlStateFuzzer

corpus="$root/Fuzz/corpus-xml"
mkdir -p "$corpus"
"$build/XmlStateFuzzer" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -dict="$root/Fuzz/xml.dict" -artifact_prefix="$root/Fuzz/" -print_final_stats=1 \
  "$corpus" "$root/Fuzz/seeds"
