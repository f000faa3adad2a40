#!/usr/bin/env bash
# A program whose form description cannot be read stops at start-up: a message on stderr naming what
# is wrong and a failure status, not a crash and not a window.
#   startup_fails.sh <program> <what the message must name>
set -uo pipefail

program=$1 named=$2
err=$(mktemp)
trap 'rm -f "$err"' EXIT
fail() { echo "FAIL: $*" >&2; echo "--- stderr:" >&2; cat "$err" >&2; exit 1; }

timeout 30 "$program" >/dev/null 2>"$err"
status=$?
[ "$status" -ne 124 ] || fail "the program kept running"
[ "$status" -ne 0 ] || fail "the program reported success"
[ "$status" -lt 128 ] || fail "the program crashed (status $status)"
grep -qF -- "$named" "$err" || fail "the message does not name '$named'"
echo "PASS: stopped with status $status: $(head -n1 "$err")"
