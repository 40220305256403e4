#!/usr/bin/env bash
# Builds the libFuzzer harnesses of host/tests/fuzz with Debian's clang++-16 (configured once,
# then only what changed is rebuilt) and runs them, each starting from its seed corpus.
#   scripts/fuzz.sh                   every harness for 3 seconds (what ./test runs)
#   scripts/fuzz.sh <name> <seconds>  one harness for longer: scripts/fuzz.sh bridge_message 600
#   scripts/fuzz.sh all <seconds>     every harness for that long
# Harnesses: bridge_message, asset_lookup, store_file, store_name, desktop_entry, handoff_message,
# release_manifest, minisign_signature. Inputs that reach new code
# collect in build/fuzz/corpus/<name> and are reused by the next run; an input that crashes a
# harness or breaks one of its checks is kept in build/fuzz/failures/ and the run fails. Replay
# it with: build/fuzz/fuzz_<name> build/fuzz/failures/<file>
set -euo pipefail
cd "$(dirname "$0")/.."

harnesses=(bridge_message asset_lookup store_file store_name desktop_entry handoff_message release_manifest
           minisign_signature)
name=${1:-all}
seconds=${2:-3}
if [[ $name != all ]]; then
  [[ " ${harnesses[*]} " == *" $name "* ]] || { echo "fuzz: no harness \"$name\" (${harnesses[*]})" >&2; exit 2; }
  harnesses=("$name")
fi
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "fuzz: the time is a whole number of seconds" >&2; exit 2; }

build=build/fuzz
mkdir -p "$build/failures" "$build/logs"
if [[ ! -f $build/build.ninja ]]; then
  CXX=clang++-16 cmake -S host/tests/fuzz -B "$build" -G Ninja >"$build/logs/configure.log" 2>&1 ||
    { cat "$build/logs/configure.log"; exit 1; }
fi
cmake --build "$build" >"$build/logs/build.log" 2>&1 || { cat "$build/logs/build.log"; exit 1; }

failed=()
total_runs=0
for harness in "${harnesses[@]}"; do
  corpus=$build/corpus/$harness
  log=$build/logs/$harness.log
  mkdir -p "$corpus"
  # The first folder takes the new inputs, so the seeds in the sources stay as they are.
  # 8 kB leaves room for nesting beyond the depth limit from the first second on.
  if "$build/fuzz_$harness" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/failures/$harness-" \
      "$corpus" "host/tests/fuzz/corpus/$harness" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    total_runs=$((total_runs + ${runs:-0}))
    echo "fuzz $harness: ${runs:-?} inputs in $seconds s, no failure"
  else
    tail -n 40 "$log"
    echo "fuzz $harness: FAILED, the input is in $build/failures/ (full log: $log)"
    failed+=("$harness")
  fi
done

if ((${#failed[@]})); then
  echo "Fuzzing FAILED: ${failed[*]}"
  exit 1
fi
echo "Fuzzing: ${#harnesses[@]} harnesses, $seconds s each, $total_runs inputs, no failure."
