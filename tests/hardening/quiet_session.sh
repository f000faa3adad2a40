#!/usr/bin/env bash
# The built program through a session on a private X display, its debug logging on and its standard
# output and error kept: typed into in tab order, the password edited, the project name doubled by
# copy and paste until it is too long for a QR Code and cut back, the window closed. Leaves in <work>:
#   stdout, stderr       what the program wrote
#   typed.pgm            the screen once all four were typed
#   overflow.pgm         ... with the project name too long
#   final.pgm            ... after the edits, before the close
#   status               the program's exit status after the close
#   quiet_session.sh <Brovik> <x_window> <work> <ip> <user> <password> <project>   (printable ASCII)
# x_window is the window tests' helper: "x_window close <id>" asks a window to close (WM_DELETE_WINDOW).
set -euo pipefail

brovik=$1 xwindow=$2 work=$3 ip=$4 user=$5 password=$6 project=$7
source "$(dirname "$0")/../window/x_session.sh"
trap stop_session EXIT

start_display
start_program "$brovik" '*.debug=true'
xdotool windowfocus --sync "$wid"
sleep 0.5

# The program has taken every key sent so far once the screen stops changing.
settle() {
  local previous='' current
  for _ in $(seq 40); do
    sleep 0.25
    current=$(import -silent -window root -depth 8 rgb:- | md5sum)
    [ "$current" = "$previous" ] && return 0
    previous=$current
  done
}
screen() { settle; import -silent -window root -colorspace Gray -depth 8 "pgm:$work/$1.pgm"; }

type_text "$ip";       xdotool key Tab
type_text "$user";     xdotool key Tab
type_text "$password"; xdotool key Tab
type_text "$project"
screen typed

# The password: its last three characters deleted and typed again.
# (Reaching an entry with Tab selects its text: End first.)
xdotool key shift+Tab End
xdotool key BackSpace BackSpace BackSpace
type_text "${password: -3}"
xdotool key Tab

# The project name doubled eight times: far beyond what a QR Code holds. Then back, key by key of undo,
# and finally retyped.
for _ in 1 2 3 4 5 6 7 8; do xdotool key ctrl+a ctrl+c End ctrl+v; done
screen overflow
for _ in 1 2 3 4 5 6 7 8; do xdotool key ctrl+z; done
xdotool key ctrl+a BackSpace
type_text "$project"
screen final

# Closed as a title bar's close button would.
close_program
echo "$status" >"$work/status"
