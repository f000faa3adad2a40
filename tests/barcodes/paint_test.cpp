// What the control puts on the screen: the picture's place, size and clipping, its colours, the
// error message in place of the symbol, and what it hands to a drawer. Every symbol painted at 3
// pixels per module or more must read back through an independent decoder as the control's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "expected_message.h"
#include "support.h"
#include "symbol_helper.h"

namespace {

// Sets the three colours that ShowsPicture is checked against: the control's own colour, which
// fills the client outside the picture, and the symbol's background and foreground.
void Colour(TBarcodeQR& AControl, const TColours& AColours) {
  AControl.SetColor(AColours.control);
  AControl.SetBackgroundColor(AColours.background);
  AControl.SetForegroundColor(AColours.foreground);
}

// A control of that client size in the test's colours, showing AText.
void Show(TBarcodeQR& AControl, const TColours& AColours, int32_t AWidth, int32_t AHeight,
          const std::string& AText) {
  Colour(AControl, AColours);
  AControl.SetBounds(0, 0, AWidth, AHeight);
  AControl.SetText(AText);
}

// width and height are the client size and modules is the symbol's side; left and top go negative
// when the picture is wider or taller than the client.
struct TPaintCase {
  int32_t width, height, modules;
  int32_t left, top;  // where the picture must land
};

class SymbolPicture : public ::testing::TestWithParam<TPaintCase> {};

TEST_P(SymbolPicture, PaintedInPlaceClippedAndReadable) {
  const TPaintCase c = GetParam();
  const TColours colours;
  TProbeQR qr(nullptr);
  // TextForModules picks a text whose symbol is modules wide.
  const std::string text = TextForModules(c.modules);
  Show(qr, colours, c.width, c.height, text);
  // Checked first, so a text that gives another symbol size fails here and not as a confusing
  // pixel mismatch further down.
  ASSERT_EQ(qr.Symbol()->width, c.modules);

  TBitmap screen;
  // PaintToBitmap paints the whole client into screen, so its width must be the client's.
  PaintToBitmap(qr, screen);
  ASSERT_EQ(screen.Width(), c.width);
  // No margin is set, so the picture is expected with a margin of 4. The cases' numbers follow one
  // rule: for 448 x 448 and 37 modules, 448 / 37 gives 12 pixels per module, 12 * 37 + 2 * 4 =
  // 452, so the picture starts at (448 - 452) / 2 = -2 on both axes.
  const TPlacement place = PlaceSquare(c.width, c.height, c.modules, 4);
  EXPECT_EQ(place.left, c.left);
  EXPECT_EQ(place.top, c.top);
  EXPECT_TRUE(ShowsPicture(screen, qr.Symbol(), place, 4, colours));
  // Below 3 pixels per module only the pixels are compared, so the 20 x 20 case, at 1 pixel per
  // module, is never decoded.
  if (place.factor >= 3) {
    EXPECT_EQ(DecodeQr(screen), text);
  }

  // A second paint draws the same rendering again.
  TBitmap again;
  // A fresh bitmap, so nothing left over from the first paint can make this check pass.
  PaintToBitmap(qr, again);
  EXPECT_TRUE(ShowsPicture(again, qr.Symbol(), place, 4, colours));
}

// Each case's left and top follow from the smaller side: 300 x 200 with 21 modules gives 200 / 21
// = 9 pixels per module and a 9 * 21 + 8 = 197 pixel picture, placed at (300 - 197) / 2 = 51 and
// (200 - 197) / 2 = 1, with integer division dropping the half pixel. At 20 x 20 the quotient 0 is
// raised to 1, which gives a 29 pixel picture at -4.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SymbolPicture,
    ::testing::Values(TPaintCase{448, 448, 37, -2, -2},  // 452 square: 2 pixels clipped all round
                      TPaintCase{447, 447, 37, -2, -2},  // 2 clipped left and top, 3 right and bottom
                      TPaintCase{300, 200, 21, 51, 1},   // 51 left, 52 right, 1 above, 2 below
                      TPaintCase{448, 448, 21, 0, 0},
                      TPaintCase{20, 20, 21, -4, -4},  // smaller than the symbol: 1 pixel modules
                      TPaintCase{131, 250, 25, -1, 58}, TPaintCase{233, 97, 29, 69, 1},
                      TPaintCase{224, 224, 33, 9, 9}, TPaintCase{177, 301, 41, 2, 64},
                      TPaintCase{96, 96, 21, 2, 2}),
    [](const ::testing::TestParamInfo<TPaintCase>& info) {
      // Names such as 448x448_N37; no two cases share width, height and modules, so the names stay
      // unique, as the test framework requires.
      const TPaintCase& c = info.param;
      return std::to_string(c.width) + "x" + std::to_string(c.height) + "_N" + std::to_string(c.modules);
    });

