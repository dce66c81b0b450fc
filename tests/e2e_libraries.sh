#!/usr/bin/env bash
# What the program loads at start: neither the PDF libraries (they are the
# helper's) nor libcups (it comes when a CUPS destination is used); and a
# libcups that cannot be loaded is a message, not a crash.
# Usage: e2e_libraries.sh PATH/TO/quirette
set -euo pipefail
bin=$(realpath "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }

needed=$(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for lib in libcairo libpango libfontconfig libcups; do
  ! grep -q "^$lib" <<<"$needed" || fail "the program loads $lib at every start"
done
readelf -d "$(dirname "$bin")/quirette-pdf" | grep -q 'NEEDED.*libcairo' || fail "the PDF helper has no cairo"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'not a library' >"$work/libcups.so.2"
set +e
out=$(LD_LIBRARY_PATH="$work" CUPS_SERVER=127.0.0.1:9 "$bin" --printers 2>&1)
rc=$?
set -e
[ "$rc" = 1 ] || fail "--printers without libcups ended with $rc: $out"
grep -qF "quirette: libcups cannot be loaded ($work/libcups.so.2: " <<<"$out" || fail "--printers said: $out"
echo "e2e libraries: ok"
