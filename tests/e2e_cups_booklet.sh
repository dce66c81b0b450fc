#!/usr/bin/env bash
# A4 and the duplex unit through libcups to a PDF queue of a CUPS server of
# the test's own: one job for the whole booklet that asks for both sides,
# bound on the short edge, on A4, and a PDF of A4 sides.
# Usage: e2e_cups_booklet.sh PATH/TO/quirette
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"
source "$here/cups_server.sh"
cups_have_server

cups_e2e_work
cups_add_pdf_queue pdf || e2e_fail "no PDF queue"

# Five pages of text: two sheets.
for page in $(seq 5); do
  for line in 1 2 3; do echo "page $page line $line"; done
  printf '\f'
done >"$work/report.txt"

e2e_start "$work" env QUIRETTE_LPT1=cups:pdf "$bin" report.txt /A /B
e2e_wait "FILE TO PRINT: report.txt" || e2e_fail "no job form"
e2e_keys F2
# No re-feed prompt: the duplex unit prints both sides in the one pass.
e2e_wait "Do you want a title page?" || e2e_fail "no title question"
e2e_keys n
e2e_wait "OK, you're all done.  Turn the whole stack over: the sheet with" ||
  e2e_fail "no completion screen for the duplex unit"
e2e_keys x
e2e_expect_exit "$work" 0 "the run did not end with 0"

cups_wait_jobs pdf 1 || true
mapfile -t pdfs < <(cups_jobs pdf)
[ ${#pdfs[@]} -eq 1 ] || e2e_fail "the PDF queue got ${#pdfs[@]} jobs, not one for the booklet"
options=$(cups_options pdf)
grep -qw "sides=two-sided-short-edge" <<<"$options" || e2e_fail "the job does not ask for both sides: $options"
grep -qw "media=iso_a4_210x297mm" <<<"$options" || e2e_fail "the job does not ask for A4: $options"
# The queue's filters may turn the sheets upright; the paper stays A4.
pdfinfo "${pdfs[0]}" | grep -q "^Page size:.*(A4)" ||
  e2e_fail "the sides are not A4: $(pdfinfo "${pdfs[0]}" | grep 'Page size')"
[ "$(pdfinfo "${pdfs[0]}" | awk '/^Pages:/ {print $2}')" = 4 ] || e2e_fail "not four sides"
# The outer sheet first, onto the face-down stack: its front holds page 1.
pdftotext -f 1 -l 1 "${pdfs[0]}" - | grep -q "page 1 line 1" || e2e_fail "the outer sheet is not printed first"
echo "cups: /A /B gives one A4 job that asks for both sides, short edge"