// At 448 pixels, 448 / 177 gives 2 pixels per module and a 362 pixel picture at 43. At 540 it
// gives 3 pixels per module and a 539 pixel picture, so only the 540 pass is decoded.
TEST(Painting, LargestSymbol) {
  const std::string text(2900, 'k');
  // 177 modules is the largest side the QR Code standard allows, so these 2900 letters must fill
  // the largest symbol.
  ASSERT_EQ(ModulesOf(text), 177);
  for (const int32_t side : {448, 540}) {  // 2 and 3 pixels per module
    const TColours colours;
    TProbeQR qr(nullptr);
    Colour(qr, colours);
    qr.SetBounds(0, 0, side, side);
    qr.SetText(text);
    TBitmap screen;
    PaintToBitmap(qr, screen);
    const TPlacement place = PlaceSquare(side, side, 177, 4);
    // The side in the message tells the two passes apart.
    EXPECT_TRUE(ShowsPicture(screen, qr.Symbol(), place, 4, colours)) << side;
    if (place.factor >= 3) {
      EXPECT_EQ(DecodeQr(screen), text);
    }
  }
}

// Scales and margins far beyond any useful value, negative ones included: the control shows what
// the picture of the exact geometry shows in its area, without any arithmetic overflowing (the
// sanitizer build runs this too), and it paints no more than its own area.
struct TExtremeCase {
  // Printed by PrintTo in failure messages and used as the test's name.
  const char* name;
  // Both go to the control unchanged and to PlaceSquare as they are; a scale of 0 leaves the size
  // to be fitted to the client.
  int32_t scale, margin;
  int32_t width, height, modules;
  bool text = false;  // the human-readable text (empty for QR Code) is drawn below the symbol
};

// Lets the test framework print a case by its name instead of dumping its bytes.
void PrintTo(const TExtremeCase& ACase, std::ostream* AOut) { *AOut << ACase.name; }

class ExtremeSettings : public ::testing::TestWithParam<TExtremeCase> {};

TEST_P(ExtremeSettings, ShowWhatTheGeometrySaysAtTheCostOfTheControl) {
  const TExtremeCase c = GetParam();
  const TColours colours;
  TProbeQR qr(nullptr);
  // Scale and margin are changed after the text is set, so the paint must follow settings given to
  // a symbol that already exists.
  Show(qr, colours, c.width, c.height, TextForModules(c.modules));
  qr.SetScale(c.scale);
  qr.SetMargin(c.margin);
  qr.SetShowHumanReadableText(c.text);
  // The setters must keep even the extreme values as given, since PlaceSquare below is called with
  // these same numbers.
  ASSERT_EQ(qr.Scale(), c.scale);
  ASSERT_EQ(qr.Margin(), c.margin);

  TBitmap screen;
  PaintToBitmap(qr, screen);
  // The expected placement uses the case's own margin and scale, not the fitted default the other
  // tests rely on.
  const TPlacement place = PlaceSquare(c.width, c.height, c.modules, c.margin, c.scale);
  EXPECT_TRUE(ShowsPicture(screen, qr.Symbol(), place, c.margin, colours));
  // The picture went through a bitmap no larger than the control, or none when nothing shows.
  EXPECT_LE(qr.LastDrawingArea.Right - qr.LastDrawingArea.Left, c.width);
  EXPECT_LE(qr.LastDrawingArea.Bottom - qr.LastDrawingArea.Top, c.height);
}

