#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them one after another. A target that does not
# build, stops with a finding or leaves a finding behind is reported and the next one runs; the
# script then ends with status 1.
#   tools/fuzz.sh [-j N | --workers N] [seconds] [target ...]
# (default: one worker, 60 seconds each, every target). With N workers each target runs N fuzzing
# processes side by side on its corpus (libFuzzer's fork mode). The build runs as many jobs as the
# machine has cores (ZELVO_FUZZ_BUILD_JOBS sets another number); ZELVO_FUZZ_FLAGS adds libFuzzer
# flags to every target's run (ZELVO_FUZZ_FLAGS=-report_slow_units=0 makes every target leave a
# slow-unit file, to see the report of one).
# Not part of CI. Findings are written to Fuzz/crash-*, leak-*, oom-*, timeout-* and slow-unit-* (all
# git-ignored): every such file a target's run leaves is a finding, whatever the target's exit
# status (libFuzzer writes a slow unit and goes on), and is listed by its path after the run and
# in the summary. Each target keeps its growing corpus in Fuzz/corpus-<target>/ (also git-ignored).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"

usage() {
  echo "usage: tools/fuzz.sh [-j N | --workers N] [seconds] [target ...]" >&2
  exit 2
}

workers=1
while [ $# -gt 0 ]; do
  case "$1" in
    -j|--workers)
      [ $# -ge 2 ] || usage
      workers="$2"
      shift 2 ;;
    -j*) workers="${1#-j}"; shift ;;
    --workers=*) workers="${1#--workers=}"; shift ;;
    -h|--help) usage ;;
    *) break ;;
  esac
done
[[ "$workers" =~ ^[1-9][0-9]*$ ]] || usage
seconds="${1:-60}"
shift || true
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || usage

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
  "SkinBuilderFuzzer|seeds-skin-builder|skin-builder.dict|16384|-close_fd_mask=2 -timeout=30"
  "ModelFactoryFuzzer|seeds-model-factory|model.dict|16384|-close_fd_mask=2 -timeout=30"
  "PluginModelFuzzer|seeds-plugin-model|model.dict|16384|-close_fd_mask=2 -timeout=30"
)

selected=("$@")
for name in "${selected[@]}"; do
  if [[ ! " ${targets[*]%%|*} " == *" $name "* ]]; then
    echo "fuzz: no target $name (targets: ${targets[*]%%|*})" >&2
    exit 2
  fi
done
bash "$root/tools/setup.sh"
# The main build, made with clang and instrumented for the fuzzer: the targets link the framework's
# own libraries.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZELVO_SANITIZE=address,undefined -DZELVO_BUILD_FUZZERS=ON -DZELVO_BUILD_TESTS=OFF >/dev/null

chosen=()
for entry in "${targets[@]}"; do
  name="${entry%%|*}"
  if [ ${#selected[@]} -eq 0 ] || [[ " ${selected[*]} " == *" $name "* ]]; then
    chosen+=("$entry")
  fi
done
# The findings libFuzzer has written to Fuzz/, one path a line, in name order; with a file, only
# those written since it was.
findings() {
  local since=()
  if [ $# -gt 0 ]; then since=(-newer "$1"); fi
  find "$root/Fuzz" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' \
    -o -name 'timeout-*' -o -name 'slow-unit-*' \) "${since[@]}" -print | LC_ALL=C sort
}

# Each target is built just before it runs: one that does not build is reported and skipped, and
# the others still run. The run ends with a failure when a target did not build, stopped with a
# finding or left one.
build_jobs="${ZELVO_FUZZ_BUILD_JOBS:-$(nproc)}"
extra_flags=()
if [ -n "${ZELVO_FUZZ_FLAGS:-}" ]; then read -r -a extra_flags <<<"$ZELVO_FUZZ_FLAGS"; fi
failed=()
left=()
for entry in "${chosen[@]}"; do
  IFS='|' read -r name seeds dict max_len flags <<<"$entry"
  echo "== $name: build"
  if ! cmake --build "$build" -j "$build_jobs" --target "$name"; then
    echo "fuzz: $name did not build; going on with the next target" >&2
    failed+=("$name (did not build)")
    continue
  fi
  corpus="$root/Fuzz/corpus-$name"
  mkdir -p "$corpus"
  dict_arg=()
  if [ "$dict" != "-" ]; then dict_arg=(-dict="$root/Fuzz/$dict"); fi
  flag_args=()
  if [ "$flags" != "-" ]; then read -r -a flag_args <<<"$flags"; fi
  fork_arg=()
  if [ "$workers" -gt 1 ]; then fork_arg=(-fork="$workers"); fi
  echo "== $name: ${seconds}s, $workers worker(s)"
  # A finding is new by its name, or by its time when the run wrote a file of a name seen before.
  before="$(findings)"
  touch "$build/fuzz-run-start"
  status=0
  "$build/Fuzz/$name" "${fork_arg[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
    "${dict_arg[@]}" "${flag_args[@]}" "${extra_flags[@]}" -artifact_prefix="$root/Fuzz/" -print_final_stats=1 \
    "$corpus" "$root/Fuzz/$seeds" || status=$?
  new=()
  while IFS= read -r path; do
    if [ -n "$path" ]; then new+=("${path#"$root"/}"); fi
  done < <(LC_ALL=C sort -u <(LC_ALL=C comm -13 <(printf '%s\n' "$before") <(findings)) \
             <(findings "$build/fuzz-run-start"))
  for path in "${new[@]}"; do
    echo "fuzz: $name left $path" >&2
  done
  left+=("${new[@]}")
  if [ "$status" -ne 0 ] || [ ${#new[@]} -gt 0 ]; then
    failed+=("$name (exit status $status, ${#new[@]} finding file(s) left)")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${#failed[@]} of ${#chosen[@]} target(s) failed: ${failed[*]}" >&2
  if [ ${#left[@]} -gt 0 ]; then
    echo "fuzz: findings left: ${left[*]}" >&2
  fi
  exit 1
fi
echo "fuzz: all ${#chosen[@]} target(s) ran without a finding"
