#!/usr/bin/env bash
# Runs a command where the program cannot reach a window system: DISPLAY unset, a DISPLAY that no X
# server serves (the first number from 990 on without a socket or lock file), or a Qt platform that
# does not exist (a failure that is not about the display).
#   no_window_system.sh unset|unreachable|no_platform <command> [arguments...]
set -euo pipefail

how=$1
shift
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
case $how in
  unset) unset DISPLAY ;;
  unreachable)
    number=990
    while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
    export DISPLAY=":$number"
    ;;
  no_platform) export QT_QPA_PLATFORM=no-such-platform ;;
  *) echo "no_window_system.sh: unset, unreachable or no_platform, not '$how'" >&2; exit 2 ;;
esac
exec "$@"
