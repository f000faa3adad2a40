#!/usr/bin/env bash
# Installs with apt-get the Debian packages a purpose needs, only those that are missing. Packages
# are installed without their recommendations, so whatever the project relies on is named here.
#   scripts/deps.sh run|test|bench|fuzz|windows ...
set -euo pipefail

packages() {
  case "$1" in
    build) echo cmake ninja-build g++ ;;
    run)   echo cmake ninja-build g++ qt6-base-dev fonts-dejavu-core fonts-liberation2 ;;
    test)  echo cmake ninja-build g++ qt6-base-dev fonts-dejavu-core fonts-liberation2 libgtest-dev libzxing-dev \
                qt6-base-private-dev xvfb xfonts-base xdotool imagemagick binutils-mingw-w64-x86-64 \
                dbus-daemon at-spi2-core python3-gi ;;
    bench) echo cmake ninja-build g++ qt6-base-dev fonts-dejavu-core fonts-liberation2 libbenchmark-dev \
                libqrencode-dev libqrcodegencpp-dev ;;
    fuzz)  echo cmake ninja-build clang libclang-rt-14-dev libzxing-dev ;;
    # The Windows cross-build: MinGW-w64 compilers, Wine for the encoder's tests, GoogleTest's source.
    windows) echo cmake ninja-build g++-mingw-w64-x86-64 wine64 libgtest-dev ;;
    *) echo "deps.sh: unknown purpose '$1' (run, test, bench, fuzz, windows)" >&2; exit 2 ;;
  esac
}

wanted=()
for purpose in "$@"; do
  for p in $(packages "$purpose"); do wanted+=("$p"); done
done

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
