// Generation: what a control writes into its record, the encoder's results, and the module-level
// helpers (symbology table, colour digits, font measures).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "forms.h"
#include "support.h"
#include "symbol_basic.h"
#include "symbol_qr.h"

namespace {

// Copies the whole fixed-size array, trailing NULs included, so each comparison checks all ten
// characters.
std::string Chars(const TColorChars& AChars) { return std::string(AChars.data(), AChars.size()); }

// After SetText, the record holds the control's defaults: border 4, option_3 928, data mode, black
// on white. The result is a 21 × 21 symbol whose rows are each 1 high.
TEST(Generation, SetupWindowTextMakesAValidSymbol) {
  TProbeQR qr(nullptr);
  qr.SetText("|||");
  EXPECT_EQ(qr.ErrorCode(), 0);
  EXPECT_EQ(qr.ErrorString(), "");
  const bc_symbol* s = qr.Symbol();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->symbology, BARCODE_QRCODE);
  EXPECT_EQ(s->border_width, 4);
  EXPECT_EQ(s->font_height, GetTextHeight(qr.Font()));
  EXPECT_GT(s->font_height, 0);
  EXPECT_EQ(s->scale, 0.0f);
  EXPECT_EQ(s->output_options, 0);
  EXPECT_EQ(Chars(s->fgcolour), std::string("000000\0\0\0\0", 10));
  EXPECT_EQ(Chars(s->bgcolour), std::string("FFFFFF\0\0\0\0", 10));
  EXPECT_EQ(s->show_hrt, 0);
  EXPECT_EQ(s->option_1, 0);
  EXPECT_EQ(s->option_2, 0);
  EXPECT_EQ(s->option_3, 928);
  EXPECT_EQ(s->input_mode, DATA_MODE);
  EXPECT_EQ(s->height, 0);
  EXPECT_EQ(s->whitespace_width, 0);
  EXPECT_EQ(s->rendered, nullptr);
  EXPECT_EQ(s->rows, 21);
  EXPECT_EQ(s->width, 21);
  for (int r = 0; r < s->rows; ++r) EXPECT_EQ(s->row_height[r], 1);
  // The control's text is "|||", yet the record's own text reads empty.
  EXPECT_EQ(s->GetText(), "");
}

TEST(Generation, EveryChangeMakesAFreshRecord) {
  TProbeQR qr(nullptr);
  qr.SetText("one");
  qr.SetText("two");
  // A fresh record: the encoder only ever sets bits, so a reused one would mix both symbols.
  bc_symbol* expected = MakeRecord(0, 0);
  // Option_1 0 matches the control's default automatic level, so the record's bits should match
  // this one exactly.
  expected->option_1 = 0;
  QR_CODE(expected, reinterpret_cast<const uint8_t*>("two"), 3);
  EXPECT_EQ(std::memcmp(qr.Symbol()->encoded_data, expected->encoded_data, sizeof expected->encoded_data), 0);
  SYMBOL_DELETE(expected);
}

// Empty text is replaced by the class name, and the change costs exactly one generation and one
// invalidate.
TEST(Generation, EmptyTextEncodesTheSampleTextAgain) {
  TProbeQR qr(nullptr);
  qr.ResetCounts();
  qr.SetText("");
  EXPECT_EQ(qr.Text(), "TProbeQR");
  EXPECT_EQ(qr.Generations, 1);
  EXPECT_EQ(qr.Invalidates, 1);
  ASSERT_NE(qr.Symbol(), nullptr);
  EXPECT_EQ(qr.ErrorCode(), 0);
}

// A failed encoding still keeps a record. ErrorString is a copy of its errtxt and its width is 0;
// the next text that fits clears both.
TEST(Generation, TooLongTextKeepsTheMessageAndTheRecord) {
  TProbeQR qr(nullptr);
  qr.SetText(std::string(3000, 'a'));
  EXPECT_EQ(qr.ErrorCode(), ERROR_TOO_LONG);
  ASSERT_NE(qr.Symbol(), nullptr);
  EXPECT_FALSE(qr.ErrorString().empty());
  EXPECT_EQ(qr.ErrorString(), std::string(qr.Symbol()->errtxt));
  EXPECT_EQ(qr.Symbol()->width, 0);

  qr.SetText("fits");
  EXPECT_EQ(qr.ErrorCode(), 0);
  EXPECT_EQ(qr.ErrorString(), "");
  EXPECT_GT(qr.Symbol()->width, 0);
}

// Changing only the level regenerates from the stored text, so 1274 characters fail at level H and
// encode at level L.
TEST(Generation, RequestedLevelTooHighForTheText) {
  TProbeQR qr(nullptr);
  qr.SetECCLevel(eBarcodeQR_ECCLevel_H);
  qr.SetText(std::string(1274, 'b'));
  EXPECT_EQ(qr.ErrorCode(), ERROR_TOO_LONG);
  EXPECT_FALSE(qr.ErrorString().empty());
  qr.SetECCLevel(eBarcodeQR_ECCLevel_L);
  EXPECT_EQ(qr.ErrorCode(), 0);
  EXPECT_EQ(qr.ErrorString(), "");
}

