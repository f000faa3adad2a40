#!/usr/bin/env bash
# The Windows resources compile with the MinGW resource compiler and hold what the program needs:
# the icon group MAINICON with nine 32-bit images of 16 to 256 pixels and the manifest as
# resource 1 of type 24 (RT_MANIFEST).
#   check_resources.sh <project root>
set -euo pipefail

root=$1
windres=x86_64-w64-mingw32-windres
command -v "$windres" >/dev/null || { echo "FAIL: $windres not found (Debian package binutils-mingw-w64-x86-64)" >&2; exit 1; }

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# windres preprocesses the script; without the MinGW compiler the host's C preprocessor does.
preprocessor=()
if ! command -v x86_64-w64-mingw32-gcc >/dev/null && command -v cpp >/dev/null; then
  preprocessor=(--preprocessor=cpp)
fi

cd "$root"
"$windres" "${preprocessor[@]}" -i Brovik.rc -O coff -o "$work/Brovik.res.o" || fail "Brovik.rc does not compile"
"$windres" "${preprocessor[@]}" -i Brovik.rc -O res -o "$work/Brovik.res"
"$windres" -i "$work/Brovik.res" -O rc -o "$work/decompiled.rc"

icons=$(grep -c '^[0-9]* 3 /\* RT_ICON \*/' "$work/decompiled.rc" || true)
[ "$icons" -eq 9 ] || fail "expected 9 icon images, found $icons"
grep -q '^"MAINICON" 14 /\* RT_GROUP_ICON \*/' "$work/decompiled.rc" || fail "no icon group MAINICON"
grep -q '^1 24 /\* RT_MANIFEST \*/' "$work/decompiled.rc" || fail "no manifest as resource 1 of type 24"

# The icon directory: per image width, height (0 means 256) and bits per pixel.
read -r -a header <<<"$(od -An -tu2 -j0 -N6 Brovik.ico)"
[ "${header[0]}" -eq 0 ] && [ "${header[1]}" -eq 1 ] || fail "Brovik.ico is not an icon file"
count=${header[2]}
[ "$count" -eq 9 ] || fail "Brovik.ico holds $count images, expected 9"
sizes=()
for ((i = 0; i < count; i++)); do
  read -r -a entry <<<"$(od -An -tu1 -j$((6 + 16 * i)) -N2 Brovik.ico) $(od -An -tu2 -j$((12 + 16 * i)) -N2 Brovik.ico)"
  width=${entry[0]} height=${entry[1]} bits=${entry[2]}
  [ "$width" -eq 0 ] && width=256
  [ "$height" -eq 0 ] && height=256
  [ "$width" -eq "$height" ] || fail "image $i is not square: ${width}x${height}"
  [ "$bits" -eq 32 ] || fail "image $i (${width} px) has $bits bits per pixel, expected 32"
  sizes+=("$width")
done
[ "${sizes[*]}" = "16 24 32 48 64 72 96 128 256" ] || fail "icon sizes are ${sizes[*]}"
echo "PASS: Brovik.rc compiles; MAINICON with 9 32-bit images of ${sizes[*]} px; manifest resource 1"
