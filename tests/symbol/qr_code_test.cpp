// The encoder's driver: input conversion, level and version choice, capacity, failures and the
// record it fills.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "qr_reference.h"
#include "symbol_support.h"

namespace {

constexpr const char* kCorrupt = "Corrupt Unicode data";
constexpr const char* kOverlong = "Overlong encoding not supported";
constexpr const char* kFourBytes = "Unicode sequences of more than 3 bytes not supported";
constexpr const char* kInvalidCharacter = "Invalid character in input data";

qrref::Reading ReadBack(const bc_symbol& symbol) { return qrref::Read(Matrix(symbol), symbol.width); }

// The data codewords a symbol of this version and level must carry for these glyphs.
std::vector<uint8_t> ExpectedData(const std::vector<int32_t>& glyphs, bool gs1, int version, int level) {
  return qrref::Stream(glyphs, qrref::DefineModes(glyphs, gs1), gs1, version)
      .Codewords(qrref::DataCodewords(version, level));
}

void ExpectUntouchedAfterFailure(const bc_symbol& symbol) {
  EXPECT_EQ(symbol.rows, 0);
  EXPECT_EQ(symbol.width, 0);
  EXPECT_TRUE(MatrixIsClear(symbol));
  for (int32_t h : symbol.row_height) EXPECT_EQ(h, 0);
  EXPECT_EQ(symbol.text[0], 0);
}

TEST(QrCode, EmptyInputIsVersion1H) {
  SymbolPtr symbol = NewSymbol();
  ASSERT_EQ(QR_CODE(symbol.get(), nullptr, 0), 0);
  EXPECT_EQ(symbol->width, 21);
  const auto reading = ReadBack(*symbol);
  EXPECT_EQ(reading.level, qrref::kH);
  EXPECT_TRUE(reading.blocks_valid);
  EXPECT_EQ(reading.data, (std::vector<uint8_t>{0x00, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11}));
}

// A negative byte count is the caller's bug: refused in every input mode before a byte is read
// (the source is null) or a working array is sized (INT32_MIN + 1 elements would throw).
TEST(QrCode, NegativeLengthIsInvalidData) {
  for (int32_t mode : {DATA_MODE, UNICODE_MODE, GS1_MODE}) {
    for (int32_t length : {-1, -5, INT32_MIN}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " length " << length);
      SymbolPtr symbol = NewSymbol(-1, 0, mode);
      EXPECT_EQ(QR_CODE(symbol.get(), nullptr, length), BC_ERROR_INVALID_DATA);
      EXPECT_STREQ(symbol->errtxt, "Negative length of input data");
      ExpectUntouchedAfterFailure(*symbol);
    }
  }
}

TEST(QrCode, EmptyInputAtRequestedVersion40) {
  SymbolPtr symbol = NewSymbol(-1, 40);
  ASSERT_EQ(Encode(symbol.get(), ""), 0);
  EXPECT_EQ(symbol->width, 177);
  EXPECT_EQ(ReadBack(*symbol).level, qrref::kH);
}

struct ChoiceCase {
  const char* name;
  std::string input;
  int option_1, option_2;
  int version, level;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class Choice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, VersionAndLevel) {
  const ChoiceCase& c = GetParam();
  SymbolPtr symbol = NewSymbol(c.option_1, c.option_2);
  ASSERT_EQ(Encode(symbol.get(), c.input), 0) << symbol->errtxt;
  EXPECT_EQ(symbol->width, 17 + 4 * c.version);
  const auto reading = ReadBack(*symbol);
  EXPECT_EQ(reading.level, c.level);
  EXPECT_TRUE(reading.blocks_valid);
  const auto glyphs = qrref::GlyphsOfBytes(c.input);
  EXPECT_EQ(reading.data, ExpectedData(glyphs, false, c.version, c.level));
  // The model of the same rules agrees (a check on the model as much as on the encoder).
  const auto model =
      qrref::Choose(qrref::Estimate(qrref::DefineModes(glyphs, false), false), c.option_1, c.option_2);
  EXPECT_EQ(model.version, c.version);
  EXPECT_EQ(model.level, c.level);
}

const std::string kLower14 = Repeat('q', 14);

