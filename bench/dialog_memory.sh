#!/usr/bin/env bash
# What the parameter window's file dialogs leave behind in the console's
# memory: the built console runs on an X server of its own against one
# simulated controller, its parameter window is opened, and the Open or Save
# As dialog is opened and cancelled again and again with xdotool. The
# console's private memory (Private_Dirty) and proportional set size (Pss)
# from /proc/PID/smaps_rollup are printed before the first dialog, after it,
# and after every tenth (every tenth part of a longer run), with the growth
# per dialog past the first (the first loads what any dialog needs once:
# icons, the file system model's thread). Pss also counts the console's
# share of libraries that other programs map too, and moves with them:
# Private_Dirty is the console's own.
#
# Usage: bench/dialog_memory.sh [build folder, default build/]
#   CORVANE_DIALOG_COUNT  how many dialogs (default 50)
#   CORVANE_DIALOG_KIND   open (default), save, or both (taking turns)
#   CORVANE_DIALOG_TOOL   a command the console runs under, as
#                         "heaptrack -o /tmp/dialogs" (the figures then are
#                         the tool's as well as the console's)
#
# The dialogs open on the console's temporary program folder, and the
# toolkit's own settings file (the dialogs' last folder and history) is kept
# in that folder too, so the user's is neither read nor changed. Builds
# nothing: run scripts/test first. Needs Xvfb and xdotool. The script fails
# only when it cannot measure.

# The helpers of console_on_simulator.sh take no arguments of the script.
# shellcheck disable=SC2119
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" 2>/dev/null && pwd || echo "${1:-$root/build}")"
count="${CORVANE_DIALOG_COUNT:-50}"
kind="${CORVANE_DIALOG_KIND:-open}"
read -r -a tool <<<"${CORVANE_DIALOG_TOOL:-}"
export CORVANE_POLL_IDS=1 CORVANE_POLL_DISPLAY=xvfb
# shellcheck source=bench/console_on_simulator.sh
source "$root/bench/console_on_simulator.sh"

if ! [[ "$count" =~ ^[0-9]+$ ]] || ((count < 1)); then fail "CORVANE_DIALOG_COUNT must be a whole number from 1"; fi
[[ "$kind" == open || "$kind" == save || "$kind" == both ]] || fail "CORVANE_DIALOG_KIND is open, save or both"
command -v xdotool >/dev/null || fail "needs xdotool (apt-get install xdotool)"

# Where the controls lie, in pixels from their window's top left at 96 dpi:
# the first tile's "Menu" plate in the main window, the buttons in the
# parameter window (whose layout is fixed in twips).
menu_plate=(112 34)
open_button=(84 268)
save_button=(84 296)

# Private_Dirty and Pss of the console in kB.
memory_kb() {
  awk '/^Private_Dirty:/ { dirty = $2 } /^Pss:/ { pss = $2 } END { print dirty, pss }' \
    "/proc/$measured_pid/smaps_rollup"
}

# Opens the dialog behind the button at $1 $2 of the parameter window and
# cancels it. A click while the window still reads the controller is
# refused: it is given again.
one_dialog() {
  local x="$1" y="$2" title="$3" tries
  for ((tries = 0; tries < 20; ++tries)); do
    xdotool mousemove --window "$parameter_window" "$x" "$y" click 1
    await_window "$title" 20 && break
  done
  await_window "$title" 1 || fail "no \"$title\" dialog after 20 clicks"
  # Typed into the focused dialog: xdotool's key sent to a named window
  # leaves Escape down in the X server, and every later dialog closes as it
  # opens.
  xdotool windowfocus --sync "$(window_of "$title")" key Escape
  await_window "$title" 50 gone || fail "the \"$title\" dialog did not close on Escape"
}

export XDG_CONFIG_HOME="$folder/config"
cd "$folder"
start_simulator
start_console "${tool[@]}"
wait_for_polling 120
# A tool that runs the console as its child (heaptrack's wrapper script):
# the console is the process whose program is the copy.
measured_pid="$app_pid"
for ((tries = 0; tries < 50; ++tries)); do
  found="$(pgrep -f "^$folder/corvane" | head -n 1 || true)"
  [[ -n "$found" ]] && { measured_pid="$found"; break; }
  sleep 0.1
done

main_window="$(await_window Corvane 300 && window_of Corvane)" || fail "no main window"
xdotool mousemove --window "$main_window" "${menu_plate[@]}" click 1
await_window Parameter 100 || fail "the tile's Menu plate opened no parameter window"
parameter_window="$(window_of Parameter)"
# The window reads all parameters as it opens; then the memory settles.
sleep 5

# A row after every tenth dialog, or every tenth part of a long run.
step=$((count / 10 > 10 ? count / 10 : 10))
read -r dirty0 pss0 < <(memory_kb)
rows=("0 $dirty0 $pss0")
for ((i = 1; i <= count; ++i)); do
  case "$kind" in
  open) one_dialog "${open_button[@]}" Open ;;
  save) one_dialog "${save_button[@]}" "Save As" ;;
  both) if ((i % 2)); then one_dialog "${open_button[@]}" Open; else one_dialog "${save_button[@]}" "Save As"; fi ;;
  esac
  if ((i == 1 || i % step == 0 || i == count)); then
    sleep 1
    read -r dirty pss < <(memory_kb)
    rows+=("$i $dirty $pss")
  fi
done
if ((${#tool[@]})); then
  # The tool's profile ends with what the console holds now: its "leaked"
  # allocations are those still held after the dialogs (compare a run of
  # few dialogs with one of many).
  kill -KILL "$measured_pid"
  wait "$app_pid" || true
  app_pid=""
else
  stop_console
fi

python3 - "$count" "$kind" "${rows[@]}" <<'PYTHON'
import sys

count, kind = int(sys.argv[1]), sys.argv[2]
rows = [tuple(int(v) for v in row.split()) for row in sys.argv[3:]]
print(f"\n{count} {kind} dialog(s) opened and cancelled (kB, /proc/PID/smaps_rollup)")
print(f"  {'dialogs':>7} {'Private_Dirty':>14} {'Pss':>10}")
for n, dirty, pss in rows:
    print(f"  {n:>7} {dirty:>14} {pss:>10}")
_, dirty0, pss0 = rows[0]
_, dirty1, pss1 = rows[1]
n, dirty_n, pss_n = rows[-1]
print(f"  the first dialog: Private_Dirty {dirty1 - dirty0:+} kB, Pss {pss1 - pss0:+} kB")
if n > 1:
    print(f"  each further one: Private_Dirty {(dirty_n - dirty1) / (n - 1):+.1f} kB, "
          f"Pss {(pss_n - pss1) / (n - 1):+.1f} kB")
print(f"dialog_memory result: {dirty0} {dirty_n} {(dirty_n - dirty0) / n:.1f}")
PYTHON
