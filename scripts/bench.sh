#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the benchmarks against the
# peers, all in one run; each program ends with its table of ratios.
#   scripts/bench.sh [extra Google Benchmark flags, e.g. --benchmark_filter=encode/0]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
cmake --preset release -DBROVIK_TESTS=OFF -DBROVIK_BENCH=ON >/dev/null
cmake --build --preset release --target benchmarks

# Five repetitions in random order, so that a passing load on the machine falls on every
# contender alike; the tables take each benchmark's best repetition.
flags=(--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2
       --benchmark_report_aggregates_only=true)
for program in qr_bench keystroke_bench; do
  if [ -x "build/release/bench/$program" ]; then
    "build/release/bench/$program" "${flags[@]}" "$@"
  fi
done
