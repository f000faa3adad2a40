#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test suite.
# With CI=true it also runs the whole suite under AddressSanitizer + UndefinedBehaviorSanitizer
# (leaks included), fuzzes QR_CODE for a minute, and cross-builds for Windows: the encoder's suite
# runs under Wine, the rest but the Qt back end is compiled.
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
  scripts/deps.sh windows
  cmake --preset windows
  cmake --build --preset windows
  ctest --preset windows
fi
