#!/usr/bin/env bash
# The README's sheet picture can be remade: doc/make_sheet_picture.sh prints
# the sample through the real binary to a PDF and draws its first page.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$here/../doc/make_sheet_picture.sh" "$bin" "$out/sheet.png" >/dev/null
# A PNG of a Letter sheet side in landscape at 100 dots per inch: the
# signature, then the width and height of its header chunk.
head=$(od -An -tx1 -N24 "$out/sheet.png" | tr -d ' \n')
[ "$head" = 89504e470d0a1a0a0000000d494844520000044c00000352 ] || { echo "not 1100 x 850: $head" >&2; exit 1; }
echo "e2e sheet picture: ok"
