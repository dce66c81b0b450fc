#!/usr/bin/env bash
# Installs what is missing, builds, installs the program for you in
# ~/.local, and starts it on the sample text.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
# The build test.sh makes as well: whatever it has set (the tests on) stays.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target quirette quirette-pdf
prefix="$HOME/.local"
cmake --install build --prefix "$prefix" >/dev/null
status=0
"$prefix/bin/quirette" samples/REPORT.TXT /F "$@" || status=$?
echo "quirette is installed in $prefix/bin, its manual in $prefix/share/man."
case ":$PATH:" in
  *":$prefix/bin:"*) ;;
  *)
    echo "$prefix/bin is not on your PATH yet; this puts it there, as a new login does:"
    echo "    export PATH=\"$prefix/bin:\$PATH\""
    ;;
esac
exit "$status"
