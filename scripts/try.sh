#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the sample text.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIRETTE_TESTS=OFF
cmake --build build --target quirette
exec ./build/quirette samples/REPORT.TXT /F "$@"
