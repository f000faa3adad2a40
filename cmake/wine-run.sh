#!/bin/sh
# Runs a Windows program under Wine and passes on its exit status:
#   wine-run.sh <Wine prefix> <program.exe> [arguments...]
# Console programs only: no display is used, and Wine's own diagnostics are off.
#
# CTest starts many programs at a time in one prefix; three things keep that steady:
# - One Wine server for the prefix, started here before any program and kept for a minute after
#   the last one ends. Debian's server ends the moment its last program does, and a program that
#   starts while it shuts down is cut off ("recvmsg: Connection reset by peer"). The server and
#   Wine's services start with none of a program's output streams, which they would hold open.
# - Wine without address-space randomisation. Debian's Wine has no preloader to keep its fixed
#   addresses free, and a kernel that starts the heap anywhere in the gigabyte above Wine's loader
#   now and then starts it over the shared user data page at 0x7ffe0000: Wine then exits with
#   status 1 before the program runs, writing nothing.
# - A program that fails without having written anything at all (Wine died before it ran) is
#   started again, twice at most, and says so on standard error. One that wrote anything keeps its
#   result, so a failing test still fails.
set -eu

prefix=$1
shift
case $prefix in /*) ;; *) prefix=$PWD/$prefix ;; esac  # Wine takes absolute paths only

# Debian's wine64 package puts its loader and server outside PATH; the wine package adds them there.
wine=$(command -v wine64 || command -v wine || true)
for candidate in /usr/lib/wine/wine64 /usr/lib/wine/wine; do
  [ -n "$wine" ] && break
  [ -x "$candidate" ] && wine=$candidate
done
server=$(command -v wineserver || true)
[ -z "$server" ] && [ -n "$wine" ] && [ -x "${wine%/*}/wineserver" ] && server=${wine%/*}/wineserver
if [ -z "$wine" ] || [ -z "$server" ]; then
  echo "wine-run.sh: no Wine loader or server found (Debian package wine64)" >&2
  exit 127
fi

export WINEPREFIX="$prefix" WINEDEBUG=-all
# No Mono or Gecko installers, which would ask for a display on first use.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

wine_fixed() { setarch "$(uname -m)" -R "$wine" "$@"; }

# The first program to come starts the server (status 0; 2: one is running) and boots the prefix,
# creating it on first use. The lock is closed for both: Wine's services would keep it taken.
mkdir -p "$prefix"
(
  flock 9
  started=0
  "$server" -p60 </dev/null >/dev/null 2>&1 9>&- || started=$?
  case $started in
    0) wine_fixed wineboot --init </dev/null >/dev/null 2>&1 9>&- ;;
    2) ;;
    *) echo "wine-run.sh: the Wine server did not start (status $started)" >&2; exit 1 ;;
  esac
) 9>"$prefix.lock"

# Standard output and error pass through as they come; a copy of both tells whether the program
# wrote anything.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
attempt=1
while :; do
  : >"$work/written"
  { { rc=0; wine_fixed "$@" 3>&- || rc=$?; echo "$rc" >"$work/status"; } 2>&1 1>&3 |
    tee -a "$work/written" >&2; } 3>&1 | tee -a "$work/written"
  status=$(cat "$work/status")
  if [ "$status" -eq 0 ] || [ -s "$work/written" ] || [ "$attempt" -eq 3 ]; then break; fi
  echo "wine-run.sh: Wine ended with status $status before the program wrote anything; starting it again" >&2
  attempt=$((attempt + 1))
done
exit "$status"
