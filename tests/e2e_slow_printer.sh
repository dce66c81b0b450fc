#!/usr/bin/env bash
# A slow printer (a FIFO whose reader takes about 20 KB/s) and a 60-page
# text: the page number moves while the front pass is handed over, Esc stops
# the run at once (after it the printer gets no more than its pipe held), and
# a run left to finish delivers exactly the bytes a printer file gets. A
# printer file from an earlier run survives a run that quits from the form.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
export HOME="$work" LANG=C.UTF-8 PAPERSIZE=letter
E2E_TIMEOUT=60
for p in $(seq 1 60); do
  for l in $(seq 1 66); do printf 'Page %d line %d of the slow printer test.\r\n' "$p" "$l"; done
done > "$work/story.txt"

# slow_reader FIFO OUT: reads FIFO at about 20 KB/s into OUT until every
# writer has closed it, then writes OUT.done.
slow_reader() {
  local n
  exec 3<"$1"
  while :; do
    n=$(dd bs=2048 count=1 iflag=fullblock <&3 2>/dev/null | tee -a "$2" | wc -c)
    [ "$n" -eq 0 ] && break
    sleep 0.1
  done
  exec 3<&-
  touch "$2.done"
}

# page_shown: the number after "Printing Page:" on the screen, or nothing.
page_shown() { e2e_screen | sed -n 's/.*Printing Page: *\([0-9][0-9]*\).*/\1/p' | head -n 1; }

# wait_for_another_page N: waits until the screen shows a page other than N.
wait_for_another_page() {
  local i p
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    p=$(page_shown)
    if [ -n "$p" ] && [ "$p" != "$1" ]; then echo "$p"; return 0; fi
    sleep 0.1
  done
  e2e_fail "the page number stayed at $1"
}

now_ms() { date +%s%3N; }

# wait_reader_done: waits until the reader has seen the end of the stream.
wait_reader_done() {
  local i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    [ -e "$work/got.done" ] && return 0
    sleep 0.1
  done
  e2e_fail "the printer's reader never saw the end"
}

start_on_fifo() {
  e2e_restart
  rm -f "$work/lp.fifo" "$work/got" "$work/got.done"
  touch "$work/got"
  mkfifo "$work/lp.fifo"
  slow_reader "$work/lp.fifo" "$work/got" &
  QUIRETTE_LPT1="$work/lp.fifo" e2e_start "$work" "$bin" STORY.TXT
  e2e_wait "FILE TO PRINT: STORY.TXT"
}

# --- A direct run into a file: the bytes a printer should get --------------
e2e_restart
QUIRETTE_LPT1="$work/direct.pcl" e2e_start "$work" "$bin" STORY.TXT
e2e_wait "FILE TO PRINT: STORY.TXT"
e2e_keys F2
e2e_wait "Do you want a title page? (Y/N)"
e2e_keys n
e2e_wait "OK, you're all done."
e2e_wait "Printer output: $work/direct.pcl"
e2e_keys Space
e2e_expect_exit "$work" 0 "the direct run failed"
front_bytes=$(($(stat -c %s "$work/direct.pcl") / 2))

# --- Esc two pages into the front pass --------------------------------------
start_on_fifo
e2e_keys F2
e2e_wait "Printing Page:"
first=$(wait_for_another_page "")
second=$(wait_for_another_page "$first")
esc_at=$(now_ms)
at_esc=$(stat -c %s "$work/got")
e2e_keys Escape
e2e_expect_exit "$work" 0 "the run did not end well after Esc"
took=$(($(now_ms) - esc_at))
[ "$took" -lt 1500 ] || e2e_fail "the program took $took ms to end after Esc"
wait_reader_done
got=$(stat -c %s "$work/got")
# A pipe holds 16 memory pages; the reader may have had a block under way.
pipe_bytes=$((16 * $(getconf PAGESIZE)))
[ "$got" -lt "$front_bytes" ] && [ $((got - at_esc)) -le $((pipe_bytes + 4096)) ] ||
  e2e_fail "$((got - at_esc)) of $got bytes of a $front_bytes-byte front pass went out after Esc"
[ "$(tail -c 2 "$work/got" | od -An -c | tr -d ' ')" = '033E' ] || e2e_fail "no reset after Esc"
echo "pages $first then $second; ended $took ms after Esc with $got of $front_bytes bytes sent"

# --- The same job to the end: exactly the bytes of the direct run -----------
start_on_fifo
e2e_keys F2
e2e_wait "Printing Page:"
wait_for_another_page "" >/dev/null
e2e_wait "press the <ENTER> key"
e2e_screen | grep -qF "Printer output:" && e2e_fail "a FIFO named as the printer output file"
e2e_finish_print
e2e_expect_exit "$work" 0 "the slow run failed"
wait_reader_done
cmp -s "$work/got" "$work/direct.pcl" || e2e_fail "the slow printer got other bytes than the file"

# --- Quitting from the form leaves the earlier printer file -----------------
e2e_restart
cp "$work/direct.pcl" "$work/lpt1.pcl"
unset QUIRETTE_LPT1
e2e_start "$work" "$bin" STORY.TXT
e2e_wait "FILE TO PRINT: STORY.TXT"
e2e_keys Escape
e2e_expect_exit "$work" 0 "quitting failed"
cmp -s "$work/lpt1.pcl" "$work/direct.pcl" || e2e_fail "quitting from the form changed lpt1.pcl"
ls -a "$work" | grep -q '\.part-' && e2e_fail "a partial printer file is left"
echo "e2e_slow_printer: ok"
