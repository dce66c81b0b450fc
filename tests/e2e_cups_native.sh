#!/usr/bin/env bash
# Printing through libcups (QUIRETTE_LPT1=cups:NAME) to a CUPS server of the
# test's own on loopback: a raw queue gets the PCL of a direct run, one job
# per pass; a queue that takes PDF and no PCL gets a PDF per pass with the
# sides in order; a printer out of paper brings up the retry box, which goes
# on once there is paper and cancels the job on A; a UTF-8 text reaches the
# PDF queue in its own characters; a queue that does not
# exist is not ready; --printers lists the queues.
# Usage: e2e_cups_native.sh PATH/TO/quirette
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"
source "$here/cups_server.sh"
cups_have_server

cups_e2e_work
cups_add_raw_queue raw || e2e_fail "no raw queue"
cups_add_pdf_queue pdf || e2e_fail "no PDF queue"

# Ten pages of text: three sheets, the last two pages blank.
for page in $(seq 10); do
  for line in 1 2 3; do echo "page $page line $line"; done
  printf '\f'
done >"$work/report.txt"

# start_with LPT1: a fresh run on report.txt printing to LPT1.
start_with() {
  lpt1=$1
  e2e_restart
  e2e_start "$work" env QUIRETTE_LPT1="$1" QUIRETTE_FORMAT="${QUIRETTE_FORMAT:-}" "$bin" report.txt
  e2e_wait "report.txt" || e2e_wait "REPORT.TXT" || e2e_fail "no job form"
}

# The box throws away keys typed while its tune plays: press_until KEY TEXT
# presses KEY each second until TEXT is on the screen.
press_until() {
  e2e_press_until "$1" e2e_shows "$2" || e2e_fail "$1 never brought up: $2"
}

# print_booklet: from the job form to the end of a plain run, no title page.
# A printer file moves no paper: nothing waits for the stack.
print_booklet() {
  if [[ $lpt1 == cups:* ]]; then e2e_print_plain "$work" refeed; else e2e_print_plain "$work"; fi
}

hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }
# queue_empty QUEUE: no job of QUEUE is waiting or printing.
queue_empty() { [ -z "$(lpstat -o "$1")" ]; }

# --- --printers --------------------------------------------------------------
lpadmin -d raw
list=$("$bin" --printers)
grep -qE '^raw +\* +Local Raw Printer +PCL \(raw\) +idle$' <<<"$list" ||
  e2e_fail "--printers does not show the raw queue as the default: $list"
grep -qE '^pdf +Quirette PDF Test Printer +PDF +idle$' <<<"$list" ||
  e2e_fail "--printers does not show the PDF queue: $list"
echo "cups: --printers lists both queues"

