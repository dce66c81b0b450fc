#!/usr/bin/env bash
# The file picker in the real binary: F4 with an empty file field lists "*.*"
# in columns, the arrows move the highlight without wrapping, Esc leaves the
# field empty; a mask that matches nothing shows "File not found" and opens
# no editor.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
export HOME="$work"
mkdir "$work/files" "$work/printer"
for f in a b c d e; do printf '%s\r\n' "$f" > "$work/files/$f.txt"; done
printf 'hidden' > "$work/files/.hidden"
export QUIRETTE_LPT1="$work/printer/out.pcl"

# The entry drawn black on light grey.
highlighted() {
  e2e_tmux capture-pane -p -e -t main | sed -n 's/.*\x1b\[30\(m\x1b\[\|;\)47m\([^\x1b]*\).*/\2/p' |
    head -1 | sed 's/ *$//'
}

# expect_highlight NAME
expect_highlight() {
  local i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    [ "$(highlighted)" = "$1" ] && return 0
    sleep 0.1
  done
  e2e_fail "highlight on \"$(highlighted)\", expected \"$1\""
}

field_is_empty() { e2e_screen | grep -qE 'FILE TO PRINT: +│$'; }

e2e_start "$work/files" "$bin"
e2e_wait "FILE TO PRINT:"
e2e_keys F4
e2e_wait "Available Files"
# Seven names in two rows, down the columns; the hidden file is left out.
e2e_screen | grep -qE '│\. +a\.txt +c\.txt +e\.txt +│' || e2e_fail "first row of the list wrong"
e2e_screen | grep -qE '│\.\. +b\.txt +d\.txt +│' || e2e_fail "second row of the list wrong"
if e2e_screen | grep -qF ".hidden"; then e2e_fail "hidden file listed"; fi
expect_highlight "."
# Right steps a column and stops where the target is missing; Down stops at the last.
e2e_keys Right Right Right Right
expect_highlight "e.txt"
e2e_keys Down Up Left
expect_highlight "b.txt"
e2e_keys Escape
e2e_wait_gone "Available Files"
e2e_wait "FILE TO PRINT:"
field_is_empty || e2e_fail "the file field is not empty after Esc"

e2e_keys -l "*.XYZ"
e2e_keys F4
e2e_wait "File not found"
e2e_wait_gone "File not found"
e2e_wait "FILE TO PRINT:"
field_is_empty || e2e_fail "the file field is not empty after a mask without matches"
e2e_screen | grep -qF "QUIRETTE Editor" && e2e_fail "the editor opened without a file"
e2e_keys Escape
e2e_expect_exit "$work/files" 0
echo "e2e picker: ok"
