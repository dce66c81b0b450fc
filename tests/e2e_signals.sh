#!/usr/bin/env bash
# End to end: SIGTERM, SIGHUP and SIGINT reach the real program in tmux on
# the job form, in the editor and while a pass waits on a printer that takes
# no bytes; the other signals that end a process by default reach it on the
# job form. Each time the program must end with 128 + the signal and leave
# the terminal usable: cooked mode with echo, the cursor shown, the main
# screen back; an edited file is either untouched or saved whole.
# Usage: e2e_signals.sh PATH/TO/quirette
set -uo pipefail

QUIRETTE=$(readlink -f "${1:?usage: e2e_signals.sh PATH/TO/quirette}")
command -v tmux >/dev/null || { echo "FAIL: tmux is needed" >&2; exit 1; }
WORK=$(mktemp -d /tmp/quirette-signals.XXXXXX)
SOCKET="quirette-signals-$$"
failures=0
cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  [ -n "${READER:-}" ] && kill "$READER" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Long enough to fill a printer pipe; the editor gets a text it can hold.
for i in $(seq 1 5000); do printf 'line %d of the text to print\r\n' "$i"; done >"$WORK/REPORT.TXT"
head -n 200 "$WORK/REPORT.TXT" >"$WORK/original.txt"

# Waits until the pane shows text, at most about 5 seconds.
wait_for() {
  for _ in $(seq 1 50); do
    tmux -L "$SOCKET" capture-pane -p -t t 2>/dev/null | grep -q -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# stage: form, editor or pass; sig: TERM, HUP or INT.
run_case() {
  local stage=$1 sig=$2 lpt="$WORK/out.pcl"
  local file=REPORT.TXT
  rm -f "$WORK/status" "$WORK/out.pcl"
  if [ "$stage" = editor ]; then file=NOTES.TXT; cp "$WORK/original.txt" "$WORK/NOTES.TXT"; fi
  if [ "$stage" = pass ]; then
    # A printer that takes what fits its pipe and then nothing more. The
    # reader holds the pipe open both ways, so opening it never waits.
    lpt="$WORK/lpt.fifo"
    rm -f "$lpt" && mkfifo "$lpt"
    sleep 60 3<>"$lpt" &
    READER=$!
  fi
  tmux -L "$SOCKET" kill-server 2>/dev/null
  SOCKET="quirette-signals-$$-$stage-$sig"
  tmux -L "$SOCKET" new-session -d -s t -x 80 -y 25 -c "$WORK" \
    "QUIRETTE_LPT1='$lpt' '$QUIRETTE' $file; echo \$? >'$WORK/status';
     stty -a >'$WORK/stty'; sleep 30"
  wait_for "FILE TO PRINT" || { fail "$stage/$sig: the job form did not appear"; return; }
  case "$stage" in
    editor)
      tmux -L "$SOCKET" send-keys -t t F4
      sleep 0.5
      tmux -L "$SOCKET" send-keys -t t "unsaved words"
      sleep 0.3
      ;;
    pass)
      tmux -L "$SOCKET" send-keys -t t F2
      # The screen may still show the scan: it is drawn at the next look
      # at the keyboard, and the pass is stuck in a write by then.
      wait_for "Printing Page" || true
      sleep 1
      ;;
  esac
  local pid
  # The program is the child of this pane's shell, never another test's.
  pid=$(pgrep -P "$(tmux -L "$SOCKET" display -p -t t '#{pane_pid}')" -f "^$QUIRETTE" || true)
  [ -n "$pid" ] || { fail "$stage/$sig: the program is not running"; return; }
  kill -s "$sig" "$pid"
  if [ "$stage" = editor ] && [ "$sig" != HUP ]; then
    # A changed text is not thrown away: the editor asks first. TERM is
    # answered yes, INT no. After a hang-up there is no one to ask.
    wait_for "File modified. Save it? (Y/N)" || { fail "$stage/$sig: no save question"; return; }
    tmux -L "$SOCKET" send-keys -t t "$([ "$sig" = TERM ] && echo y || echo n)"
  fi
  for _ in $(seq 1 50); do [ -s "$WORK/status" ] && break; sleep 0.1; done
  [ -n "${READER:-}" ] && { kill "$READER" 2>/dev/null; wait "$READER" 2>/dev/null; READER=""; }
  if [ ! -s "$WORK/status" ]; then
    fail "$stage/$sig: the program did not end"
    kill -KILL "$pid" 2>/dev/null
    return
  fi
  local want code
  want=$((128 + $(kill -l "$sig")))
  code=$(cat "$WORK/status")
  [ "$code" = "$want" ] || fail "$stage/$sig: exit code $code, expected $want"
  grep -qw -- "-icanon" "$WORK/stty" && fail "$stage/$sig: the terminal is left in raw mode"
  grep -qw -- "-echo" "$WORK/stty" && fail "$stage/$sig: the terminal is left without echo"
  local flags
  flags=$(tmux -L "$SOCKET" display -p -t t '#{cursor_flag} #{alternate_on}')
  [ "$flags" = "1 0" ] || fail "$stage/$sig: cursor shown/alternate screen are '$flags', expected '1 0'"
  if [ "$stage" = editor ]; then
    local saved="$WORK/NOTES.TXT"
    if [ "$sig" = TERM ]; then
      # Saved whole, with the typed words and the closing Ctrl-Z, the old text as the backup.
      grep -q "unsaved words" "$saved" && [ "$(tail -c 1 "$saved" | od -An -tu1 | tr -d ' ')" = 26 ] ||
        fail "$stage/$sig: the edited file was not saved whole"
      cmp -s "$WORK/NOTES.BAK" "$WORK/original.txt" || fail "$stage/$sig: no backup of the old text"
      rm -f "$WORK/NOTES.BAK"
    else
      cmp -s "$saved" "$WORK/original.txt" || fail "$stage/$sig: the file changed without a yes"
    fi
  fi
  echo "ok: $stage $sig"
}

for stage in form editor pass; do
  for sig in TERM HUP INT; do run_case "$stage" "$sig"; done
done
# Every other signal that ends a process by default ends the program the same way.
for sig in USR1 USR2 ALRM VTALRM PROF IO PWR STKFLT XCPU RTMIN RTMAX; do run_case form "$sig"; done
[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
