#!/usr/bin/env bash
# Measures the live poll rate of a built console against sixteen simulated
# controllers, and what it costs: polls per second, the spacing of the
# requests as the controllers see them, CPU time and peak memory. Builds
# nothing: run scripts/test or scripts/run first, or name another build folder.
#
# Usage: bench/poll_rate.sh [build folder, default build/]
#   CORVANE_POLL_SECONDS  length of the measured window (default 30)
#
# The console runs from a temporary program folder of its own, on the
# offscreen platform; COM1 is the simulator's pty. The window opens once the
# splash is over and polling has settled, and the console is stopped with
# SIGTERM when it closes. If the benchmark binary is in the build, its median
# and 95th percentile are printed too. These are measurements: the script
# fails only when it cannot measure, never because a target is missed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
window_s="${CORVANE_POLL_SECONDS:-30}"
settle_s=1
ids="$(seq -s, 1 16)"

fail() { echo "poll_rate: $*" >&2; exit 1; }

[[ -d "$build" ]] || fail "no build folder $build (run scripts/test first)"
build="$(cd "$build" && pwd)"
app="$build/corvane"
sim="$build/tests/corvane_sim"
bench="$build/bench/corvane_read_tick_bench"
[[ -x "$app" ]] || fail "no $app (run scripts/test first)"
[[ -x "$sim" ]] || fail "no $sim (the tests build it: run scripts/test first)"

folder="$(mktemp -d "${TMPDIR:-/tmp}/corvane-poll-rate-XXXXXX")"
app_pid=""
cleanup() {
  if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then kill -KILL "$app_pid" 2>/dev/null || true; fi
  # End of its stdin ends the simulator.
  if [[ -n "${SIM_PID:-}" ]]; then
    if [[ -n "${SIM[1]:-}" ]]; then eval "exec ${SIM[1]}>&-"; fi
    wait "$SIM_PID" 2>/dev/null || true
  fi
  rm -rf "$folder"
}
trap cleanup EXIT

# The program folder is the folder of the executable: a copy, so that the
# build's own settings file and links stay as they are.
cp "$app" "$folder/corvane"
if [[ -d "$build/Picture" ]]; then cp -r "$build/Picture" "$folder/Picture"; fi
mkdir "$folder/ports"

requests="$folder/requests.log"
coproc SIM { exec "$sim" --ids "$ids" --log-times "$requests" 2>"$folder/sim.err"; }
read -r -t 10 pty <&"${SIM[0]}" || fail "the simulator gave no pty: $(cat "$folder/sim.err")"
ln -s "$pty" "$folder/ports/COM1"

# Settings: record 1 the line, record 2 the bus IDs of slots 0..15. Records
# are 128 bytes of texts, each a 2-byte little-endian length and its bytes;
# the console fills in the other records with their defaults.
python3 - "$folder/User Setting.ini" <<'EOF'
import struct, sys

def record(texts):
    data = b"".join(struct.pack("<H", len(t)) + t.encode() for t in texts)
    assert len(data) <= 128
    return data.ljust(128, b"\0")

with open(sys.argv[1], "wb") as f:
    f.write(record(["COM1", "19200", "2", "8", "None"]))
    f.write(record([f"{i:03d}" for i in range(1, 17)]))
EOF

# Monotonic microseconds (the clock of the simulator's log) and the
# console's CPU time in clock ticks, read together.
sample() {
  python3 - "$1" <<'EOF'
import sys, time
now = time.clock_gettime(time.CLOCK_MONOTONIC)
with open(f"/proc/{sys.argv[1]}/stat") as f:
    fields = f.read().rsplit(")", 1)[1].split()
# utime and stime are fields 14 and 15; fields[0] is field 3.
print(int(now * 1e6), int(fields[11]) + int(fields[12]))
EOF
}

echo "poll_rate: starting the console in $folder (the splash takes 6 s)"
QT_QPA_PLATFORM=offscreen "$folder/corvane" >"$folder/corvane.log" 2>&1 &
app_pid=$!

