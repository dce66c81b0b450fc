#!/usr/bin/env bash
# The real binary in a terminal printing to a PDF: QUIRETTE_LPT1 ends in
# ".PDF"; a title typed at the question; then the PDF's pages, title, paper
# and text.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
for p in $(seq 1 10); do
  for l in $(seq 1 66); do printf 'Page %d line %d of the end-to-end text.\n' "$p" "$l"; done
done > "$work/report.txt"

export HOME="$work" LANG=C.UTF-8 PAPERSIZE=letter QUIRETTE_LPT1="$work/Booklet.PDF"
e2e_start "$work" "$bin" REPORT.TXT /F
e2e_wait "FILE TO PRINT: REPORT.TXT"
e2e_record "$work/terminal.log"
e2e_keys F2
e2e_wait "Do you want a title page? (Y/N)"
e2e_keys y
e2e_wait "Max length 40 characters"
e2e_keys "Preview" Space "Booklet" Enter
e2e_wait "OK, you're all done."
# Nothing waits for paper, and the screen says how to print the PDF pass by
# pass: three sheets, the cover with the backs.
grep -qaF "press the <ENTER> key" "$work/terminal.log" && e2e_fail "a re-feed prompt for a PDF"
e2e_wait "lp -o sides=one-sided -P 1-3 $work/Booklet.PDF"
e2e_wait "lp -o sides=one-sided -P 4-7 $work/Booklet.PDF"
e2e_keys Space
e2e_expect_exit "$work" 0

pdf="$work/Booklet.PDF"
info=$(pdfinfo "$pdf")
# Three sheets, front and back, and the cover, on Letter paper.
echo "$info" | grep -q '^Pages: *7$' || { echo "$info" >&2; exit 1; }
echo "$info" | grep -q '^Title: *Preview Booklet$' || { echo "$info" >&2; exit 1; }
echo "$info" | grep -q '^Page size: *792 x 612 pts' || { echo "$info" >&2; exit 1; }
text=$(pdftotext -layout "$pdf" -)
for p in 1 10; do grep -qF "Page $p line 66 of the end-to-end text." <<<"$text"; done
grep -qF "File: REPORT.TXT" <<<"$text"
grep -qF "Preview Booklet" <<<"$text"
# No temporary is left beside it.
[ "$(ls -A "$work" | grep -c -i 'booklet')" = 1 ] || { ls -A "$work" >&2; exit 1; }
echo "e2e pdf: ok"
