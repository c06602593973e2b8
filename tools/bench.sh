#!/usr/bin/env bash
# Builds the benchmark program optimised and without sanitizers, then runs it. Arguments go to the
# program, e.g.: bash tools/bench.sh --benchmark_filter=Cascade
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash tools/setup.sh

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVO_SANITIZE= \
  -DZELVO_BUILD_TESTS=OFF -DZELVO_BUILD_BENCHMARKS=ON >/dev/null
# Build messages go to the error stream, so that the standard output is the benchmark report alone
# (--benchmark_format=json reads cleanly).
cmake --build build/bench --target TesselMixerBenchmark -j "${ZELVO_BENCH_JOBS:-4}" >&2
exec build/bench/Benchmarks/TesselMixerBenchmark "$@"
