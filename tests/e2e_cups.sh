#!/usr/bin/env bash
# End to end through a real print spooler: a CUPS server of the test's own on
# loopback, with a raw queue whose backend keeps every job it receives. The
# program prints a booklet to it with QUIRETTE_LPT1="|lp ..."; the queue must
# get one job per pass, each starting with reset, landscape and the copy
# count, and the page bytes must equal those of a direct print to a file.
# Usage: e2e_cups.sh PATH/TO/quirette
set -euo pipefail

QUIRETTE=$(readlink -f "${1:?usage: e2e_cups.sh PATH/TO/quirette}")
fail() { echo "FAIL: $*" >&2; exit 1; }

# --- CUPS itself ------------------------------------------------------------
source "$(dirname "$(readlink -f "$0")")/cups_server.sh"
cups_have_server
command -v tmux >/dev/null || fail "tmux is needed"

WORK=$(mktemp -d /tmp/quirette-cups.XXXXXX)
TMUX_SOCKET="quirette-cups-$$"
cleanup() {
  tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null || true
  cups_server_stop
  rm -rf "$WORK"
}
trap cleanup EXIT
chmod 0755 "$WORK"

cups_server_start "$WORK/cups"
QUEUE=quirette-test
cups_add_raw_queue "$QUEUE" || fail "lpadmin could not make the raw queue"

jobs_count() { cups_jobs_count "$QUEUE"; }
# Waits until the queue has printed N jobs in all.
wait_jobs() { cups_wait_jobs "$QUEUE" "$1"; }

# The queue itself: a raw job arrives byte for byte.
printf '\033E\014raw check' | lp -d "$QUEUE" -o raw >/dev/null
wait_jobs 1 || fail "the queue did not print a plain raw job: $(tail -3 "$WORK/log/error_log")"
[ "$(cat $(cups_jobs "$QUEUE"))" = "$(printf '\033E\014raw check')" ] ||
  fail "the raw job came out changed"
rm -f $(cups_jobs "$QUEUE")
echo "cups: raw queue $QUEUE on $CUPS_SERVER works"

# --- The program ------------------------------------------------------------
# Five pages of text: two sheets, so the order of the backs matters too.
TEXT="$WORK/run/report.txt"
mkdir -p "$WORK/run"
for page in 1 2 3 4 5; do
  for line in 1 2 3; do echo "page $page line $line"; done
  printf '\f'
done >"$TEXT"

screen_has() { tmux -L "$TMUX_SOCKET" capture-pane -p -t q | grep -qF -- "$1"; }
wait_screen() {
  for _ in $(seq 200); do screen_has "$1" && return 0; sleep 0.05; done
  tmux -L "$TMUX_SOCKET" capture-pane -p -t q >&2 || true
  fail "the screen never showed: $1"
}

# Prints report.txt with the keys of one plain run; $1 is QUIRETTE_LPT1.
# $2, when set, is run at the re-feed prompt and at the completion screen.
RUNS=0
run_quirette() {
  # A server of its own for each run: a new session on a server that is
  # still going away fails.
  tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null || true
  RUNS=$((RUNS + 1))
  TMUX_SOCKET="quirette-cups-$$-$RUNS"
  tmux -L "$TMUX_SOCKET" new-session -d -s q -x 80 -y 25 -c "$WORK/run" \
    "env PAPERSIZE=letter QUIRETTE_LPT1='$1' CUPS_SERVER='$CUPS_SERVER' HOME='$WORK/run' '$QUIRETTE' report.txt; sleep 30"
  sleep 0.5
  screen_has "report.txt" || screen_has "REPORT.TXT" ||
    fail "the program showed no job form"
  tmux -L "$TMUX_SOCKET" send-keys -t q F2
  # A printer file moves no paper: nothing waits for the stack.
  if [[ $1 == \|* ]]; then
    wait_screen "When you are ready to start again, press the <ENTER> key"
    ${2:+$2 front}
    tmux -L "$TMUX_SOCKET" send-keys -t q Enter
  fi
  wait_screen "Do you want a title page?"
  tmux -L "$TMUX_SOCKET" send-keys -t q n
  wait_screen "OK, you're all done."
  ${2:+$2 back}
  tmux -L "$TMUX_SOCKET" send-keys -t q x
  for _ in $(seq 100); do
    tmux -L "$TMUX_SOCKET" list-panes -t q -F '#{pane_current_command}' 2>/dev/null |
      grep -q quirette || return 0
    sleep 0.05
  done
  fail "the program did not end after the completion screen"
}

# The front sides are out before the user is asked to put the stack back,
# and the backs before the completion screen.
check_spooled() {
  case $1 in
    front) wait_jobs 1 || fail "the front sides had not printed at the re-feed prompt" ;;
    back) wait_jobs 2 || fail "the back sides had not printed at the completion screen" ;;
  esac
}

run_quirette "$WORK/run/direct.pcl"
run_quirette "|lp -d $QUEUE -o raw" check_spooled
wait_jobs 2 || true
[ "$(jobs_count)" -eq 2 ] || fail "the queue got $(jobs_count) jobs, not one per pass"

HEADER=$(printf '\033E\033&l1O\033&l0L\033&l1X' | od -An -v -tx1 | tr -d ' \n')
hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }
mapfile -t JOBS < <(cups_jobs "$QUEUE")
for job in "${JOBS[@]}"; do
  [ "$(hex "$job" | cut -c1-${#HEADER})" = "$HEADER" ] ||
    fail "$(basename "$job") does not start with reset, landscape and the copy count"
done
# The second job's header stands in for the reset state the stream had; the
# rest must be the direct print's bytes exactly.
SPOOLED=$(hex "${JOBS[0]}")$(hex "${JOBS[1]}" | cut -c$(( ${#HEADER} + 1 ))-)
[ "$SPOOLED" = "$(hex "$WORK/run/direct.pcl")" ] ||
  fail "the spooled pages differ from a direct print"
echo "cups: one job per pass, each with the job header; pages equal a direct print"
