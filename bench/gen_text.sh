#!/usr/bin/env bash
# gen_text.sh PAGES [KIND]: a text that prints as PAGES pages at the default
# 66 lines a page and 70 characters a line: tabs, lines long enough to wrap,
# and a few escape commands that switch the font inside a line.
#   KIND plain (the default): ASCII
#   KIND accented: the same lines with Latin letters beyond ASCII, in UTF-8
#   KIND fonts: nine font commands on every line
set -euo pipefail
kind=${2:-plain}
case "$kind" in
  plain | accented | fonts) ;;
  *)
    echo "gen_text.sh: KIND is plain, accented or fonts, not $kind" >&2
    exit 2
    ;;
esac
awk -v pages="$1" -v kind="$kind" 'BEGIN {
  body = "the quick brown fox."
  if (kind == "accented") body = "café, naïve Zoë, São Paulo, Øresund, Straße."
  for (p = 1; p <= pages; p++) {
    for (l = 1; l <= 60; l++) {
      if (l % 20 == 1)
        printf "\tSection %d.%d\tof the generated text\n", p, l
      else if (kind == "fonts")
        printf "%d.%d \\W3 bold \\W0 plain \\I1 slant \\I0 up \\P12 wide \\P10 wider \\T4S1 sans \\R page \\U1 under \\U0 font\n", p, l
      else if (l % 15 == 7)
        printf "Page %d line %d: \\P12 pitch twelve here\\R and back to the page font.\n", p, l
      else
        printf "Page %d line %d: %s\n", p, l, body
    }
    for (l = 1; l <= 3; l++)
      printf "Page %d long line %d: this line is longer than seventy characters so that it wraps once onto a continuation line.\n", p, l
  }
}'
