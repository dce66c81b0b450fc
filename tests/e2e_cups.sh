#!/usr/bin/env bash
# End to end through a real print spooler: a CUPS server of the test's own on
# loopback, with a raw queue whose backend keeps every job it receives. The
# program prints a booklet to it with QUIRETTE_LPT1="|lp ..."; the queue must
# get one job per pass, each starting with reset, landscape and the copy
# count, and the page bytes must equal those of a direct print to a file.
# Usage: e2e_cups.sh PATH/TO/quirette
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"
source "$here/cups_server.sh"
cups_have_server

cups_e2e_work
QUEUE=quirette-test
cups_add_raw_queue "$QUEUE" || e2e_fail "lpadmin could not make the raw queue"

# The queue itself: a raw job arrives byte for byte.
printf '\033E\014raw check' | lp -d "$QUEUE" -o raw >/dev/null
cups_wait_jobs "$QUEUE" 1 || e2e_fail "the queue did not print a plain raw job: $(tail -3 "$work/cups/log/error_log")"
[ "$(cat $(cups_jobs "$QUEUE"))" = "$(printf '\033E\014raw check')" ] ||
  e2e_fail "the raw job came out changed"
rm -f $(cups_jobs "$QUEUE")
echo "cups: raw queue $QUEUE on $CUPS_SERVER works"

# Five pages of text: two sheets, so the order of the backs matters too.
for page in 1 2 3 4 5; do
  for line in 1 2 3; do echo "page $page line $line"; done
  printf '\f'
done >"$work/report.txt"

# Prints report.txt with the keys of one plain run; $1 is QUIRETTE_LPT1.
# $2, when set, is run at the re-feed prompt and at the completion screen.
run_quirette() {
  e2e_restart
  e2e_start "$work" env QUIRETTE_LPT1="$1" "$bin" report.txt
  e2e_wait "FILE TO PRINT: report.txt" || e2e_fail "the program showed no job form"
  e2e_keys F2
  # A printer file moves no paper: nothing waits for the stack.
  if [[ $1 == \|* ]]; then
    e2e_wait "When you are ready to start again, press the <ENTER> key" || e2e_fail "no re-feed prompt"
    ${2:+$2 front}
    e2e_keys Enter
  fi
  e2e_wait "Do you want a title page?" || e2e_fail "no title question"
  e2e_keys n
  e2e_wait "OK, you're all done." || e2e_fail "no completion screen"
  ${2:+$2 back}
  e2e_keys x
  e2e_expect_exit "$work" 0 "after the completion screen"
}

# The front sides are out before the user is asked to put the stack back,
# and the backs before the completion screen.
check_spooled() {
  case $1 in
    front) cups_wait_jobs "$QUEUE" 1 || e2e_fail "the front sides had not printed at the re-feed prompt" ;;
    back) cups_wait_jobs "$QUEUE" 2 || e2e_fail "the back sides had not printed at the completion screen" ;;
  esac
}

run_quirette "$work/direct.pcl"
run_quirette "|lp -d $QUEUE -o raw" check_spooled
cups_wait_jobs "$QUEUE" 2 || true
count=$(cups_jobs_count "$QUEUE")
[ "$count" -eq 2 ] || e2e_fail "the queue got $count jobs, not one per pass"

HEADER=$(printf '\033E\033&l1O\033&l0L\033&l1X' | od -An -v -tx1 | tr -d ' \n')
hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }
mapfile -t JOBS < <(cups_jobs "$QUEUE")
for job in "${JOBS[@]}"; do
  [ "$(hex "$job" | cut -c1-${#HEADER})" = "$HEADER" ] ||
    e2e_fail "$(basename "$job") does not start with reset, landscape and the copy count"
done
# The second job's header stands in for the reset state the stream had; the
# rest must be the direct print's bytes exactly.
SPOOLED=$(hex "${JOBS[0]}")$(hex "${JOBS[1]}" | cut -c$(( ${#HEADER} + 1 ))-)
[ "$SPOOLED" = "$(hex "$work/direct.pcl")" ] || e2e_fail "the spooled pages differ from a direct print"
echo "cups: one job per pass, each with the job header; pages equal a direct print"
