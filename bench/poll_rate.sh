#!/usr/bin/env bash
# Measures the live poll rate of a built console against simulated
# controllers, and what it costs: polls per second, the spacing of the
# requests as the controllers see them, CPU time per poll and peak memory.
# Builds nothing: run scripts/test or scripts/run first, or name another
# build folder.
#
# Usage: bench/poll_rate.sh [build folder, default build/]
#   CORVANE_POLL_SECONDS  length of the measured window (default 30)
#   CORVANE_POLL_IDS      controllers bound, 1 to 16 (default 16)
#   CORVANE_POLL_DISPLAY  offscreen (default), or xvfb: the console on an X
#                         server of the benchmark's own; the server's CPU
#                         per poll is shown beside the console's
#
# The console runs from a temporary program folder of its own; COM1 is the
# simulator's pty. The window opens once the splash is over and polling has
# settled, and the console is stopped with SIGTERM when it closes. If the
# benchmark binary is in the build, its median and 95th percentile are
# printed too. These are measurements: the script fails only when it cannot
# measure, never because a target is missed. The CPU target is met by the
# median of three runs.

# The helpers of console_on_simulator.sh take no arguments of the script.
# shellcheck disable=SC2119
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" 2>/dev/null && pwd || echo "${1:-$root/build}")"
window_s="${CORVANE_POLL_SECONDS:-30}"
settle_s=1
# shellcheck source=bench/console_on_simulator.sh
source "$root/bench/console_on_simulator.sh"
bench="$build/bench/corvane_read_tick_bench"

start_simulator
start_console
wait_for_polling
sleep "$settle_s"

watched=("$app_pid")
if [[ -n "$x_pid" ]]; then watched+=("$x_pid"); fi
read -r start_us start_ms start_x_ms < <(sample "${watched[@]}")
sleep "$window_s"
read -r end_us end_ms end_x_ms < <(sample "${watched[@]}")
peak_kb="$(awk '/^VmHWM:/ { print $2 }' "/proc/$app_pid/status")"
stop_console

bench_json=""
if [[ -x "$bench" ]]; then
  echo "poll_rate: running $bench"
  bench_json="$folder/bench.json"
  "$bench" --benchmark_repetitions=20 --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$bench_json" >/dev/null 2>"$folder/bench.err" ||
    { echo "poll_rate: the benchmark failed: $(cat "$folder/bench.err")" >&2; bench_json=""; }
fi

python3 - "$requests" "$start_us" "$end_us" "$start_ms" "$end_ms" "${start_x_ms:-}" "${end_x_ms:-}" \
  "$peak_kb" "$poll_ids" "$poll_display" "$bench_json" <<'PYTHON'
import json, math, sys

(log, start_us, end_us, start_ms, end_ms, start_x_ms, end_x_ms, peak_kb, ids, display,
 bench_json) = sys.argv[1:]
start_us, end_us = int(start_us), int(end_us)
times = []
with open(log) as f:
    for line in f:
        micros, _bus_id = line.split()
        if start_us <= int(micros) <= end_us:
            times.append(int(micros))
times.sort()
window_s = (end_us - start_us) / 1e6
reply_wait_ms = 100  # 19200 baud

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
cpu_s = (float(end_ms) - float(start_ms)) / 1000
cpu_s_per_min = cpu_s / window_s * 60
polls = polls_per_s * window_s
cpu_ms_per_poll = cpu_s * 1000 / polls
peak_mb = int(peak_kb) * 1024 / 1e6

def row(name, value, target, met):
    print(f"  {name:<32} {value:>12}   target {target:<14} {'met' if met else 'MISSED'}")

print(f"\nsteady window: {window_s:.1f} s, {len(times)} requests, {ids} slot(s) at 19200 on {display} "
      f"(reply wait {reply_wait_ms} ms: 10 polls/s at most)")
row("polls per second", f"{polls_per_s:.2f}", ">= 9.8 of 10", polls_per_s >= 9.8)
median = percentile(intervals_ms, 0.5)
p95 = percentile(intervals_ms, 0.95)
row("request interval median", f"{median:.1f} ms", f"{reply_wait_ms} +- 1 ms", abs(median - reply_wait_ms) <= 1)
row("request interval p95", f"{p95:.1f} ms", "<= 105 ms", p95 <= 105)
print(f"  {'request interval min / max':<32} {min(intervals_ms):>6.1f} / {max(intervals_ms):.1f} ms")
row("CPU per minute", f"{cpu_s_per_min:.2f} s", "<= 0.3 s", cpu_s_per_min <= 0.3)
row("CPU per poll", f"{cpu_ms_per_poll:.3f} ms", "<= 0.5 ms", cpu_ms_per_poll <= 0.5)
if start_x_ms and end_x_ms:
    x_ms_per_poll = (float(end_x_ms) - float(start_x_ms)) / polls
    print(f"  {'X server CPU per poll':<32} {x_ms_per_poll:>9.3f} ms")
row("peak memory (VmHWM)", f"{peak_mb:.1f} MB", "< 80 MB", peak_mb < 80)
# One line to collect over runs: polls/s, CPU s/min, CPU ms/poll.
print(f"poll_rate result: {polls_per_s:.2f} {cpu_s_per_min:.3f} {cpu_ms_per_poll:.3f}")

if bench_json:
    with open(bench_json) as f:
        results = json.load(f)["benchmarks"]
    print("\nread tick benchmark (20 repetitions, time per call):")
    for result in results:
        if result.get("aggregate_name") in ("median", "p95"):
            print(f"  {result['run_name']:<32} {result['aggregate_name']:>6} "
                  f"{result['real_time']:>10.0f} {result['time_unit']}")
PYTHON
