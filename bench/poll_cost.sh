#!/usr/bin/env bash
# What one poll costs the console, in instructions, with all its drawing:
# the built console runs under callgrind against simulated controllers, and
# the instructions it executes in a steady window are divided by the polls
# the simulator saw in that window. Instructions, unlike CPU time, hardly
# move on a busy machine, so this is the figure to compare builds by.
#
# Usage: bench/poll_cost.sh [build folder, default build/]
#   CORVANE_COST_SECONDS  length of the measured window (default 20)
#   CORVANE_POLL_IDS      controllers bound, 1 to 16 (default 16)
#   CORVANE_POLL_DISPLAY  offscreen (default) or xvfb
#   CORVANE_COST_KEEP     a file to keep the window's callgrind profile in
#                         (read it with callgrind_annotate)
#
# Needs valgrind. The script fails only when it cannot measure, never
# because the target is missed.

# The helpers of console_on_simulator.sh take no arguments of the script.
# shellcheck disable=SC2119
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" 2>/dev/null && pwd || echo "${1:-$root/build}")"
window_s="${CORVANE_COST_SECONDS:-20}"
# Under callgrind the console runs many times slower: the start, the first
# polls and the translation of the drawing code take a while to settle.
settle_s=8
target=120000
# shellcheck source=bench/console_on_simulator.sh
source "$root/bench/console_on_simulator.sh"
if ! command -v valgrind >/dev/null || ! command -v callgrind_control >/dev/null; then
  fail "needs valgrind (apt-get install valgrind)"
fi

start_simulator
start_console valgrind --tool=callgrind --callgrind-out-file="$folder/callgrind.out" \
  --dump-instr=no --collect-jumps=no
wait_for_polling 120
sleep "$settle_s"

# The counters start from zero at the window's start; the dump at its end
# holds the window alone. Each command takes a moment to reach the console,
# about the same for both, so the polls are counted from just before the
# one to just before the other.
read -r start_us < <(sample)
callgrind_control --zero "$app_pid" >/dev/null 2>&1 || fail "callgrind_control could not reach the console"
sleep "$window_s"
read -r end_us < <(sample)
callgrind_control --dump=window "$app_pid" >/dev/null 2>&1 || fail "callgrind_control could not dump the profile"
polls="$(requests_between "$start_us" "$end_us")"
stop_console

profile="$(grep -l '^desc: Trigger: dump window' "$folder"/callgrind.out* 2>/dev/null | head -1 || true)"
[[ -n "$profile" && -s "$profile" ]] || fail "no profile of the window in $folder"
instructions="$(awk '/^summary:/ { print $2 }' "$profile")"
[[ -n "$instructions" ]] || fail "no instruction count in $profile"
if [[ -n "${CORVANE_COST_KEEP:-}" ]]; then cp "$profile" "$CORVANE_COST_KEEP"; fi

python3 - "$instructions" "$polls" "$window_s" "$poll_ids" "$poll_display" "$target" <<'PYTHON'
import sys

instructions, polls, window_s, ids, display, target = sys.argv[1:]
instructions, polls, target = int(instructions), int(polls), int(target)
if polls < 10:
    sys.exit(f"poll_cost: only {polls} poll(s) in the window: the console is too slow under callgrind here")
per_poll = instructions / polls
print(f"\nsteady window: {window_s} s under callgrind, {polls} polls, {ids} slot(s) at 19200 on {display}")
print(f"  {'instructions in the window':<32} {instructions:>14,}")
print(f"  {'instructions per poll':<32} {per_poll:>14,.0f}   target <= {target:,}   "
      f"{'met' if per_poll <= target else 'MISSED'}")
PYTHON