# Polling starts when the main window loads, after the splash.
for ((tries = 0; tries < 300; ++tries)); do
  [[ -s "$requests" ]] && break
  kill -0 "$app_pid" 2>/dev/null || fail "the console ended early: $(cat "$folder/corvane.log")"
  sleep 0.1
done
[[ -s "$requests" ]] || fail "no request reached the simulator within 30 s"
sleep "$settle_s"

read -r start_us start_ticks < <(sample "$app_pid")
sleep "$window_s"
read -r end_us end_ticks < <(sample "$app_pid")
peak_kb="$(awk '/^VmHWM:/ { print $2 }' "/proc/$app_pid/status")"

kill -TERM "$app_pid"
for ((tries = 0; tries < 100; ++tries)); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "poll_rate: the console did not end within 10 s of SIGTERM" >&2
else
  wait "$app_pid" || echo "poll_rate: the console ended with status $?" >&2
fi
app_pid=""

bench_json=""
if [[ -x "$bench" ]]; then
  echo "poll_rate: running $bench"
  bench_json="$folder/bench.json"
  "$bench" --benchmark_repetitions=20 --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$bench_json" >/dev/null 2>"$folder/bench.err" ||
    { echo "poll_rate: the benchmark failed: $(cat "$folder/bench.err")" >&2; bench_json=""; }
fi

python3 - "$requests" "$start_us" "$end_us" "$((end_ticks - start_ticks))" "$(getconf CLK_TCK)" \
  "$peak_kb" "$bench_json" <<'EOF'
import json, math, sys

log, start_us, end_us, ticks, clk_tck, peak_kb, bench_json = sys.argv[1:]
start_us, end_us = int(start_us), int(end_us)
times = []
with open(log) as f:
    for line in f:
        micros, _bus_id = line.split()
        if start_us <= int(micros) <= end_us:
            times.append(int(micros))
times.sort()
window_s = (end_us - start_us) / 1e6

def percentile(values, fraction):
    # Nearest rank, as the benchmark's p95.
    ordered = sorted(values)
    return ordered[max(math.ceil(fraction * len(ordered)), 1) - 1]

if len(times) < 2:
    sys.exit(f"poll_rate: only {len(times)} request(s) in the window")
intervals_ms = [(b - a) / 1000 for a, b in zip(times, times[1:])]
# Whole intervals over their span: counting requests in the window would be
# off by up to one request at each end.
polls_per_s = (len(times) - 1) / ((times[-1] - times[0]) / 1e6)
cpu_s_per_min = int(ticks) / int(clk_tck) / window_s * 60
peak_mb = int(peak_kb) * 1024 / 1e6

def row(name, value, target, met):
    print(f"  {name:<32} {value:>12}   target {target:<14} {'met' if met else 'MISSED'}")

print(f"\nsteady window: {window_s:.1f} s, {len(times)} requests, 16 slots at 19200 (reply wait 100 ms: 10 polls/s at most)")
row("polls per second", f"{polls_per_s:.2f}", ">= 9.8 of 10", polls_per_s >= 9.8)
median = percentile(intervals_ms, 0.5)
p95 = percentile(intervals_ms, 0.95)
print(f"  {'request interval median':<32} {median:>9.1f} ms")
row("request interval p95", f"{p95:.1f} ms", "<= 110 ms", p95 <= 110)
print(f"  {'request interval min / max':<32} {min(intervals_ms):>6.1f} / {max(intervals_ms):.1f} ms")
row("CPU per minute", f"{cpu_s_per_min:.2f} s", "< 0.6 s", cpu_s_per_min < 0.6)
row("peak memory (VmHWM)", f"{peak_mb:.1f} MB", "< 80 MB", peak_mb < 80)

if bench_json:
    with open(bench_json) as f:
        results = json.load(f)["benchmarks"]
    print("\nread tick benchmark (20 repetitions, time per call):")
    for result in results:
        if result.get("aggregate_name") in ("median", "p95"):
            print(f"  {result['run_name']:<32} {result['aggregate_name']:>6} "
                  f"{result['real_time']:>10.0f} {result['time_unit']}")
EOF
