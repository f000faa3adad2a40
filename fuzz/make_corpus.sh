#!/usr/bin/env bash
# Writes the seed inputs of qr_code_fuzzer into fuzz/corpus/. Each seed is three choice bytes
# (input mode 0 to 4, level 0 to 4, version 0 to 40; 0 is automatic) followed by the data.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/corpus"
mkdir -p "$out"

seed() {  # name mode level version data (backslash escapes as in printf %b)
  local version_byte=$(( $4 == 0 || $4 > 40 ? $4 : 0x60 + $4 - 1 ))
  printf '%b' "$(printf '\\x%02x\\x%02x\\x%02x' "$2" "$3" "$version_byte")$5" > "$out/$1"
}
repeat() { printf "%${2}s" '' | tr ' ' "$1"; }  # char count

: > "$out/empty"
seed empty_version_40_h   0 4 40 ''
seed digits               0 0 0  '01234567'
seed alphanumeric         0 2 0  'HELLO WORLD'
seed bytes                0 0 0  'hello, world\x00\x01\x7f\x80\xc3\xa9\xff'
seed mixed_segments       0 0 0  'ABCDEF0123456789abc0123456ABCDEFGHIJ'
seed requested_version    0 3 11 'A'
seed odd_options          2 255 224 'abc'
seed japanese_unicode     1 0 0  '\xe3\x81\x93\xe3\x82\x93\xe3\x81\xab\xe3\x81\xa1\xe3\x81\xaf\xe4\xb8\x96\xe7\x95\x8c 2024'
seed japanese_kanji_mode  3 0 0  '\xe6\xbc\xa2\xe5\xad\x97 kanji \xce\xb1\xe2\x80\x94\xc3\xa9'
seed sjis_mode_katakana   4 0 0  'half \xef\xbd\xb1'
seed utf8_invalid_leads   1 0 0  'ok\x80\xc0\x80\xf0\x9f\x98\x80\xe2\x82\xac\xe3\x81'
seed utf8_malformed       1 0 0  'ok\xc3\x41\xe0\x81\x81\xe0\x80\x80\xe3\x81\xff\xe0\xa0\x80'
seed gs1                  2 0 0  '[01]09501101530003[17]250101[10]AB%12%%CD'
seed byte_kanji_byte      3 0 0  'W\xd0\xb8\x00'
seed capacity_bytes_l     0 1 0  "$(repeat a 2953)"
seed capacity_digits_l    0 1 0  "$(repeat 7 7089)"
seed capacity_bytes_h     0 4 0  "$(repeat a 1273)"
seed too_long_bytes_l     0 1 0  "$(repeat a 2954)"
seed gs1_percent_near_h   2 4 0  "$(repeat % 920)"
