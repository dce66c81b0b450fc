#!/usr/bin/env bash
# The PDF helper beside a copy of the program: one that another user could
# have planted (its directory is writable by all) is never run, and one from
# another build is refused; either way the run ends with the reason. A
# hang-up of the terminal does not cost the PDF drawn so far.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
printf 'A line to print.\n' > "$work/report.txt"
export HOME="$work" LANG=C.UTF-8 PAPERSIZE=letter QUIRETTE_LPT1="$work/booklet.pdf"

# check NAME HELPER-SCRIPT DIR-MODE EXPECTED: the program copied to
# $work/NAME with HELPER-SCRIPT as its quirette-pdf, printed to a PDF.
check() {
  local dir="$work/$1"
  mkdir -p "$dir"
  cp "$bin" "$dir/quirette"
  printf '#!/bin/sh\n%s\n' "$2" > "$dir/quirette-pdf"
  chmod 755 "$dir/quirette-pdf"
  chmod "$3" "$dir"
  e2e_restart
  e2e_start "$work" "$dir/quirette" report.txt
  e2e_wait "FILE TO PRINT: report.txt"
  e2e_keys F2
  e2e_expect_exit "$work" 101 "$1"
  e2e_joined_screen | grep -qF -- "$4" || e2e_fail "$1: no \"$4\""
  [ ! -e "$work/booklet.pdf" ] || e2e_fail "$1: a PDF was written"
}

check planted "touch '$work/planted-ran'" 777 \
  "Runtime error 101 at drawing the PDF $work/booklet.pdf (the PDF helper is not run: $work/planted can be written by other users)."
[ ! -e "$work/planted-ran" ] || e2e_fail "the planted helper ran"

check older "printf 'H\\005\\000\\000\\0003.9-x'; cat >/dev/null" 755 \
  "$work/older/quirette-pdf comes from another build of quirette (3.9-x, not "
# The terminal hangs up at the title question: the program ends the PDF with
# both passes in it, its helper untouched by the hang-up.
for p in $(seq 1 8); do
  for l in $(seq 1 66); do printf 'Page %d line %d.\n' "$p" "$l"; done
done > "$work/report.txt"
e2e_restart
e2e_start "$work" "$bin" report.txt
e2e_wait "FILE TO PRINT: report.txt"
e2e_keys F2
e2e_wait "Do you want a title page? (Y/N)"
e2e_cleanup
e2e_until test -e "$work/booklet.pdf" || e2e_fail "no PDF after the hang-up"
pdfinfo "$work/booklet.pdf" | grep -q '^Pages: *4$' || e2e_fail "the PDF does not hold the four sides"
echo "e2e pdf helper: ok"
