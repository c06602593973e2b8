#!/usr/bin/env bash
# Builds the benchmark program optimised and without sanitizers, then runs it. Arguments go to the
# program, e.g.: bash tools/bench.sh --benchmark_filter=Cascade
#
# bash tools/bench.sh --crossover-table prints instead the figures of the crossover tree: the
# whole Mono chain (analysis off) and the plain pass-by-pass tree for 1, 2, 4 and 7 bands at
# slopes 2, 4 and 8, median of 5 repetitions of one run, in ns per sample, with their ratio. The
# repetitions of all cases run in random order, so that a machine whose speed drifts during the
# run weighs on both sides of a ratio alike.
#
# bash tools/bench.sh --editor [ARGUMENTS] runs the editors' program instead (opening, model ticks
# during real-time rendering, full frames; Benchmarks/Host/EditorBenchmark.mm), on a virtual
# display of its own when no DISPLAY is set, with GNUstep user folders of its own below
# build/bench/, so that every editor starts from its factory default skin. Without arguments both
# programs run, one after the other.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash tools/setup.sh

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVO_SANITIZE= \
  -DZELVO_BUILD_TESTS=OFF -DZELVO_BUILD_BENCHMARKS=ON >/dev/null
# Build messages go to the error stream, so that the standard output is the benchmark report alone
# (--benchmark_format=json reads cleanly).
cmake --build build/bench --target TesselMixerBenchmark TesselEditorBenchmark -j "${ZELVO_BENCH_JOBS:-4}" >&2
program=build/bench/Benchmarks/TesselMixerBenchmark

run_editor_benchmarks() {
  local gnustep="$root/build/bench/gnustep"
  rm -rf "$gnustep"
  mkdir -p "$gnustep/Library"
  echo "GNUSTEP_USER_DIR_LIBRARY=$gnustep/Library" >"$gnustep/GNUstep.conf"
  local display=()
  if [ -z "${DISPLAY:-}" ]; then
    display=(xvfb-run -a -s "-screen 0 1600x1200x24")
  fi
  GNUSTEP_CONFIG_FILE="$gnustep/GNUstep.conf" "${display[@]}" build/bench/Benchmarks/TesselEditorBenchmark "$@"
}

if [[ "${1:-}" == "--editor" ]]; then
  shift
  run_editor_benchmarks "$@"
  exit
fi
if [[ $# -eq 0 ]]; then
  "$program"
  run_editor_benchmarks
  exit
fi
if [[ "${1:-}" != "--crossover-table" ]]; then
  exec "$program" "$@"
fi

"$program" --benchmark_filter='^(MonoChain/[1247]/[248]/0|PlainTree/[1247]/[248])$' \
  --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '
    $1 ~ /_median"?$/ {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
      split(name, part, "/")
      # The ns_per_sample counter is the last column that holds a number.
      for (i = NF; i > 0; --i) if ($i ~ /^[0-9.e+-]+$/) { value = $i; break }
      key = part[2] "/" part[3]
      if (part[1] == "MonoChain") chain[key] = value; else plain[key] = value
    }
    END {
      printf "%-6s %-6s %12s %12s %7s\n", "bands", "slope", "MonoChain", "PlainTree", "ratio"
      split("1 2 4 7", bands, " "); split("2 4 8", slopes, " ")
      for (b = 1; b <= 4; ++b) for (s = 1; s <= 3; ++s) {
        key = bands[b] "/" slopes[s]
        ratio = plain[key] > 0 ? chain[key] / plain[key] : 0
        printf "%-6s %-6s %12.1f %12.1f %7.2f\n", bands[b], slopes[s], chain[key], plain[key], ratio
      }
    }'
