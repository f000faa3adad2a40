#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake --preset dev
cmake --build --preset dev
ctest --preset dev
