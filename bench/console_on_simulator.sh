# shellcheck shell=bash
# Sourced by the live benchmarks (poll_rate.sh, poll_cost.sh,
# dialog_memory.sh) and scripts/screenshot-live: a built console in a
# temporary program folder of its own, polling simulated controllers on a
# pty, with the simulator's log of request times.
#
# The caller sets `build` (an absolute build folder) and may set before
# sourcing:
#   CORVANE_POLL_IDS      how many controllers are bound, slots 0.. (default 16)
#   CORVANE_POLL_DISPLAY  offscreen (default) or xvfb: an X server of the
#                         benchmark's own, the console on the xcb platform
# Then it calls start_simulator, start_console [wrapper command...] and
# wait_for_polling, and on the xvfb display may find the console's windows
# with window_of and await_window; cleanup runs on exit. The functions fail
# the script only when nothing can be measured.

poll_ids="${CORVANE_POLL_IDS:-16}"
poll_display="${CORVANE_POLL_DISPLAY:-offscreen}"
bench_name="$(basename "$0" .sh)"

fail() { echo "$bench_name: $*" >&2; exit 1; }

if ! [[ "$poll_ids" =~ ^[0-9]+$ ]] || ((poll_ids < 1 || poll_ids > 16)); then
  fail "CORVANE_POLL_IDS must be 1 to 16"
fi
[[ "$poll_display" == offscreen || "$poll_display" == xvfb ]] || fail "CORVANE_POLL_DISPLAY is offscreen or xvfb"
[[ -d "${build:?the caller names the build folder}" ]] || fail "no build folder $build (run scripts/test first)"
app="$build/corvane"
sim="$build/tests/corvane_sim"
[[ -x "$app" ]] || fail "no $app (run scripts/test first)"
[[ -x "$sim" ]] || fail "no $sim (the tests build it: run scripts/test first)"

folder="$(mktemp -d "${TMPDIR:-/tmp}/corvane-$bench_name-XXXXXX")"
requests="$folder/requests.log"
app_pid=""
x_pid=""

cleanup() {
  if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then kill -KILL "$app_pid" 2>/dev/null || true; fi
  # End of its stdin ends the simulator.
  if [[ -n "${SIM_PID:-}" ]]; then
    if [[ -n "${SIM[1]:-}" ]]; then eval "exec ${SIM[1]}>&-"; fi
    wait "$SIM_PID" 2>/dev/null || true
  fi
  if [[ -n "$x_pid" ]]; then kill -TERM "$x_pid" 2>/dev/null || true; wait "$x_pid" 2>/dev/null || true; fi
  rm -rf "$folder"
}
trap cleanup EXIT

# The program folder is the folder of the executable: a copy, so that the
# build's own settings file and links stay as they are.
cp "$app" "$folder/corvane"
if [[ -d "$build/Picture" ]]; then cp -r "$build/Picture" "$folder/Picture"; fi
mkdir "$folder/ports"

start_simulator() {
  local ids
  ids="$(seq -s, 1 "$poll_ids")"
  coproc SIM { exec "$sim" --ids "$ids" --log-times "$requests" 2>"$folder/sim.err"; }
  local pty
  read -r -t 10 pty <&"${SIM[0]}" || fail "the simulator gave no pty: $(cat "$folder/sim.err")"
  ln -s "$pty" "$folder/ports/COM1"

  # Settings: record 1 the line, record 2 the bus IDs of slots 0..15. Records
  # are 128 bytes of texts, each a 2-byte little-endian length and its bytes;
  # the console fills in the other records with their defaults.
  python3 - "$folder/User Setting.ini" "$poll_ids" <<'EOF'
import struct, sys

def record(texts):
    data = b"".join(struct.pack("<H", len(t)) + t.encode() for t in texts)
    assert len(data) <= 128
    return data.ljust(128, b"\0")

bound = int(sys.argv[2])
with open(sys.argv[1], "wb") as f:
    f.write(record(["COM1", "19200", "2", "8", "None"]))
    f.write(record([f"{i:03d}" if i <= bound else "---" for i in range(1, 17)]))
EOF
}

