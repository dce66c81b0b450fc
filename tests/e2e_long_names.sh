#!/usr/bin/env bash
# Long and accented names in the real binary: a path of 127 characters
# pasted into the file field is kept whole and printed, the field scrolling
# to show its end, and a printer file named in UTF-8 is named in characters
# on the completion screen.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
export HOME="$work" LANG=C.UTF-8 LC_ALL=C.UTF-8
mkdir -p "$work/out"
export QUIRETTE_LPT1="$work/out/Brochure_été.pdf"

# A relative name of 127 characters, in directories deep enough for it.
dir=.
while [ ${#dir} -lt 100 ]; do dir="$dir/directory_$((${#dir} % 7))"; done
mkdir -p "$work/$dir"
name="$dir/"
name="$name$(printf 'n%.0s' $(seq $((127 - ${#name} - 4)))).txt"
[ ${#name} -eq 127 ] || e2e_fail "the test's name is ${#name} characters"
printf 'The text at the end of a long path.\r\n' > "$work/$name"

e2e_start "$work" "$bin"
e2e_wait "FILE TO PRINT:"
e2e_keys -l "$name"
# The field shows the name's end, where the cursor is; left, its start,
# upper-cased.
e2e_wait "FILE TO PRINT: ${name: -39} "
e2e_keys Tab
upper=$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')
e2e_wait "FILE TO PRINT: ${upper:0:40}"
e2e_keys F2
e2e_wait "Do you want a title page? (Y/N)"
e2e_keys n
e2e_wait "OK, you're all done."
e2e_joined_screen | grep -qF "Printer output: $work/out/Brochure_été.pdf" ||
  e2e_fail "the completion screen does not name the printer file in characters"
e2e_keys Space
e2e_expect_exit "$work" 0 "after printing"
pdftotext "$work/out/Brochure_été.pdf" - | grep -qF "The text at the end of a long path." ||
  e2e_fail "the text at the long path was not printed"
echo "e2e_long_names: ok"
