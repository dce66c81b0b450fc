#!/usr/bin/env bash
# The real binary with A4 paper, the duplex unit and signatures of two
# sheets from the command line: the booklet options form shows them and F4
# saves them; then one pass with no re-feed prompt, and the completion screen
# names the signatures.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
export HOME="$work"
for p in $(seq 1 23); do
  for l in $(seq 1 66); do printf 'Page %d line %d.\r\n' "$p" "$l"; done
done > "$work/report.txt"

# A command moves paper: the completion screen tells what to do with it.
export QUIRETTE_LPT1="|cat >> $(printf %q "$work/out.pcl")"
e2e_start "$work" "$bin" REPORT.TXT /A /B /S2
e2e_wait "FILE TO PRINT: REPORT.TXT"
e2e_wait "F5 booklet options: paper size, duplex unit, signatures"
e2e_keys F5
e2e_wait "BOOKLET OPTIONS"
for shown in "PAPER SIZE: A4" "(System paper: LETTER)" "DUPLEX UNIT: Y" "SIGNATURE SHEETS: 2"; do
  e2e_screen | grep -qF "$shown" || e2e_fail "the booklet options form does not show: $shown"
done
e2e_keys F4
e2e_until test -f "$work/quirette.cfg" || e2e_fail "F4 wrote no quirette.cfg"
[ "$(tail -c 17 "$work/quirette.cfg" | od -An -c)" = "$(printf 'A4
Y
2
0.000
' | od -An -c)" ] ||
  e2e_fail "F4 did not save the booklet options"
e2e_keys Escape
e2e_wait_gone "BOOKLET OPTIONS"
e2e_wait "FILE TO PRINT: REPORT.TXT"

e2e_keys F2
# The duplex unit prints both sides at once: the title question comes next.
e2e_wait "Do you want a title page? (Y/N)"
e2e_keys n
e2e_wait "OK, you're all done.  Turn the whole stack over: the sheet with"
e2e_screen | grep -qF "The booklet is in 3 signatures of 2 sheets" ||
  e2e_fail "the completion screen does not name the signatures"
e2e_keys Space
e2e_expect_exit "$work" 0

out="$work/out.pcl"
# Reset, A4, landscape, perforation skip off, duplex short-edge, one copy.
[ "$(head -c 28 "$out" | od -An -c)" = "$(printf '\033E\033&l26A\033&l1O\033&l0L\033&l2S\033&l1X' | od -An -c)" ] || { head -c 40 "$out" | od -c >&2; e2e_fail "bad job header"; }
# Six sheets, both sides of each in the one pass.
ff=$(tr -cd '\f' < "$out" | wc -c)
[ "$ff" = 12 ] || e2e_fail "expected 12 form feeds, got $ff"
# The fold rule at the centre of the A4 sheet.
grep -qa $'\e&a4068.0h0V' "$out" || e2e_fail "no A4 fold rule"
[ "$(tail -c 2 "$out")" = $'\eE' ] || e2e_fail "no final reset"
echo "e2e booklet options: ok"
