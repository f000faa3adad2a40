// The canvas drawer: its rectangle, defaults, whole-pixel rounding and the shapes it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "forms.h"
#include "support.h"
#include "udrawers.h"

namespace {

// Makes the protected Left and Top readable and inherits every constructor, so a test can check
// the rectangle a drawer keeps without drawing anything.
class TOpenDrawer : public TCanvasBarcodeDrawer {
 public:
  using TCanvasBarcodeDrawer::Left;
  using TCanvasBarcodeDrawer::TCanvasBarcodeDrawer;
  using TCanvasBarcodeDrawer::Top;
};

// Background of each test bitmap; InkCount treats every pixel that differs from it as drawn.
constexpr TColor kPaper = clWhite;
// Drawing colour; it must differ from kPaper, or filled pixels could not be told apart from empty
// ones.
constexpr TColor kInk = clNavy;

// A bitmap filled with paper.
void Clear(TBitmap& ABitmap, int32_t AWidth, int32_t AHeight, TColor AColor = kPaper) {
  // The size is set before filling, so the FillRect below covers the whole new bitmap and leaves
  // no old pixels.
  ABitmap.SetSize(AWidth, AHeight);
  ABitmap.Canvas().Brush().SetStyle(bsSolid);
  ABitmap.Canvas().Brush().SetColor(AColor);
  ABitmap.Canvas().FillRect(0, 0, AWidth, AHeight);
}

// Bitmaps of different sizes are unequal; otherwise pixels are compared row by row, and the first
// mismatch stops the scan.
bool SamePixels(TBitmap& A, TBitmap& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int32_t y = 0; y < A.Height(); ++y)
    for (int32_t x = 0; x < A.Width(); ++x)
      if (A.Canvas().Pixels(x, y) != B.Canvas().Pixels(x, y)) return false;
  return true;
}

// Compares with Rgb(kPaper), the same form that Pixels results are checked against throughout this
// file.
int InkCount(TBitmap& ABitmap) {
  int count = 0;
  for (int32_t y = 0; y < ABitmap.Height(); ++y)
    for (int32_t x = 0; x < ABitmap.Width(); ++x)
      if (ABitmap.Canvas().Pixels(x, y) != Rgb(kPaper)) ++count;
  return count;
}

}  // namespace

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Other values go to the nearest
// integer, so -0.6 gives -1 rather than truncating to 0, and 2.4999 stays 2.
TEST(RoundToPixel, HalvesGoToTheEvenNeighbour) {
  const struct {
    double value;
    int32_t pixel;
  } cases[] = {{2.5, 2}, {3.5, 4}, {0.5, 0},    {-2.5, -2}, {1.5, 2},
               {7.5, 8}, {8.5, 8}, {2.4999, 2}, {-0.6, -1}};
  for (const auto& c : cases) EXPECT_EQ(RoundToPixel(c.value), c.pixel) << c.value;
}

