// Whole symbols: read back through an independent decoder (zxing-cpp, where the build has it) and
// taken apart module by module (format and version words, function patterns, every Reed-Solomon
// block, the data codewords and the mask choice).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "decoder.h"
#include "qr_reference.h"
#include "symbol_sjis.h"
#include "symbol_support.h"

namespace {

// Encodes and checks everything the rules fix: status, version and level, every structure of
// the matrix, the data codewords, the mask, and the decoder's bytes.
void CheckSymbol(const std::string& input, int input_mode, int option_1, int option_2,
                 const std::vector<int32_t>& glyphs) {
  SymbolPtr symbol = NewSymbol(option_1, option_2, input_mode);
  const int status = Encode(symbol.get(), input);
  const std::string modes = qrref::DefineModes(glyphs, false);
  const qrref::Choice choice = qrref::Choose(qrref::Estimate(modes, false), option_1, option_2);
  if (choice.status != 0) {
    EXPECT_EQ(status, ERROR_TOO_LONG);
    return;
  }
  ASSERT_EQ(status, 0) << symbol->errtxt;
  ASSERT_EQ(symbol->width, qrref::SymbolSize(choice.version));
  ASSERT_EQ(symbol->rows, symbol->width);

  const std::vector<uint8_t> dark = Matrix(*symbol);
  const qrref::Reading reading = qrref::Read(dark, symbol->width);
  EXPECT_EQ(reading.function_errors, 0);
  EXPECT_TRUE(reading.format_copies_agree);
  ASSERT_EQ(reading.level, choice.level) << "format information";
  EXPECT_TRUE(reading.version_info_ok);
  EXPECT_TRUE(reading.remainder_light);
  EXPECT_TRUE(reading.blocks_valid) << "a block is no Reed-Solomon code word";
  EXPECT_EQ(reading.data, qrref::Stream(glyphs, modes, false, choice.version)
                              .Codewords(qrref::DataCodewords(choice.version, choice.level)));
  EXPECT_EQ(reading.mask, reading.best_mask) << "mask choice";

  if (!HaveDecoder()) return;
  const Decoded decoded = Decode(dark, symbol->width);
  ASSERT_TRUE(decoded.valid) << "the decoder does not read the symbol";
  EXPECT_EQ(decoded.bytes, qrref::RawBytesOfGlyphs(glyphs));
  EXPECT_EQ(decoded.level, std::string(1, qrref::LevelLetter(choice.level)));
}

// ---- Every version at every level ------------------------------------------------------------

class EveryVersion : public testing::TestWithParam<int> {};

// A byte input just small enough for the level at the version and too large for the next one
// up, so that the requested version and level are exactly the symbol's.
TEST_P(EveryVersion, AtEveryLevel) {
  const int version = GetParam();
  const unsigned seed = 1000 + version;
  std::mt19937 random(seed);
  for (int level = qrref::kL; level <= qrref::kH; ++level) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << " version " << version << " level "
                                    << qrref::LevelLetter(level));
    const int length = (qrref::DataCodewords(version, level) * 8 - 20) / 8;
    std::string input;
    for (int i = 0; i < length; ++i) {
      const int pick = static_cast<int>(random() % (26 + 128));
      input += static_cast<char>(pick < 26 ? 'a' + pick : 0x80 + (pick - 26));
    }
    const auto glyphs = qrref::GlyphsOfBytes(input);
    const auto choice =
        qrref::Choose(qrref::Estimate(qrref::DefineModes(glyphs, false), false), level, version);
    ASSERT_EQ(choice.version, version);
    if (level < qrref::kH) {
      // Too large for the next level up, so the encoder cannot raise the level.
      const int estimate = qrref::Estimate(qrref::DefineModes(glyphs, false), false);
      ASSERT_GT(estimate, qrref::DataCodewords(version, level + 1) * 8);
    }
    ASSERT_EQ(choice.level, level);
    CheckSymbol(input, DATA_MODE, level, version, glyphs);
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, EveryVersion, testing::Range(1, 41),
                         [](const testing::TestParamInfo<int>& info) {
                           // Appended rather than "V" + ...: inserting the prefix in front of the
                           // number's string gave MinGW g++ a false overlap warning (-Wrestrict).
                           std::string name = "V";
                           name += std::to_string(info.param);
                           return name;
                         });

// ---- Capacity boundaries ---------------------------------------------------------------------

std::vector<uint32_t> KanjiCodePoints() {
  std::vector<uint32_t> code_points;
  for (const sjis_pair& pair : SJIS_LOOKUP)
    if (pair.unicode > 0xFF) code_points.push_back(static_cast<uint32_t>(pair.unicode));
  return code_points;
}