# Xvfb picks a free display and says which on the descriptor given.
start_x_server() {
  local said="$folder/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$said" 2>"$folder/xvfb.log" &
  x_pid=$!
  local tries
  for ((tries = 0; tries < 200; ++tries)); do
    [[ -s "$said" ]] && break
    kill -0 "$x_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$folder/xvfb.log")"
    sleep 0.1
  done
  [[ -s "$said" ]] || fail "Xvfb gave no display within 20 s"
  DISPLAY=":$(tr -d '[:space:]' <"$said")"
  export DISPLAY
}

# Starts the console, run through the command given (valgrind, say), if any.
start_console() {
  local platform=offscreen
  if [[ "$poll_display" == xvfb ]]; then
    start_x_server
    platform=xcb
  fi
  echo "$bench_name: starting the console ($poll_ids controllers, $platform) in $folder (the splash takes 6 s)"
  QT_QPA_PLATFORM="$platform" "$@" "$folder/corvane" >"$folder/corvane.log" 2>&1 &
  app_pid=$!
}

# Polling starts when the main window loads, after the splash.
wait_for_polling() {
  local limit_s="${1:-30}" tries
  for ((tries = 0; tries < limit_s * 10; ++tries)); do
    [[ -s "$requests" ]] && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the console ended early: $(cat "$folder/corvane.log")"
    sleep 0.1
  done
  fail "no request reached the simulator within $limit_s s"
}

# The id of the mapped window titled exactly $1, or nothing.
window_of() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true
}

# Waits up to $2 tenths of a second for the window titled $1 to be there
# ("shown") or gone ("gone", as $3); fails the script if the console ends.
await_window() {
  local title="$1" tenths="$2" want="${3:-shown}" tries
  for ((tries = 0; tries < tenths; ++tries)); do
    if [[ -n "$(window_of "$title")" ]]; then
      [[ "$want" == shown ]] && return 0
    else
      [[ "$want" == gone ]] && return 0
    fi
    kill -0 "$app_pid" 2>/dev/null || fail "the console ended: $(cat "$folder/corvane.log")"
    sleep 0.1
  done
  return 1
}

# Monotonic microseconds (the clock of the simulator's log), then the CPU
# time in milliseconds of each process named, read together. The scheduler's
# own account of every thread (/proc/PID/task/*/sched) is exact to the
# microsecond; where the kernel keeps none, the clock ticks of
# /proc/PID/stat (10 ms each) stand in.
sample() {
  python3 - "$@" <<'EOF'
import glob, os, sys, time
now = time.clock_gettime(time.CLOCK_MONOTONIC)

def cpu_ms(pid):
    total, found = 0.0, False
    for sched in glob.glob(f"/proc/{pid}/task/*/sched"):
        try:
            with open(sched) as f:
                for line in f:
                    if line.startswith("se.sum_exec_runtime"):
                        total += float(line.split(":")[1])
                        found = True
        except OSError:
            pass
    if found:
        return total
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15; fields[0] is field 3.
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")

print(int(now * 1e6), *(f"{cpu_ms(pid):.3f}" for pid in sys.argv[1:]))
EOF
}

# Requests the simulator logged between two monotonic times in microseconds.
requests_between() {
  awk -v from="$1" -v to="$2" '$1 >= from && $1 <= to { n++ } END { print n + 0 }' "$requests"
}

# Ends the console as a logoff would, so that its unload runs.
stop_console() {
  kill -TERM "$app_pid" 2>/dev/null || true
  local tries
  for ((tries = 0; tries < 300; ++tries)); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then
    echo "$bench_name: the console did not end within 30 s of SIGTERM" >&2
  else
    wait "$app_pid" || echo "$bench_name: the console ended with status $?" >&2
  fi
  app_pid=""
}
