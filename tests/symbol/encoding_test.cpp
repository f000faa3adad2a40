// Data encoding: mode letters, the length estimate and the data codewords.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "qr_reference.h"
#include "symbol_support.h"

namespace {

using qrref::BitString;

// Turns each byte of the text into one glyph value through the reference model, so test strings
// can be written as plain literals.
std::vector<int32_t> Glyphs(const std::string& text) { return qrref::GlyphsOfBytes(text); }

// The glyph copy gets a trailing zero entry and the letter buffer one extra zeroed slot, so the
// encoder sees glyphs followed by a zero and a letter array that is already NUL-terminated.
std::string Modes(const std::vector<int32_t>& glyphs, bool gs1) {
  std::vector<char> mode(glyphs.size() + 1, 0);
  std::vector<int32_t> jis(glyphs.begin(), glyphs.end());
  jis.push_back(0);
  DEFINE_MODE(mode.data(), jis.data(), static_cast<int32_t>(glyphs.size()), gs1);
  EXPECT_EQ(mode[glyphs.size()], 0) << "the letter after the last glyph stays NUL";
  // Only the letters for real glyphs are returned, so the string's length equals the glyph count
  // and empty input gives an empty string.
  return std::string(mode.data(), glyphs.size());
}

// Derives the letters through Modes, then hands a NUL-terminated copy to the estimator. The result
// is in bits and uses the widest character count field; for "12345" that is 4 + 16 + 5 × 8 = 60.
int32_t Estimate(const std::vector<int32_t>& glyphs, bool gs1) {
  const std::string modes = Modes(glyphs, gs1);
  std::vector<char> mode(modes.begin(), modes.end());
  mode.push_back(0);
  return ESTIMATE_BINARY_LENGTH(mode.data(), static_cast<int32_t>(glyphs.size()), gs1);
}

// DATASTREAM as QR_CODE sizes it: exactly target + 1 entries, the last the spare.
std::vector<int32_t> Binary(const std::vector<int32_t>& glyphs, bool gs1, int version, int target) {
  const std::string modes = Modes(glyphs, gs1);
  std::vector<char> mode(modes.begin(), modes.end());
  mode.push_back(0);
  std::vector<int32_t> jis(glyphs.begin(), glyphs.end());
  jis.push_back(0);
  const int32_t length = static_cast<int32_t>(glyphs.size());
  // The estimate is computed here and passed into QR_BINARY with the letters and glyphs, the same
  // three inputs the other helpers use.
  const int32_t estimate = ESTIMATE_BINARY_LENGTH(mode.data(), length, gs1);
  EXPECT_LE(estimate, 8 * target) << "test fixture breaks the caller's contract";
  // Zero-filled, so a spare entry still reading 0 afterwards shows QR_BINARY wrote nothing past
  // the target.
  std::vector<int32_t> stream(target + 1, 0);
  QR_BINARY(stream.data(), version, target, mode.data(), jis.data(), length, gs1, estimate);
  return stream;
}

// STREAM_BINLEN's length at one version.
int32_t StreamLength(const std::vector<int32_t>& glyphs, bool gs1, int version) {
  const std::string modes = Modes(glyphs, gs1);
  std::vector<int32_t> jis(glyphs.begin(), glyphs.end());
  jis.push_back(0);
  // One length per version, indexed version - 1, so the version must lie in 1..40.
  int32_t binlen[40];
  STREAM_BINLEN(modes.c_str(), jis.data(), static_cast<int32_t>(glyphs.size()), gs1, binlen);
  return binlen[version - 1];
}

// Widens model bytes to int32_t so they compare element by element with the encoder's stream.
std::vector<int32_t> Widen(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Cuts off the spare entry (or any tail); n must not exceed the stream's size.
std::vector<int32_t> Head(const std::vector<int32_t>& stream, size_t n) {
  return {stream.begin(), stream.begin() + static_cast<long>(n)};
}

// ---- Worked examples ----------------------------------------------------------------------

TEST(QrBinary, NumericWorkedExample) {
  const auto glyphs = Glyphs("01234567");
  EXPECT_EQ(Modes(glyphs, false), "NNNNNNNN");
  // 4 mode bits + 14 count bits (the widest numeric field) + 10 + 10 + 7 for the groups 012, 345
  // and 67.
  EXPECT_EQ(Estimate(glyphs, false), 45);
  // At version 1 the count takes 10 bits, giving 41 bits of data; the 4-bit terminator makes 45,
  // zero bits round it to 48 (six codewords), and 0xEC and 0x11 alternate over the remaining ten.
  const auto stream = Binary(glyphs, false, 1, 16);
  EXPECT_EQ(Head(stream, 16), (std::vector<int32_t>{0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC,
                                                    0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11}));
  EXPECT_EQ(stream[16], 0);
}

TEST(QrBinary, AlphanumericWorkedExample) {
  const auto glyphs = Glyphs("HELLO WORLD");
  EXPECT_EQ(Modes(glyphs, false), "AAAAAAAAAAA");
  // 4 + 13 + five pairs × 11 + 6 for the lone D gives 78.
  EXPECT_EQ(Estimate(glyphs, false), 78);
  // Version 1 uses a 9-bit count: 74 bits, plus the terminator makes 78, rounded to 80 bits, which
  // is ten codewords followed by three pad codewords.
  const auto stream = Binary(glyphs, false, 1, 13);
  EXPECT_EQ(Head(stream, 13), (std::vector<int32_t>{0x20, 0x5B, 0x0B, 0x78, 0xD1, 0x72, 0xDC, 0x4D, 0x43,
                                                    0x40, 0xEC, 0x11, 0xEC}));
  EXPECT_EQ(stream[13], 0);
}

// ---- Mode letters and estimate -------------------------------------------------------------

struct ModeCase {
  const char* name;
  std::vector<int32_t> glyphs;
  bool gs1;
  // Expected letters, one per glyph.
  const char* modes;
  // Expected estimate in bits, using the widest count field: "AB123456CD" is 36 + 38 + 36 = 110,
  // and "KanjiIsNeverMerged" is 28 for each byte segment plus 29 for the Kanji one.
  int estimate;
};

// Prints only the case name, so a failure names the row instead of dumping the glyph vector.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ModeChoice : public testing::TestWithParam<ModeCase> {};

TEST_P(ModeChoice, LettersAndEstimate) {
  const ModeCase& c = GetParam();
  EXPECT_EQ(Modes(c.glyphs, c.gs1), c.modes);
  EXPECT_EQ(Estimate(c.glyphs, c.gs1), c.estimate);
}

// Each row's name also becomes the test name through the lambda at the end. In the GS1 rows the
// extra 4 bits are the GS1 indicator, which is also the whole 4-bit estimate for empty GS1 input.
INSTANTIATE_TEST_SUITE_P(
    Table, ModeChoice,
    testing::Values(ModeCase{"FiveDigitsAreBytes", Glyphs("12345"), false, "BBBBB", 60},
                    ModeCase{"SixDigitsAreNumeric", Glyphs("123456"), false, "NNNNNN", 38},
                    ModeCase{"FiveCapitalsAreBytes", Glyphs("ABCDE"), false, "BBBBB", 60},
                    ModeCase{"SixCapitalsAreAlphanumeric", Glyphs("ABCDEF"), false, "AAAAAA", 50},
                    ModeCase{"DigitsBetweenBytes", Glyphs("AB123456CD"), false, "BBNNNNNNBB", 110},
                    ModeCase{"ShortDigitRunJoinsAlphanumeric", Glyphs("ABC12345"), false, "AAAAAAAA", 61},
                    ModeCase{"DigitJoinsFiveCapitals", Glyphs("ABCDE1"), false, "AAAAAA", 50},
                    ModeCase{"LowerCaseAndHashAreBytes", Glyphs("hello#"), false, "BBBBBB", 68},
                    ModeCase{"ShortRunsFallThroughToBytes", Glyphs("abc12345"), false, "BBBBBBBB", 84},
                    ModeCase{"Empty", {}, false, "", 0}, ModeCase{"EmptyGs1", {}, true, "", 4},
                    ModeCase{"Gs1PercentCountsOnceInTheEstimate", Glyphs("AB%CDE"), true, "AAAAAA", 54},
                    ModeCase{"BracketIsAlphanumericOnlyInGs1", Glyphs("ABC[DE"), true, "AAAAAA", 54},
                    ModeCase{"BracketIsAByteOutsideGs1", Glyphs("ABC[DE"), false, "BBBBBB", 68},
                    ModeCase{"Kanji", {0x935F, 0xE4AA}, false, "KK", 42},
                    ModeCase{
                        "KanjiIsNeverMerged", {'1', 0x935F, 'a'}, false, "BKB", 20 + 8 + 16 + 13 + 20 + 8}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// A byte and a Kanji in turn start a segment at every glyph: 28 + 29 bits a pair. 37,675,151
// pairs are still counted exactly, the GS1 indicator included; one pair more is past what 32 bits
// hold, and the estimate stays at the largest value instead of wrapping to a small one that a small
// symbol would seem to hold.
TEST(Estimate, ExactUpTo32BitsThenSaturated) {
  // A byte segment costs 4 + 16 + 8 = 28 bits and a Kanji segment 4 + 12 + 13 = 29, so one pair
  // costs 57 bits.
  constexpr int32_t kPairs = 37'675'152;
  // One buffer serves both calls; the first passes the length of one pair fewer. The string holds
  // about 75 million letters.
  std::string mode(2 * kPairs, 'B');
  for (size_t i = 1; i < mode.size(); i += 2) mode[i] = 'K';
  // 37,675,151 × 57 = 2,147,483,607, plus 4 for GS1, gives 2,147,483,611, which is still below
  // INT32_MAX.
  EXPECT_EQ(ESTIMATE_BINARY_LENGTH(mode.c_str(), 2 * (kPairs - 1), true), 2'147'483'611);
  // 37,675,152 × 57 = 2,147,483,664 exceeds INT32_MAX by 17, so the result must be clamped to
  // INT32_MAX.
  EXPECT_EQ(ESTIMATE_BINARY_LENGTH(mode.c_str(), 2 * kPairs, false), INT32_MAX);
}

TEST(InAlpha, AcceptsExactlyTheFortyFiveCharactersByTheLowByte) {
  const std::string table = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  for (int32_t glyph = 0; glyph < 256; ++glyph)
    EXPECT_EQ(IN_ALPHA(glyph), table.find(static_cast<char>(glyph)) != std::string::npos) << glyph;
  // Only the low byte is looked at: 0x141 passes because its low byte is 'A', while 0x161 fails
  // because its low byte is 'a'.
  EXPECT_TRUE(IN_ALPHA(0x100 + 'A'));
  EXPECT_FALSE(IN_ALPHA(0x100 + 'a'));
}

// ---- Bit buffer -------------------------------------------------------------------------------

struct BscanCase {
  const char* name;
  std::string before;
  // Bits to write; only those at or below the mask's highest bit reach the buffer.
  int32_t data;
  // Its highest set bit picks the first bit written: 4 writes three bits and 0x200 writes ten.
  int32_t mask;
  std::string after;
};

void PrintTo(const BscanCase& c, std::ostream* os) { *os << c.name; }

class Bscan : public testing::TestWithParam<BscanCase> {};

// Both forms on the same buffer; the array form is given a bound far too small, which it must not
// consult. Past the new NUL the buffer keeps what it had.
TEST_P(Bscan, AppendsTheMaskedBitsAtTheNul) {
  const BscanCase& c = GetParam();
  // Runs the pointer overload and the overload that also takes a bound on identical buffers, so
  // both must give the same text.
  for (bool array_form : {false, true}) {
    // The '#' filler marks untouched bytes, so a write beyond the new NUL shows up.
    std::vector<char> buffer(48, '#');
    std::copy(c.before.begin(), c.before.end(), buffer.begin());
    // Appending starts at this NUL, which is why "before" is placed ahead of it.
    buffer[c.before.size()] = '\0';
    if (array_form)
      QR_BSCAN(buffer.data(), 0, c.data, c.mask);
    else
      QR_BSCAN(buffer.data(), c.data, c.mask);
    EXPECT_EQ(std::string(buffer.data()), c.after) << (array_form ? "array form" : "pointer form");
    // Only the new NUL may be written past the appended bits; the byte after it must still hold
    // its filler.
    EXPECT_EQ(buffer[c.after.size() + 1], '#') << (array_form ? "array form" : "pointer form");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Bscan,
    testing::Values(BscanCase{"MaskOneWritesOneBit", "", 1, 1, "1"},
                    BscanCase{"MaskFourWritesThreeBits", "", 6, 4, "110"},
                    BscanCase{"LeadingZerosUpToTheMask", "", 2, 0x200, "0000000010"},
                    BscanCase{"BitsAboveTheMaskAreNotWritten", "", 0xFF, 4, "111"},
                    BscanCase{"MaskOfTheSignBit", "", -1, INT32_MIN, std::string(32, '1')},
                    BscanCase{"MaskZeroWritesNothing", "01", 0xFF, 0, "01"},
                    BscanCase{"AppendsAfterEarlierBits", "110", 2, 2, "11010"}),
    [](const testing::TestParamInfo<BscanCase>& info) { return std::string(info.param.name); });

// ---- Segments --------------------------------------------------------------------------------

BitString Bits(std::initializer_list<std::pair<uint32_t, int>> fields) {
  // Appends each (value, width) field in list order, so the literal reads like the stream it
  // describes.
  BitString bits;
  for (const auto& [value, width] : fields) bits.Append(value, width);
  return bits;
}

struct SegmentCase {
  const char* name;
  std::vector<int32_t> glyphs;
  bool gs1;
  int version;
  BitString expected;  // the stream before the terminator
};

void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

class Segments : public testing::TestWithParam<SegmentCase> {};

TEST_P(Segments, StreamMatchesTheHandWrittenBits) {
  const SegmentCase& c = GetParam();
  // Twenty codewords are enough for every row at version 1, so each row's data, terminator and
  // padding fit.
  const int target = 20;
  const auto stream = Binary(c.glyphs, c.gs1, c.version, target);
  // The expected bits are turned into the same number of codewords by the model, and the raw bit
  // string is printed when they differ.
  EXPECT_EQ(Head(stream, target), Widen(c.expected.Codewords(target))) << c.expected.bits();
}

// Alphanumeric pairs are 45 × first + second: AB = 461, C1 = 541 and %% = 38 × 45 + 38 = 1748. In
// GS1 a '%' counts twice toward the character count (7 for "AB%CDE"). Kanji values are (high -
// 0x81 or 0xC1) × 0xC0 + low, so 0x935F gives 0x12 × 192 + 0x1F = 0x0D9F and 0xEBBF gives 0x1FFF,
// the largest 13-bit value.
INSTANTIATE_TEST_SUITE_P(
    Table, Segments,
    testing::Values(
        SegmentCase{"ByteNumericByte", Glyphs("AB123456CD"), false, 1,
                    Bits({{4, 4},
                          {2, 8},
                          {'A', 8},
                          {'B', 8},
                          {1, 4},
                          {6, 10},
                          {123, 10},
                          {456, 10},
                          {4, 4},
                          {2, 8},
                          {'C', 8},
                          {'D', 8}})},
        SegmentCase{"AlphanumericWithDigits", Glyphs("ABC12345"), false, 1,
                    Bits({{2, 4}, {8, 9}, {461, 11}, {541, 11}, {93, 11}, {185, 11}})},
        SegmentCase{"Gs1PercentWrittenTwice", Glyphs("AB%CDE"), true, 1,
                    Bits({{5, 4}, {2, 4}, {7, 9}, {461, 11}, {1748, 11}, {553, 11}, {14, 6}})},
        SegmentCase{"Gs1BracketInAlphanumericIsPercent", Glyphs("AB[CDE"), true, 1,
                    Bits({{5, 4}, {2, 4}, {6, 9}, {461, 11}, {1722, 11}, {599, 11}})},
        SegmentCase{"Gs1BracketInBytesIsGroupSeparator", Glyphs("A["), true, 1,
                    Bits({{5, 4}, {4, 4}, {2, 8}, {'A', 8}, {0x1D, 8}})},
        SegmentCase{"BracketOutsideGs1IsItself", Glyphs("A["), false, 1,
                    Bits({{4, 4}, {2, 8}, {'A', 8}, {'[', 8}})},
        SegmentCase{
            "KanjiPair", {0x935F, 0xE4AA}, false, 1, Bits({{8, 4}, {2, 8}, {0x0D9F, 13}, {0x1AAA, 13}})},
        SegmentCase{"KanjiLowestOfFirstRange", {0x8140}, false, 1, Bits({{8, 4}, {1, 8}, {0, 13}})},
        SegmentCase{"KanjiLowestOfSecondRange", {0xE040}, false, 1, Bits({{8, 4}, {1, 8}, {0x1740, 13}})},
        SegmentCase{"KanjiHighestOfFirstRange", {0x9FFC}, false, 1, Bits({{8, 4}, {1, 8}, {0x173C, 13}})},
        SegmentCase{"KanjiHighestOfSecondRange", {0xEBBF}, false, 1, Bits({{8, 4}, {1, 8}, {0x1FFF, 13}})},
        SegmentCase{"EmptyIsTerminatorOnly", {}, false, 1, BitString()},
        SegmentCase{"EmptyGs1IsFnc1AndTerminator", {}, true, 1, Bits({{5, 4}})}),
    [](const testing::TestParamInfo<SegmentCase>& info) { return std::string(info.param.name); });

TEST(QrBinary, EmptyInputFirstCodewords) {
  // With no data only the terminator is written (0x00); in GS1 the indicator 0101 comes first,
  // giving 0x50.
  EXPECT_EQ(Head(Binary({}, false, 1, 9), 4), (std::vector<int32_t>{0x00, 0xEC, 0x11, 0xEC}));
  EXPECT_EQ(Head(Binary({}, true, 1, 9), 4), (std::vector<int32_t>{0x50, 0xEC, 0x11, 0xEC}));
}

// The character count widths switch between versions 9 and 10 and between 26 and 27.
TEST(QrBinary, CountWidthsFollowTheVersionClass) {
  struct Mode {
    char letter;
    std::vector<int32_t> glyphs;
    uint32_t indicator;
    BitString content;
    int widths[4];  // versions 9, 10, 26, 27
  };
  const Mode modes[] = {
      {'N', Glyphs("123456"), 1, Bits({{123, 10}, {456, 10}}), {10, 12, 12, 14}},
      {'A', Glyphs("ABCDEF"), 2, Bits({{461, 11}, {553, 11}, {645, 11}}), {9, 11, 11, 13}},
      {'B',
       Glyphs("abcdef"),
       4,
       Bits({{'a', 8}, {'b', 8}, {'c', 8}, {'d', 8}, {'e', 8}, {'f', 8}}),
       {8, 16, 16, 16}},
      {'K', {0x935F}, 8, Bits({{0x0D9F, 13}}), {8, 10, 10, 12}},
  };
  const int versions[4] = {9, 10, 26, 27};
  for (const Mode& mode : modes)
    for (int v = 0; v < 4; ++v) {
      // Each expected stream is the 4-bit indicator, the count at that version's width, then the
      // content bits.
      BitString expected =
          Bits({{mode.indicator, 4}, {static_cast<uint32_t>(mode.glyphs.size()), mode.widths[v]}});
      expected.AppendBits(mode.content.bits());
      const int target = 12;
      EXPECT_EQ(Head(Binary(mode.glyphs, false, versions[v], target), target),
                Widen(expected.Codewords(target)))
          << mode.letter << " at version " << versions[v];
    }
}

// From version 27 the estimate is exact, so the data can end right at the capacity.
TEST(QrBinary, StreamsThatReachTheCapacityGetNoPadAndASpareOfZero) {
  struct Case {
    int digits, target, bits_short;
  };
  // Each case is {digits, target codewords, bits short of 8 × target}: 9 digits are 4 + 14 + 30 =
  // 48 bits, which fill six codewords exactly.
  for (const Case& c : {Case{6, 5, 2}, Case{8, 6, 3}, Case{9, 6, 0}, Case{11, 7, 1}}) {
    const auto glyphs = Glyphs(std::string("12345678901").substr(0, c.digits));
    ASSERT_EQ(Estimate(glyphs, false), 8 * c.target - c.bits_short);
    const auto stream = Binary(glyphs, false, 27, c.target);
    // At version 27 the numeric count is 14 bits, the width the estimate assumes, so the model's
    // length must equal the estimate.
    const BitString bits = qrref::Stream(glyphs, Modes(glyphs, false), false, 27);
    ASSERT_EQ(static_cast<int>(bits.size()), 8 * c.target - c.bits_short);
    EXPECT_EQ(Head(stream, c.target), Widen(bits.Codewords(c.target))) << c.digits << " digits";
    // The spare entry past the target stays 0 even when the data fills every codeword.
    EXPECT_EQ(stream[c.target], 0) << c.digits << " digits";
  }
}

TEST(QrBinary, TerminatorThatJustFitsIsFollowedByPadCodewords) {
  // Version 10, bytes: 4 + 16 + 8n bits, so the terminator ends on a byte boundary.
  const auto glyphs = Glyphs("abcdefgh");
  // 4 + 16 + 64 = 84 bits plus the 4-bit terminator makes 88, which is eleven codewords, so
  // exactly one pad codeword fills the twelfth.
  const auto stream = Binary(glyphs, false, 10, 12);
  BitString expected = Bits({{4, 4}, {8, 16}});
  for (char c : std::string("abcdefgh")) expected.Append(static_cast<unsigned char>(c), 8);
  EXPECT_EQ(Head(stream, 12), Widen(expected.Codewords(12)));
  EXPECT_EQ(stream[11], 0xEC);
  EXPECT_EQ(stream[12], 0);
}

// Random glyph strings of all four kinds against the model of the same rules: codewords and the
// stream length that sizes GS1 data.
TEST(QrBinary, RandomGlyphStringsMatchTheModel) {
  // A fixed seed repeats the same rounds, and every failure message prints it with the round
  // number.
  const unsigned seed = 1103;
  std::mt19937 random(seed);
  const std::string alphanumeric = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  for (int round = 0; round < 300; ++round) {
    std::vector<int32_t> glyphs;
    const int runs = 1 + static_cast<int>(random() % 6);
    for (int r = 0; r < runs; ++r) {
      const int kind = static_cast<int>(random() % 4), length = 1 + static_cast<int>(random() % 14);
      for (int i = 0; i < length; ++i) {
        switch (kind) {
          case 0: glyphs.push_back('0' + static_cast<int32_t>(random() % 10)); break;
          case 1: glyphs.push_back(alphanumeric[random() % 45]); break;
          case 2: glyphs.push_back(static_cast<int32_t>(random() % 256)); break;
          // Kanji glyphs are drawn from 0x5D consecutive values starting at 0x889F.
          default: glyphs.push_back(0x889F + static_cast<int32_t>(random() % 0x5D)); break;
        }
      }
    }
    // About one round in four is GS1.
    const bool gs1 = random() % 4 == 0;
    const std::string modes = Modes(glyphs, gs1);
    ASSERT_EQ(modes, qrref::DefineModes(glyphs, gs1)) << "seed " << seed << " round " << round;
    ASSERT_EQ(Estimate(glyphs, gs1), qrref::Estimate(modes, gs1)) << "seed " << seed << " round " << round;
    const int version = 1 + static_cast<int>(random() % 40);
    const BitString bits = qrref::Stream(glyphs, modes, gs1, version);
    ASSERT_EQ(StreamLength(glyphs, gs1, version), static_cast<int>(bits.size()))
        << "seed " << seed << " round " << round << " version " << version;
    // The target is at least the model's length and the estimate, each rounded up to codewords,
    // which keeps Binary's capacity check satisfied. Up to two extra codewords are added so the
    // pad codewords get checked as well.
    const int target = std::max(static_cast<int>(bits.size() + 7) / 8, (Estimate(glyphs, gs1) + 7) / 8) +
                       static_cast<int>(random() % 3);
    ASSERT_EQ(Head(Binary(glyphs, gs1, version, target), target), Widen(bits.Codewords(target)))
        << "seed " << seed << " round " << round << " version " << version;
  }
}

}  // namespace
