#!/usr/bin/env bash
# The built program as a screen reader meets it: started with accessibility on, on a private X
# display with a private session bus and AT-SPI accessibility bus, and listened to over that bus by
# screen_reader.py while it types a user name and a password (one character outside the basic
# plane among them), then clears the password. The password field must be a password text that
# tells one mask per character and nothing of the password, the user name field a text as before.
#   screen_reader.sh <Brovik> <x_window>
set -euo pipefail

brovik=$1 xwindow=$2
password='Wé😀qZ|'

work=$(mktemp -d)
source "$(dirname "$0")/x_session.sh"
bus_pid='' launcher_pid='' reader_pid=''
stop_buses() {
  for pid in "$reader_pid" "$launcher_pid" "$bus_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
}
trap 'stop_buses; stop_session; rm -rf "$work"' EXIT

# Waits up to 20 s for file $1 to hold something; $2 names what it waits for, file $3 (if any) says
# why it did not come.
wait_for_file() {
  for _ in $(seq 200); do [ -s "$1" ] && return 0; sleep 0.1; done
  fail "$2 did not start${3:+: $(cat "$3" 2>/dev/null)}"
}

start_display
"$xwindow" keymap "$password" || fail "cannot give the typed characters keys of their own"

# The session bus, and on it the launcher of the accessibility bus (which starts that bus and, on
# the first call, its registry); their sockets stay in this test's own folders.
mkdir -m 700 "$work/buses"
export XDG_RUNTIME_DIR="$work/buses"
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/session-bus" >"$work/bus.log" 2>&1 &
bus_pid=$!
wait_for_file "$work/session-bus" "the session bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/session-bus")
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!

/usr/bin/python3 "$(dirname "$0")/screen_reader.py" "$work/listening" "$password" 2>"$work/reader.err" &
reader_pid=$!
wait_for_file "$work/listening" "the screen reader" "$work/reader.err"

export QT_ACCESSIBILITY=1
start_program "$brovik" ''
set +e; wait "$reader_pid"; reader_status=$?; set -e
reader_pid=''
[ "$reader_status" -eq 0 ] || fail "$(cat "$work/reader.err")"

close_program
[ "$status" -eq 0 ] || fail "exit status $status after a normal close"
echo "PASS: the screen reader heard masks only"
