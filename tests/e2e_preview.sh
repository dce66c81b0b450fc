#!/usr/bin/env bash
# The preview in a terminal, with what the program writes to it recorded:
# QUIRETTE_GRAPHICS=kitty and =sixel put up pictures whose shape is the
# sheet's (Letter or A4, landscape) with ink on both halves where the side
# has text, as the PDF's page of that side has; =cells puts up none, and
# draws the sheet in the cells instead.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"
probe=${QUIRETTE_PICTURE_PROBE:-$(dirname "$bin")/picture_probe}

e2e_new_work
for p in $(seq 1 10); do
  for l in $(seq 1 66); do printf 'Page %d line %d of the preview text.\n' "$p" "$l"; done
done > "$work/ten.txt"
export HOME="$work" LANG=C.UTF-8 QUIRETTE_LPT1="$work/out.pcl"

# preview GRAPHICS PAPER: the first two sides of the printing order, then
# Esc; what the terminal got is in $work/GRAPHICS-PAPER.out.
preview() {
  local capture="$work/$1-$2.out"
  rm -f "$work/go" "$capture"
  e2e_restart
  # The program starts once the recording runs, so nothing it writes is missed.
  e2e_start "$work" bash -c 'until [ -e go ]; do sleep 0.1; done; exec "$@"' _ \
    env QUIRETTE_GRAPHICS="$1" PAPERSIZE="$2" "$bin" --preview ten.txt
  e2e_record "$capture"
  touch "$work/go"
  e2e_wait "Sheet 1 of 3, front"
  e2e_keys PageDown
  e2e_wait "Sheet 2 of 3, front"
  e2e_keys Escape
  e2e_expect_exit "$work" 0 "preview $1 $2"
  [ ! -e "$work/out.pcl" ] || e2e_fail "the preview wrote to the printer"
}

# check_side LINE RATIO LEFT: a picture of the sheet's shape with ink on its
# right half, and on its left half unless LEFT is "blank" (only the page
# number and the note there).
check_side() {
  awk -v want="$2" -v left="$3" '{
      split($2, size, "x"); sub("left=", "", $3); sub("right=", "", $4)
      r = size[1] / size[2]
      if (r < want * 0.97 || r > want * 1.03) { print "shape: " $0; exit 1 }
      if ($4 + 0 < 1000) { print "no ink on the right half: " $0; exit 1 }
      if (left == "blank" && $3 + 0 > $4 / 10) { print "a blank page with text: " $0; exit 1 }
      if (left != "blank" && $3 + 0 < 1000) { print "no ink on the left half: " $0; exit 1 }
    }' <<<"$1" >&2
}

for graphics in kitty sixel; do
  for paper in letter a4; do
    preview "$graphics" "$paper"
    report=$("$probe" "$work/$graphics-$paper.out")
    grep -q "^$graphics " <<<"$report" || { echo "no $graphics picture: $report" >&2; exit 1; }
    ratio=1.2941
    [ "$paper" = a4 ] && ratio=1.4143
    [ "$(wc -l <<<"$report")" = 2 ] || { echo "pictures: $report" >&2; exit 1; }
    check_side "$(sed -n 1p <<<"$report")" "$ratio" blank
    check_side "$(sed -n 2p <<<"$report")" "$ratio" text
    # Esc took the picture away.
    if [ "$graphics" = kitty ]; then grep -qa $'\e_Ga=d' "$work/$graphics-$paper.out"; fi
  done
done

# A resize draws the picture again.
rm -f "$work/go" "$work/resize.out"
e2e_restart
e2e_start "$work" bash -c 'until [ -e go ]; do sleep 0.1; done; exec "$@"' _ \
  env QUIRETTE_GRAPHICS=kitty "$bin" --preview ten.txt
e2e_record "$work/resize.out"
touch "$work/go"
e2e_wait "Sheet 1 of 3, front"
pictures() { grep -ao $'\e_Ga=T' "$work/resize.out" | wc -l; }
pictures_at_least() { [ "$(pictures)" -ge "$1" ]; }
e2e_until pictures_at_least 1 || true
e2e_tmux resize-window -t main -x 100 -y 30
e2e_until pictures_at_least 2 || true
[ "$(pictures)" -ge 2 ] || e2e_fail "no picture after the resize"
e2e_keys Escape
e2e_expect_exit "$work" 0 "the resized preview"

# The PDF of the same job: its second page (sheet 2's front) has the same
# shape and ink on both halves.
e2e_restart
export QUIRETTE_LPT1="$work/ten.pdf" PAPERSIZE=letter
e2e_start "$work" "$bin" ten.txt
e2e_wait "FILE TO PRINT: ten.txt"
e2e_keys F2
e2e_finish_file_print
e2e_expect_exit "$work" 0 "the PDF"
pdftoppm -f 2 -l 2 -r 100 -png "$work/ten.pdf" "$work/page"
check_side "$("$probe" --png "$work"/page*.png)" 1.2941 text

# Cells: the sheet in the cells, and no picture sequence at all.
export QUIRETTE_LPT1="$work/out.pcl"
preview cells letter
e2e_restart
if grep -qa -e $'\e_G' -e $'\eP' "$work/cells-letter.out"; then
  echo "a picture sequence with QUIRETTE_GRAPHICS=cells" >&2
  exit 1
fi
echo "e2e preview: ok"
