#!/usr/bin/env bash
# A driverless printer through libcups: ippeveprinter, the IPP Everywhere
# printer simulator, behind a queue made with lpadmin -m everywhere in a CUPS
# server of the test's own. A /B booklet arrives as one job that asks for
# both sides, bound on the short edge, on the paper of the run, its sides in
# the order a face-down output bin needs (the outer sheet first); without /B
# the booklet is two one-sided jobs.
# Usage: e2e_cups_driverless.sh PATH/TO/quirette
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"
source "$here/cups_server.sh"
source "$here/driverless_printer.sh"
cups_have_server
driverless_have

cups_e2e_work
# The server's own backends, and the system's IPP backend for the printer.
[ -x /usr/lib/cups/backend/ipp ] || cups_skip "no CUPS IPP backend in /usr/lib/cups/backend"
ln -sfn /usr/lib/cups/backend/ipp "$work/cups/bin/backend/ipp"
driverless_start "$work/driverless"
lpadmin -p everywhere -E -v "$DRIVERLESS_URI" -m everywhere 2>"$work/lpadmin.log" ||
  e2e_fail "lpadmin -m everywhere made no queue: $(cat "$work/lpadmin.log")"
echo "driverless: queue everywhere for $DRIVERLESS_URI"

# Sixteen pages of text: four sheets.
for page in $(seq 16); do
  for line in 1 2 3; do echo "page $page line $line"; done
  printf '\f'
done >"$work/report.txt"

# print_run SWITCHES...: a whole run to cups:everywhere, no title page.
print_run() {
  e2e_restart
  e2e_start "$work" env QUIRETTE_LPT1=cups:everywhere "$bin" report.txt "$@"
  e2e_wait "FILE TO PRINT: report.txt" || e2e_fail "no job form"
  # The duplex unit prints both sides in the one pass.
  if [ "$*" = /B ]; then e2e_print_plain "$work"; else e2e_print_plain "$work" refeed; fi
}

# pages_of PDF: the booklet pages on each side, one line a side: the numbers
# of the text pages whose first line stands on it, left to right.
pages_of() {
  local n side
  n=$(pdfinfo "$1" | awk '/^Pages:/ {print $2}')
  for ((side = 1; side <= n; side++)); do
    pdftotext -layout -f "$side" -l "$side" "$1" - |
      grep -oE 'page [0-9]+ line 1( |$)' | awk '{printf "%s ", $2}' | sed 's/ $//'
    echo
  done
}

# --- /B: one two-sided job --------------------------------------------------
print_run /B
e2e_until driverless_jobs_at_least 1 || true
mapfile -t docs < <(driverless_jobs)
[ ${#docs[@]} -eq 1 ] || e2e_fail "the printer got ${#docs[@]} documents for a /B booklet, not one"
attributes=$(driverless_job_attributes)
grep -qE 'sides \(keyword\) = two-sided-short-edge' <<<"$attributes" ||
  e2e_fail "the job does not ask for both sides, short edge: $attributes"
# Letter, as the run's paper (PAPERSIZE=letter), in hundredths of a millimetre.
grep -qE 'media(-col \(collection\) = \{media-size=\{x-dimension=21590 y-dimension=27940\}| \(keyword\) = na_letter_8.5x11in)' <<<"$attributes" ||
  e2e_fail "the job does not name the paper: $attributes"
# The outer sheet first, front then back: onto the face-down stack.
want=$'16 1\n2 15\n14 3\n4 13\n12 5\n6 11\n10 7\n8 9'
got=$(pages_of "${docs[0]}")
[ "$got" = "$want" ] || e2e_fail "the sides came in another order: $(tr '\n' '|' <<<"$got")"
echo "driverless: /B is one job, two-sided on the short edge, the outer sheet first"

# --- Two passes: two one-sided jobs -----------------------------------------
print_run
e2e_until driverless_jobs_at_least 3 || true
mapfile -t docs < <(driverless_jobs)
[ ${#docs[@]} -eq 3 ] || e2e_fail "the printer got $((${#docs[@]} - 1)) more documents for two passes, not two"
attributes=$(driverless_job_attributes)
[ "$(grep -cE 'sides \(keyword\) = one-sided' <<<"$attributes")" -ge 2 ] ||
  e2e_fail "the passes are not one-sided jobs: $attributes"
[ "$(pages_of "${docs[1]}")" = $'16 1\n14 3\n12 5\n10 7' ] || e2e_fail "the fronts in another order"
# The backs last sheet first, for the stack put back as it lies (SERIES II).
[ "$(pages_of "${docs[2]}")" = $'8 9\n6 11\n4 13\n2 15' ] || e2e_fail "the backs in another order"
echo "driverless: two passes are two one-sided jobs"
