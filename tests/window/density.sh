#!/usr/bin/env bash
# The program's density comes from the window system alone: started on a private X display (Xvfb,
# no window manager) with Qt's QT_FONT_DPI at each density, the window has the stored 1034 x 1010
# designed at 192 pixels per inch scaled to it, asks for that fixed size and closes with status 0.
# A density beyond any screen's is taken as the largest one the layer scales to (1200).
#   density.sh <Brovik> <x_window>
set -euo pipefail

brovik=$1 xwindow=$2

work=$(mktemp -d)
source "$(dirname "$0")/x_session.sh"
trap 'stop_session; rm -rf "$work"' EXIT

start_display
# QT_FONT_DPI and the client area it must give (each side rounded half away from zero).
while read -r dpi size; do
  QT_FONT_DPI=$dpi start_program "$brovik" ''
  geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
  [ "$geometry" = "$size" ] || fail "client area at QT_FONT_DPI=$dpi is $geometry, expected $size"
  "$xwindow" hints "$wid" >"$work/hints"
  grep -qx "min ${size/x/ }" "$work/hints" && grep -qx "max ${size/x/ }" "$work/hints" ||
    fail "at QT_FONT_DPI=$dpi the window does not ask for its fixed size: $(tr '\n' ' ' <"$work/hints")"
  close_program
  [ "$status" -eq 0 ] || fail "exit status $status after a normal close at QT_FONT_DPI=$dpi"
  rm -rf "$work/runtime"
done <<'SIZES'
96 517x505
120 646x631
144 776x758
192 1034x1010
100000 6463x6313
SIZES
echo "PASS: density"