// kMin has no positive counterpart in int32_t, so its negation cannot be represented; the cases
// below use both limits for scale and for margin.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// With scale 0 the 448 x 448 client holds 21 modules at 448 / 21 = 21 pixels each, and the margin
// adds to both sides: a margin of -220 leaves 21 * 21 - 440 = 1 pixel, -221 leaves -1 and -100
// leaves 241. With scale 1000 the symbol is 21000 pixels, and a margin of -10100 brings the
// picture down to 800.
INSTANTIATE_TEST_SUITE_P(
    ScaleAndMargin, ExtremeSettings,
    ::testing::Values(TExtremeCase{"ScaleMax", kMax, 4, 448, 448, 21},  // inside the middle module
                      TExtremeCase{"Scale1000", 1000, 4, 448, 448, 21},
                      TExtremeCase{"Scale100000", 100000, 4, 448, 448, 25},
                      TExtremeCase{"ScaleNegative", -3, 4, 448, 448, 21},  // fitted like 0
                      TExtremeCase{"ScaleMin", kMin, 4, 300, 200, 21},
                      TExtremeCase{"MarginMax", 0, kMax, 448, 448, 21},  // the symbol alone, centred
                      TExtremeCase{"MarginMaxOddClient", 0, kMax, 447, 300, 25},
                      TExtremeCase{"MarginMin", 0, kMin, 448, 448, 21},  // no picture at all
                      TExtremeCase{"Margin1000", 0, 1000, 448, 448, 21},
                      TExtremeCase{"Margin20000", 0, 20000, 448, 448, 21},
                      TExtremeCase{"Margin100000", 0, 100000, 301, 448, 29},
                      TExtremeCase{"MarginCutsIntoTheSymbol", 0, -100, 448, 448, 21},
                      TExtremeCase{"MarginLeavesOnePixel", 0, -220, 448, 448, 21},
                      TExtremeCase{"MarginEatsTheSymbol", 0, -221, 448, 448, 21},
                      TExtremeCase{"ScaleMaxMarginMax", kMax, kMax, 448, 448, 21},
                      TExtremeCase{"ScaleMaxMarginMin", kMax, kMin, 448, 448, 21},
                      TExtremeCase{"ScaleMaxWithText", kMax, 4, 448, 448, 21, true},
                      TExtremeCase{"ScaleAndNegativeMargin", 1000, -10100, 448, 448, 21},
                      TExtremeCase{"ScaleWithHugeMargin", 7, 100000, 300, 201, 21}),
    [](const ::testing::TestParamInfo<TExtremeCase>& info) { return std::string(info.param.name); });

// A paint of one part of the control, as when the window system uncovers it, shows there exactly
// what the full paint shows, and draws the picture through a bitmap no larger than that part.
struct TPartCase {
  // Printed by PrintTo and used as the test's name.
  const char* name;
  int32_t width, height, modules;
  // A scale of 0 is never passed to the control, which then keeps its fitted size, while the
  // margin is passed every time.
  int32_t scale = 0, margin = 4;
  bool error = false;  // the message in place of the symbol
};

void PrintTo(const TPartCase& ACase, std::ostream* AOut) { *AOut << ACase.name; }

class PartialPaint : public ::testing::TestWithParam<TPartCase> {};

