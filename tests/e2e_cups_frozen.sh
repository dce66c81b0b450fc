#!/usr/bin/env bash
# A CUPS server that stops answering (the tests' own cupsd, stopped with
# SIGSTOP) never freezes the program: --printers, the look-up at start-up
# and the wait for a job each give up within a few seconds and say which
# server does not answer; Esc is seen while a request is outstanding; a
# Create-Job left unanswered is cancelled once the server answers again.
# Usage: e2e_cups_frozen.sh PATH/TO/quirette
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"
source "$here/cups_server.sh"
cups_have_server

cups_e2e_work
trap 'cups_server_thaw; e2e_cleanup; cups_server_stop; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cups_add_raw_queue raw || e2e_fail "no raw queue"
no_answer="the CUPS server $CUPS_SERVER does not answer"

for page in $(seq 6); do
  echo "page $page"
  printf '\f'
done >"$work/report.txt"

# request_unread: true while a request lies unread at the server.
request_unread() {
  local port
  port=$(printf '%04X' "${CUPS_SERVER##*:}")
  awk -v port="$port" 'NR > 1 { split($2, local, ":"); split($5, queue, ":")
      if (local[2] == port && queue[2] != "00000000") found = 1 }
    END { exit !found }' /proc/net/tcp
}
# wait_for_unread_request: waits until a request lies unread at the server,
# so that the program waits for its answer.
wait_for_unread_request() { e2e_until request_unread; }

start_with() {
  e2e_restart
  e2e_start "$work" env QUIRETTE_LPT1="$1" "$bin" report.txt
}

# --- --printers --------------------------------------------------------------
cups_server_freeze
set +e
said=$(timeout 60 "$bin" --printers 2>&1)
rc=$?
set -e
cups_server_thaw
[ "$rc" = 1 ] || e2e_fail "--printers on a silent server ended with $rc: $said"
grep -qF "quirette: $no_answer" <<<"$said" || e2e_fail "--printers does not say so: $said"
grep -qF "CUPS_SERVER" <<<"$said" || e2e_fail "--printers does not say how to name a server: $said"
echo "cups frozen: --printers says the server does not answer"

# --- At start-up: the look-up gives up and says why -------------------------
cups_server_freeze
start_with "cups:raw"
e2e_wait "Waiting for the printer (raw) to answer.  \"Esc\" stops it." ||
  e2e_fail "the look-up leaves the screen blank"
e2e_wait "Printer is not ready.  Check device raw" || e2e_fail "no not-ready box"
e2e_wait "the CUPS server $CUPS_SERVER does not" || e2e_fail "the box does not name the server"
e2e_shows "does not exist" && e2e_fail "a silent server is taken for a missing queue"
e2e_press_until_exit "$work" a
[ "$(cat "$work/rc")" = 152 ] || e2e_fail "A ended with $(cat "$work/rc"), not 152"
e2e_joined_screen | grep -qF "Runtime error 152 at opening the CUPS destination raw ($no_answer; start it" ||
  e2e_fail "the report does not say the server does not answer"
echo "cups frozen: the look-up at start-up gives up, and A ends with 152"

# The space bar once the server answers again goes on to the job form.
start_with "cups:raw"
e2e_wait "Printer is not ready.  Check device raw" || e2e_fail "no not-ready box"
cups_server_thaw
e2e_press_until Space e2e_shows "FILE TO PRINT" || e2e_fail "the retry did not reach the job form"
e2e_keys Escape
e2e_expect_exit "$work" 0 "quitting from the form"
echo "cups frozen: the space bar goes on once the server answers"

# Esc while the look-up waits ends the program.
cups_server_freeze
start_with "cups:raw"
e2e_wait "Waiting for the printer (raw) to answer." || e2e_fail "no note of the wait"
e2e_keys Escape
e2e_expect_exit "$work" 0 "Esc at the look-up"
cups_server_thaw
echo "cups frozen: Esc ends the look-up"

# --- While the job prints: Esc is seen at once ------------------------------
cups_slow raw
start_with "cups:raw"
e2e_wait "FILE TO PRINT" || e2e_fail "no job form"
e2e_keys F2
e2e_wait "Waiting for the printer (raw) to finish the job." || e2e_fail "no wait for the job"
cups_server_freeze
wait_for_unread_request || e2e_fail "the program asked the silent server nothing"
e2e_keys Escape
e2e_expect_exit "$work" 5 "Esc while the server is silent"
cups_server_thaw
cups_release raw
e2e_until cups_queue_empty raw || true
echo "cups frozen: Esc ends the run while a request is outstanding"

# --- A Create-Job without an answer is cancelled once the server answers -----
cups_wait_jobs raw 0 || true
before=$(cups_jobs_count raw)
start_with "cups:raw"
e2e_wait "FILE TO PRINT" || e2e_fail "no job form"
cups_server_freeze
e2e_keys F2
e2e_wait "Printer is not ready.  Check device raw" || e2e_fail "no box for the silent server"
e2e_wait "the CUPS server $CUPS_SERVER does not" || e2e_fail "the box does not name the server"
cups_server_thaw
e2e_press_until Space e2e_shows "When you are ready to start again, press the <ENTER> key" ||
  e2e_fail "the retry did not print the fronts"
e2e_finish_print
e2e_expect_exit "$work" 0 "the run after the retry"
cups_wait_jobs raw $((before + 2)) || e2e_fail "the passes did not print"
[ -z "$(lpstat -o raw)" ] || e2e_fail "a job is left on the server: $(lpstat -o raw)"
[ "$(cups_jobs_count raw)" = $((before + 2)) ] || e2e_fail "$(cups_jobs_count raw) jobs, not $((before + 2))"
echo "cups frozen: the unanswered Create-Job is cancelled, the passes print once"
# --- What to do next: a destination the server does not know ---------------
start_with "cups:nosuch"
e2e_wait "The printer or class does not exist." || e2e_fail "the box lacks CUPS's words"
e2e_press_until_exit "$work" a
e2e_joined_screen | grep -qF "does not exist; quirette --printers lists the destinations)" ||
  e2e_fail "the report does not point to --printers"
echo "cups frozen: a destination that does not exist points to --printers"
echo "e2e_cups_frozen: ok"
