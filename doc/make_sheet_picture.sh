#!/usr/bin/env bash
# Remakes doc/sheet.png, the picture of a printed sheet side in the README:
# the program prints samples/REPORT.TXT with the file name stamp to a PDF
# (QUIRETTE_LPT1 ending in .pdf), driven in a tmux pane as a user would, and
# pdftoppm draws the PDF's first page, the front of the outer sheet.
# Usage: doc/make_sheet_picture.sh [BINARY [OUTPUT.png]]
#   BINARY defaults to build/quirette (built when missing), OUTPUT to doc/sheet.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/quirette}
out=${2:-$root/doc/sheet.png}
if [ ! -x "$bin" ]; then
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$root/build" --target quirette
fi
bin=$(realpath "$bin")
for tool in tmux pdftoppm; do
  command -v "$tool" >/dev/null || { echo "needs $tool: run scripts/deps.sh" >&2; exit 1; }
done
source "$root/tests/tmux_lib.sh"

e2e_new_work
cp "$root/samples/REPORT.TXT" "$work/"
export HOME="$work" LANG=C.UTF-8 PAPERSIZE=letter QUIRETTE_LPT1="$work/booklet.pdf"
e2e_start "$work" "$bin" REPORT.TXT /F
e2e_wait "FILE TO PRINT: REPORT.TXT"
e2e_keys F2
e2e_finish_file_print
e2e_expect_exit "$work" 0 "quirette"
pdftoppm -f 1 -l 1 -r 100 -png -singlefile "$work/booklet.pdf" "${out%.png}"
echo "wrote $out"