TEST_P(PartialPaint, ShowsWhatTheFullPaintShowsThere) {
  const TPartCase c = GetParam();
  TProbeQR qr(nullptr);
  // 3000 letters are too long for any symbol, so the error cases paint the message, and their
  // modules field goes unused.
  Show(qr, TColours{}, c.width, c.height, c.error ? std::string(3000, 'a') : TextForModules(c.modules));
  if (c.scale != 0) qr.SetScale(c.scale);
  qr.SetMargin(c.margin);
  // A code above 2 is taken as the message case here, so a text that fits or fails against the
  // case's flag stops the test before any pixel comparison.
  ASSERT_EQ(qr.ErrorCode() > 2, c.error);
  TBitmap full;
  // The full paint is the reference that each partial paint is compared with.
  PaintToBitmap(qr, full);

  const int32_t w = c.width, h = c.height;
  // The parts are one inside the client, a single pixel, a patch around the centre, one crossing
  // the left, right and bottom edges by 50, the last column, and the whole client. The first one
  // reaches past the bottom of every client lower than 311 pixels.
  const TRect parts[] = {Rect(13, 7, 200, 311),
                         Rect(1, 1, 2, 2),
                         Rect(w / 2 - 3, h / 2 - 5, w / 2 + 4, h / 2 + 6),
                         Rect(-50, h - 9, w + 50, h + 50),
                         Rect(w - 1, 0, w, h),
                         Rect(0, 0, w, h)};
  for (const TRect& part : parts) {
    // Adds the part to every failure message in this pass of the loop.
    SCOPED_TRACE(::testing::Message()
                 << "part " << part.Left << ", " << part.Top << ", " << part.Right << ", " << part.Bottom);
    // The part clipped to the client: Rect(-50, h - 9, w + 50, h + 50) becomes (0, h - 9, w, h).
    const TRect shown = Rect(std::max(part.Left, 0), std::max(part.Top, 0), std::min(part.Right, w),
                             std::min(part.Bottom, h));
    // Cleared so that an area left from an earlier paint cannot pass the size checks below.
    qr.LastDrawingArea = TRect{};
    TBitmap partial;
    // Paints only the given part, so every pixel outside it must keep the bitmap's white.
    PaintControlToBitmap(qr, partial, part);
    // Every pixel is compared, and ASSERT stops at the first mismatch instead of flooding the
    // output.
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const bool inside = x >= shown.Left && x < shown.Right && y >= shown.Top && y < shown.Bottom;
        ASSERT_EQ(partial.Canvas().Pixels(x, y), inside ? full.Canvas().Pixels(x, y) : Rgb(clWhite))
            << "(" << x << ", " << y << ")";
      }
    // The bitmap the picture went through may be no larger than the visible part, which is at most
    // 1 x 1 for the single-pixel part.
    EXPECT_LE(qr.LastDrawingArea.Width(), shown.Width());
    EXPECT_LE(qr.LastDrawingArea.Height(), shown.Height());
  }
}

// HugeModulesOddClient draws each module 1000 pixels wide in a 301 x 449 client. NegativeMargin
// fits 257 / 25 = 10 pixels per module, so its picture is 250 - 60 = 190 pixels. The two message
// cases differ only in client size.
INSTANTIATE_TEST_SUITE_P(Parts, PartialPaint,
                         ::testing::Values(TPartCase{"PictureOverlapsByTwo", 448, 448, 37},
                                           TPartCase{"PictureOverlapsOddly", 447, 447, 37},
                                           TPartCase{"PictureInside", 300, 200, 21},
                                           TPartCase{"HugeModulesOddClient", 301, 449, 21, 1000},
                                           TPartCase{"HugeMarginOddClient", 301, 448, 29, 0, 100000},
                                           TPartCase{"NegativeMargin", 257, 261, 25, 0, -30},
                                           TPartCase{"Message", 300, 200, 0, 0, 4, true},
                                           TPartCase{"MessageWrapped", 150, 151, 0, 0, 4, true}),
                         [](const ::testing::TestParamInfo<TPartCase>& info) {
                           return std::string(info.param.name);
                         });

// With no text the control has no symbol, and the paint must fill every pixel of the client with
// the control's colour.
TEST(Painting, ControlWithoutSymbolShowsItsColourOnly) {
  TProbeQR qr(nullptr);
  qr.SetColor(clRed);
  ASSERT_EQ(qr.Symbol(), nullptr);
  TBitmap screen;
  PaintToBitmap(qr, screen);
  for (int32_t y = 0; y < screen.Height(); ++y)
    for (int32_t x = 0; x < screen.Width(); ++x) ASSERT_EQ(screen.Canvas().Pixels(x, y), Rgb(clRed));
}