// Each setter regenerates the record immediately. The levels map to option_1 as H = 4, L = 1, and
// automatic = 0.
TEST(Generation, OptionsReachTheRecord) {
  TProbeQR qr(nullptr);
  const struct {
    TBarcodeQR_ECCLevel level;
    int32_t option_1;
  } levels[] = {{eBarcodeQR_ECCLevel_H, 4}, {eBarcodeQR_ECCLevel_L, 1}, {eBarcodeQR_ECCLevel_Auto, 0}};
  for (const auto& l : levels) {
    qr.SetECCLevel(l.level);
    ASSERT_NE(qr.Symbol(), nullptr);
    EXPECT_EQ(qr.Symbol()->option_1, l.option_1);
  }
  const struct {
    TBarcodeBearerBarMode mode;
    int32_t options;
  } modes[] = {{bbmBox, BARCODE_BOX}, {bbmBearerBars, BARCODE_BIND}, {bbmNone, 0}};
  for (const auto& m : modes) {
    qr.SetBearerBarMode(m.mode);
    EXPECT_EQ(qr.Symbol()->output_options, m.options);
  }
  qr.SetShowHumanReadableText(true);
  EXPECT_EQ(qr.Symbol()->show_hrt, 1);
  qr.SetMargin(7);
  EXPECT_EQ(qr.Symbol()->border_width, 7);
  qr.SetScale(5);
  EXPECT_EQ(qr.Symbol()->scale, 5.0f);
  qr.SetForegroundColor(RGBToColor(0x1A, 0x2B, 0x3C));
  qr.SetBackgroundColor(clYellow);
  EXPECT_EQ(Chars(qr.Symbol()->fgcolour), std::string("1A2B3C\0\0\0\0", 10));
  EXPECT_EQ(Chars(qr.Symbol()->bgcolour), std::string("FFFF00\0\0\0\0", 10));
}

// Showing the check digit sets option 3, and turning off adding it drops the option to 0. The
// linear control's symbology is CODE11.
TEST(Generation, LinearControlSetsItsCheckDigitOptions) {
  TSimpleBarcode linear(nullptr);
  linear.SetDisplayCheckSum(true);
  ASSERT_NE(linear.Symbol(), nullptr);
  EXPECT_EQ(linear.Symbol()->option, 3);
  EXPECT_EQ(linear.Symbol()->symbology, BARCODE_CODE11);
  linear.SetAddCheckSum(false);
  EXPECT_EQ(linear.Symbol()->option, 0);
}

// Type 53 has no symbology. Setting it raises an exception and leaves the control without a
// record.
TEST(Generation, TypeWithoutSymbologyRaises) {
  TCustomBarcode plain(nullptr);
  plain.SetText("x");
  ASSERT_NE(plain.Symbol(), nullptr);
  try {
    plain.SetBarcodeType(static_cast<TBarcodeType>(53));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Barcode type not supported.");
  }
  EXPECT_EQ(plain.Symbol(), nullptr);
}

// The colour becomes six upper-case hex digits, red first, followed by four NULs. A system colour
// such as clBtnFace is first resolved to RGB.
TEST(ColorToChars, RedFirstUpperCaseAndFourNuls) {
  EXPECT_EQ(Chars(ColorToChars(RGBToColor(0x1A, 0x2B, 0x3C))), std::string("1A2B3C\0\0\0\0", 10));
  EXPECT_EQ(Chars(ColorToChars(clBlack)), std::string("000000\0\0\0\0", 10));
  EXPECT_EQ(Chars(ColorToChars(clRed)), std::string("FF0000\0\0\0\0", 10));
  const TColor face = ColorToRGB(clBtnFace);
  char digits[7];
  std::snprintf(digits, sizeof digits, "%02X%02X%02X", Red(face), Green(face), Blue(face));
  EXPECT_EQ(Chars(ColorToChars(clBtnFace)), std::string(digits) + std::string(4, '\0'));
}

// The table is indexed by type number 0..52. Types outside that range on either side give -1, and
// PZN7 and PZN8 share one symbology.
TEST(GetSymbology, EveryBarcodeType) {
  const int32_t expected[] = {1,  20,  16, 6,  4,  7,  3,  2,   89, 8,  9,  50, 25, 13, 72,  69, 75, 34,
                              37, 140, 86, 47, 32, 87, 18, 129, 51, 53, 52, 52, 63, 66, 67,  68, 93, 22,
                              21, 49,  76, 90, 77, 82, 40, 70,  55, 56, 84, 58, 97, 92, 128, 71, 57};
  ASSERT_EQ(std::size(expected), 53u);
  for (int i = 0; i < 53; ++i) EXPECT_EQ(GetSymbology(static_cast<TBarcodeType>(i)), expected[i]) << i;
  EXPECT_EQ(GetSymbology(bctQR), BARCODE_QRCODE);
  EXPECT_EQ(GetSymbology(bctPZN7), GetSymbology(bctPZN8));
  EXPECT_EQ(GetSymbology(static_cast<TBarcodeType>(53)), -1);
  EXPECT_EQ(GetSymbology(static_cast<TBarcodeType>(-1)), -1);
}

// The size is |height| × 72 / ppi, truncated. -16 at 96 gives 12; -13 at 96 gives 9.75, which
// becomes 9; a positive 16 gives the same as -16.
TEST(FontMeasures, PointSizeFromFontData) {
  const struct {
    int32_t height, ppi, size;
  } cases[] = {{-16, 96, 12}, {-13, 96, 9}, {-32, 192, 12}, {16, 96, 12}, {-15, 120, 9}};
  for (const auto& c : cases)
    EXPECT_EQ(FontSizeFromFontData(c.height, c.ppi), c.size) << c.height << "@" << c.ppi;
}

// Only the ordering is checked, since the exact pixel heights depend on the installed fonts.
TEST(FontMeasures, TextHeightFollowsTheFont) {
  TFont small, large;
  small.SetHeight(-12);
  large.SetHeight(-36);
  EXPECT_GT(GetTextHeight(small), 0);
  EXPECT_GT(GetTextHeight(large), GetTextHeight(small));
}

}  // namespace
