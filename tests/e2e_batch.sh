#!/usr/bin/env bash
# Batch runs of the real binary without a terminal (setsid, TERM unset,
# standard input from a file or /dev/null): to a PDF, a printer file and a
# command; the same bytes as the job through the form; standard input; each
# refusal with its exit code; the check that the text is a text; the
# progress lines; and in a terminal the bar and the question on /dev/tty.
# Usage: e2e_batch.sh PATH/TO/quirette
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"
source "$here/batch_lib.sh"

e2e_new_work
cd "$work"
export HOME="$work" LANG=C.UTF-8 PAPERSIZE=letter
unset QUIRETTE_LPT1 CUPS_SERVER
for p in $(seq 1 9); do
  for l in $(seq 1 66); do printf 'Page %d line %d of the batch text.\n' "$p" "$l"; done
done >story.txt

# batch EXPECTED_RC ARGS...: runs without a terminal; its standard error in err.
batch() {
  local want=$1 rc=0
  shift
  env -u TERM setsid -w "$bin" "$@" </dev/null 2>err || rc=$?
  [ "$rc" = "$want" ] || { cat err >&2; e2e_fail "quirette $*: exit code $rc, expected $want"; }
}
err_has() { grep -qF -- "$1" err || { cat err >&2; e2e_fail "no '$1' on standard error"; }; }

# To a PDF: three sheets, front and back, no cover without --title.
batch 0 --batch -o story.pdf story.txt
[ "$(pdfinfo story.pdf | awk '/^Pages:/ {print $2}')" = 6 ] || e2e_fail "the PDF is not six sides"
err_has "quirette: story.txt: 3 sheets"
err_has "quirette: front sides: sheet 3 of 3, side 3 of 6"
err_has "quirette: back sides: sheet 3 of 3, side 6 of 6"
err_has "quirette: story.txt: 3 sheets printed to $work/story.pdf"
# TERM does not matter, not even one the forms refuse.
rc=0
TERM=dumb setsid -w "$bin" -b -o dumb.pdf story.txt </dev/null 2>err || rc=$?
[ "$rc" = 0 ] && cmp -s <(pdftotext dumb.pdf -) <(pdftotext story.pdf -) ||
  { cat err >&2; e2e_fail "TERM=dumb: exit code $rc or another booklet"; }
# A name beyond ASCII is named as it is.
cp story.txt "résumé.txt"
batch 0 -b -o "résumé.pdf" "résumé.txt"
err_has "quirette: résumé.txt: 3 sheets printed to $work/résumé.pdf"
# With a title, the cover; options before the file.
batch 0 -b --title="Batch Book" --output=titled.pdf story.txt
[ "$(pdfinfo titled.pdf | awk '/^Pages:/ {print $2}')" = 7 ] || e2e_fail "no cover with --title"
pdftotext titled.pdf - | grep -qF "Batch Book" || e2e_fail "the cover lacks the title"

# The same job through the form and in batch: the same bytes.
e2e_start "$work" env QUIRETTE_LPT1="$work/form.pcl" "$bin" story.txt /c2 /W
e2e_wait "FILE TO PRINT: story.txt"
e2e_keys F2
e2e_finish_file_print
e2e_expect_exit "$work" 0 "the form's job"
batch 0 story.txt -c 2 --no-hole-punch -b -o batch.pcl
cmp form.pcl batch.pcl || e2e_fail "the batch job's bytes differ from the form's"
# A switch and its option are one choice.
batch 0 -b story.txt /C2 /W -o switches.pcl
cmp form.pcl switches.pcl || e2e_fail "the switches' job differs from the options'"

# Standard input, kept in a private file that is gone afterwards.
export TMPDIR="$work/tmp"
mkdir "$TMPDIR"
rc=0
env -u TERM setsid -w "$bin" -b -c2 --no-hole-punch -o stdin.pcl - <story.txt 2>err || rc=$?
[ "$rc" = 0 ] || { cat err >&2; e2e_fail "standard input: exit code $rc"; }
cmp form.pcl stdin.pcl || e2e_fail "the text from standard input printed otherwise"
err_has "quirette: standard input: 3 sheets"
[ -z "$(ls -A "$TMPDIR")" ] || e2e_fail "the kept standard input was left behind: $(ls -A "$TMPDIR")"
rc=0
env -u TERM setsid -w "$bin" -b -o empty.pcl - </dev/null 2>err || rc=$?
[ "$rc" = 3 ] || e2e_fail "empty standard input: exit code $rc"
err_has "quirette: standard input is empty: nothing printed"
unset TMPDIR

# To a command, with the duplex unit: the same bytes as to a file.
batch 0 -b --duplex -o duplex.pcl story.txt
batch 0 -b --duplex -o "|cat > $work/command.pcl" story.txt
cmp duplex.pcl command.pcl || e2e_fail "the command got other bytes than the file"
err_has "quirette: both sides: sheet 3 of 3, side 6 of 6"