TEST(Capacity, LargestInputsOfEachModeReadBack) {
  const unsigned seed = 2953;
  std::mt19937 random(seed);
  std::string bytes_l, bytes_h, digits, alphanumeric;
  for (int i = 0; i < 2953; ++i) bytes_l += static_cast<char>('a' + random() % 26);
  for (int i = 0; i < 1273; ++i) bytes_h += static_cast<char>(0x80 + random() % 128);
  for (int i = 0; i < 7089; ++i) digits += static_cast<char>('0' + random() % 10);
  const std::string table = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  for (int i = 0; i < 4296; ++i) alphanumeric += table[random() % 45];
  // Starting alphanumeric data with six letters keeps digit runs from making it numeric there.
  alphanumeric.replace(0, 6, "QRCODE");
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  CheckSymbol(bytes_l, DATA_MODE, -1, 0, qrref::GlyphsOfBytes(bytes_l));
  CheckSymbol(bytes_h, DATA_MODE, qrref::kH, 0, qrref::GlyphsOfBytes(bytes_h));
  CheckSymbol(digits, DATA_MODE, -1, 0, qrref::GlyphsOfBytes(digits));
  CheckSymbol(alphanumeric, DATA_MODE, -1, 0, qrref::GlyphsOfBytes(alphanumeric));

  const auto kanji_points = KanjiCodePoints();
  std::vector<uint32_t> kanji;
  for (int i = 0; i < 1817; ++i) kanji.push_back(kanji_points[random() % kanji_points.size()]);
  CheckSymbol(qrref::Utf8(kanji), UNICODE_MODE, -1, 0, qrref::GlyphsOfCodePoints(kanji));
  kanji.push_back(kanji.front());
  SymbolPtr symbol = NewSymbol(-1, 0, UNICODE_MODE);
  EXPECT_EQ(Encode(symbol.get(), qrref::Utf8(kanji)), ERROR_TOO_LONG);
}

// ---- Japanese text ------------------------------------------------------------------------

TEST(Japanese, UnicodeTextReadsBackAsTheSameText) {
  if (!HaveDecoder()) GTEST_SKIP() << "no independent decoder in this build";
  const std::string texts[] = {
      "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\xE4\xB8\x96\xE7\x95\x8C",  // konnichiwa
                                                                                               // sekai
      "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE5\x8D\x83\xE4\xBB\xA3\xE7\x94\xB0\xE5\x8C\xBA",  // Tokyo,
                                                                                               // Chiyoda
      "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\xE3\x80\x81\xE6\xBC\xA2\xE5\xAD\x97\xE3\x80\x82",  // katakana,
                                                                                               // kanji
  };
  for (const std::string& text : texts) {
    SymbolPtr symbol = NewSymbol(-1, 0, UNICODE_MODE);
    ASSERT_EQ(Encode(symbol.get(), text), 0) << symbol->errtxt;
    const Decoded decoded = Decode(Matrix(*symbol), symbol->width);
    ASSERT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.text, text);
  }
}

// ---- Random inputs of every kind ---------------------------------------------------------------

struct RandomInput {
  std::string bytes;
  int input_mode;
  std::vector<int32_t> glyphs;
};

RandomInput MakeRandomInput(std::mt19937& random, int target_length) {
  static const std::vector<uint32_t> kanji = KanjiCodePoints();
  const std::string table = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  const bool unicode = random() % 2 == 0;
  std::vector<uint32_t> code_points;
  std::string bytes;
  while (static_cast<int>(code_points.size() + bytes.size()) < target_length) {
    const int kind = static_cast<int>(random() % (unicode ? 4 : 3));
    const int run = 1 + static_cast<int>(random() % std::max(2, std::min(40, target_length / 3 + 1)));
    for (int i = 0; i < run; ++i) {
      uint32_t value;
      switch (kind) {
        case 0: value = '0' + random() % 10; break;
        case 1: value = static_cast<unsigned char>(table[random() % 45]); break;
        case 2: value = random() % 256; break;
        default: value = kanji[random() % kanji.size()]; break;
      }
      if (unicode)
        code_points.push_back(value);
      else
        bytes += static_cast<char>(value);
    }
  }
  if (unicode) return {qrref::Utf8(code_points), UNICODE_MODE, qrref::GlyphsOfCodePoints(code_points)};
  return {bytes, DATA_MODE, qrref::GlyphsOfBytes(bytes)};
}

class RandomSymbols : public testing::TestWithParam<int> {};

TEST_P(RandomSymbols, ReadBackAndFollowTheRules) {
  const unsigned seed = 7000 + static_cast<unsigned>(GetParam());
  std::mt19937 random(seed);
  for (int round = 0; round < 6; ++round) {
    const int option_1 = std::array{-1, 0, 1, 2, 3, 4, 5}[random() % 7];
    const int option_2 = random() % 3 == 0 ? 0 : static_cast<int>(random() % 42);
    // Lengths spread evenly on a log scale up to about the level's capacity in bytes.
    const int capacity = qrref::DataCodewords(40, option_1 >= 1 && option_1 <= 4 ? option_1 : 1);
    const double scale = std::uniform_real_distribution<double>(0.0, std::log(capacity * 1.1))(random);
    const int length = std::max(1, static_cast<int>(std::exp(scale)));
    const RandomInput input = MakeRandomInput(random, length);
    SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round << " option_1 " << option_1
                                    << " option_2 " << option_2 << " input_mode " << input.input_mode
                                    << " bytes " << input.bytes.size());
    CheckSymbol(input.bytes, input.input_mode, option_1, option_2, input.glyphs);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSymbols, testing::Range(0, 16));

// The system's own kind of text: four entries joined by "|", as UTF-8 bytes in DATA_MODE.
TEST(SetupText, ReadsBackByteForByte) {
  const std::string text = "203.0.113.77|Kestro Tovarin|sa|p\xC3\xA4sswort-\xE2\x82\xAC-2024";
  SymbolPtr symbol = NewSymbol(0);
  ASSERT_EQ(Encode(symbol.get(), text), 0);
  if (HaveDecoder()) {
    const Decoded decoded = Decode(Matrix(*symbol), symbol->width);
    ASSERT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.bytes, text);
  }
  CheckSymbol(text, DATA_MODE, 0, 0, qrref::GlyphsOfBytes(text));
}

}  // namespace
