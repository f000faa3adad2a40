#!/usr/bin/env bash
# The built program as a user meets it: started on a private X display (Xvfb, no window manager), keys
# typed into its four entries in tab order with xdotool, the screen read back with ImageMagick's import
# and the QR Code in it decoded by an independent reader.
#   blackbox.sh <Brovik> <qr_decode> <x_window> <scenario>
# Scenarios differ in what is typed: blanks-and-bars, non-ascii, chatty (Qt's own debug logging on).
# Every scenario checks: no QR Code while an entry is empty; the QR Code of "ip|project|user|password"
# once all four are filled; Tab and Shift+Tab round the entries both ways, wrapping at either end; a
# window of 517 x 505 at 96 dpi that asks for a fixed size, offers no maximise and shows the
# application icon; a close through the title bar's protocol ending the program with status 0; and
# that nothing the program wrote to stdout or stderr holds any typed text.
set -euo pipefail

brovik=$1 decoder=$2 xwindow=$3 scenario=$4

case "$scenario" in
  blanks-and-bars) ip=' 203.0.113.77:5432 ' user='sa  admin' password='pa|ss wo|rd' project='  Kestro | Demo' ;;
  non-ascii)       ip='192.0.2.15' user='Jürgen_Ölmann' password='Pässwörd€日本' project='Café Ünïcode ✓ пароль' ;;
  chatty)          ip='198.51.100.23' user='operator_x' password='S3cr3t-Pa55' project='MyKestroProject' ;;
  *) echo "unknown scenario: $scenario" >&2; exit 2 ;;
esac

work=$(mktemp -d)
source "$(dirname "$0")/x_session.sh"
trap 'stop_session; rm -rf "$work"' EXIT

# Reads the QR Code on the screen into $work/decoded; the decoder's status says whether there was one.
read_screen() {
  sleep 0.5
  import -silent -window root -colorspace Gray -depth 8 "pgm:$work/screen.pgm"
  "$decoder" "$work/screen.pgm" "$work/decoded" 2>/dev/null
}

# Waits for the QR Code of $work/expected on the screen; the program may still be working through
# the last keys, so it looks again for a while before judging. $1 names the text in the failure.
expect_qr_code() {
  local difference='shows no QR Code'
  for _ in $(seq 20); do
    if read_screen; then
      # On a mismatch say where, not what: the texts stand for a user's secrets.
      difference=$(cmp "$work/expected" "$work/decoded" 2>&1 | sed 's|.*differ: |differs at |; s|.*EOF on .*decoded.*|is cut short|') && break
    fi
    sleep 0.25
  done
  [ -z "$difference" ] || fail "the screen does not hold the QR Code of $1: it $difference"
}

check_window_geometry() {
  local geometry
  geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
  [ "$geometry" = 517x505 ] || fail "client area at 96 dpi is $geometry, expected 517x505"
  "$xwindow" hints "$wid" >"$work/hints"
  grep -qx 'min 517 505' "$work/hints" && grep -qx 'max 517 505' "$work/hints" ||
    fail "window does not ask for a fixed size: $(tr '\n' ' ' <"$work/hints")"
  grep -qx 'icons 16 24 32 48 64 72 96 128 256' "$work/hints" ||
    fail "the window's icon is not the nine images of Brovik.ico: $(grep '^icons' "$work/hints")"
  if grep -q '^maximize' "$work/hints"; then
    grep -qx 'maximize 0' "$work/hints" || fail "window offers a maximise button"
  fi
}

check_quiet_output() {
  local text
  for text in "$ip" "$user" "$password" "$project"; do
    if grep -qF -- "$text" "$work/stdout" "$work/stderr"; then
      fail "the program wrote an entry's text to stdout or stderr"
    fi
  done
}

start_display
# Keys for the characters outside ASCII, in place before the program reads the keyboard map.
"$xwindow" keymap "$ip$user$password$project" || fail "cannot give the typed characters keys of their own"
logging=''
[ "$scenario" = chatty ] && logging='*.debug=true'
start_program "$brovik" "$logging"
check_window_geometry

xdotool windowfocus --sync "$wid"
sleep 0.2
read_screen && fail "a QR Code is shown before anything was typed"

# Tab order: ip, user, password, project. The QR Code must wait for the last entry.
type_text "$ip";       xdotool key Tab
type_text "$user";     xdotool key Tab
type_text "$password"; xdotool key Tab
read_screen && fail "a QR Code is shown while the project name is empty"
type_text "$project"

printf '%s|%s|%s|%s' "$ip" "$project" "$user" "$password" >"$work/expected"
expect_qr_code 'ip|project|user|password'

# Tab wraps from the project name to the IP address, Shift+Tab from there back, and four of either
# come round to the same entry. (Reaching an entry with Tab selects its text: End first.)
xdotool key Tab End;       type_text 0
xdotool key shift+Tab End; type_text 9
xdotool key Tab Tab Tab Tab End; type_text 8
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab End; type_text 7
printf '%s0|%s987|%s|%s' "$ip" "$project" "$user" "$password" >"$work/expected"
expect_qr_code 'ip|project|user|password after Tab and Shift+Tab round the entries'

# Clearing the project name hides the symbol again.
xdotool key ctrl+a BackSpace
read_screen && fail "the QR Code stays while the project name is empty again"

close_program
[ "$status" -eq 0 ] || fail "exit status $status after a normal close"

check_quiet_output
echo "PASS: $scenario"