TEST(Painting, MarginThatSwallowsThePictureShowsTheColourOnly) {
  TProbeQR qr(nullptr);
  qr.SetBounds(0, 0, 100, 100);
  qr.SetColor(clRed);
  qr.SetText("x");
  qr.SetMargin(-200);  // a picture of negative size
  TBitmap screen;
  PaintToBitmap(qr, screen);
  // Even the empty text is wider than that: the picture is 0 wide and negative high.
  EXPECT_EQ(qr.Symbol()->rendered->exact_width, 0.0f);
  // 100 / 21 gives 4 pixels per module, so the height is 84 - 2 * 200 = -316.
  EXPECT_EQ(qr.Symbol()->rendered->exact_height, 4.0f * 21 - 400);
  // Every seventh pixel in each direction is sampled.
  for (int32_t y = 0; y < 100; y += 7)
    for (int32_t x = 0; x < 100; x += 7) ASSERT_EQ(screen.Canvas().Pixels(x, y), Rgb(clRed));
}

TEST(Painting, DefaultColoursComeFromTheControl) {
  TProbeQR qr(nullptr);
  qr.SetBounds(0, 0, 200, 150);
  qr.SetColor(clDefault);
  qr.SetBackgroundColor(clDefault);
  qr.SetForegroundColor(clDefault);
  qr.SetText(TextForModules(25));
  TColours colours;
  // With clDefault everywhere, the control's colour and the background both resolve to the
  // control's default brush colour.
  colours.control = qr.GetDefaultColor(dctBrush);
  colours.background = qr.GetDefaultColor(dctBrush);
  colours.foreground = qr.GetDefaultColor(dctFont);  // bars take the text colour
  // If the two defaults were equal the symbol would be invisible and the decode below meaningless,
  // so the test stops here.
  ASSERT_NE(Rgb(colours.foreground), Rgb(colours.background));
  TBitmap screen;
  PaintToBitmap(qr, screen);
  // 150 / 25 gives 6 pixels per module and a 158 pixel picture, at left 21 and top -4.
  EXPECT_TRUE(ShowsPicture(screen, qr.Symbol(), PlaceSquare(200, 150, 25, 4), 4, colours));
  EXPECT_EQ(DecodeQr(screen), qr.Text());
}

TEST(Painting, SystemColoursAreResolved) {
  TProbeQR qr(nullptr);
  qr.SetBounds(0, 0, 120, 120);
  // clBtnFace and clWindowText are system colour constants, and the control must paint them as the
  // RGB values that ColorToRGB resolves them to.
  qr.SetColor(clBtnFace);
  qr.SetForegroundColor(clWindowText);
  qr.SetText(TextForModules(21));
  // The background stays at the TColours default, because SetBackgroundColor is never called here.
  TColours colours;
  colours.control = ColorToRGB(clBtnFace);
  colours.foreground = ColorToRGB(clWindowText);
  TBitmap screen;
  PaintToBitmap(qr, screen);
  // 120 / 21 gives 5 pixels per module and a 113 pixel picture at 3, 3.
  EXPECT_TRUE(ShowsPicture(screen, qr.Symbol(), PlaceSquare(120, 120, 21, 4), 4, colours));
  EXPECT_EQ(DecodeQr(screen), qr.Text());
}

