#!/usr/bin/env bash
# Installs what is missing, builds the QR_CODE fuzz target with clang and its sanitizers, and
# fuzzes it for a bounded time on a copy of the seed corpus. Fails when an input breaks it; the
# input is kept in build/fuzz/crashes/ (reproduce: build/fuzz/fuzz/qr_code_fuzzer <file>).
#   scripts/fuzz.sh [seconds, default 60] [more libFuzzer flags ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift $(( $# > 0 ? 1 : 0 ))

scripts/deps.sh build fuzz
cmake --preset fuzz
cmake --build --preset fuzz --target qr_code_fuzzer

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -R fuzz/corpus "$work/corpus"
crashes="$PWD/build/fuzz/crashes"
mkdir -p "$crashes"

# 8000 bytes reach past the largest capacity (7,089 digits); a run slower than 10 s is a hang.
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
build/fuzz/fuzz/qr_code_fuzzer "$work/corpus" \
  -max_total_time="$seconds" -max_len=8000 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$crashes/" -print_final_stats=1 "$@"
