#!/usr/bin/env bash
# Benchmarks in one command: builds (preset `default`, RelWithDebInfo) and
# prints
#   1. pulse accuracy: how far a pulse on the simulated bus, with the real
#      wait, is from the length asked for, without and with the trace
#      written to a file (bench/pulse_accuracy_bench);
#   2. load scaling: the start-up load of 10 / 1,000 / 10,000 models beside
#      reading and splitting the same file (bench/load_models_bench);
#   3. printer kick: OPEN CASHDRAWER on a serial receipt printer, from the
#      command to the last kick byte at the far end of a pseudo-terminal
#      (bench/printer_kick_bench); with BENCH_VM=1 also the same kick on a
#      real USB printer driver (usblp), process start included, 100 kicks
#      in the guest of scripts/test-vm.sh beside a pseudo-terminal there
#      (bench/vm/kick-timer.c; the stage itself times 20, and takes over a
#      minute: it runs all its checks too);
#   3b. printer watch: `kestrunectl wait-close --interval 10` on a serial
#      receipt printer (a pseudo-terminal that answers every status query
#      at once, reporting open): answered status queries a second, over one
#      link for the whole watch. Goal: 50 or more.
#   4. start-up: kestrune --simulate to its shown main window (offscreen)
#      beside a bare Qt dialog measured in the same run (bench/startup).
#      Goal: kestrune within 1.3 times the bare dialog.
#   4. event-loop latency: how quickly the main window answers while a 2 s
#      pulse runs (offscreen), beside the same pulse as a blocking call
#      (bench/gui/event_loop_latency_bench). Goal: p99 under 20 ms.
#
#   scripts/bench.sh            # everything, 30 start-up runs each
#   STARTUP_RUNS=100 scripts/bench.sh
#   BENCH_VM=1 scripts/bench.sh # and the kick on usblp in QEMU
#
# Uses only the simulated port bus, and a pseudo-terminal as the printer.
# Exits non-zero when a benchmark fails to run; the goals are reported, not
# enforced (timings vary by machine).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${STARTUP_RUNS:-30}

cmake --preset default >/dev/null
cmake --build --preset default
cmake -S bench/startup -B build/bench-startup -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/bench-startup

echo
echo "== 1. Pulse accuracy (error of the pulse length, microseconds; 100 pulses per length;"
echo "      BM_TracedPulseLength: 30 x 20 ms with the trace written to a file, from the trace's stamps)"
build/default/bench/pulse_accuracy_bench --benchmark_counters_tabular=true 2>&1 | grep -v '^\*\*\*'

echo
echo "== 2. Load scaling (start-up load vs. reading and splitting the same file)"
build/default/bench/load_models_bench --benchmark_counters_tabular=true 2>&1 | grep -v '^\*\*\*'

echo
echo "== 3. Printer kick (command to the last kick byte on a pseudo-terminal, microseconds; 200 kicks per speed)"
build/default/bench/printer_kick_bench --benchmark_counters_tabular=true 2>&1 | grep -v '^\*\*\*'
if [ "${BENCH_VM:-0}" = 1 ]; then
  echo "   On the real usblp path in QEMU (command to the last kick byte at the printer gadget, ms):"
  KESTRUNE_VM_KICKS=100 scripts/test-vm.sh | grep -E '^(PASS|FAIL)  8\.'
else
  echo "(On the real usblp path in QEMU, 100 kicks: BENCH_VM=1 scripts/bench.sh.)"
fi

echo
echo "== 3b. Printer watch (wait-close --interval 10 --timeout 2 on a pseudo-terminal printer that reports open)"
watch_dir=$(mktemp -d)
build/default/tests/kestrune_printer_peer pty answer 16 "$watch_dir/peer.log" >"$watch_dir/peer.dev" &
peer_pid=$!
for _ in $(seq 100); do [[ -s $watch_dir/peer.dev ]] && break; sleep 0.05; done
watch_dev=$(head -n 1 "$watch_dir/peer.dev")
printf '[Watched]\nconnection=printer\ndevice=%s\nbaud=9600\n' "$watch_dev" >"$watch_dir/watch.ini"
watch_start=$(date +%s%N)
build/default/src/cli/kestrunectl --simulate-ports --settings "$watch_dir/watch.ini" --model Watched \
  --trace "$watch_dir/trace.txt" wait-close --interval 10 --timeout 2 >/dev/null 2>&1 || true
watch_ms=$((($(date +%s%N) - watch_start) / 1000000))
kill "$peer_pid"
wait "$peer_pid" 2>/dev/null || true
answers=$(grep -c ' recv ' "$watch_dir/trace.txt" || true)
rate=$((answers * 1000 / watch_ms))
echo "$answers answered status queries in $watch_ms ms: $rate a second (goal: 50 or more)"
rm -rf "$watch_dir"

echo
echo "== 4. Start-up to a shown main window (QT_QPA_PLATFORM=offscreen, $runs runs each, alternating)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/cashdrawer.ini "$work/cashdrawer.ini"  # kestrune reads ./cashdrawer.ini
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
probe=$root/build/bench-startup/libkestrune_show_probe.so
bare=$root/build/bench-startup/bare_dialog
kestrune=$root/build/default/src/app/kestrune
cd "$work"
# Which window each run ends at (the probe ends a program at its first shown one).
for p in "$bare" "$kestrune --simulate"; do
  printf '%s: ' "$(basename "${p%% *}")"
  # shellcheck disable=SC2086
  KESTRUNE_SHOW_PROBE_REPORT=1 LD_PRELOAD=$probe $p 2>&1 | grep '^shown:' || { echo "no window shown" >&2; exit 1; }
done
table=$(STARTUP_TIMER_PRELOAD=$probe "$root/build/bench-startup/startup_timer" "$runs" \
  "bare_dialog=$bare" "kestrune=$kestrune --simulate")
echo "$table"
ratio=$(awk '$1 == "kestrune" { print $6 }' <<<"$table")
if awk -v r="$ratio" 'BEGIN { exit !(r <= 1.3) }'; then
  echo "Goal met: kestrune starts within ${ratio}x of the bare dialog (goal: 1.3x)."
else
  echo "Goal NOT met: kestrune takes ${ratio}x the bare dialog's start-up (goal: 1.3x)."
fi

echo
echo "== 4. Event-loop latency of the main window during a pulse (QT_QPA_PLATFORM=offscreen)"
"$root/build/default/bench/event_loop_latency_bench" 2>/dev/null
