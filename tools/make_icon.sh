#!/usr/bin/env bash
# Draws the application icon, a QR-like mark, and writes Brovik.ico with the nine sizes Windows asks
# for (16 to 256 px), each a 32-bit image with alpha. Run from anywhere; needs ImageMagick's convert.
#   tools/make_icon.sh [output.ico]      (default: Brovik.ico at the project root)
# The result is committed; run this again only to change the picture.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/Brovik.ico}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

sizes=(16 24 32 48 64 72 96 128 256)
grid=21          # modules per side, the size of a version 1 symbol
module=10        # pixels per module in the 256 px master
origin=23        # top-left of the module grid in the master
ink='#1b2a49'
paper='#ffffff'

# Finder patterns and the timing lines sit where a reader expects them; the rest of the grid is a
# fixed pseudo-random fill so the picture never changes between runs.
in_finder() {   # row col
  local r=$1 c=$2
  { [ "$r" -le 7 ] && [ "$c" -le 7 ]; } ||
  { [ "$r" -le 7 ] && [ "$c" -ge $((grid - 8)) ]; } ||
  { [ "$r" -ge $((grid - 8)) ] && [ "$c" -le 7 ]; }
}

rect() {        # row col rows cols
  local x=$((origin + $2 * module)) y=$((origin + $1 * module))
  printf 'rectangle %d,%d %d,%d ' "$x" "$y" $((x + $4 * module - 1)) $((y + $3 * module - 1))
}

finder() {      # row col: the 7 x 7 ring, its light ring and the 3 x 3 eye
  printf 'fill %s ' "$ink";   rect "$1" "$2" 7 7
  printf 'fill %s ' "$paper"; rect $(($1 + 1)) $(($2 + 1)) 5 5
  printf 'fill %s ' "$ink";   rect $(($1 + 2)) $(($2 + 2)) 3 3
}

draw="$(finder 0 0)$(finder 0 $((grid - 7)))$(finder $((grid - 7)) 0)fill $ink "
seed=20240117
for ((r = 0; r < grid; r++)); do
  for ((c = 0; c < grid; c++)); do
    in_finder "$r" "$c" && continue
    if [ "$r" -eq 6 ] || [ "$c" -eq 6 ]; then
      [ $(((r + c) % 2)) -eq 0 ] && draw+="$(rect "$r" "$c" 1 1)"
      continue
    fi
    seed=$(((seed * 1103515245 + 12345) % 2147483648))
    [ $(((seed >> 16) % 100)) -lt 47 ] && draw+="$(rect "$r" "$c" 1 1)"
  done
done

convert -size 256x256 xc:none \
  -fill "$paper" -draw 'roundrectangle 6,6 249,249 30,30' \
  +antialias -draw "$draw" \
  -define png:exclude-chunks=date,time "$work/master.png"

frames=()
for s in "${sizes[@]}"; do
  frame="$work/icon-$s.png"
  if [ "$s" -eq 256 ]; then
    cp "$work/master.png" "$frame"
  else
    convert "$work/master.png" -filter Lanczos -resize "${s}x${s}" -type TrueColorAlpha \
      -define png:exclude-chunks=date,time "$frame"
  fi
  frames+=("$frame")
done

convert "${frames[@]}" -type TrueColorAlpha -define png:exclude-chunks=date,time "$out"
echo "wrote $out"
identify -format '%wx%h %z-bit %[channels]\n' "$out"
