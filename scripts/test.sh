#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
# The tests on whatever the build held before (the README's install steps
# turn them off); a run that finds no test fails.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIRETTE_TESTS=ON
cmake --build build
ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)"
