#include "symbol_sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace {

std::optional<int32_t> SjisOf(int32_t code_point) {
  const auto* end = std::end(SJIS_LOOKUP);
  const auto* it = std::lower_bound(std::begin(SJIS_LOOKUP), end, code_point,
                                    [](const sjis_pair& p, int32_t cp) { return p.unicode < cp; });
  if (it == end || it->unicode != code_point) return std::nullopt;
  return it->sjis;
}

bool IsJisX0208TwoByte(int32_t code) {
  const int lead = code >> 8;
  const int trail = code & 0xFF;
  const bool lead_ok =
      (lead >= 0x81 && lead <= 0x84) || (lead >= 0x88 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA);
  const bool trail_ok = trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
  return lead_ok && trail_ok && code >= 0x8140 && code <= 0xEAA4;
}

TEST(SjisLookup, HasExactSizeAndStrictlyAscendingCodePoints) {
  ASSERT_EQ(std::size(SJIS_LOOKUP), 6880u);
  for (int32_t i = 1; i < SJIS_LOOKUP_COUNT; ++i)
    ASSERT_LT(SJIS_LOOKUP[i - 1].unicode, SJIS_LOOKUP[i].unicode) << "at index " << i;
}

TEST(SjisLookup, EveryCodeIsTwoByteJisX0208AndUsedOnce) {
  std::vector<int32_t> codes;
  for (const sjis_pair& p : SJIS_LOOKUP) {
    EXPECT_TRUE(IsJisX0208TwoByte(p.sjis)) << std::hex << p.sjis;
    EXPECT_GT(p.unicode, 0);
    EXPECT_LE(p.unicode, 0xFFFF);
    codes.push_back(p.sjis);
  }
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
  EXPECT_EQ(codes.front(), 0x8140);
  EXPECT_EQ(codes.back(), 0xEAA4);
}

struct KnownPair {
  int32_t unicode;
  int32_t sjis;
};

TEST(SjisLookup, KnownPairs) {
  const KnownPair cases[] = {
      {0x2014, 0x815C},  // em dash, not the converter's horizontal bar
      {0x005C, 0x815F},  // backslash, not the fullwidth one
      {0xFF07, 0x81AD},  // fullwidth apostrophe, the one pair beyond JIS X 0208
      {0x301C, 0x8160}, {0x2016, 0x8161}, {0x2212, 0x817C}, {0x00A2, 0x8191},
      {0x00A3, 0x8192}, {0x00AC, 0x81CA}, {0x3000, 0x8140},  // ideographic space, first code
      {0x3042, 0x82A0},                                      // hiragana a
      {0x30A2, 0x8341},                                      // katakana a
      {0xFF10, 0x824F},                                      // fullwidth digit zero
      {0x4E9C, 0x889F},                                      // first kanji of level 1
      {0x6F22, 0x8ABF},                                      // kan
      {0x6ECC, 0x9FFC},                                      // last code of lead byte 0x9F
      {0x6F3E, 0xE040},                                      // first code of lead byte 0xE0
      {0x7199, 0xEAA4},                                      // last code
  };
  for (const KnownPair& c : cases) {
    const auto sjis = SjisOf(c.unicode);
    ASSERT_TRUE(sjis.has_value()) << std::hex << "U+" << c.unicode;
    EXPECT_EQ(*sjis, c.sjis) << std::hex << "U+" << c.unicode;
  }
}

TEST(SjisLookup, CodePointsWithoutPair) {
  const int32_t absent[] = {
      0x2015,                  // the converter's choice for 0x815C, replaced
      0xFF3C,                  // the converter's choice for 0x815F, replaced
      0xFF61, 0xFF71, 0xFF9F,  // halfwidth katakana are single-byte
      0x2460,                  // circled digit one, an NEC row 13 extension
      0x2170,                  // small roman numeral one, an IBM extension
      0xFF5E,                  // fullwidth tilde, code page 932's pick for 0x8160
      0x0041,                  // ASCII is never paired
  };
  for (int32_t cp : absent) EXPECT_FALSE(SjisOf(cp).has_value()) << std::hex << "U+" << cp;
}

TEST(SjisLookup, TwelvePairsAtOrBelowLatin1) {
  const auto n = std::count_if(std::begin(SJIS_LOOKUP), std::end(SJIS_LOOKUP),
                               [](const sjis_pair& p) { return p.unicode <= 0xFF; });
  EXPECT_EQ(n, 12);
}

}  // namespace
