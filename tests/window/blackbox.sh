#!/usr/bin/env bash
# The built program as a user meets it: started on a private X display (Xvfb, no window manager), keys
# typed into its four entries in tab order with xdotool, the screen read back with ImageMagick's import
# and the QR Code in it decoded by an independent reader.
#   blackbox.sh <Brovik> <qr_decode> <x_window> <scenario>
# Scenarios differ in what is typed: blanks-and-bars, non-ascii, chatty (Qt's own debug logging on).
# Every scenario checks: no QR Code while an entry is empty; the QR Code of "ip|project|user|password"
# once all four are filled; a window of 517 x 505 at 96 dpi that asks for a fixed size, offers no
# maximise and shows the application icon; a close through the title bar's protocol ending the program with status 0; and that
# nothing the program wrote to stdout or stderr holds any typed text.
set -euo pipefail

brovik=$1 decoder=$2 xwindow=$3 scenario=$4

case "$scenario" in
  blanks-and-bars) ip=' 203.0.113.77:5432 ' user='sa  admin' password='pa|ss wo|rd' project='  Kestro | Demo' ;;
  non-ascii)       ip='192.0.2.15' user='Jürgen_Ölmann' password='Pässwörd€日本' project='Café Ünïcode ✓ пароль' ;;
  chatty)          ip='198.51.100.23' user='operator_x' password='S3cr3t-Pa55' project='MyKestroProject' ;;
  *) echo "unknown scenario: $scenario" >&2; exit 2 ;;
esac

work=$(mktemp -d)
xvfb_pid='' app_pid=''
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A private display; -displayfd picks a free number. -noreset keeps the keyboard map that x_window
# sets up when its connection closes (a reset would drop it). A display that does not answer is
# started again.
start_display() {
  local attempt
  for attempt in 1 2 3; do
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -noreset -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    if [ -s "$work/display" ]; then
      export DISPLAY=":$(head -n1 "$work/display")"
      for _ in $(seq 20); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && kill -0 "$xvfb_pid" 2>/dev/null && return 0
        sleep 0.1
      done
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=''
  done
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}

start_program() {
  mkdir -m 700 "$work/runtime"
  local logging=''
  [ "$scenario" = chatty ] && logging='*.debug=true'
  XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="$logging" \
    "$brovik" >"$work/stdout" 2>"$work/stderr" &
  app_pid=$!
  wid=''
  for _ in $(seq 150); do
    wid=$(xdotool search --onlyvisible --name '^Kestro Tovarin Setup$' 2>/dev/null | head -n1 || true)
    [ -n "$wid" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended at start-up: $(cat "$work/stderr")"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window titled 'Kestro Tovarin Setup' appeared"
  sleep 0.5
}

# Reads the QR Code on the screen into $work/decoded; the decoder's status says whether there was one.
read_screen() {
  sleep 0.5
  import -silent -window root -colorspace Gray -depth 8 "pgm:$work/screen.pgm"
  "$decoder" "$work/screen.pgm" "$work/decoded" 2>/dev/null
}

type_text() { [ -n "$1" ] && xdotool type --delay 15 -- "$1"; return 0; }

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
start_program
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
# The program may still be working through the last keys: look again for a while before judging.
difference='shows no QR Code'
for _ in $(seq 20); do
  if read_screen; then
    # On a mismatch say where, not what: the texts stand for a user's secrets.
    difference=$(cmp "$work/expected" "$work/decoded" 2>&1 | sed 's|.*differ: |differs at |; s|.*EOF on .*decoded.*|is cut short|') && break
  fi
  sleep 0.25
done
[ -z "$difference" ] || fail "the screen does not hold the QR Code of ip|project|user|password: it $difference"

# Clearing the project name hides the symbol again.
xdotool key ctrl+a BackSpace
read_screen && fail "the QR Code stays while the project name is empty again"

"$xwindow" close "$wid"
status=''
for _ in $(seq 100); do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    set +e; wait "$app_pid"; status=$?; set -e
    break
  fi
  sleep 0.1
done
app_pid_done=$app_pid; app_pid=''
[ -n "$status" ] || { kill "$app_pid_done" 2>/dev/null; fail "the program did not end after its window was closed"; }
[ "$status" -eq 0 ] || fail "exit status $status after a normal close"

check_quiet_output
echo "PASS: $scenario"
