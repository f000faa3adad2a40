#!/usr/bin/env bash
# Runs a test program on a private X display (Xvfb) with Qt's X11 platform, for what only a real
# window system has (its selection, which the middle button pastes).
#   on_x_display.sh <program> [arguments...]
set -euo pipefail

work=$(mktemp -d)
source "$(dirname "$0")/../window/x_session.sh"
trap 'stop_session; rm -rf "$work"' EXIT

start_display
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$@"
