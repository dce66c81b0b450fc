#!/usr/bin/env bash
# UTF-8 as a Linux user meets it, in the real binary under a UTF-8 locale:
# the picker lists accented and CJK names as characters, the editor shows an
# accented text by characters and saves it back as UTF-8, accents typed on
# the job form reach the cover, and the printed pages carry every letter in
# the printer's symbol set.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/tmux_lib.sh"

e2e_new_work
export HOME="$work" LANG=C.UTF-8 LC_ALL=C.UTF-8
mkdir "$work/files" "$work/printer"
export QUIRETTE_LPT1="$work/printer/out.pcl"
cd "$work/files"
printf 'Café crème\n“quoted” — 5 €\n┌─┐ α 中\n' > "Résumé.txt"
printf 'x\n' > "履歴.txt"

e2e_start "$work/files" "$bin"
e2e_wait "FILE TO PRINT:"
e2e_keys -l "*.TXT"
e2e_keys F4
e2e_wait "Available Files"
e2e_screen | grep -qE '│Résumé\.txt +\?\?\.txt +│' || e2e_fail "the names are not shown as characters"

# The editor: past "Caf", Backspace takes the e acute whole; F10 saves.
e2e_keys Enter
e2e_wait "QUIRETTE Editor"
e2e_wait "│Café crème"
e2e_screen | grep -qF "│■quoted■ ■ 5 ■" || e2e_fail "characters without a cell are not placeholders"
e2e_keys Right Right Right Right BSpace
e2e_wait "│Caf crème"
e2e_keys F10
e2e_wait "FILE TO PRINT: Résumé.txt"
[ "$(cat "Résumé.txt")" = "$(printf 'Caf crème\n“quoted” — 5 €\n┌─┐ α 中\n\032')" ] ||
  e2e_fail "the saved text is not the UTF-8 text with one character gone"

# An accented title, typed as the terminal sends it, and printing.
e2e_keys Down Down Down Down Down
e2e_keys -l "Été ±"
e2e_wait "TITLE: Été ±"
e2e_keys F2
e2e_wait "OK, you're all done."
e2e_keys Enter
e2e_expect_exit "$work/files" 0 "the program did not end with 0"

out="$work/printer/out.pcl"
# Typeface 0 prints in PC-8: code page 437 bytes, the euro sign as EUR.
grep -qaF "$(printf 'Caf cr\x8ame')" "$out" || e2e_fail "the accented line is not in PC-8"
grep -qaF "$(printf '"quoted" -- 5 EUR')" "$out" || e2e_fail "quotes, dash and euro not in their close forms"
grep -qaF "$(printf '\xda\xc4\xbf \xe0 ?')" "$out" || e2e_fail "box drawing, alpha or the CJK character wrong"
grep -qaF "$(printf '\xba \x90t\x82 \xf1 \xba')" "$out" || e2e_fail "the accented title is not on the cover"
echo "e2e_utf8: ok"
