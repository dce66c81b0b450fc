#!/usr/bin/env bash
# A batch run without a terminal to CUPS, on a server of the test's own:
# standard input to "cups:" (the default destination) with the duplex unit,
# one raw job holding the booklet; a two-pass booklet to a queue is refused.
# Usage: e2e_batch_cups.sh PATH/TO/quirette
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"
source "$here/cups_server.sh"
source "$here/batch_lib.sh"
cups_have_server

cups_e2e_work
cups_add_raw_queue office || e2e_fail "no raw queue"
lpadmin -d office
cd "$work"
for p in $(seq 1 5); do
  for l in $(seq 1 10); do printf 'Page %d line %d\n' "$p" "$l"; done
  printf '\f'
done >story.txt

rc=0
cat story.txt | env -u TERM setsid -w "$bin" -b --duplex -o cups: - 2>err || rc=$?
[ "$rc" = 0 ] || { cat err >&2; e2e_fail "cups: exit code $rc"; }
grep -qF "quirette: standard input: 2 sheets printed" err || { cat err >&2; e2e_fail "no end line"; }
cups_wait_jobs office 1 || true
mapfile -t jobs < <(cups_jobs office)
[ ${#jobs[@]} -eq 1 ] || e2e_fail "the queue got ${#jobs[@]} jobs, not one"
grep -qaF "Page 5 line 10" "${jobs[0]}" || e2e_fail "the job lacks the text"
grep -qaF $'\e&l2S' "${jobs[0]}" || e2e_fail "the job does not ask the duplex unit"

# Two passes to a queue need someone to turn the paper: refused, no job.
rc=0
env -u TERM setsid -w "$bin" -b -o cups:office story.txt </dev/null 2>err || rc=$?
[ "$rc" = 3 ] || { cat err >&2; e2e_fail "two passes to a queue: exit code $rc"; }
grep -qF "a two-pass booklet needs someone to turn the paper" err || e2e_fail "no refusal"
[ "$(cups_jobs_count office)" = 1 ] || e2e_fail "the refused job reached the queue"

# Ctrl-C while the printer is at the job: cancelled, as Esc cancels it.
cups_slow office
batch_ctrl_c "both sides:" -b --duplex -o cups:office story.txt
[ "$rc" = 130 ] || { cat err >&2; e2e_fail "Ctrl-C: exit code $rc, expected 130"; }
e2e_until cups_queue_empty office || true
[ -z "$(lpstat -o office)" ] || e2e_fail "the stopped job is still queued: $(lpstat -o office)"
cups_release office
cups_wait_jobs office 0 || true

# Out of paper without a terminal: waited for up to --wait seconds, then given
# up with 159 and the job cancelled.
before=$(cups_jobs_count office)
cups_hold office
rc=0
env -u TERM setsid -w "$bin" -b --duplex --wait=2 -o cups:office story.txt </dev/null 2>err || rc=$?
[ "$rc" = 159 ] || { cat err >&2; e2e_fail "out of paper: exit code $rc, expected 159"; }
grep -qF "quirette: Printer (office) is out of paper." err || { cat err >&2; e2e_fail "no fault line"; }
grep -qE "given up after [0-9]+ seconds" err || { cat err >&2; e2e_fail "not given up"; }
e2e_until cups_queue_empty office || true
[ -z "$(lpstat -o office)" ] || e2e_fail "the given-up job is still queued: $(lpstat -o office)"
cups_release office
[ "$(cups_jobs_count office)" = "$before" ] || e2e_fail "the given-up job printed"
echo "e2e batch cups: ok"
