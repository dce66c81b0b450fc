#!/usr/bin/env bash
# End to end: SIGTERM, SIGHUP and SIGINT reach the real program in tmux on
# the job form, in the editor and while a pass waits on a printer that takes
# no bytes; the other signals that end a process by default reach it on the
# job form. Each time the program must end with 128 + the signal and leave
# the terminal usable: cooked mode with echo, the cursor shown, the main
# screen back; an edited file is either untouched or saved whole.
# Usage: e2e_signals.sh PATH/TO/quirette
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
READER=""
trap '[ -z "$READER" ] || kill "$READER" 2>/dev/null; e2e_cleanup; rm -rf "$work"' EXIT
export HOME="$work"

# Long enough to fill a printer pipe; the editor gets a text it can hold.
for i in $(seq 1 5000); do printf 'line %d of the text to print\r\n' "$i"; done >"$work/REPORT.TXT"
head -n 200 "$work/REPORT.TXT" >"$work/original.txt"

# pass_under_way: the pass has begun (its first page may not be drawn
# yet when the printer stops taking bytes).
pass_under_way() { e2e_shows "Printing Page" || e2e_shows "Beginning print."; }

# stage: form, editor or pass; sig: TERM, HUP or INT.
run_case() {
  local stage=$1 sig=$2 lpt="$work/out.pcl"
  local file=REPORT.TXT
  rm -f "$work/out.pcl"
  if [ "$stage" = editor ]; then file=NOTES.TXT; cp "$work/original.txt" "$work/NOTES.TXT"; fi
  if [ "$stage" = pass ]; then
    # A printer that takes what fits its pipe and then nothing more. The
    # holder keeps the pipe open both ways, so opening it never waits.
    lpt="$work/lpt.fifo"
    rm -f "$lpt" && mkfifo "$lpt"
    sleep 600 3<>"$lpt" &
    READER=$!
  fi
  e2e_restart
  e2e_start "$work" env QUIRETTE_LPT1="$lpt" "$bin" "$file"
  e2e_wait "FILE TO PRINT" || e2e_fail "$stage/$sig: the job form did not appear"
  case "$stage" in
    editor)
      e2e_keys F4
      e2e_wait "QUIRETTE Editor" || e2e_fail "$stage/$sig: no editor"
      e2e_keys -l "unsaved words"
      e2e_wait "unsaved words" || e2e_fail "$stage/$sig: the typed words did not show"
      ;;
    pass)
      e2e_keys F2
      e2e_until pass_under_way || e2e_fail "$stage/$sig: the pass did not begin"
      ;;
  esac
  local pid
  # The program is the child of this pane's shell, never another test's.
  pid=$(pgrep -P "$(e2e_tmux display -p -t main '#{pane_pid}')" -f "^$bin" || true)
  [ -n "$pid" ] || e2e_fail "$stage/$sig: the program is not running"
  kill -s "$sig" "$pid"
  if [ "$stage" = editor ] && [ "$sig" != HUP ]; then
    # A changed text is not thrown away: the editor asks first. TERM is
    # answered yes, INT no. After a hang-up there is no one to ask.
    e2e_wait "File modified. Save it? (Y/N)" || e2e_fail "$stage/$sig: no save question"
    e2e_keys "$([ "$sig" = TERM ] && echo y || echo n)"
  fi
  local code
  code=$(e2e_wait_exit "$work") || { kill -KILL "$pid" 2>/dev/null; e2e_fail "$stage/$sig: the program did not end"; }
  if [ -n "$READER" ]; then
    kill "$READER" 2>/dev/null
    wait "$READER" 2>/dev/null || true
    READER=""
  fi
  [ "$code" = $((128 + $(kill -l "$sig"))) ] || e2e_fail "$stage/$sig: exit code $code, expected 128 + $sig"
  local tty
  tty=$(stty -a -F "$(e2e_tmux display -p -t main '#{pane_tty}')")
  ! grep -qw -- "-icanon" <<<"$tty" || e2e_fail "$stage/$sig: the terminal is left in raw mode"
  ! grep -qw -- "-echo" <<<"$tty" || e2e_fail "$stage/$sig: the terminal is left without echo"
  local flags
  flags=$(e2e_tmux display -p -t main '#{cursor_flag} #{alternate_on}')
  [ "$flags" = "1 0" ] || e2e_fail "$stage/$sig: cursor shown/alternate screen are '$flags', expected '1 0'"
  if [ "$stage" = editor ]; then
    local saved="$work/NOTES.TXT"
    if [ "$sig" = TERM ]; then
      # Saved whole, with the typed words and the closing Ctrl-Z, the old text as the backup.
      grep -q "unsaved words" "$saved" && [ "$(tail -c 1 "$saved" | od -An -tu1 | tr -d ' ')" = 26 ] ||
        e2e_fail "$stage/$sig: the edited file was not saved whole"
      cmp -s "$work/NOTES.BAK" "$work/original.txt" || e2e_fail "$stage/$sig: no backup of the old text"
      rm -f "$work/NOTES.BAK"
    else
      cmp -s "$saved" "$work/original.txt" || e2e_fail "$stage/$sig: the file changed without a yes"
    fi
  fi
  echo "ok: $stage $sig"
}

for stage in form editor pass; do
  for sig in TERM HUP INT; do run_case "$stage" "$sig"; done
done
# Every other signal that ends a process by default ends the program the same way.
for sig in USR1 USR2 ALRM VTALRM PROF IO PWR STKFLT XCPU RTMIN RTMAX; do run_case form "$sig"; done
