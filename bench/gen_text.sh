#!/usr/bin/env bash
# gen_text.sh PAGES [KIND]: a text that prints as PAGES pages at the default
# 66 lines a page and 70 characters a line: tabs and lines long enough to
# wrap. KIND says what the other lines are:
#   ascii  (the default) plain lines, a few escape commands that switch the
#          font inside a line
#   utf8   UTF-8 lines with accented letters, curly quotes, dashes and euros
#   fonts  nine escape commands on every line
set -euo pipefail
awk -v pages="$1" -v kind="${2:-ascii}" 'BEGIN {
  for (p = 1; p <= pages; p++) {
    for (l = 1; l <= 60; l++) {
      if (l % 20 == 1)
        printf "\tSection %d.%d\tof the generated text\n", p, l
      else if (kind == "fonts")
        printf "Page %d line %d: \\P12 a\\R \\W3 b\\R \\S1 c\\R \\T4 d\\R \\U1 e\\U0 \n", p, l
      else if (kind == "utf8")
        printf "Página %d línea %d: café naïve Größe señor — “Zoë” €5.\n", p, l
      else if (l % 15 == 7)
        printf "Page %d line %d: \\P12 pitch twelve here\\R and back to the page font.\n", p, l
      else
        printf "Page %d line %d: the quick brown fox.\n", p, l
    }
    for (l = 1; l <= 3; l++)
      printf "Page %d long line %d: this line is longer than seventy characters so that it wraps once onto a continuation line.\n", p, l
  }
}'
