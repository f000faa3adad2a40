#!/bin/sh
# Runs a Windows program under Wine and passes on its exit status:
#   wine-run.sh <Wine prefix> <program.exe> [arguments...]
# The prefix is created on first use, once, also when CTest starts several programs at a time.
# Console programs only: no display is used, and Wine's own diagnostics are off.
set -eu

prefix=$1
shift
case $prefix in /*) ;; *) prefix=$PWD/$prefix ;; esac  # Wine takes absolute paths only

# Debian's wine64 package puts its loader outside PATH; the wine package adds /usr/bin/wine.
wine=$(command -v wine64 || command -v wine || true)
for candidate in /usr/lib/wine/wine64 /usr/lib/wine/wine; do
  [ -n "$wine" ] && break
  [ -x "$candidate" ] && wine=$candidate
done
if [ -z "$wine" ]; then
  echo "wine-run.sh: no Wine loader found (Debian package wine64)" >&2
  exit 127
fi

export WINEPREFIX="$prefix" WINEDEBUG=-all
# No Mono or Gecko installers, which would ask for a display on first use.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

ready="$prefix/.ready"
if [ ! -e "$ready" ]; then
  mkdir -p "$prefix"
  (
    flock 9
    if [ ! -e "$ready" ]; then
      "$wine" wineboot --init >/dev/null 2>&1
      touch "$ready"
    fi
  ) 9>"$prefix.lock"
fi

exec "$wine" "$@"
