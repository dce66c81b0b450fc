#!/usr/bin/env bash
# A newcomer's first run of the real binary: options before or after the
# file fill the form, a mistyped one is refused before the screen opens; an 80 x 24 terminal is asked for the row
# more, and gets its old size back at the end; a terminal that does not grow
# is refused with a message saying how to fix it; a mistyped name gets a
# notice naming the file and the reason, and Esc goes back to the form.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
export HOME="$work" LANG=C.UTF-8 PAPERSIZE=letter
export QUIRETTE_LPT1="$work/out.pcl"
printf 'one line\r\n' > "$work/story.txt"

# Options before and after the file: the form shows what they chose.
e2e_start "$work" "$bin" -c2 story.txt --title=Foo
e2e_wait "FILE TO PRINT: story.txt"
e2e_shows "TITLE: Foo" || e2e_fail "--title did not fill the title"
e2e_shows "2 Copies" || e2e_fail "-c2 did not set the copies"
e2e_keys Escape
e2e_expect_exit "$work" 0 "Esc on the form"

# A mistyped option: refused with the nearest one, the usage and exit code 2.
e2e_restart
rm -f "$work/out.pcl"
e2e_start "$work" "$bin" story.txt --titel=Foo
e2e_expect_exit "$work" 2 "for an unknown option"
e2e_joined_screen | grep -qF "quirette: unknown option '--titel'; the nearest is '--title'" ||
  e2e_fail "no refusal of --titel"
e2e_wait "Usage: quirette"
e2e_screen | grep -qF "FILE TO PRINT" && e2e_fail "the job form opened"
[ -e "$work/out.pcl" ] && e2e_fail "the printer was opened"

# start_small ARGS...: the program in an 80 x 24 pane, started only once
# everything it writes is being recorded.
start_small() {
  e2e_restart
  rm -f "$work/go" "$work/terminal.out"
  E2E_ROWS=24 e2e_start "$work" sh -c 'while [ ! -e go ]; do sleep 0.02; done; exec "$0" "$@"' \
    "$bin" "$@"
  e2e_record "$work/terminal.out"
  touch "$work/go"
}

# Plays the terminal's part, which tmux leaves to its client: takes the size
# the program asks for. True when it saw the request in time for the program.
honour_request() {
  local i
  for ((i = 0; i < 400; i++)); do
    if grep -qF $'\e[8;25;80t' "$work/terminal.out" 2>/dev/null; then
      e2e_tmux resize-window -t main -x 80 -y 25
      return 0
    fi
    sleep 0.01
  done
  e2e_fail "no resize request from the program"
}

# The program waits half a second for the new size; a loaded machine may let
# that pass before the answer, so a refusal gets two more tries.
grown=no
for attempt in 1 2 3; do
  start_small story.txt
  honour_request
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    if e2e_screen | grep -qF "FILE TO PRINT"; then grown=yes; break; fi
    if [ -s "$work/rc" ]; then break; fi
    sleep 0.1
  done
  [ "$grown" = yes ] && break
done
[ "$grown" = yes ] || e2e_fail "the job form did not open after the terminal grew"
[ "$(e2e_tmux display -p -t main '#{pane_height}')" = 25 ] || e2e_fail "the pane is not 25 rows"
e2e_keys Escape
e2e_expect_exit "$work" 0 "after Esc"
# The old size is asked for again at the end.
grep -qF $'\e[8;24;80t' "$work/terminal.out" || e2e_fail "the old size was not asked back"

# A terminal that stays 80 x 24: refused with how to fix it.
start_small story.txt
e2e_expect_exit "$work" 2 "for a terminal too small"
e2e_joined_screen | grep -qF "this one is 80 x 24 and did not grow when asked" || e2e_fail "no size in the refusal"
e2e_joined_screen | grep -qF "resize -s 25 80" || e2e_fail "the refusal does not name resize -s 25 80"
e2e_joined_screen | grep -qF "terminal's profile" || e2e_fail "the refusal does not name the profile"

# A wrong name, Esc, the name put right, F2 prints.
e2e_restart
rm -f "$work/out.pcl"
e2e_start "$work" "$bin" stroy.txt /d My Story
e2e_wait "FILE TO PRINT: stroy.txt"
e2e_keys F2
e2e_wait "File not found"
e2e_wait "STROY.TXT: No such file or directory"
e2e_wait "Use ESC to continue"
e2e_keys Escape
e2e_wait "FILE TO PRINT: STROY.TXT"
e2e_screen | grep -qF "TITLE: My Story" || e2e_fail "the title was lost"
e2e_screen | grep -qF "DATE STAMP: Y" || e2e_fail "the date stamp was lost"
e2e_keys C-y story.txt F2
# A printer file moves no paper: no re-feed wait, and the completion screen
# says how to print the file.
e2e_wait "OK, you're all done."
e2e_shows "press the <ENTER> key" && e2e_fail "a re-feed prompt for a printer file"
e2e_wait "QUIRETTE_LPT1='|lp -o raw' quirette STORY.TXT"
e2e_keys Space
e2e_expect_exit "$work" 0 "after printing"
grep -qa "one line" "$work/out.pcl" || e2e_fail "the text was not printed"
grep -qa "My Story" "$work/out.pcl" || e2e_fail "no title page"
echo "e2e_newcomer: ok"