INSTANTIATE_TEST_SUITE_P(
    Table, Choice,
    testing::Values(ChoiceCase{"OneByte", "a", -1, 0, 1, qrref::kH},
                    ChoiceCase{"FourteenLowerCase", kLower14, -1, 0, 1, qrref::kL},
                    ChoiceCase{"TwentyFiveLowerCase", Repeat('q', 25), -1, 0, 2, qrref::kM},
                    ChoiceCase{"LargestByteInputAtL", Repeat('q', 2953), -1, 0, 40, qrref::kL},
                    ChoiceCase{"LargestNumericInputAtL", Repeat('7', 7089), -1, 0, 40, qrref::kL},
                    ChoiceCase{"LargestAlphanumericInputAtL", Repeat('Z', 4296), -1, 0, 40, qrref::kL},
                    ChoiceCase{"LargestByteInputAtH", Repeat('q', 1273), 4, 0, 40, qrref::kH},
                    ChoiceCase{"RequestedHAndVersion40", "a", 4, 40, 40, qrref::kH},
                    ChoiceCase{"RequestedVersionTooSmallIsIgnored", Repeat('q', 40), -1, 1, 3, qrref::kM},
                    ChoiceCase{"RequestedLargerVersion", "a", -1, 5, 5, qrref::kH},
                    ChoiceCase{"RequestedMStartsTheSearchAtM", kLower14, 2, 0, 2, qrref::kQ},
                    ChoiceCase{"RequestedHStartsTheSearchAtH", kLower14, 4, 0, 3, qrref::kH},
                    ChoiceCase{"Option1ZeroIsAutomatic", kLower14, 0, 0, 1, qrref::kL},
                    ChoiceCase{"Option1MinusOneIsAutomatic", kLower14, -1, 0, 1, qrref::kL},
                    ChoiceCase{"Option1FiveIsAutomatic", kLower14, 5, 0, 1, qrref::kL},
                    ChoiceCase{"Option1LIsAutomatic", kLower14, 1, 0, 1, qrref::kL},
                    ChoiceCase{"Option2ZeroIsAutomatic", kLower14, -1, 0, 1, qrref::kL},
                    ChoiceCase{"Option2MinusOneIsAutomatic", kLower14, -1, -1, 1, qrref::kL},
                    ChoiceCase{"Option2FortyOneIsAutomatic", kLower14, -1, 41, 1, qrref::kL}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

struct TooLongCase {
  const char* name;
  std::string input;
  int option_1;
};

void PrintTo(const TooLongCase& c, std::ostream* os) { *os << c.name; }

class TooLong : public testing::TestWithParam<TooLongCase> {};

TEST_P(TooLong, FailsAndLeavesTheRecordUntouched) {
  const TooLongCase& c = GetParam();
  SymbolPtr symbol = NewSymbol(c.option_1);
  EXPECT_EQ(Encode(symbol.get(), c.input), ERROR_TOO_LONG);
  EXPECT_STREQ(symbol->errtxt, "Input too long for selected error correction level");
  ExpectUntouchedAfterFailure(*symbol);
}

INSTANTIATE_TEST_SUITE_P(Table, TooLong,
                         testing::Values(TooLongCase{"Bytes2954", Repeat('q', 2954), -1},
                                         TooLongCase{"Digits7090", Repeat('7', 7090), 0},
                                         TooLongCase{"Alphanumeric4297", Repeat('Z', 4297), -1},
                                         TooLongCase{"Bytes1274AtH", Repeat('q', 1274), 4},
                                         TooLongCase{"Bytes2332AtM", Repeat('q', 2332), 2},
                                         TooLongCase{"Bytes100000", Repeat('q', 100000), -1}),
                         [](const testing::TestParamInfo<TooLongCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- Input of any length ---------------------------------------------------------------------

// The largest run of one character that fits version 40 at L in each mode that reads UTF-8, and
// one character more. GS1's 4-bit indicator costs the digits and the letters a character.
struct CapacityCase {
  const char* name;
  int input_mode;
  const char* character;  // UTF-8
  int32_t glyph;
  int32_t count;
  int status;
};

void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.name; }

class Capacity : public testing::TestWithParam<CapacityCase> {};

TEST_P(Capacity, FitsVersion40OrIsTooLong) {
  const CapacityCase& c = GetParam();
  std::string input;
  for (int32_t i = 0; i < c.count; ++i) input += c.character;
  SymbolPtr symbol = NewSymbol(-1, 0, c.input_mode);
  ASSERT_EQ(Encode(symbol.get(), input), c.status) << symbol->errtxt;
  if (c.status != 0) {
    EXPECT_STREQ(symbol->errtxt, "Input too long for selected error correction level");
    ExpectUntouchedAfterFailure(*symbol);
    return;
  }
  EXPECT_EQ(symbol->width, 177);
  const auto reading = ReadBack(*symbol);
  EXPECT_EQ(reading.level, qrref::kL);
  EXPECT_TRUE(reading.blocks_valid);
  const std::vector<int32_t> glyphs(c.count, c.glyph);
  EXPECT_EQ(reading.data, ExpectedData(glyphs, c.input_mode == GS1_MODE, 40, qrref::kL));
}

constexpr const char* kHiragana = "\xE3\x81\x82";  // U+3042, Shift JIS 0x82A0

INSTANTIATE_TEST_SUITE_P(
    Table, Capacity,
    testing::Values(CapacityCase{"UnicodeDigits7089", UNICODE_MODE, "7", '7', 7089, 0},
                    CapacityCase{"UnicodeDigits7090", UNICODE_MODE, "7", '7', 7090, ERROR_TOO_LONG},
                    CapacityCase{"UnicodeLetters4296", UNICODE_MODE, "Z", 'Z', 4296, 0},
                    CapacityCase{"UnicodeLetters4297", UNICODE_MODE, "Z", 'Z', 4297, ERROR_TOO_LONG},
                    CapacityCase{"UnicodeBytes2953", UNICODE_MODE, "q", 'q', 2953, 0},
                    CapacityCase{"UnicodeBytes2954", UNICODE_MODE, "q", 'q', 2954, ERROR_TOO_LONG},
                    CapacityCase{"UnicodeKanji1817", UNICODE_MODE, kHiragana, 0x82A0, 1817, 0},
                    CapacityCase{"UnicodeKanji1818", UNICODE_MODE, kHiragana, 0x82A0, 1818, ERROR_TOO_LONG},
                    CapacityCase{"Gs1Digits7087", GS1_MODE, "7", '7', 7087, 0},
                    CapacityCase{"Gs1Digits7088", GS1_MODE, "7", '7', 7088, ERROR_TOO_LONG},
                    CapacityCase{"Gs1Letters4295", GS1_MODE, "Z", 'Z', 4295, 0},
                    CapacityCase{"Gs1Letters4296", GS1_MODE, "Z", 'Z', 4296, ERROR_TOO_LONG},
                    CapacityCase{"Gs1Bytes2953", GS1_MODE, "q", 'q', 2953, 0},
                    CapacityCase{"Gs1Bytes2954", GS1_MODE, "q", 'q', 2954, ERROR_TOO_LONG},
                    CapacityCase{"Gs1Kanji1817", GS1_MODE, kHiragana, 0x82A0, 1817, 0},
                    CapacityCase{"Gs1Kanji1818", GS1_MODE, kHiragana, 0x82A0, 1818, ERROR_TOO_LONG},
                    CapacityCase{"KanjiModeDigits7089", KANJI_MODE, "7", '7', 7089, 0},
                    CapacityCase{"KanjiModeKanji1818", KANJI_MODE, kHiragana, 0x82A0, 1818, ERROR_TOO_LONG},
                    CapacityCase{"SjisModeKanji1817", SJIS_MODE, kHiragana, 0x82A0, 1817, 0},
                    CapacityCase{"SjisModeDigits7090", SJIS_MODE, "7", '7', 7090, ERROR_TOO_LONG}),
    [](const testing::TestParamInfo<CapacityCase>& info) { return std::string(info.param.name); });

// Two million characters far past every capacity, each a byte or a Kanji in a segment of its own
// (the costliest text a byte: 57 bits for "a" and U+03B1). Such an input is too long in every mode
// that reads UTF-8, unless a character of it cannot be read or has no Shift JIS code: that is
// reported first, wherever it stands, and the whole text is read before any character is looked up.
struct HugeCase {
  const char* name;
  const char* head;
  const char* tail;
  int status;
  const char* message;
};

void PrintTo(const HugeCase& c, std::ostream* os) { *os << c.name; }

class HugeInput : public testing::TestWithParam<HugeCase> {};

TEST_P(HugeInput, FailsWithItsStatus) {
  const HugeCase& c = GetParam();
  constexpr int32_t kPairs = 1'000'000;
  std::string input = c.head;
  input.reserve(input.size() + 3 * static_cast<size_t>(kPairs) + 4);
  for (int32_t i = 0; i < kPairs; ++i) input += "a\xCE\xB1";
  input += c.tail;
  for (int mode : {UNICODE_MODE, GS1_MODE, SJIS_MODE}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    SymbolPtr symbol = NewSymbol(-1, 0, mode);
    EXPECT_EQ(Encode(symbol.get(), input), c.status);
    EXPECT_STREQ(symbol->errtxt, c.message);
    ExpectUntouchedAfterFailure(*symbol);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HugeInput,
    testing::Values(
        HugeCase{"TooLong", "", "", ERROR_TOO_LONG, "Input too long for selected error correction level"},
        HugeCase{"CorruptAtTheEnd", "", "\x80", BC_ERROR_INVALID_DATA, kCorrupt},
        HugeCase{"FourBytesAtTheEnd", "", "\xF0\x9F\x98\x80", BC_ERROR_INVALID_DATA, kFourBytes},
        HugeCase{"NoShiftJisAtTheEnd", "", "\xE2\x82\xAC", BC_ERROR_INVALID_DATA, kInvalidCharacter},
        HugeCase{"NoShiftJisFirstCorruptLast", "\xE2\x82\xAC", "\xC3", BC_ERROR_INVALID_DATA, kCorrupt}),
    [](const testing::TestParamInfo<HugeCase>& info) { return std::string(info.param.name); });

// A failed allocation anywhere in an encoding ends in ERROR_MEMORY with its message: the record
// stays untouched, every block taken is given back (the coder's tables too) and no exception
// reaches the caller. The allocations of a call fail one after the other until a call needs no more.
TEST(QrCode, EveryFailedAllocationIsErrorMemory) {
  if (!alloc_counter::Available()) GTEST_SKIP() << "the sanitizer's operator new cannot be made to fail";
  struct Input {
    std::string bytes;
    int input_mode;
  };
  const Input inputs[] = {{"hello", DATA_MODE},
                          {Repeat('q', 400), DATA_MODE},
                          {"\xE3\x81\x82 2024", UNICODE_MODE},
                          {"ABC%DEF[123%", GS1_MODE}};
  for (const Input& input : inputs) {
    SCOPED_TRACE(testing::Message() << "mode " << input.input_mode << ", " << input.bytes.size() << " bytes");
    int64_t allowed = 0;
    for (;; ++allowed) {
      SymbolPtr symbol = NewSymbol(-1, 0, input.input_mode);
      const AllocationMark before;
      int32_t status;
      {
        const FailingAllocation failing(allowed);
        status = Encode(symbol.get(), input.bytes);
      }
      EXPECT_TRUE(before.Balanced()) << "allocation " << allowed << " failed";
      if (status == 0) break;
      ASSERT_EQ(status, ERROR_MEMORY) << "allocation " << allowed << " failed";
      EXPECT_STREQ(symbol->errtxt, "Insufficient memory");
      ExpectUntouchedAfterFailure(*symbol);
    }
    // The input's arrays, the stream, the grid, the mask's and the coder's tables at least.
    EXPECT_GE(allowed, 8);
  }
}

// ---- Input modes -------------------------------------------------------------------------------

struct ConversionCase {
  const char* name;
  std::string input;
  int input_mode;
  std::vector<int32_t> glyphs;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class Conversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, GlyphsReachTheStream) {
  const ConversionCase& c = GetParam();
  SymbolPtr symbol = NewSymbol(-1, 0, c.input_mode);
  ASSERT_EQ(Encode(symbol.get(), c.input), 0) << symbol->errtxt;
  const auto reading = ReadBack(*symbol);
  ASSERT_NE(reading.level, 0);
  EXPECT_TRUE(reading.blocks_valid);
  EXPECT_EQ(reading.data, ExpectedData(c.glyphs, c.input_mode == GS1_MODE, reading.version, reading.level));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Conversion,
    testing::Values(
        ConversionCase{"DataModeKeepsEveryByte", "\xC3\xA9", DATA_MODE, {0xC3, 0xA9}},
        ConversionCase{"DataModeAcceptsAnyByte", "\x80\xF0\xFF", DATA_MODE, {0x80, 0xF0, 0xFF}},
        ConversionCase{
            "DataModeKeepsMalformedUtf8", "\xC3\x41\xE0\x80\x80", DATA_MODE, {0xC3, 'A', 0xE0, 0x80, 0x80}},
        ConversionCase{"UnicodeTwoByteSequence", "\xC3\xA9", UNICODE_MODE, {0xE9}},
        ConversionCase{"UnicodeHiragana", "\xE3\x81\x82", UNICODE_MODE, {0x82A0}},
        ConversionCase{"UnicodeEmDash", "\xE2\x80\x94", UNICODE_MODE, {0x815C}},
        ConversionCase{"UnicodeMixed", "a\xC3\xA9\xE6\x97\xA5", UNICODE_MODE, {'a', 0xE9, 0x93FA}},
        ConversionCase{"Gs1ReadsUtf8", "AB%CD\xC3\xA9", GS1_MODE, {'A', 'B', '%', 'C', 'D', 0xE9}},
        ConversionCase{"KanjiModeReadsUtf8", "\xC3\xA9\xE3\x81\x82", KANJI_MODE, {0xE9, 0x82A0}},
        ConversionCase{"SjisModeReadsUtf8", "\xC3\xA9\xE3\x81\x82", SJIS_MODE, {0xE9, 0x82A0}},
        ConversionCase{"UnknownModeReadsUtf8", "\xC3\xA9\xE3\x81\x82", 7, {0xE9, 0x82A0}},
        ConversionCase{"NegativeModeReadsUtf8", "\xC3\xA9", -1, {0xE9}}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

struct InvalidCase {
  const char* name;
  std::string input;
  int input_mode;
  const char* message;
};

void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }

class Invalid : public testing::TestWithParam<InvalidCase> {};

// The UTF-8 reader fails with the message and keeps the byte count, unless the text is well formed
// and only a character of it has no Shift JIS code; the encoder fails with the same message either
// way. The input sits at the end of its own heap block, so that a read past the count shows in the
// sanitizer build.
TEST_P(Invalid, FailsWithItsMessage) {
  const InvalidCase& c = GetParam();
  const size_t n = c.input.size();
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[n]);
  std::memcpy(bytes.get(), c.input.data(), n);

  SymbolPtr reader = NewSymbol();
  std::vector<int32_t> values(n);
  int32_t length = static_cast<int32_t>(n);
  const int32_t read = UTF8TOUTF16(reader.get(), bytes.get(), values.data(), &length);
  if (std::strcmp(c.message, kInvalidCharacter) == 0) {
    EXPECT_EQ(read, 0) << "well-formed UTF-8";
  } else {
    EXPECT_EQ(read, BC_ERROR_INVALID_DATA);
    EXPECT_EQ(length, static_cast<int32_t>(n));
    EXPECT_STREQ(reader->errtxt, c.message);
  }

  SymbolPtr symbol = NewSymbol(-1, 0, c.input_mode);
  EXPECT_EQ(QR_CODE(symbol.get(), bytes.get(), static_cast<int32_t>(n)), BC_ERROR_INVALID_DATA);
  EXPECT_STREQ(symbol->errtxt, c.message);
  ExpectUntouchedAfterFailure(*symbol);
}

// Every mode but DATA_MODE reads UTF-8, unknown values included.
INSTANTIATE_TEST_SUITE_P(
    Table, Invalid,
    testing::Values(InvalidCase{"EuroHasNoShiftJis", "\xE2\x82\xAC", UNICODE_MODE, kInvalidCharacter},
                    InvalidCase{"EuroAfterText", "abc\xE2\x82\xAC", KANJI_MODE, kInvalidCharacter},
                    InvalidCase{"FourByteSequence", "\xF0\x9F\x98\x80", UNICODE_MODE, kFourBytes},
                    InvalidCase{"LeadByteFF", "a\xFF", GS1_MODE, kFourBytes},
                    InvalidCase{"ContinuationByteFirst", "\x80", UNICODE_MODE, kCorrupt},
                    InvalidCase{"ContinuationByteAfterText", "ab\xBF", SJIS_MODE, kCorrupt},
                    InvalidCase{"OverlongC0", "\xC0\x80", UNICODE_MODE, kOverlong},
                    InvalidCase{"OverlongC1", "\xC1\xBF", 9, kOverlong},
                    InvalidCase{"SequenceCutOffByTheEnd", "ab\xE3\x81", UNICODE_MODE, kCorrupt},
                    // Malformed sequences never become other characters.
                    InvalidCase{"SecondByteAscii", "\xC3\x41", GS1_MODE, kCorrupt},
                    InvalidCase{"SecondByteALeadByte", "\xC3\xC3\xC3\xA9", UNICODE_MODE, kCorrupt},
                    InvalidCase{"SecondByteAboveBF", "\xDF\xC0", KANJI_MODE, kCorrupt},
                    InvalidCase{"SecondOfThreeAscii", "\xE3\x41\x82", SJIS_MODE, kCorrupt},
                    InvalidCase{"ThirdByteAscii", "\xE3\x81\x41", UNICODE_MODE, kCorrupt},
                    InvalidCase{"ThirdByteFF", "\xEF\xBF\xFF", GS1_MODE, kCorrupt},
                    InvalidCase{"AfterGoodText", "ok\xC3\xA9\xE3\x81\x82\xC3\x7F", UNICODE_MODE, kCorrupt},
                    InvalidCase{"E0ThenAscii", "\xE0\x41\x41", KANJI_MODE, kCorrupt},
                    InvalidCase{"OverlongNul", "\xE0\x80\x80", SJIS_MODE, kOverlong},
                    InvalidCase{"OverlongLetter", "\xE0\x81\x81", KANJI_MODE, kOverlong},
                    InvalidCase{"OverlongHighest", "\xE0\x9F\xBF", UNICODE_MODE, kOverlong},
                    // The first byte out of place decides.
                    InvalidCase{"OverlongWithBadThirdByte", "\xE0\x80\x41", GS1_MODE, kOverlong}),
    [](const testing::TestParamInfo<InvalidCase>& info) { return std::string(info.param.name); });

// ---- The record after success -------------------------------------------------------------------

TEST(QrCode, FillsRowsWidthAndRowHeightsAndKeepsTheMessage) {
  for (int version : {1, 6, 7, 40}) {
    SymbolPtr symbol = NewSymbol(-1, version);
    std::strcpy(symbol->errtxt, "earlier message");
    ASSERT_EQ(Encode(symbol.get(), "hello"), 0);
    const int size = 17 + 4 * version;
    EXPECT_EQ(symbol->rows, size);
    EXPECT_EQ(symbol->width, size);
    for (int y = 0; y < BC_ROWS_MAX; ++y) EXPECT_EQ(symbol->row_height[y], y < size ? 1 : 0) << "row " << y;
    for (int y = 0; y < BC_ROWS_MAX; ++y)
      for (int x = size; x < BC_COLS_MAX; ++x) ASSERT_FALSE(MODULE_IS_SET(symbol.get(), y, x));
    for (int y = size; y < BC_ROWS_MAX; ++y)
      for (int x = 0; x < BC_COLS_MAX; ++x) ASSERT_FALSE(MODULE_IS_SET(symbol.get(), y, x));
    EXPECT_STREQ(symbol->errtxt, "earlier message");
    EXPECT_EQ(symbol->GetText(), "");
    EXPECT_EQ(symbol->rendered, nullptr);
  }
}

// Versions 1 to 6 use the version areas for data; from 7 they carry the version words.
TEST(QrCode, VersionInformationOnlyFromVersion7) {
  for (int version : {6, 7}) {
    SymbolPtr symbol = NewSymbol(-1, version);
    ASSERT_EQ(Encode(symbol.get(), "hello"), 0);
    const auto reading = ReadBack(*symbol);
    EXPECT_EQ(reading.version, version);
    EXPECT_TRUE(reading.version_info_ok);
    EXPECT_TRUE(reading.blocks_valid) << "version " << version;
    EXPECT_EQ(reading.function_errors, 0);
  }
}

TEST(QrCode, GivesBackEverythingOnEveryWayOut) {
  const std::string inputs[] = {"hello", Repeat('q', 3000), "\xE2\x82\xAC", "\x80"};
  for (const std::string& input : inputs) {
    bc_symbol* symbol = SYMBOL_CREATE();
    symbol->input_mode = UNICODE_MODE;
    AllocationMark before;
    QR_CODE(symbol, reinterpret_cast<const uint8_t*>(input.data()), static_cast<int32_t>(input.size()));
    const bool balanced = before.Balanced();
    SYMBOL_DELETE(symbol);
    EXPECT_TRUE(balanced) << input.size() << " bytes";
  }
}

// GS1 percent signs are written twice but estimated once: near the capacity the real stream is
// longer than the estimate. The symbol must then still hold the whole stream, or the encoder
// must refuse the input; it never writes past its buffers (the sanitizer build checks that).
TEST(QrCode, Gs1PercentSignsNearTheCapacity) {
  for (int level : {qrref::kL, qrref::kH}) {
    const int capacity_bits = qrref::DataCodewords(40, level) * 8;
    for (const std::string unit : {"%", "A%", "%%1"}) {
      for (int length : {100, 600, 1200, 2000, 2100, 2140, 2150, 2200, 3000, 4300}) {
        std::string input;
        while (static_cast<int>(input.size()) < length) input += unit;
        SCOPED_TRACE(testing::Message() << "level " << qrref::LevelLetter(level) << " unit " << unit
                                        << " length " << input.size());
        SymbolPtr symbol = NewSymbol(level, 0, GS1_MODE);
        const int status = Encode(symbol.get(), input);
        const auto glyphs = qrref::GlyphsOfBytes(input);
        const auto stream_bits =
            static_cast<int>(qrref::Stream(glyphs, qrref::DefineModes(glyphs, true), true, 40).size());
        if (status == ERROR_TOO_LONG) {
          EXPECT_GT(stream_bits, capacity_bits) << "refused although it fits";
          EXPECT_STRNE(symbol->errtxt, "");
          ExpectUntouchedAfterFailure(*symbol);
          continue;
        }
        ASSERT_EQ(status, 0) << symbol->errtxt;
        const auto reading = ReadBack(*symbol);
        ASSERT_NE(reading.level, 0);
        EXPECT_TRUE(reading.blocks_valid);
        const int target = qrref::DataCodewords(reading.version, reading.level);
        const auto bits = qrref::Stream(glyphs, qrref::DefineModes(glyphs, true), true, reading.version);
        EXPECT_LE(static_cast<int>(bits.size()), target * 8) << "the data does not fit the symbol";
        EXPECT_EQ(reading.data, bits.Codewords(target));
        EXPECT_GE(reading.level, level);
      }
    }
  }
}

// GS1 data with literal percent signs keeps the symbol chosen from the estimate whenever the real
// stream fits it; only otherwise is it sized again from the real stream, at the requested level.
struct Gs1PercentCase {
  const char* name;
  std::string input;
  int option_1;
  int option_2;
  int status;
  int version;
  int level;
};

void PrintTo(const Gs1PercentCase& c, std::ostream* os) { *os << c.name; }

class Gs1Percent : public testing::TestWithParam<Gs1PercentCase> {};

TEST_P(Gs1Percent, SymbolHoldsTheRealStream) {
  const Gs1PercentCase& c = GetParam();
  SymbolPtr symbol = NewSymbol(c.option_1, c.option_2, GS1_MODE);
  ASSERT_EQ(Encode(symbol.get(), c.input), c.status) << symbol->errtxt;
  if (c.status != 0) {
    EXPECT_STREQ(symbol->errtxt, "Input too long for selected error correction level");
    ExpectUntouchedAfterFailure(*symbol);
    return;
  }
  const auto reading = ReadBack(*symbol);
  EXPECT_EQ(reading.version, c.version);
  EXPECT_EQ(reading.level, c.level);
  EXPECT_TRUE(reading.blocks_valid);
  EXPECT_EQ(reading.data, ExpectedData(qrref::GlyphsOfBytes(c.input), true, c.version, c.level));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Gs1Percent,
    testing::Values(
        // The estimate's choice stands: 279 bits, the terminator and 5 pad bits fill the 36
        // codewords of version 4 at H.
        Gs1PercentCase{"FitsTheChosenSymbolExactly", "78fouupvA2A%B%[BA1[Aagmql[A%A[BB", 4, 41, 0, 4,
                       qrref::kH},
        // 160 real bits (169 estimated) keep the level raised to Q at version 2 (176 bits).
        Gs1PercentCase{"FitsTheRaisedLevel", "2a2BA2B%2%a[212[", 0, 0, 0, 2, qrref::kQ},
        // One bit over version 5 at H: the next version.
        Gs1PercentCase{"OneBitOverTakesTheNextVersion", "a2Aaa2A2%[%2A%2%a21B1A[1AABAB2B[AB%2B%Aa22a[", 4, 0,
                       0, 6, qrref::kH},
        // Version 2 at Q overflows; version 3 holds the real stream even at H.
        Gs1PercentCase{"OverflowRaisesTheLevelAgain", "1aAA%%AB1%BA21%1[%2%", 3, 0, 0, 3, qrref::kH},
        // 40 signs are estimated at 241 bits (version 2, L) and written in 457.
        Gs1PercentCase{"PercentRunTwiceItsEstimate", std::string(40, '%'), 1, 0, 0, 4, qrref::kM},
        Gs1PercentCase{"RequestedVersionStillWins", std::string(40, '%'), 1, 6, 0, 6, qrref::kH},
        // 926 signs take 10,207 of the 10,208 bits of version 40 at H; 927 do not fit.
        Gs1PercentCase{"FillsVersion40AtH", std::string(926, '%'), 4, 0, 0, 40, qrref::kH},
        Gs1PercentCase{"OneSignMoreIsTooLong", std::string(927, '%'), 4, 0, ERROR_TOO_LONG, 0, 0}),
    [](const testing::TestParamInfo<Gs1PercentCase>& info) { return std::string(info.param.name); });

// ---- UTF-8 reader ---------------------------------------------------------------------------------

struct Utf8Case {
  const char* name;
  std::string input;
  std::vector<int32_t> values;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8Reader : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Reader, CodePoints) {
  const Utf8Case& c = GetParam();
  SymbolPtr symbol = NewSymbol();
  std::vector<int32_t> values(c.input.size() + 1, -1);
  int32_t length = static_cast<int32_t>(c.input.size());
  EXPECT_EQ(
      UTF8TOUTF16(symbol.get(), reinterpret_cast<const uint8_t*>(c.input.data()), values.data(), &length), 0);
  ASSERT_EQ(length, static_cast<int32_t>(c.values.size()));
  EXPECT_EQ(std::vector<int32_t>(values.begin(), values.begin() + length), c.values);
  EXPECT_STREQ(symbol->errtxt, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Reader,
    testing::Values(
        Utf8Case{"Empty", "", {}}, Utf8Case{"Ascii", "Az\x7F", {'A', 'z', 0x7F}},
        Utf8Case{"TwoBytes", "\xC2\x80\xC3\xA9\xDF\xBF", {0x80, 0xE9, 0x7FF}},
        Utf8Case{"ThreeBytes", "\xE3\x81\x82\xE2\x82\xAC\xEF\xBF\xBF", {0x3042, 0x20AC, 0xFFFF}},
        Utf8Case{
            "FollowingByteBounds", "\xC2\xBF\xDF\x80\xE1\x80\x80\xEF\x80\xBF", {0xBF, 0x7C0, 0x1000, 0xF03F}},
        Utf8Case{"ShortestThreeByteForms", "\xE0\xA0\x80\xE0\xBF\xBF", {0x800, 0xFFF}},
        // Surrogates are read; no Shift JIS code has them, which the encoder reports.
        Utf8Case{"AroundTheSurrogates", "\xED\x9F\xBF\xED\xA0\x80\xEE\x80\x80", {0xD7FF, 0xD800, 0xE000}}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

TEST(Utf8ReaderFailure, KeepsTheByteCountAndTheValuesSoFar) {
  SymbolPtr symbol = NewSymbol();
  const std::string input = "A\xC3\xA9\x80Z";
  std::vector<int32_t> values(input.size(), -1);
  int32_t length = static_cast<int32_t>(input.size());
  EXPECT_EQ(UTF8TOUTF16(symbol.get(), reinterpret_cast<const uint8_t*>(input.data()), values.data(), &length),
            BC_ERROR_INVALID_DATA);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(values[0], 'A');
  EXPECT_EQ(values[1], 0xE9);
  EXPECT_STREQ(symbol->errtxt, "Corrupt Unicode data");
}

// A sequence cut off by the end of the input: the lead byte is the last byte of its heap block,
// so a read past the count shows in the sanitizer build.
TEST(Utf8ReaderFailure, SequenceCutOffAtTheEndOfTheBuffer) {
  // A cut-off overlong or malformed start is still a cut-off sequence.
  const std::vector<std::string> inputs = {"\xC3",       "\xE3",     "\xE3\x81",  "ab\xDF",
                                           "ab\xEF\xBF", "\xE0\x80", "ab\xE3\x41"};
  for (const std::string& input : inputs) {
    const size_t n = input.size();
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[n]);
    std::memcpy(bytes.get(), input.data(), n);
    std::unique_ptr<int32_t[]> values(new int32_t[n]);
    SymbolPtr symbol = NewSymbol();
    int32_t length = static_cast<int32_t>(n);
    EXPECT_EQ(UTF8TOUTF16(symbol.get(), bytes.get(), values.get(), &length), BC_ERROR_INVALID_DATA)
        << n << " bytes";
    EXPECT_EQ(length, static_cast<int32_t>(n));
    EXPECT_STREQ(symbol->errtxt, "Corrupt Unicode data");

    SymbolPtr whole = NewSymbol(-1, 0, UNICODE_MODE);
    EXPECT_EQ(QR_CODE(whole.get(), bytes.get(), static_cast<int32_t>(n)), BC_ERROR_INVALID_DATA);
    ExpectUntouchedAfterFailure(*whole);
  }
}

}  // namespace
