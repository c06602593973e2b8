#!/usr/bin/env bash
# Builds and runs every test: the whole tree under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the concurrency tests under ThreadSanitizer. Any sanitizer report fails the run (the test
# programs carry their sanitizer settings themselves). The benchmark programs are built with the
# first (not run: tools/bench.sh runs them optimised), so that a change that breaks them fails here.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash tools/setup.sh

jobs="$(nproc)"

# Programs that open windows (*CocoaTest) start their own virtual display and GNUstep folders.

# run_suite <name> <sanitizers> <benchmarks ON|OFF> [targets]: builds the targets (everything when
# none is named) and runs the tests they define.
run_suite() {
  local name="$1" sanitize="$2" benchmarks="$3"
  shift 3
  local dir="build/test-$name"
  local targets=()
  if [ $# -gt 0 ]; then targets=(--target "$@"); fi
  echo "== $name: configure and build"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVO_SANITIZE="$sanitize" \
    -DZELVO_BUILD_BENCHMARKS="$benchmarks" >/dev/null
  cmake --build "$dir" -j "$jobs" "${targets[@]}"
  echo "== $name: run"
  # The time limit of a test is there to end a test that hangs, not to judge its speed: a machine
  # kept busy by other work runs a sanitized suite several times slower than an idle one.
  # Half as many tests again as there are cores: a GUI test spends part of its time waiting for its
  # display server, and the other tests fill those waits (on two cores, two tests at a time left
  # the cores idle a sixth of the time, three a twentieth).
  ctest --test-dir "$dir" -j "$(( jobs + (jobs + 1) / 2 ))" --output-on-failure --timeout 1500
}

# Everything under AddressSanitizer: the host's tests load the bundles and run the host program.
# The benchmark programs link the libraries the tests have built already: only their own sources
# are added (about 15 s on two cores, without ccache).
run_suite asan "address,undefined" ON
# Under ThreadSanitizer only the concurrency tests' programs and what they link.
run_suite tsan "thread" OFF zelvo-tests
