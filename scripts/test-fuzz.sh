#!/usr/bin/env bash
# Builds the libFuzzer targets (preset `fuzz`: clang, ASan + UBSan, build/fuzz)
# and runs each for SECONDS (default 60), as many at once as there are cores.
# Fails on any crash, hang (an input taking over 10 s), leak or sanitizer
# report; the input that caused it is kept in build/fuzz/artifacts/.
#
#   scripts/test-fuzz.sh           # the CI run: a minute per target
#   scripts/test-fuzz.sh 3600      # a long run: an hour per target
#   scripts/test-fuzz.sh 600 fuzz_ini_write   # some targets only
#
# Seeds: fuzz/corpus/<target>/ (in the repository). What a run finds is kept
# in build/fuzz/corpus/<target>/ and used again by the next run. To reproduce
# a failure: build/fuzz/fuzz/<target> build/fuzz/artifacts/<target>-crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_ini_read fuzz_ini_write fuzz_numbers fuzz_gpio_list)

cmake --preset fuzz
cmake --build --preset fuzz --target "${targets[@]}"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
artifacts=build/fuzz/artifacts
logs=build/fuzz/logs
mkdir -p "$artifacts" "$logs"

run_target() {
  local t=$1
  mkdir -p "build/fuzz/corpus/$t"
  build/fuzz/fuzz/"$t" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$t-" \
    "build/fuzz/corpus/$t" "fuzz/corpus/$t" >"$logs/$t.log" 2>&1
}

declare -A pid_of
status=0
running=0
jobs_max=$(nproc)
finish_one() {
  # Waits for any one target, then reports it.
  local done_pid t rc=0
  wait -n -p done_pid || rc=$?
  for t in "${!pid_of[@]}"; do
    if [ "${pid_of[$t]}" = "$done_pid" ]; then
      unset "pid_of[$t]"
      if [ "$rc" -eq 0 ]; then
        echo "fuzz: $t: $(grep -E '^Done [0-9]+ runs' "$logs/$t.log" || echo done), no failure"
      else
        echo "fuzz: $t FAILED (status $rc); the end of $logs/$t.log:" >&2
        tail -n 60 "$logs/$t.log" >&2
        status=1
      fi
    fi
  done
  running=$((running - 1))
}

echo "fuzz: ${#targets[@]} targets, ${seconds} s each, $jobs_max at a time"
for t in "${targets[@]}"; do
  [ -x "build/fuzz/fuzz/$t" ] || { echo "fuzz: no target $t" >&2; exit 2; }
  if [ "$running" -ge "$jobs_max" ]; then finish_one; fi
  run_target "$t" &
  pid_of[$t]=$!
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do finish_one; done

if [ "$status" -ne 0 ]; then
  echo "test-fuzz: FAILED; inputs in $artifacts/" >&2
  exit 1
fi
echo "test-fuzz: every target ran ${seconds} s with no crash, hang or sanitizer report."