# --- A raw queue: the PCL of a direct run, one job per pass -----------------
start_with "$work/direct.pcl"
print_booklet
start_with "cups:raw"
print_booklet
mapfile -t jobs < <(cups_jobs raw)
[ ${#jobs[@]} -eq 2 ] || e2e_fail "the raw queue got ${#jobs[@]} jobs, not one per pass"
header=$(printf '\033E\033&l1O\033&l0L\033&l1X' | od -An -v -tx1 | tr -d ' \n')
front=$(hex "${jobs[0]}")
back=$(hex "${jobs[1]}")
[ "${back:0:${#header}}" = "$header" ] || e2e_fail "the back job does not start with the job header"
[ "$front${back:${#header}}" = "$(hex "$work/direct.pcl")" ] ||
  e2e_fail "the raw jobs differ from a direct print"
[ "$(cups_titles raw)" = "quirette: REPORT.TXT (front)
quirette: REPORT.TXT (back)" ] || e2e_fail "the jobs are not named by file and pass: $(cups_titles raw)"
echo "cups: cups:raw gets two jobs with the PCL bytes of a direct run"

# --- The default destination ------------------------------------------------
start_with "cups:"
print_booklet
[ "$(cups_jobs_count raw)" -eq 4 ] || e2e_fail "cups: did not print to the default queue"
echo "cups: cups: prints to the default destination"

# --- A queue that takes PDF -------------------------------------------------
start_with "cups:pdf"
print_booklet
mapfile -t pdfs < <(cups_jobs pdf)
[ ${#pdfs[@]} -eq 2 ] || e2e_fail "the PDF queue got ${#pdfs[@]} jobs, not one per pass"
# side_text PDF N: the text of the Nth page, on one line.
side_text() { pdftotext -layout -f "$2" -l "$2" "$1" - | tr -s ' \n' ' '; }
check_sides() {
  local pdf=$1 n=1 expected
  shift
  [ "$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')" = $# ] || e2e_fail "$pdf has not $# pages"
  for expected in "$@"; do
    local text
    text=$(side_text "$pdf" "$n")
    for page in $expected; do
      grep -qF "page $page line 1" <<<"$text" || e2e_fail "side $n of $pdf lacks page $page: $text"
    done
    n=$((n + 1))
  done
}
# Fronts: sheet by sheet, the left page then the right; backs last sheet first.
check_sides "${pdfs[0]}" "1" "10 3" "8 5"
check_sides "${pdfs[1]}" "6 7" "4 9" "2"
# has_option OPTION: every PDF job so far was given OPTION.
has_option() { ! cups_options pdf | grep -vqE "(^| )$1( |\$)"; }
has_option media=na_letter_8.5x11in || e2e_fail "a PDF job without the paper size"
has_option print-scaling=none || e2e_fail "a PDF job that may be scaled"
has_option number-up=1 || e2e_fail "a PDF job that may be gathered"
has_option sides=one-sided || e2e_fail "a two-pass PDF job that is not one-sided"
echo "cups: cups:pdf gets two PDF documents with the sides in order"

# --- A duplex unit: one job, both sides, turned on the short edge -----------
e2e_restart
e2e_start "$work" env QUIRETTE_LPT1=cups:pdf "$bin" report.txt /B
e2e_wait "report.txt" || e2e_wait "REPORT.TXT" || e2e_fail "no job form"
e2e_keys F2
e2e_wait "Do you want a title page?" || e2e_fail "no title question"
e2e_keys n
e2e_wait "OK, you're all done." || e2e_fail "no completion screen"
e2e_keys x
e2e_expect_exit "$work" 0 "the duplex run did not end with 0"
mapfile -t pdfs < <(cups_jobs pdf)
[ ${#pdfs[@]} -eq 3 ] || e2e_fail "the duplex booklet was not one job"
# The outer sheet first, front then back, onto a face-down stack: turned
# over, the stack has the outer sheet on top.
check_sides "${pdfs[2]}" "1" "2" "10 3" "4 9" "8 5" "6 7"
cups_options pdf | tail -1 | grep -qE "(^| )sides=two-sided-short-edge( |\$)" ||
  e2e_fail "the duplex job does not ask for the short edge"
[ "$(cups_titles pdf | tail -1)" = "quirette: REPORT.TXT" ] || e2e_fail "the duplex job's name"
echo "cups: a duplex booklet is one job, two-sided on the short edge"

# --- A UTF-8 text to a queue that takes PDF: every character whole ----------
printf 'Ελληνικά: αβγδ\n日本語のテキスト\n' >"$work/utf8.txt"
e2e_restart
e2e_start "$work" env QUIRETTE_LPT1=cups:pdf "$bin" utf8.txt
e2e_wait "utf8.txt" || e2e_wait "UTF8.TXT" || e2e_fail "no job form"
print_booklet
mapfile -t pdfs < <(cups_jobs pdf)
[ ${#pdfs[@]} -eq 5 ] || e2e_fail "the UTF-8 booklet was not two PDF jobs"
front=$(pdftotext -enc UTF-8 "${pdfs[3]}" -)
for line in "Ελληνικά: αβγδ" "日本語のテキスト"; do
  grep -qxF "$line" <<<"$front" || e2e_fail "the PDF job lacks the line $line: $front"
done
echo "cups: a UTF-8 text reaches a PDF queue in its own characters"

# --- QUIRETTE_FORMAT overrides the queue's choice --------------------------
QUIRETTE_FORMAT=pdf start_with "cups:raw"
print_booklet
mapfile -t jobs < <(cups_jobs raw)
for job in "${jobs[@]: -2}"; do
  [ "$(head -c 5 "$job")" = "%PDF-" ] || e2e_fail "QUIRETTE_FORMAT=pdf sent no PDF to the raw queue"
done
echo "cups: QUIRETTE_FORMAT=pdf sends PDF to a raw queue"

# --- Out of paper during the front job --------------------------------------
cups_hold raw
start_with "cups:raw"
e2e_keys F2
e2e_wait "Printer (raw) is out of paper." || e2e_fail "no out-of-paper box"
cups_release raw
press_until Space "When you are ready to start again, press the <ENTER> key"
mapfile -t jobs < <(cups_jobs raw)
[ ${#jobs[@]} -eq 7 ] || e2e_fail "the held job arrived $((${#jobs[@]} - 6)) times"
cmp -s "${jobs[6]}" "${jobs[0]}" || e2e_fail "the held front job did not arrive whole"
e2e_keys Escape
e2e_expect_exit "$work" 0 "Esc at the re-feed prompt did not end the run"
# The closing reset of the aborted run is a job of its own.
echo "cups: out of paper shows the box; the space bar goes on and the job arrives once"

# --- Out of paper, the space bar before the paper is in ----------------------
# One press waits for the printer to clear its reason instead of showing the
# box again at once.
cups_hold raw
start_with "cups:raw"
e2e_keys F2
e2e_wait "Printer (raw) is out of paper." || e2e_fail "no out-of-paper box"
press_until Space "Waiting for the printer (raw) to finish the job."
e2e_screen | grep -qF "out of paper" && e2e_fail "the box came back before the printer was ready"
cups_release raw
e2e_wait "When you are ready to start again, press the <ENTER> key" ||
  e2e_fail "the job did not go on once the paper was in"
e2e_keys Escape
e2e_expect_exit "$work" 0 "Esc at the re-feed prompt did not end the run"
echo "cups: one space bar waits until the printer has paper again"

# --- Out of paper, then A: the job is cancelled -----------------------------
before=$(cups_wait_jobs raw 0 && cups_jobs_count raw)
cups_hold raw
start_with "cups:raw"
e2e_keys F2
e2e_wait "Printer (raw) is out of paper." || e2e_fail "no out-of-paper box"
e2e_press_until_exit "$work" a
[ "$(cat "$work/rc")" = 159 ] || e2e_fail "A ended with $(cat "$work/rc"), not 159"
e2e_until queue_empty raw || e2e_fail "the job is still queued: $(lpstat -o raw)"
cups_release raw
[ "$(cups_jobs_count raw)" -eq "$before" ] || e2e_fail "the cancelled job printed"
echo "cups: A cancels the job and ends with 159"

# --- Esc while the printer is still at the job: the job is cancelled -------
before=$(cups_wait_jobs raw 0 && cups_jobs_count raw)
cups_slow raw
start_with "cups:raw"
e2e_keys F2
e2e_wait "Waiting for the printer (raw) to finish the job.  \"Esc\" stops it." ||
  e2e_fail "the wait for the printer does not say so"
e2e_keys Escape
e2e_expect_exit "$work" 5 "Esc at the wait for the printer did not end the run"
e2e_until queue_empty raw || true
cups_release raw
cups_wait_jobs raw 0
# The closing reset of the stopped run may follow as a job of its own.
[ "$(cups_jobs_count raw)" -le $((before + 1)) ] || e2e_fail "the job Esc stopped still printed"
for job in $(cups_jobs raw | tail -n +$((before + 1))); do
  [ "$(stat -c %s "$job")" -le 2 ] || e2e_fail "the job Esc stopped still printed"
done
echo "cups: Esc while the printer is at the job cancels it"

# --- A printer that refuses the job: never shown as printed -----------------
cups_add_raw_queue refuses || e2e_fail "no refusing queue"
lpadmin -p refuses -o printer-error-policy=abort-job
cups_fail refuses
start_with "cups:refuses"
e2e_keys F2
e2e_wait "Check the printer. (refuses)" || e2e_fail "no box for the refused job"
e2e_wait "Problem is Write fault" || e2e_fail "the refused job is no write fault"
e2e_screen | grep -qF "When you are ready to start again" && e2e_fail "a refused job went on"
e2e_press_until_exit "$work" a
[ "$(cat "$work/rc")" = 160 ] || e2e_fail "A ended with $(cat "$work/rc"), not 160"
echo "cups: a job the printer refused is a write fault, never a printed pass"

# --- A queue that does not exist --------------------------------------------
e2e_restart
e2e_start "$work" env QUIRETTE_LPT1=cups:nosuch "$bin" report.txt
e2e_wait "Printer is not ready.  Check device nosuch" || e2e_fail "no not-ready box"
e2e_wait "The printer or class does not exist." || e2e_fail "the box lacks CUPS's words"
e2e_press_until_exit "$work" a
[ "$(cat "$work/rc")" = 152 ] || e2e_fail "A ended with $(cat "$work/rc"), not 152"
echo "cups: a queue that does not exist is not ready, in CUPS's words"