// Out-of-range values saturate at the int32_t limits instead of wrapping, and NaN gives 0.
TEST(RoundToPixel, ValuesOutsideThePixelRangeArePinned) {
  EXPECT_EQ(RoundToPixel(1e300), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundToPixel(-1e300), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(RoundToPixel(std::nan("")), 0);
  // The wide form keeps lengths beyond 32 bits, halves still to even, and pins at 2^53.
  EXPECT_EQ(RoundToPixel64(45097156595.5), 45097156596);
  // -4294967296.5 lies between -4294967297 and -4294967296; the halfway tie goes to the even one,
  // -4294967296.
  EXPECT_EQ(RoundToPixel64(-4294967296.5), -4294967296);
  EXPECT_EQ(RoundToPixel64(1e300), int64_t{1} << 53);
  EXPECT_EQ(RoundToPixel64(-1e300), -(int64_t{1} << 53));
  EXPECT_EQ(RoundToPixel64(std::nan("")), 0);
}

// The unit hexagon has horizontal corners at x = ±1, and y runs downward. Corner 0 is the bottom
// point at HEXAGON_HH; corner 3 is the top point; corners 1 and 5 sit at the sides.
TEST(Hexagon, CornersOfTheUnitHexagon) {
  EXPECT_EQ(HEXAGON_H, 1.0 / std::sqrt(3.0));
  EXPECT_EQ(HEXAGON_HH, 2 * HEXAGON_H);
  EXPECT_EQ(HEXAGON[0].x, 0);
  EXPECT_EQ(HEXAGON[0].y, HEXAGON_HH);  // bottom corner first
  EXPECT_EQ(HEXAGON[1].x, -1);
  EXPECT_EQ(HEXAGON[3].y, -HEXAGON_HH);
  EXPECT_EQ(HEXAGON[5].x, 1);
  EXPECT_EQ(HEXAGON[5].y, HEXAGON_H);
}

// The drawer normalises its corners. Left and top are the smaller coordinates, and width and
// height are the absolute differences, so swapped corners give the same rectangle and coinciding
// corners give size 0.
TEST(CanvasDrawer, CornersInAnyOrderGiveOneRectangle) {
  TBitmap bitmap;
  const struct {
    double l, t, r, b;
    double left, top, width, height;
  } cases[] = {
      {10, 20, 110, 220, 10, 20, 100, 200},
      {110, 220, 10, 20, 10, 20, 100, 200},
      {5, 5, 5, 5, 5, 5, 0, 0},
      {110, 20, 10, 220, 10, 20, 100, 200},
  };
  for (const auto& c : cases) {
    TOpenDrawer drawer(&bitmap.Canvas(), c.l, c.t, c.r, c.b);
    EXPECT_EQ(drawer.Left(), c.left);
    EXPECT_EQ(drawer.Top(), c.top);
    EXPECT_EQ(drawer.Width(), c.width);
    EXPECT_EQ(drawer.Height(), c.height);
    EXPECT_EQ(drawer.Canvas(), &bitmap.Canvas());
  }
}

// A new drawer uses black for all three colours, a 10-point font with no style, and the screen's
// menu font name, which must not be empty.
TEST(CanvasDrawer, NewDrawerDefaults) {
  TBitmap bitmap;
  TCanvasBarcodeDrawer drawer(&bitmap.Canvas(), 0, 0, 10, 10);
  EXPECT_EQ(drawer.BackColor(), clBlack);
  EXPECT_EQ(drawer.BarColor(), clBlack);
  EXPECT_EQ(drawer.TextColor(), clBlack);
  EXPECT_EQ(drawer.FontSize(), 10);
  EXPECT_TRUE(drawer.FontStyle().Empty());
  EXPECT_EQ(drawer.FontName(), Screen.MenuFont().Name());
  EXPECT_FALSE(drawer.FontName().empty());
}

// The rectangle's right and bottom edges are exclusive: with side 452, pixel 451 is filled and
// pixel 452 keeps the red underneath. The pen is left clear.
TEST(CanvasDrawer, BeginDrawingFillsExactlyTheRectangle) {
  TBitmap bitmap;
  Clear(bitmap, 460, 460, clRed);
  TCanvasBarcodeDrawer drawer(&bitmap.Canvas(), 0, 0, 452, 452);
  drawer.SetBackColor(clLime);
  drawer.BeginDrawing();
  drawer.EndDrawing();
  TCanvas& canvas = bitmap.Canvas();
  EXPECT_EQ(canvas.Pixels(0, 0), Rgb(clLime));
  EXPECT_EQ(canvas.Pixels(451, 451), Rgb(clLime));
  EXPECT_EQ(canvas.Pixels(452, 0), Rgb(clRed));
  EXPECT_EQ(canvas.Pixels(0, 452), Rgb(clRed));
  EXPECT_EQ(canvas.Pen().Style(), psClear);
}

// Each bar corner is offset by the rectangle's left edge and rounded on its own, and the right
// edge is exclusive. For example, 2.5..3.5 rounds to 2..4 and fills columns 2 and 3. With left
// -4e9, x1 = 4e9 + 1 gives 1 and x2 = 4e9 + 3 gives 3, so columns 1 and 2 are filled.
TEST(CanvasDrawer, BarsCoverTheirRoundedColumns) {
  const struct {
    double left, x1, x2;
    int32_t first, last;  // filled columns of row 0; last < first: none
  } cases[] = {
      {0, 0.5, 1.5, 0, 1},  // 0.5 -> 0, 1.5 -> 2
      {0, 2.5, 3.5, 2, 3},  // 2.5 -> 2, 3.5 -> 4
      {0, 1, 4, 1, 3},      // whole numbers: exactly 3 columns
      {0, 2.4, 2.6, 2, 2},
      {0, 2.5, 2.5, 0, -1},  // corners coincide: nothing
      {1.5, 0, 2, 2, 3},     // the drawing rectangle's left edge is added before rounding
      // Corners far beyond the pixel range reach the bitmap only as its edges.
      {0, -1e12, 1e12, 0, 7},
      {0, -1e300, 3, 0, 2},
      {0, 5, 1e300, 5, 7},
      {-4e9, 4e9 + 1, 4e9 + 3, 1, 2},
      {0, 1e12, -1e12, 0, -1},  // corners the wrong way round
      {0, 1e12, 2e12, 0, -1},   // beside the bitmap
  };
  for (const auto& c : cases) {
    TBitmap bitmap;
    Clear(bitmap, 8, 2);
    // The rectangle is only 6 wide but the bitmap is 8, and the 5..1e300 case fills columns 6 and
    // 7 too, so bars are limited by the bitmap, not by the drawing rectangle.
    TCanvasBarcodeDrawer drawer(&bitmap.Canvas(), c.left, 0, c.left + 6, 2);
    drawer.SetBarColor(kInk);
    drawer.DrawBar(c.x1, 0, c.x2, 1);
    for (int32_t x = 0; x < 8; ++x) {
      const bool filled = x >= c.first && x <= c.last;
      EXPECT_EQ(bitmap.Canvas().Pixels(x, 0), filled ? Rgb(kInk) : Rgb(kPaper))
          << c.x1 << ".." << c.x2 << " @" << x;
      // The bar spans y 0..1, so row 1 must stay paper; this also checks that the bottom edge is
      // exclusive.
      EXPECT_EQ(bitmap.Canvas().Pixels(x, 1), Rgb(kPaper));
    }
  }
}

// The rectangle's corners are far outside the int32_t range, yet the background still covers
// exactly the 6 x 4 bitmap.
TEST(CanvasDrawer, BackgroundOfAHugeRectangleFillsTheBitmapOnly) {
  TBitmap bitmap;
  Clear(bitmap, 6, 4, clRed);
  TCanvasBarcodeDrawer drawer(&bitmap.Canvas(), -3e11, -5e9, 4e11, 1e10);
  drawer.SetBackColor(clLime);
  drawer.BeginDrawing();
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(bitmap.Canvas().Pixels(x, y), Rgb(clLime)) << x << ", " << y;
}

// The text starts at RoundToPixel(x - width / 2). With an odd width the start is a half, so it
// rounds to even. For width 5, x = 20 gives 17.5, which becomes 18 (offset -2), while x = 21 gives
// 18.5, which also becomes 18 (offset -3).
TEST(CanvasDrawer, CentredTextStartsAtTheRoundedHalfWidth) {
  TBitmap probe;
  Clear(probe, 4, 4);
  TCanvasBarcodeDrawer measuring(&probe.Canvas(), 0, 0, 4, 4);
  // Find a text of odd width in the drawer's font, so that centring lands on a half pixel.
  TFont& font = probe.Canvas().Font();
  font.SetName(measuring.FontName());
  font.SetSize(measuring.FontSize());
  std::string text;
  // Only the width in the drawer's own font matters, so several short texts are tried until one
  // measures odd.
  for (const char* candidate : {"I", "Il", "Ill", "x", "xy", "Tg", "abc", "W", "WI", "iii", "kq"}) {
    if (probe.Canvas().TextWidth(candidate) % 2 == 1) {
      text = candidate;
      break;
    }
  }
  ASSERT_FALSE(text.empty()) << "no odd-width text in " << measuring.FontName();
  const int32_t w = probe.Canvas().TextWidth(text);

  for (const double x : {20.0, 21.0}) {
    TBitmap drawn, expected;
    Clear(drawn, 60, 40);
    Clear(expected, 60, 40);
    TCanvasBarcodeDrawer drawer(&drawn.Canvas(), 0, 0, 60, 40);
    drawer.SetTextColor(kInk);
    drawer.DrawCenteredText(x, 3.5, text);
    // After the text, the brush is left clear, so glyphs are drawn over the existing background
    // without a box.
    EXPECT_EQ(drawn.Canvas().Brush().Style(), bsClear);

    TCanvas& reference = expected.Canvas();
    reference.Font().SetName(drawer.FontName());
    reference.Font().SetSize(drawer.FontSize());
    reference.Font().SetColor(kInk);
    reference.Brush().SetStyle(bsClear);
    reference.TextOut(RoundToPixel(x - w * 0.5), 4, text);  // y 3.5 rounds to 4
    EXPECT_GT(InkCount(drawn), 0);
    EXPECT_TRUE(SamePixels(drawn, expected)) << "x " << x << ", width " << w;
  }
  // The two halves round apart: one to the even pixel below, one above.
  EXPECT_NE(RoundToPixel(20.0 - w * 0.5) - 20, RoundToPixel(21.0 - w * 0.5) - 21);
}

// The corners are the unit hexagon scaled by the size, moved to the centre and rounded. The pen is
// cleared even though the canvas had a solid red pen before, so no outline appears.
TEST(CanvasDrawer, HexagonIsTheRoundedUnitHexagonWithoutOutline) {
  TBitmap drawn, expected;
  Clear(drawn, 200, 200);
  Clear(expected, 200, 200);
  TCanvasBarcodeDrawer drawer(&drawn.Canvas(), 0, 0, 200, 200);
  drawer.SetBarColor(kInk);
  drawn.Canvas().Pen().SetStyle(psSolid);
  drawn.Canvas().Pen().SetColor(clRed);
  drawer.DrawHexagon(100, 100, 10);
  EXPECT_EQ(drawn.Canvas().Pen().Style(), psClear);

  TCanvas& reference = expected.Canvas();
  reference.Brush().SetColor(kInk);
  reference.Pen().SetStyle(psClear);
  // 10 × HEXAGON_HH ≈ 11.55 rounds to 12, giving y 112 and 88. 10 × HEXAGON_H ≈ 5.77 rounds to 6,
  // giving y 106 and 94.
  reference.Polygon({{100, 112}, {90, 106}, {90, 94}, {100, 88}, {110, 94}, {110, 106}});
  EXPECT_GT(InkCount(drawn), 200);
  EXPECT_TRUE(SamePixels(drawn, expected));
}

// The pen width is the absolute difference of the two radii, and the circle is drawn at their
// mean. So radii 3 and 5 in either order give a 2-pixel solid pen on a circle of radius 4.
TEST(CanvasDrawer, RingWidthIsTheDifferenceWhicheverRadiusIsLarger) {
  TBitmap outerFirst, innerFirst, expected;
  for (TBitmap* b : {&outerFirst, &innerFirst, &expected}) Clear(*b, 40, 40);
  {
    TCanvasBarcodeDrawer drawer(&outerFirst.Canvas(), 0, 0, 40, 40);
    drawer.SetBarColor(kInk);
    drawer.DrawRing(20, 20, 3, 5);
    EXPECT_EQ(outerFirst.Canvas().Pen().Width(), 2);
    EXPECT_EQ(outerFirst.Canvas().Pen().Style(), psSolid);
  }
  {
    TCanvasBarcodeDrawer drawer(&innerFirst.Canvas(), 0, 0, 40, 40);
    drawer.SetBarColor(kInk);
    drawer.DrawRing(20, 20, 5, 3);
  }
  TCanvas& reference = expected.Canvas();
  reference.Pen().SetColor(kInk);
  reference.Pen().SetStyle(psSolid);
  reference.Pen().SetWidth(2);
  reference.Brush().SetStyle(bsClear);
  reference.Ellipse(24, 24, 16, 16);  // middle radius 4, bottom-right corner first
  EXPECT_GT(InkCount(outerFirst), 0);
  EXPECT_TRUE(SamePixels(outerFirst, innerFirst));
  EXPECT_TRUE(SamePixels(outerFirst, expected));

  TBitmap thin;
  Clear(thin, 40, 40);
  TCanvasBarcodeDrawer drawer(&thin.Canvas(), 0, 0, 40, 40);
  // With equal radii the difference is 0, so the pen width is set to 0.
  drawer.DrawRing(20, 20, 4, 4);
  EXPECT_EQ(thin.Canvas().Pen().Width(), 0);
}

// Every operation sets its own brush and pen state instead of relying on the previous call. A bar
// still fills after the text's clear brush, and the hexagon clears the ring's solid pen and
// restores a solid brush.
TEST(CanvasDrawer, EachOperationSetsWhatItNeeds) {
  TBitmap bitmap;
  Clear(bitmap, 40, 40);
  TCanvasBarcodeDrawer drawer(&bitmap.Canvas(), 0, 0, 40, 40);
  drawer.SetBarColor(kInk);
  drawer.DrawCenteredText(20, 0, "x");
  EXPECT_EQ(bitmap.Canvas().Brush().Style(), bsClear);
  drawer.DrawBar(30, 30, 32, 32);  // still filled after the clear brush of the text
  EXPECT_EQ(bitmap.Canvas().Pixels(31, 31), Rgb(kInk));
  drawer.DrawRing(10, 30, 2, 3);
  EXPECT_EQ(bitmap.Canvas().Pen().Style(), psSolid);
  drawer.DrawHexagon(30, 10, 4);  // no outline after the solid pen of the ring
  EXPECT_EQ(bitmap.Canvas().Pen().Style(), psClear);
  EXPECT_EQ(bitmap.Canvas().Brush().Style(), bsSolid);
}
