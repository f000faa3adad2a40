// Unicode code point to Shift JIS code, for the two-byte part of JIS X 0208.
#pragma once

#include <cstdint>

struct sjis_pair {
  int32_t unicode;
  int32_t sjis;
};

inline constexpr int32_t SJIS_LOOKUP_COUNT = 6880;

// Ascending by code point, each code point once.
extern const sjis_pair SJIS_LOOKUP[SJIS_LOOKUP_COUNT];
