#!/usr/bin/env bash
# Installs what is missing, builds the program and starts the setup window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake --preset release -DBROVIK_TESTS=OFF -DBROVIK_BENCH=OFF
cmake --build --preset release --target Brovik
exec build/release/Brovik
