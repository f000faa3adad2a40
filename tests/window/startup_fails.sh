#!/usr/bin/env bash
# A program that cannot start stops at start-up: a line "<program>: <reason>" on stderr naming what
# is wrong and status 1, not a crash and not a window.
#   startup_fails.sh <program> <what the message must name> [alone]
# With "alone" the message must be all there is on stderr (no diagnostics of the GUI library).
set -uo pipefail

program=$1 named=$2 alone=${3:-}
err=$(mktemp)
trap 'rm -f "$err"' EXIT
fail() { echo "FAIL: $*" >&2; echo "--- stderr:" >&2; cat "$err" >&2; exit 1; }

timeout 30 "$program" >/dev/null 2>"$err"
status=$?
[ "$status" -ne 124 ] || fail "the program kept running"
[ "$status" -lt 128 ] || fail "the program crashed (status $status)"
[ "$status" -eq 1 ] || fail "the program ended with status $status, not 1"
message=$(grep -F -- "$named" "$err" | head -n1)
[ -n "$message" ] || fail "the message does not name '$named'"
[[ "$message" == "$(basename "$program"): "* ]] || fail "the message does not start with the program's name"
[ "$alone" != alone ] || [ "$(wc -l <"$err")" -eq 1 ] || fail "more than the message on stderr"
echo "PASS: stopped with status $status: $message"
