#!/usr/bin/env bash
# The real binary against what terminals, file systems and limits do to it:
# a terminal that cannot place the cursor is refused, a file-size limit on
# the printer file is a write fault to retry, with nothing lost, and the
# function keys of a terminal description that lacks them still work, and
# keys typed while the terminal is too small are refused, not acted on blind;
# an editor save that the limit stops keeps the text and the file whole; a
# long path on the command line is printed and edited whole; a text changed
# at the re-feed prompt is not printed as a mix of two texts.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
export HOME="$work" LANG=C.UTF-8 PAPERSIZE=a4
for l in $(seq 1 3000); do printf 'Line %d of the real-world test.\r\n' "$l"; done > "$work/report.txt"

# program_pid: the program running in the pane (the child of its shell).
program_pid() { pgrep -P "$(e2e_tmux display -p -t main '#{pane_pid}')" | head -n 1; }

# press_until_gone KEY TEXT: presses KEY each second until TEXT has left
# the screen (the retry box throws away keys typed while its tune plays).
screen_lacks() { ! e2e_shows "$1"; }
press_until_gone() {
  e2e_press_until "$1" screen_lacks "$2" || e2e_fail "$2 stayed on the screen after $1"
}

# finish_print: after F2 with a printer file: no title page, done.
finish_print() {
  e2e_finish_file_print
}

# print_through: F2 on the job form, then the whole print.
print_through() {
  e2e_keys F2
  finish_print
}

# --- TERM=dumb: refused with the missing capability -------------------------
e2e_restart
e2e_start "$work" env TERM=dumb "$bin" REPORT.TXT
e2e_expect_exit "$work" 2
e2e_joined_screen | grep -qxF -- \
  "quirette: QUIRETTE cannot work on this terminal (TERM=dumb): it cannot move the cursor (no cursor_address, cup). Try TERM=xterm-256color." ||
  e2e_fail "no refusal naming the missing capability"

# --- A file-size limit on the printer file: retry after it is raised --------
e2e_restart
QUIRETTE_LPT1="$work/whole.pcl" e2e_start "$work" "$bin" REPORT.TXT
e2e_wait "FILE TO PRINT: REPORT.TXT"
print_through
e2e_expect_exit "$work" 0

e2e_restart
# A soft limit of 16 KiB, which the program may raise again.
QUIRETTE_LPT1="$work/limited.pcl" e2e_start "$work" bash -c 'ulimit -S -f 16; exec "$0" REPORT.TXT' "$bin"
e2e_wait "FILE TO PRINT: REPORT.TXT"
e2e_keys F2
e2e_wait "Problem is Write fault"
e2e_wait "or the SPACE BAR to try again."
prlimit --pid "$(program_pid)" --fsize=unlimited:unlimited
press_until_gone Space "Problem is Write fault"
finish_print
e2e_expect_exit "$work" 0
cmp -s "$work/whole.pcl" "$work/limited.pcl" || e2e_fail "the printer file after the retry is not the whole job"

# --- TERM=linux inside tmux: F1..F4 arrive as "Esc O P".."Esc O S" ----------
e2e_restart
QUIRETTE_LPT1="$work/linux.pcl" e2e_start "$work" env TERM=linux "$bin" REPORT.TXT
e2e_wait "FILE TO PRINT: REPORT.TXT"
e2e_keys F3
e2e_wait "TYPEFACE"
e2e_keys Escape
e2e_wait "FILE TO PRINT: REPORT.TXT"
print_through
e2e_expect_exit "$work" 0
cmp -s "$work/whole.pcl" "$work/linux.pcl" || e2e_fail "F2 under TERM=linux did not print the job"

# --- Keys typed while the terminal is too small do nothing ------------------
e2e_restart
rm -f "$work/tty.log"
e2e_start "$work" "$bin" REPORT.TXT
e2e_wait "FILE TO PRINT: REPORT.TXT"
e2e_record "$work/tty.log"
e2e_tmux resize-window -t main -x 60 -y 20
e2e_wait "QUIRETTE needs at least 80 x 25 characters"
e2e_keys -l "XY"
e2e_keys F2
# Refused with the bell, one for each burst of keys.
rang() { [ "$(tr -cd '\a' < "$work/tty.log" | wc -c)" -ge 1 ]; }
e2e_until rang || e2e_fail "no bell for keys typed under the notice"
e2e_tmux resize-window -t main -x 80 -y 25
e2e_wait "FILE TO PRINT: REPORT.TXT"
e2e_screen | grep -qF "REPORT.TXTXY" && e2e_fail "keys typed under the notice reached the form"
e2e_screen | grep -qF "Finding page start points" && e2e_fail "F2 typed under the notice started a print"
e2e_keys Escape
e2e_expect_exit "$work" 0

