#!/usr/bin/env bash
# The preview draws through the PDF helper: a program whose helper is not
# beside it, or is one of another build, shows a notice that says so and
# gives back the job form, where the job can still be printed or left.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
mkdir "$work/alone"
cp "$bin" "$work/alone/quirette"
printf 'A line of the preview text.\n' > "$work/a.txt"
export HOME="$work" LANG=C.UTF-8 QUIRETTE_LPT1="$work/out.pcl" QUIRETTE_GRAPHICS=cells

# refused WHY: --preview, the notice naming WHY, then the form after Esc;
# F6 there says it again, and Esc twice quits.
refused() {
  e2e_restart
  e2e_start "$work" "$work/alone/quirette" --preview a.txt
  e2e_wait "The preview cannot be drawn"
  e2e_shows "$1" || e2e_fail "the notice does not say $1: $(e2e_screen)"
  e2e_keys Escape
  e2e_wait "F6 preview"
  e2e_keys F6
  e2e_wait "The preview cannot be drawn"
  e2e_keys Escape
  e2e_wait "F6 preview"
  e2e_keys Escape
  e2e_expect_exit "$work" 0 "without the preview: $1"
  [ ! -e "$work/out.pcl" ] || [ "$(cat "$work/out.pcl")" = $'\eE' ] || e2e_fail "the preview printed"
}

refused "the PDF helper is not run"
printf '#!/bin/sh\nprintf "H\\005\\000\\000\\0003.9-x"\nexec cat >/dev/null\n' > "$work/alone/quirette-pdf"
chmod 755 "$work/alone/quirette-pdf"
refused "comes from another build of quirette (3.9"
echo "e2e preview helper: ok"
