# The built program on a private X display (Xvfb, no window manager): sourced by the black-box
# scripts. The caller sets `work` (a folder of its own) and `xwindow` (the x_window helper) first.
# Gives: fail, start_display, start_program, type_text, close_program; app_pid, wid and status.

xvfb_pid='' app_pid='' wid='' status=''

fail() { echo "FAIL: $*" >&2; exit 1; }

stop_session() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}

# -displayfd picks a free number. -noreset keeps the keyboard map that x_window sets up when its
# connection closes (a reset would drop it). A display that does not answer is started again.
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

# start_program <Brovik> <Qt logging rules>: standard output and error go to $work/stdout and
# $work/stderr; returns once the window is on the screen.
start_program() {
  mkdir -m 700 "$work/runtime"
  XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="$2" \
    "$1" >"$work/stdout" 2>"$work/stderr" &
  app_pid=$!
  for _ in $(seq 150); do
    wid=$(xdotool search --onlyvisible --name '^Kestro Tovarin Setup$' 2>/dev/null | head -n1 || true)
    [ -n "$wid" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended at start-up: $(cat "$work/stderr")"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window titled 'Kestro Tovarin Setup' appeared"
  sleep 0.5
}

type_text() { [ -n "$1" ] && xdotool type --delay 15 -- "$1"; return 0; }

# Closes the window as its title bar's close button would and waits for the program's end; its exit
# status is left in `status`.
close_program() {
  "$xwindow" close "$wid"
  status=''
  for _ in $(seq 100); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      set +e; wait "$app_pid"; status=$?; set -e
      app_pid=''
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end after its window was closed"
}