# Refusals, before anything prints.
batch 3 -b -o "|cat > $work/refused.pcl" story.txt
err_has "quirette: a two-pass booklet needs someone to turn the paper: use --duplex, or --output=FILE.pdf"
[ ! -e refused.pcl ] || e2e_fail "the refused job started the command"
batch 3 -b -o x.pcl missing.txt
err_has "quirette: File not found"
err_has "missing.txt: No such file or directory"
cp story.txt same.txt
batch 3 -b -o same.txt same.txt
err_has "quirette: The printer output file is the text to print: $work/same.txt"
cmp -s same.txt story.txt || e2e_fail "the text was written over"
batch 2 -b story.txt --outptu=x.pdf
err_has "quirette: unknown option '--outptu'; the nearest is '--output'"
batch 2 story.txt --signatures=41
err_has "quirette: --signatures: '41' is not a number from 0 to 40"
batch 2 --batch
err_has "a batch run needs the file to print"
# A printer that fails: given up after --wait seconds with its code.
batch 160 -b --duplex --wait=1 -o "|exit 3" story.txt
err_has "Problem is Write fault (exit status 3): waiting up to 1 second for it to clear"
grep -qE "given up after [0-9]+ seconds?$" err || { cat err >&2; e2e_fail "the fault was not given up"; }
err_has "Runtime error 160 at"

# No text: each signature refused with exit 3; --force prints it.
kinds=(
  "story.pdf|%PDF-1.4\n|a PDF file"
  "story.ps|%!PS-Adobe-3.0\n|a PostScript file"
  "story.png|\x89PNG\r\n\x1a\n|a PNG image"
  "story.jpg|\xff\xd8\xff\xe0|a JPEG image"
  "story.zip|PK\x03\x04\x14\x00|a ZIP archive"
  "story.docx|PK\x03\x04\x14\x00[Content_Types].xml|an Office document"
  "story.gz|\x1f\x8b\x08\x00|a gzip file"
  "story.bin|\x7fELF\x02\x01|an ELF program"
  "story.dat|text\x00more|a binary file"
)
for k in "${kinds[@]}"; do
  IFS='|' read -r name head kind <<<"$k"
  { printf "%b" "$head"; cat story.txt; } >"in-$name"
  batch 3 -b -o no.pdf "in-$name"
  err_has "quirette: in-$name is $kind, not a text: nothing printed"
done
[ ! -e no.pdf ] || e2e_fail "a refused text left a PDF"
batch 0 -b --force -o forced.pcl in-story.pdf
grep -qF "%PDF-1.4" forced.pcl || e2e_fail "--force did not print the file"
# A code page 437 text with high bytes is a text.
{ printf '\xc9\xcd\xcd\xbb Caf\x82 \xb0\xb1\xb2\r\n'; cat story.txt; } >dos.txt
batch 0 -b -o dos.pcl dos.txt
grep -qF $'Caf\x82' dos.pcl || e2e_fail "the code page 437 text was not printed"

# In a terminal: the bar on standard error, and turning the stack asked on
# /dev/tty, though standard input is a pipe.
e2e_restart
e2e_start "$work" sh -c "cat story.txt | '$bin' -b -o '|cat > $work/tty.pcl' -"
e2e_wait "Put the stack back as it lies, then press Enter"
e2e_shows "quirette: [########################] front sides: sheet 3 of 3, side 3 of 6" ||
  e2e_fail "no progress bar for the fronts"
e2e_keys Enter
e2e_expect_exit "$work" 0 "the batch run in a terminal"
e2e_shows "back sides: sheet 3 of 3, side 6 of 6" || e2e_fail "no progress bar for the backs"
[ -s tty.pcl ] || e2e_fail "the command got nothing"

# A printer fault in a terminal: asked there, the space bar retries, A stops.
e2e_restart
e2e_start "$work" "$bin" -b --duplex -o "|exit 3" story.txt
e2e_wait "Fix the printer, then press the space bar to try again, or A to stop"
e2e_shows "quirette: Check the printer. (LPT1) Problem is Write fault (exit status 3)" ||
  e2e_fail "the fault is not named"
e2e_keys Space
asked_twice() { [ "$(e2e_screen | grep -c "press the space bar to try again")" = 2 ]; }
e2e_until asked_twice || e2e_fail "no retry"
e2e_keys a
e2e_expect_exit "$work" 160 "A at the fault"

# Ctrl-C ends the job as Esc does: the command stopped, exit 130.
batch_ctrl_c "both sides:" -b --duplex -o "|sleep 60" story.txt
[ "$rc" = 130 ] || { cat err >&2; e2e_fail "Ctrl-C: exit code $rc"; }
err_has "quirette: stopped by Ctrl-C"
echo "e2e batch: ok"