TEST(Painting, ErrorMessageInPlaceOfTheSymbolThenTheSymbolAgain) {
  // The centring is checked on two client sizes.
  for (const int32_t side : {448, 150}) {
    TProbeQR qr(nullptr);
    qr.SetBounds(0, 0, side, side);
    qr.SetColor(clYellow);
    qr.Font().SetColor(clMaroon);
    // 2900 letters already fill the largest symbol, so 3000 are rejected as too long.
    qr.SetText(std::string(3000, 'a'));
    ASSERT_EQ(qr.ErrorCode(), ERROR_TOO_LONG);

    TBitmap screen, expected;
    PaintToBitmap(qr, screen);
    // PaintExpectedMessage paints the reference that the whole client must match pixel by pixel.
    PaintExpectedMessage(qr, qr.ErrorString(), expected);
    // firstRow starts below the last row and lastRow above the first, so the first inked pixel
    // sets both.
    int32_t ink = 0, firstRow = side, lastRow = -1;
    for (int32_t y = 0; y < side; ++y)
      for (int32_t x = 0; x < side; ++x) {
        const TColor seen = screen.Canvas().Pixels(x, y);
        ASSERT_EQ(seen, expected.Canvas().Pixels(x, y)) << side << ": (" << x << ", " << y << ")";
        // Any pixel that is not the control's yellow counts as ink of the message.
        if (seen != Rgb(clYellow)) {
          ++ink;
          firstRow = std::min(firstRow, y);
          lastRow = std::max(lastRow, y);
        }
      }
    EXPECT_GT(ink, 0) << side;
    // Centred vertically: the block sits about as far from the top as from the bottom.
    EXPECT_LE(std::abs(firstRow - (side - 1 - lastRow)),
              qr.Font().Height() == 0 ? 20 : std::abs(qr.Font().Height()))
        << side;

    // A text that fits must replace the message with the symbol on the same control.
    qr.SetText("it fits now");
    TBitmap symbol;
    PaintToBitmap(qr, symbol);
    TColours colours;
    colours.control = clYellow;
    // The bars stay black; the maroon font colour set above does not reach them.
    colours.foreground = clBlack;
    EXPECT_TRUE(
        ShowsPicture(symbol, qr.Symbol(), PlaceSquare(side, side, qr.Symbol()->width, 4), 4, colours));
    EXPECT_EQ(DecodeQr(symbol), "it fits now");
  }
}

TEST(Painting, TextOfTheSetupWindowReadsBack) {
  // Blanks, "|" separators and UTF-8 bytes go into the symbol as they are.
  const std::string texts[] = {"|||", "203.0.113.7|Projekt Ä|sa| p@ss w0rd ", "10.0.0.1|名前|ユーザー|パス|"};
  for (const std::string& text : texts) {
    TProbeQR qr(nullptr);
    qr.SetBounds(0, 0, 224, 224);
    qr.SetText(text);
    // 0 means no error was raised, so each text is taken as it is.
    ASSERT_EQ(qr.ErrorCode(), 0);
    TBitmap screen;
    PaintToBitmap(qr, screen);
    EXPECT_EQ(DecodeQr(screen), text);
  }
}

TEST(PaintOnCanvas, DrawsTheExistingRenderingOffsetByTheRectangle) {
  const TColours colours;
  TProbeQR qr(nullptr);
  Colour(qr, colours);
  qr.SetBounds(0, 0, 448, 448);
  qr.SetText(TextForModules(37));
  TBitmap screen;
  PaintToBitmap(qr, screen);  // renders for 448 x 448
  ASSERT_NE(qr.Symbol()->rendered, nullptr);

  TBitmap target;
  target.SetSize(600, 600);
  target.Canvas().Brush().SetColor(clSilver);
  target.Canvas().FillRect(0, 0, 600, 600);
  // Only a 200 x 200 rectangle at (100, 100) is given, and the rendering made for 448 x 448 is
  // drawn as it is.
  qr.PaintOnCanvas(target.Canvas(), Rect(100, 100, 300, 300));
  // 12 pixels per module and a 452 pixel picture, as rendered for the control, with its corner at
  // the rectangle's corner, so the picture runs on to 552 on both axes.
  const TPlacement place{12, 452, 100, 100};
  // Every third pixel in each direction is sampled.
  for (int32_t y = 0; y < 600; y += 3)
    for (int32_t x = 0; x < 600; x += 3) {
      const bool inRect = x >= 100 && x < 300 && y >= 100 && y < 300;
      TColor want = ExpectedPixel(qr.Symbol(), place, 4, colours, x, y);
      // Outside the rectangle only the dark modules are drawn; the rest stays as it was.
      if (!inRect && want != Rgb(colours.foreground)) want = Rgb(clSilver);
      // Inside the rectangle, everything that is not a dark module is the background colour, even
      // where the control's colour would show on the control.
      if (inRect && want == Rgb(colours.control)) want = Rgb(colours.background);
      ASSERT_EQ(target.Canvas().Pixels(x, y), want) << "(" << x << ", " << y << ")";
    }
  // The symbol reads back from the target although most of it lies outside the rectangle.
  EXPECT_EQ(DecodeQr(target), qr.Text());
}

