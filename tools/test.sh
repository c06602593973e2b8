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

# The outcome of each suite, for the summary at the end: a suite that fails does not keep the
# next from running, so that one run tells about both.
summary=()
failed=0
all_passed=0
all_failed=0

# run_suite <name> <sanitizers> <benchmarks ON|OFF> [targets]: builds the targets (everything when
# none is named) and runs the tests they define.
run_suite() {
  local name="$1" sanitize="$2" benchmarks="$3"
  shift 3
  local dir="build/test-$name"
  local targets=()
  if [ $# -gt 0 ]; then targets=(--target "$@"); fi
  echo "== $name: configure and build"
  if ! cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVO_SANITIZE="$sanitize" \
         -DZELVO_BUILD_BENCHMARKS="$benchmarks" >/dev/null \
     || ! cmake --build "$dir" -j "$jobs" "${targets[@]}"; then
    echo "== $name: the build failed"
    summary+=("$name: the build failed, no test ran")
    failed=1
    return
  fi
  echo "== $name: run"
  # The time limit of a test is there to end a test that hangs, not to judge its speed: a machine
  # kept busy by other work runs a sanitized suite several times slower than an idle one.
  # Half as many tests again as there are cores: a GUI test spends part of its time waiting for its
  # display server, and the other tests fill those waits (on two cores, two tests at a time left
  # the cores idle a sixth of the time, three a twentieth).
  local log="$dir/ctest.log" status=0
  ctest --test-dir "$dir" -j "$(( jobs + (jobs + 1) / 2 ))" --output-on-failure --timeout 1500 2>&1 \
    | tee "$log" || status=$?
  # ctest's closing count: "N% tests passed, F tests failed out of T".
  local counts total failures
  counts="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)"
  if [ -n "$counts" ]; then
    total="$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$counts")"
    failures="$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$counts")"
    summary+=("$name: $(( total - failures )) passed, $failures failed")
    all_passed=$(( all_passed + total - failures ))
    all_failed=$(( all_failed + failures ))
  else
    summary+=("$name: ctest ended with status $status before counting its tests")
  fi
  if [ "$status" -ne 0 ]; then failed=1; fi
}

# Everything under AddressSanitizer: the host's tests load the bundles and run the host program.
# The benchmark programs link the libraries the tests have built already: only their own sources
# are added (about 15 s on two cores, without ccache).
run_suite asan "address,undefined" ON
# Under ThreadSanitizer only the concurrency tests' programs and what they link.
run_suite tsan "thread" OFF zelvo-tests

echo "== summary"
printf '%s\n' "${summary[@]}"
echo "total: $all_passed passed, $all_failed failed"
exit "$failed"
