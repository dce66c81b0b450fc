#!/usr/bin/env bash
# Start-up with a CUPS destination asks the server without libcups: the job
# form is drawn with libcups not loaded, and the first job loads it and
# prints through CUPS as before. Where libcups is asked instead (here: an
# lpoptions file that speaks of the destination, which only libcups reads)
# every start-up screen, box and exit code is the same: a destination that
# exists, the default, one that does not, a stopped printer, a server that
# refuses the connection.
# Usage: e2e_cups_startup.sh PATH/TO/quirette
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"
source "$here/cups_server.sh"
cups_have_server

cups_e2e_work
cups_add_raw_queue raw || e2e_fail "no raw queue"
cups_add_pdf_queue pdf || e2e_fail "no PDF queue"
cups_add_raw_queue halted || e2e_fail "no queue to stop"
cupsdisable -r "paper jam at the back" halted
lpadmin -d raw
printf 'one page\n' >"$work/a.txt"

# The program in the pane (env runs it in its own place).
program_pid() {
  local shell
  shell=$(e2e_tmux display -p -t main '#{pane_pid}')
  pgrep -P "$shell" | head -1
}
libcups_loaded() { grep -q 'libcups\.so' "/proc/$1/maps"; }

# --- The form without libcups; the job through it -----------------------------
for queue in raw pdf; do
  e2e_restart
  e2e_start "$work" env QUIRETTE_LPT1="cups:$queue" "$bin" a.txt
  e2e_wait "FILE TO PRINT: a.txt" || e2e_fail "cups:$queue shows no job form"
  pid=$(program_pid)
  [ -n "$pid" ] || e2e_fail "the program is not found"
  ! libcups_loaded "$pid" || e2e_fail "libcups is loaded before the form of cups:$queue"
  e2e_print_plain "$work" refeed
  cups_wait_jobs "$queue" 2 || e2e_fail "cups:$queue did not print both passes"
done
head -c 3 "$(cups_jobs raw | head -1)" | od -An -tx1 | grep -q "1b 45" ||
  e2e_fail "the raw queue's job does not start with the printer reset"
for job in $(cups_jobs pdf); do
  [ "$(head -c 5 "$job")" = "%PDF-" ] || e2e_fail "the PDF queue got no PDF: $job"
done
echo "cups start-up: the form is drawn without libcups; raw and PDF queues print through it"

# --- The same screens as libcups gives --------------------------------------
# settle SERVER LPT1 ALONG: starts the program on SERVER with LPT1, with
# ALONG=libcups to have libcups asked; prints the screen once the start-up
# has settled (the form, or the not-ready box), then how the run ends: Esc
# on the form, A in the box, and the exit code.
settled() { e2e_shows "FILE TO PRINT" || e2e_shows "to abort operation"; }
ended_or_box() { [ -s "$work/rc" ] || e2e_shows "to abort operation"; }
settle() {
  mkdir -p "$HOME/.cups"
  # Lines of lpoptions on the destination, which the server's default is too.
  local dest=${2#cups:}
  if [ "$3" = libcups ]; then
    printf 'Dest %s\nDefault raw\n' "${dest:-raw}" >"$HOME/.cups/lpoptions"
  else
    rm -f "$HOME/.cups/lpoptions"
  fi
  e2e_restart
  e2e_start "$work" env CUPS_SERVER="$1" QUIRETTE_LPT1="$2" "$bin" a.txt
  e2e_until settled || e2e_fail "$2 on $1 settles on neither the form nor a box"
  e2e_joined_screen
  if e2e_shows "FILE TO PRINT"; then
    # Each way is the one it is meant to be.
    if [ "$3" = libcups ]; then
      libcups_loaded "$(program_pid)" || e2e_fail "$2: libcups was not asked"
    else
      ! libcups_loaded "$(program_pid)" || e2e_fail "$2: libcups is loaded before the form"
    fi
    e2e_keys Escape
    # The printer reset that ends the run meets a stopped printer's box.
    e2e_until ended_or_box || e2e_fail "$2 on $1 did not end on Esc"
    echo "---- after Esc"
    e2e_joined_screen
  fi
  [ -s "$work/rc" ] || e2e_press_until_exit "$work" a
  echo "---- rc=$(cat "$work/rc")"
  e2e_joined_screen
}

refused="127.0.0.1:$(cups_free_port)"
for lpt1 in cups:raw cups: cups:halted cups:HALTED cups:nosuch cups:raw@refused; do
  server=$CUPS_SERVER
  target=$lpt1
  if [[ $lpt1 == *@refused ]]; then
    server=$refused
    target=${lpt1%@refused}
  fi
  own=$(settle "$server" "$target" own) || exit 1
  theirs=$(settle "$server" "$target" libcups) || exit 1
  [ "$own" = "$theirs" ] ||
    e2e_fail "$lpt1 differs from libcups:"$'\n'"$own"$'\n'"---- libcups:"$'\n'"$theirs"
done
rm -f "$HOME/.cups/lpoptions"
echo "cups start-up: the screens, boxes and exit codes equal libcups's"
echo "e2e_cups_startup: ok"
