#!/usr/bin/env bash
# Builds and runs every test: the whole tree under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the hostile-skin host tests again on a host built without sanitizers, then the concurrency
# tests under ThreadSanitizer. Any sanitizer report fails the run (the test programs carry their
# sanitizer settings themselves). The summary counts GoogleTest tests, from their XML reports. The benchmark programs are built with the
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

# count_reports <results folder> <ctest log>: counts the GoogleTest tests of a run from the XML
# report each ctest test wrote (test-results/<MD5 of its name>.xml), into passed and failures: a
# test passes when it ran to its end without a failure (a skipped or disabled test counts neither
# way). A ctest test that failed without a failure in its report (it crashed or hung before
# writing one, or its sanitizer spoke as it ended) adds one failure.
count_reports() {
  local results="$1" log="$2" report
  passed=0
  failures=0
  for report in "$results"/*.xml; do
    [ -e "$report" ] || continue
    local counts
    counts="$(awk '
      /<testcase / { open = 1; ran = ($0 ~ /status="run"/); skipped = ($0 ~ /result="skipped"/); failure = 0 }
      open && /<failure/ { failure = 1 }
      open && (/\/>[[:space:]]*$/ && /<testcase / || /<\/testcase>/) {
        if (failure) f++; else if (ran && !skipped) p++
        open = 0
      }
      END { print p + 0, f + 0 }' "$report")"
    passed=$(( passed + ${counts% *} ))
    failures=$(( failures + ${counts#* } ))
  done
  # ctest's list of the tests that failed: "  12 - <name> (Failed)".
  local name digest
  while IFS= read -r name; do
    digest="$(printf '%s' "$name" | md5sum | cut -c1-32)"
    if [ ! -e "$results/$digest.xml" ] || ! grep -q '<failure' "$results/$digest.xml"; then
      failures=$(( failures + 1 ))
    fi
  done < <(sed -n '/^The following tests FAILED:/,/^Errors while running CTest/p' "$log" \
             | sed -nE 's/^[[:space:]]+[0-9]+ - (.*) \([^()]*\)$/\1/p')
}

# note_counts <name> <ctest status> <results folder> <log>: the suite's line of the summary.
note_counts() {
  local name="$1" status="$2" results="$3" log="$4"
  if grep -q '^No tests were found' "$log"; then
    summary+=("$name: no test was found")
    failed=1
    return
  fi
  count_reports "$results" "$log"
  if [ "$status" -ne 0 ] && [ "$failures" -eq 0 ]; then
    # ctest itself failed (it could not start, or was stopped) with no test failed.
    failures=1
  fi
  summary+=("$name: $passed passed, $failures failed")
  all_passed=$(( all_passed + passed ))
  all_failed=$(( all_failed + failures ))
  if [ "$status" -ne 0 ] || [ "$failures" -ne 0 ]; then failed=1; fi
}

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
    return 1
  fi
  echo "== $name: run"
  # The time limit of a test is there to end a test that hangs, not to judge its speed: a machine
  # kept busy by other work runs a sanitized suite several times slower than an idle one.
  # Half as many tests again as there are cores: a GUI test spends part of its time waiting for its
  # display server, and the other tests fill those waits (on two cores, two tests at a time left
  # the cores idle a sixth of the time, three a twentieth).
  local log="$dir/ctest.log" status=0
  rm -rf "$dir/test-results"
  mkdir -p "$dir/test-results"
  ctest --test-dir "$dir" -j "$(( jobs + (jobs + 1) / 2 ))" --output-on-failure --no-tests=error --timeout 1500 2>&1 \
    | tee "$log" || status=$?
  note_counts "$name" "$status" "$dir/test-results" "$log"
}

# run_on_plain_host <name> <test program> <filter>: the tests the filter names, of a test program
# of the first suite, run again on tessel-host and the Mono bundle built as they ship, without
# sanitizers. AddressSanitizer keeps freed memory aside for a while: a freed object taken for one
# made later at its address is found only where memory is used again at once, as in a release.
run_on_plain_host() {
  local name="$1" program="$2" filter="$3"
  local dir="build/test-plain"
  echo "== $name: configure and build"
  if ! cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVO_SANITIZE= -DZELVO_BUILD_TESTS=OFF \
         -DZELVO_BUILD_BENCHMARKS=OFF >/dev/null \
     || ! cmake --build "$dir" -j "$jobs" --target tessel-host TesselMixerMono; then
    echo "== $name: the build failed"
    summary+=("$name: the build failed, no test ran")
    failed=1
    return
  fi
  echo "== $name: run"
  local results="$dir/test-results" log="$dir/test.log" status=0
  rm -rf "$results"
  mkdir -p "$results"
  # Named as ctest would name the test, so that a failure is found in its report.
  local entry="plain:$filter"
  local digest
  digest="$(printf '%s' "$entry" | md5sum | cut -c1-32)"
  (cd "$(dirname "$program")" \
     && TESSEL_TEST_HOST="$root/$dir/Host/tessel-host" \
        TESSEL_TEST_MONO_BUNDLE="$root/$dir/TesselMixerMono.aaxplugin/Contents/Linux/TesselMixerMono" \
        timeout 1500 "$program" --gtest_filter="$filter" --gtest_output="xml:$root/$results/$digest.xml") 2>&1 \
    | tee "$log" || status=$?
  if [ "$status" -ne 0 ]; then
    printf 'The following tests FAILED:\n\t  1 - %s (Failed)\nErrors while running CTest\n' "$entry" >>"$log"
  fi
  note_counts "$name" "$status" "$results" "$log"
}

# Everything under AddressSanitizer: the host's tests load the bundles and run the host program.
# The benchmark programs link the libraries the tests have built already: only their own sources
# are added (about 15 s on two cores, without ccache).
if run_suite asan "address,undefined" ON; then
  # The unattended editor's answers to a run of alerts, on a host as it ships.
  run_on_plain_host "plain host" "$root/build/test-asan/Tests/Host/Host_HostEditorTest" 'HostEditorHostileSkins.*'
fi
# Under ThreadSanitizer only the concurrency tests' programs and what they link.
run_suite tsan "thread" OFF zelvo-tests || true

echo "== summary"
printf '%s\n' "${summary[@]}"
echo "total: $all_passed passed, $all_failed failed"
exit "$failed"