TEST(PaintOnCanvas, RendersForTheRectangleWhenThereIsNoRenderingYet) {
  TProbeQR qr(nullptr);
  qr.SetText(TextForModules(25));
  // The control was never painted, so there is no rendering yet.
  ASSERT_EQ(qr.Symbol()->rendered, nullptr);
  TBitmap target;
  target.SetSize(250, 250);
  qr.PaintOnCanvas(target.Canvas(), Rect(20, 30, 220, 230));
  // A rendering is made for the rectangle's 200 x 200 size and kept on the symbol; the margin of 4
  // on each side makes it 208 wide.
  ASSERT_NE(qr.Symbol()->rendered, nullptr);
  EXPECT_EQ(qr.Symbol()->rendered->exact_width, 8.0f * 25 + 8);  // 200 / 25 = 8 per module
  EXPECT_EQ(DecodeQr(target), qr.Text());
}

TEST(PaintOnCanvas, WithoutSymbolDrawsNothing) {
  TProbeQR qr(nullptr);
  TBitmap target;
  target.SetSize(10, 10);
  target.Canvas().Brush().SetColor(clRed);
  target.Canvas().FillRect(0, 0, 10, 10);
  qr.PaintOnCanvas(target.Canvas(), Rect(0, 0, 10, 10));
  // The centre pixel keeps the red the target was filled with.
  EXPECT_EQ(target.Canvas().Pixels(5, 5), Rgb(clRed));
}

// A hand-made rendering with every kind of node.
class DrawBarcodeTest : public ::testing::Test {
 protected:
  // MakeRecord(1, 1) gives a bare record. Each node list then gets one node, except lines, which
  // gets two, and the string node holds the three bytes abc followed by a zero.
  void UseRendering(TProbeQR& AControl) {
    bc_symbol* s = MakeRecord(1, 1);
    s->rendered = new bc_render{};
    s->rendered->lines = new bc_render_line{1.5f, 2.0f, 3.0f, 4.0f, nullptr};  // x, y, length, width
    s->rendered->lines->next = new bc_render_line{10.0f, 0.0f, 1.0f, 1.0f, nullptr};
    auto* text = new uint8_t[4]{'a', 'b', 'c', 0};
    // Position 7, 8, two zero fields, then a length of 3 and the bytes.
    s->rendered->strings = new bc_render_string{7.0f, 8.0f, 0.0f, 0.0f, 3, text, nullptr};
    s->rendered->rings = new bc_render_ring{1.0f, 1.0f, 2.0f, 1.0f, nullptr};
    s->rendered->hexagons = new bc_render_hexagon{1.0f, 1.0f, nullptr};
    // From here on the control draws from this hand-made record.
    AControl.UseRecord(s);
  }
};

