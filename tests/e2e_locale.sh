#!/usr/bin/env bash
# A user whose locale writes numbers with a decimal comma (de_DE) gets the
# same printer bytes as anyone else: PCL numbers and the settings file keep
# the decimal point. The locale is built into the test's own directory.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
export HOME="$work/home" LANG=C.UTF-8 LC_ALL= CUPS_SERVER=/nonexistent
mkdir -p "$HOME" "$work/loc"
localedef -i de_DE -f UTF-8 "$work/loc/de_DE.UTF-8" >/dev/null 2>&1 ||
  [ -d "$work/loc/de_DE.UTF-8" ] || e2e_fail "localedef cannot build de_DE.UTF-8 (package locales)"
env LOCPATH="$work/loc" LC_ALL=de_DE.UTF-8 /usr/bin/printf '%.1f' 1.5 | grep -q ',' ||
  e2e_fail "the built locale does not write a decimal comma"

for ((i = 1; i <= 200; i++)); do printf 'Line %d of a text in two columns.\n' "$i"; done > "$work/text.txt"

"$bin" --batch --creep 0.005 -o "$work/c.pcl" "$work/text.txt" 2>/dev/null

e2e_start "$work" env LOCPATH="$work/loc" LANG=de_DE.UTF-8 \
  "$bin" --creep 0.005 -o "$work/de.pcl" text.txt
e2e_wait "FILE TO PRINT:" || e2e_fail "no job form"
e2e_keys F2
e2e_finish_file_print
e2e_expect_exit "$work" 0 "the run in de_DE"
cmp -s "$work/c.pcl" "$work/de.pcl" || e2e_fail "the PCL written in de_DE differs from the C locale's"
if grep -aq $'\e&[a-z][0-9]*,' "$work/de.pcl"; then e2e_fail "a PCL number with a comma"; fi

# The options saved from the booklet form in de_DE read back anywhere.
e2e_restart
e2e_start "$work" env LOCPATH="$work/loc" LANG=de_DE.UTF-8 "$bin" --creep 0.005 text.txt
e2e_wait "FILE TO PRINT:" || e2e_fail "no job form"
e2e_keys F5
e2e_wait "0.005 (0.000 to 0.020)" || e2e_fail "the booklet form shows another creep"
e2e_keys F4
e2e_until test -f "$work/quirette.cfg" || e2e_fail "F4 wrote no quirette.cfg"
tr -d '\r' < "$work/quirette.cfg" | grep -qx '0.005' ||
  e2e_fail "quirette.cfg does not hold the creep as 0.005"
if grep -aqE '^[0-9]+,[0-9]+' "$work/quirette.cfg"; then e2e_fail "quirette.cfg holds a decimal comma"; fi
e2e_keys Escape
e2e_wait_gone "BOOKLET OPTIONS"
e2e_keys Escape
e2e_expect_exit "$work" 0 "the form in de_DE"
