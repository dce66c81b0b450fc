#!/usr/bin/env bash
# The real binary in a terminal: start with a file, F2, Enter at the re-feed
# prompt, no title page, a key at the end; then the printer file and the exit code.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
for p in $(seq 1 10); do
  for l in $(seq 1 66); do printf 'Page %d line %d of the end-to-end text.\n' "$p" "$l"; done
done > "$work/report.txt"

# A command moves paper: the re-feed prompt waits between the passes. Each
# pass is a job of its own, added to the file.
export QUIRETTE_LPT1="|cat >> $(printf %q "$work/out.pcl")"
e2e_start "$work" "$bin" REPORT.TXT /F
e2e_wait "FILE TO PRINT: REPORT.TXT"
e2e_keys F2
e2e_wait "press the <ENTER> key"
e2e_screen | grep -qF "total  of  3  sheets  should  have  been  printed."
e2e_finish_print
e2e_expect_exit "$work" 0

out="$work/out.pcl"
# Job header: reset, landscape, perforation skip off, one copy.
[ "$(head -c 17 "$out")" = $'\eE\e&l1O\e&l0L\e&l1X' ] || { echo "bad job header" >&2; exit 1; }
# Six sides (three sheets, front and back), each ended by one form feed.
ff=$(tr -cd '\f' < "$out" | wc -c)
[ "$ff" = 6 ] || { echo "expected 6 form feeds, got $ff" >&2; exit 1; }
grep -qa "File: REPORT.TXT" "$out"
for p in 1 10; do grep -qa "Page $p line 66 of the end-to-end text." "$out"; done
# The printer is reset at the end.
[ "$(tail -c 2 "$out")" = $'\eE' ] || { echo "no final reset" >&2; exit 1; }
echo "e2e booklet: ok"
