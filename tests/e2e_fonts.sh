#!/usr/bin/env bash
# The font options form in the real binary: change the pitch, the lines per
# inch and the starting page number, save with F4, quit; the saved file holds
# the font options only, and the next run shows them.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
printf 'One line.\r\n' > "$work/report.txt"
# C: is the home directory; keep a real C:\FONTS\A4.Dat out of the run.
export HOME="$work"
export QUIRETTE_LPT1="$work/out.pcl"

# e2e_wait_file FILE EXPECTED: waits until FILE holds exactly EXPECTED.
e2e_wait_file() {
  local i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    if [ -f "$1" ] && [ "$(od -An -c "$1")" = "$(printf '%s' "$2" | od -An -c)" ]; then return 0; fi
    sleep 0.1
  done
  echo "expected in $1:" >&2
  printf '%s' "$2" | od -c >&2
  echo "found:" >&2
  od -c "$1" >&2 || true
  e2e_fail "$1 does not hold what was saved"
}

quit_from_font_form() {
  e2e_keys Escape
  e2e_wait "FILE TO PRINT: REPORT.TXT"
  e2e_keys Escape
  e2e_expect_exit "$work" 0
}

e2e_start "$work" "$bin" REPORT.TXT
e2e_wait "FILE TO PRINT: REPORT.TXT"
e2e_keys F3
e2e_wait "DEFAULT FONT OPTIONS"
e2e_wait "PITCH: 17"
# PITCH is the third field; the field editor keeps what is not deleted.
e2e_keys Down Down End BSpace BSpace 1 2
e2e_keys Down Down Down Down End BSpace BSpace BSpace 6 Down
# Leaving LINES PER INCH recounts the lines per page at once: 7.4 x 6.
e2e_wait "(Lines / Pg: 44)"
# Up from TYPEFACE wraps round to the starting page number.
e2e_keys Up Up Up Up Up Up Up Up End BSpace 5 Enter
e2e_wait "Starting Page Num: 5"
e2e_screen | grep -qF "PITCH: 12" || e2e_fail "PITCH not changed"
e2e_keys F4
# The eleven font option lines and the three booklet option lines, CR LF;
# the starting page number is not among them.
e2e_wait_file "$work/quirette.cfg" $'0\r\n0\r\n12\r\n10\r\n0\r\n0\r\n6.0\r\n70\r\nY\r\n\\\r\nC:\\FONTS\\*.??L\r\nSYSTEM\r\nN\r\n0\r\n0.000\r\n'
quit_from_font_form

e2e_restart
e2e_start "$work" "$bin" REPORT.TXT
e2e_wait "FILE TO PRINT: REPORT.TXT"
e2e_keys F3
e2e_wait "DEFAULT FONT OPTIONS"
e2e_wait "PITCH: 12"
for text in "LINES PER INCH: 6.0" "(Lines / Pg: 44)" "Starting Page Num: 1 " "TYPEFACE: 0" "Wrap? Y"; do
  e2e_screen | grep -qF -- "$text" || e2e_fail "after a restart, no \"$text\" on the font options form"
done
quit_from_font_form
echo "e2e fonts: ok"