TEST_F(DrawBarcodeTest, BarsScaledTextOnlyWhenShownNoRingsOrHexagons) {
  TProbeQR hidden(nullptr);
  UseRendering(hidden);
  TRecordingDrawer drawer;
  // Every coordinate is doubled, and each line node becomes a bar from x, y to x plus width and y
  // plus length.
  hidden.DrawBarcode(drawer, 2.0);
  // The drawing is bracketed by exactly one begin and one end.
  EXPECT_EQ(drawer.Begins, 1);
  EXPECT_EQ(drawer.Ends, 1);
  ASSERT_EQ(drawer.Bars.size(), 2u);
  EXPECT_EQ(drawer.Bars[0].x1, 3.0);
  EXPECT_EQ(drawer.Bars[0].y1, 4.0);
  EXPECT_EQ(drawer.Bars[0].x2, 11.0);  // (1.5 + 4) * 2
  EXPECT_EQ(drawer.Bars[0].y2, 10.0);  // (2 + 3) * 2
  // The human-readable text is off by default, so the string node is left out.
  EXPECT_TRUE(drawer.Texts.empty());
  // Ring and hexagon nodes are never handed to the drawer.
  EXPECT_EQ(drawer.Rings, 0);
  EXPECT_EQ(drawer.Hexagons, 0);

  TProbeQR shown(nullptr);
  shown.SetShowHumanReadableText(true);
  UseRendering(shown);
  TRecordingDrawer textDrawer;
  // With the text shown, its bytes reach the drawer as one string.
  shown.DrawBarcode(textDrawer, 1.0);
  ASSERT_EQ(textDrawer.Texts.size(), 1u);
  EXPECT_EQ(textDrawer.Texts[0], "abc");
}

TEST_F(DrawBarcodeTest, ColoursFollowTheColourRule) {
  TProbeQR qr(nullptr);
  // A default background becomes the control's default brush colour and a default foreground
  // becomes its default font colour. The text takes the font's own colour, with the system colour
  // clHighlight resolved to RGB.
  qr.SetBackgroundColor(clDefault);
  qr.SetForegroundColor(clDefault);
  qr.Font().SetColor(clHighlight);
  UseRendering(qr);
  TRecordingDrawer drawer;
  qr.DrawBarcode(drawer, 1.0);
  EXPECT_EQ(drawer.BackColor(), qr.GetDefaultColor(dctBrush));
  EXPECT_EQ(drawer.BarColor(), qr.GetDefaultColor(dctFont));
  EXPECT_EQ(drawer.TextColor(), ColorToRGB(clHighlight));
}

TEST_F(DrawBarcodeTest, FontLeftAtTheDefaultsTakesWhatTheSystemSelects) {
  TProbeQR qr(nullptr);
  UseRendering(qr);
  // The name default and size 0 mean the font was left as it was.
  ASSERT_EQ(qr.Font().Name(), "default");
  ASSERT_EQ(qr.Font().Size(), 0);
  // What the system selected for the font's handle, to compare with what the drawer receives.
  const TFontData data = GetFontData(qr.Font().Reference().Handle);
  TRecordingDrawer drawer;
  qr.DrawBarcode(drawer, 1.0);
  EXPECT_EQ(drawer.FontName(), data.Name);
  // The size is converted from the selected height at the font's pixels per inch, so it is never
  // 0.
  EXPECT_EQ(drawer.FontSize(), FontSizeFromFontData(data.Height, qr.Font().PixelsPerInch()));
  EXPECT_GT(drawer.FontSize(), 0);
}

TEST_F(DrawBarcodeTest, ExplicitNameOrSizeIsKept) {
  TProbeQR named(nullptr);
  // Name and style are set and the size is left alone: the name and the bold style pass through,
  // and the size is still positive.
  named.Font().SetName("DejaVu Sans");
  named.Font().SetStyle(TFontStyles{fsBold});
  UseRendering(named);
  TRecordingDrawer drawer;
  named.DrawBarcode(drawer, 1.0);
  EXPECT_EQ(drawer.FontName(), "DejaVu Sans");
  EXPECT_GT(drawer.FontSize(), 0);
  EXPECT_TRUE(drawer.FontStyle().Contains(fsBold));

  TProbeQR sized(nullptr);
  // Size is set and the name is left alone: the size is kept, and the name is the one the system
  // selected.
  sized.Font().SetSize(14);
  UseRendering(sized);
  TRecordingDrawer sizedDrawer;
  sized.DrawBarcode(sizedDrawer, 1.0);
  EXPECT_EQ(sizedDrawer.FontSize(), 14);
  EXPECT_EQ(sizedDrawer.FontName(), GetFontData(sized.Font().Reference().Handle).Name);
}

}  // namespace
