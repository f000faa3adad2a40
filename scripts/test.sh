#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test suite.
# With CI=true it also runs the whole suite under AddressSanitizer + UndefinedBehaviorSanitizer
# (leaks included) and fuzzes QR_CODE for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
cmake --preset dev
cmake --build --preset dev
ctest --preset dev

if [ "${CI:-}" = "true" ]; then
  cmake --preset asan
  cmake --build --preset asan
  ctest --preset asan
  scripts/fuzz.sh 60
fi
