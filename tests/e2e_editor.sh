#!/usr/bin/env bash
# The editor in the real binary: F4 on the file, a new line, F10; the file and
# its backup on disk, then a print of the changed text. Then F4 on a mask: the
# picker, the editor on the chosen file, and leaving with and without a question.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
export HOME="$work"
export QUIRETTE_LPT1="$work/out.pcl"

# same_bytes FILE EXPECTED
same_bytes() { [ -f "$1" ] && [ "$(od -An -c "$1")" = "$(printf '%s' "$2" | od -An -c)" ]; }

# --- Edit, save, print ------------------------------------------------------
old=$'Old first line.\r\nOld second line.\r\n'
printf '%s' "$old" > "$work/report.txt"
e2e_start "$work" "$bin" REPORT.TXT
e2e_wait "FILE TO PRINT: REPORT.TXT"
e2e_keys F4
e2e_wait "QUIRETTE Editor"
e2e_wait "Old second line."
e2e_keys -l "Typed in the editor."
e2e_keys Enter F10
e2e_wait "FILE TO PRINT: REPORT.TXT"

# The file keeps its own name; the old text is in the backup beside it.
files=$(cd "$work" && ls | grep -v '^out.pcl$' | tr '\n' ' ')
[ "$files" = "report.BAK report.txt " ] || e2e_fail "files after the save: $files"
same_bytes "$work/report.txt" $'Typed in the editor.\r\nOld first line.\r\nOld second line.\r\n\x1a' ||
  { od -c "$work/report.txt" >&2; e2e_fail "saved text wrong"; }
same_bytes "$work/report.BAK" "$old" || { od -c "$work/report.BAK" >&2; e2e_fail "backup wrong"; }

e2e_keys F2
e2e_finish_file_print
e2e_expect_exit "$work" 0
# The end-of-text byte is not printed.
grep -qaF "Typed in the editor." "$work/out.pcl" || e2e_fail "the new line was not printed"
grep -qaF "Old second line." "$work/out.pcl" || e2e_fail "the old text was not printed"
if tr -d '\r\n' < "$work/out.pcl" | grep -qa $'\x1a'; then e2e_fail "byte 26 reached the printer"; fi

# --- A mask in the file field ----------------------------------------------
e2e_restart
rm -f "$work"/*
printf 'Notes.\r\n' > "$work/notes.txt"
printf 'Report text.\r\n' > "$work/report.txt"
printf 'Not listed.\r\n' > "$work/other.doc"
mkdir "$work/sub.txt"
e2e_start "$work" "$bin"
e2e_wait "FILE TO PRINT:"
e2e_keys -l "*.TXT"
e2e_keys F4
e2e_wait "Available Files"
# Sorted by name, directories among them; other.doc does not match.
e2e_screen | grep -qE "notes\.txt +report\.txt +sub\.txt" || e2e_fail "picker list wrong"
if e2e_screen | grep -qF "other.doc"; then e2e_fail "other.doc listed"; fi
# Right twice stops at the last entry; Left comes back to the second.
e2e_keys Right Right Right Left Enter
e2e_wait "QUIRETTE Editor"
e2e_wait "Report text."
# A changed text: Ctrl-K Q asks; other keys leave the question standing; N keeps the file.
e2e_keys x C-k q
e2e_wait "File modified. Save it? (Y/N)"
e2e_keys z 7
e2e_keys n
e2e_wait "FILE TO PRINT: report.txt"
same_bytes "$work/report.txt" $'Report text.\r\n' || e2e_fail "report.txt changed after N"
# The name holds no mask now: F4 opens the editor straight away (on the name
# the form upper-cased when it was left), and an unchanged text leaves at once.
# Ctrl-F10 is a sequence this terminal's description does not name: the form
# refuses it as a key, and in the editor it is Ctrl-F10.
e2e_keys C-F10 F4
e2e_wait "Report text."
e2e_keys C-F10
e2e_wait "FILE TO PRINT: REPORT.TXT"
ls "$work" | grep -qi '\.bak$' && e2e_fail "a backup was made without a save"
e2e_keys Escape
e2e_expect_exit "$work" 0
echo "e2e editor: ok"
