#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build, each for a set time, seeded from the corpus kept
# in the tree (tests/fuzz/corpus/<name>) and growing a working corpus beside the build. Prints a
# table of targets, executions and findings; exits non-zero when any target crashed, leaked or
# hung (its input is kept under <build>/findings/).
#   scripts/fuzz.sh build/fuzz 60                      # every target, 60 s each
#   FUZZ_WORKERS=4 scripts/fuzz.sh build/fuzz 3600 prefs_store input_script
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: fuzz.sh BUILD_DIR SECONDS [TARGET...]}
seconds=${2:?usage: fuzz.sh BUILD_DIR SECONDS [TARGET...]}
shift 2
workers=${FUZZ_WORKERS:-1}
timeout_per_input=${FUZZ_TIMEOUT:-10}  # seconds one input may take before it counts as a hang

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/*Fuzz.cpp; do
    base=$(basename "$f" Fuzz.cpp)
    targets+=("$(echo "$base" | sed -E 's/([a-z0-9])([A-Z])/\1_\2/g' | tr 'A-Z' 'a-z')")
  done
fi

mkdir -p "$build/findings" "$build/fuzz-logs"
run_one() {
  local name=$1
  local exe="$build/tests/fuzz/fuzz_$name"
  local work="$build/corpus/$name"
  local log="$build/fuzz-logs/$name.log"
  if [ ! -x "$exe" ]; then
    echo "missing $exe" >"$log"
    return 1
  fi
  mkdir -p "$work"
  local dict=()
  [ -f "tests/fuzz/$name.dict" ] && dict=(-dict="tests/fuzz/$name.dict")
  "$exe" -max_total_time="$seconds" -timeout="$timeout_per_input" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$name-" "${dict[@]}" "$work" "tests/fuzz/corpus/$name" >"$log" 2>&1
}

pids=()
names=()
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$workers" ]; do sleep 1; done
  run_one "$name" &
  pids+=($!)
  names+=("$name")
done

failed=0
printf '%-22s %10s %14s %8s  %s\n' target seconds executions corpus result
for i in "${!names[@]}"; do
  name=${names[$i]}
  wait "${pids[$i]}"
  code=$?
  log="$build/fuzz-logs/$name.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  units=$(ls "$build/corpus/$name" 2>/dev/null | wc -l)
  if [ "$code" -eq 0 ]; then
    result=ok
  else
    failed=1
    result="FAILED ($(grep -m1 -oE 'ERROR: [A-Za-z]+: [a-z-]+|ERROR: libFuzzer: [a-z-]+|missing .*' "$log" || echo "exit $code"); see $log)"
  fi
  printf '%-22s %10s %14s %8s  %s\n' "$name" "${took:-?}" "${runs:-?}" "$units" "$result"
done
exit $failed