# --- A file-size limit on an editor save: retry or give up, the text stays --
e2e_restart
for l in $(seq 1 400); do printf 'Note %d to keep.\r\n' "$l"; done > "$work/notes.txt"
cp "$work/notes.txt" "$work/notes.orig"
chmod 600 "$work/notes.txt"
e2e_start "$work" bash -c 'ulimit -S -f 4; exec "$0" NOTES.TXT' "$bin"
e2e_wait "FILE TO PRINT: NOTES.TXT"
e2e_keys F4
e2e_wait "QUIRETTE Editor"
e2e_keys -l "Typed before the save. "
e2e_keys F10
e2e_wait "Problem is Write fault"
press_until_gone a "Problem is Write fault"
e2e_wait "Error while writing output to"
e2e_wait "(File too large)"
e2e_wait "Typed before the save. Note 1 to keep."
cmp -s "$work/notes.txt" "$work/notes.orig" || e2e_fail "the file changed after a failed save"
prlimit --pid "$(program_pid)" --fsize=unlimited:unlimited
e2e_keys F10
e2e_wait "FILE TO PRINT: NOTES.TXT"
{ printf 'Typed before the save. '; cat "$work/notes.orig"; printf '\032'; } > "$work/notes.want"
cmp -s "$work/notes.txt" "$work/notes.want" || e2e_fail "the saved text is not whole"
cmp -s "$work/notes.BAK" "$work/notes.orig" || e2e_fail "the backup is not the old text"
[ "$(stat -c %a "$work/notes.txt")" = 600 ] || e2e_fail "the saved file lost its mode"
ls -a "$work" | grep -q quirette- && e2e_fail "a temporary file is left"
e2e_keys Escape
e2e_expect_exit "$work" 0

# --- A path longer than 80 characters is the file it names, whole -----------
e2e_restart
# Cut to 80 characters, the name would be another file that exists.
prefix="$work/"
short="$prefix$(printf 'X%.0s' $(seq 1 $((76 - ${#prefix})))).txt"
long="$short.bak"
[ "${#short}" = 80 ] || e2e_fail "the test's short name is ${#short} characters"
printf 'The short file must never print.\r\n' > "$short"
printf 'The long file is the one named.\r\n' > "$long"
QUIRETTE_LPT1="$work/long.pcl" e2e_start "$work" "$bin" "$long"
e2e_wait "FILE TO PRINT: ${long:0:40}"
# The field shows what fits and scrolls while it is edited.
e2e_screen | grep -qF "${long:0:41}" && e2e_fail "the file field runs past its width"
e2e_keys End
e2e_wait "FILE TO PRINT: ${long: -39}"
e2e_keys Home F4
e2e_wait "The long file is the one named."
e2e_keys F10
e2e_wait "FILE TO PRINT:"
print_through
e2e_expect_exit "$work" 0
grep -q "The long file is the one named." "$work/long.pcl" || e2e_fail "the long file was not printed"
grep -q "short file" "$work/long.pcl" && e2e_fail "the file the first 80 characters name was printed"
[ "$(cat "$short")" = "$(printf 'The short file must never print.\r\n')" ] || e2e_fail "the short file was touched"
# Saved in place of itself (a .bak is its own backup name); nothing else made.
grep -q "The long file" "$long" || e2e_fail "the long file lost its text"
[ "$(ls -A "$work" | grep -c 'X')" = 2 ] || e2e_fail "another file was made: $(ls -A "$work")"

# --- The text cut short at the re-feed prompt: the back pass is not printed --
e2e_restart
cp "$work/report.txt" "$work/changing.txt"
# A command moves paper, so the run waits for the stack to be put back.
QUIRETTE_LPT1="|cat >> $(printf %q "$work/changed.pcl")" e2e_start "$work" "$bin" CHANGING.TXT
e2e_wait "FILE TO PRINT: CHANGING.TXT"
e2e_keys F2
e2e_wait "press the <ENTER> key"
truncate -s 5000 "$work/changing.txt"
e2e_keys Enter
e2e_wait "The text changed after its pages were counted and must be printed again."
e2e_keys Escape
e2e_expect_exit "$work" 4
grep -q "OK, you're all done" <(e2e_screen) && e2e_fail "the changed text was reported as done"

echo "e2e real world: ok"
