#!/usr/bin/env bash
# terminal_latency.sh QUIRETTE: the real binary in an 80x25 tmux pane.
# Reports the CPU time the program spent from its start to the drawn job
# form, the CPU time it spends answering one key (Down, which moves the
# cursor to the next field; mean of 40 presses), and the wall time from
# sending the key to seeing the cursor move (median, tmux round trips
# included).
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/../tests/tmux_lib.sh"
e2e_new_work
printf 'one line\n' > "$work/a.txt"
# BENCH_LPT1 names another printer (out.pdf, cups:NAME); start-up opens it.
export QUIRETTE_LPT1=${BENCH_LPT1:-/dev/null}
e2e_start "$work" "$bin" a.txt
e2e_wait "FILE TO PRINT:" >/dev/null

# The pane runs a shell that runs the program: the program is its child.
shell=$(e2e_tmux display -p -t main '#{pane_pid}')
pid=""
for ((i = 0; i < 50; i++)); do
  pid=$(pgrep -P "$shell" | head -1 || true)
  [ -z "$pid" ] || break
  sleep 0.1
done
[ -n "$pid" ] || { echo "terminal: program not found" >&2; exit 1; }
# Nanoseconds on the CPU, exact (not in clock ticks).
cpu_ns() { awk '{print $1}' "/proc/$pid/schedstat"; }
cursor() { e2e_tmux display -p -t main '#{cursor_x},#{cursor_y}'; }

# The form is drawn once the text is on the screen; let the last update land.
sleep 0.2
startup_ns=$(cpu_ns)

presses=40
times=()
cpu0=$(cpu_ns)
for ((i = 0; i < presses; i++)); do
  before=$(cursor)
  t0=$EPOCHREALTIME
  e2e_keys Down
  for ((j = 0; j < 2000; j++)); do
    [ "$(cursor)" != "$before" ] && break
  done
  t1=$EPOCHREALTIME
  times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) * 1000 }')")
done
cpu1=$(cpu_ns)
key_wall=$(printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
e2e_keys Escape
awk -v s="$startup_ns" -v c0="$cpu0" -v c1="$cpu1" -v n="$presses" -v w="$key_wall" 'BEGIN {
  printf "terminal: startup_cpu_ms=%.2f key_cpu_ms=%.3f key_wall_ms=%s (wall includes tmux round trips)\n",
    s / 1e6, (c1 - c0) / n / 1e6, w }'
