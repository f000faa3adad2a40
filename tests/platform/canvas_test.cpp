/*
 * Pins down the platform canvas behaviour the picture checks rely on. FillRect leaves the right
 * column and bottom row unfilled, and a new bitmap is white, with BGRX scan lines. Draw copies
 * unscaled and clips, TextRect centres, clips and wraps text, and ellipse outlines have no
 * antialiasing. Most tests clear a bitmap to one colour, draw, and compare the bounding box of the
 * other pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics.h"

namespace {

// Bounding box of the pixels that differ from the background.
TRect InkBox(TBitmap& ABitmap, TColor ABackground) {
  // Starts with Right at -1 so that a bitmap with no differing pixel keeps Right at -1, which the
  // empty-fill test checks.
  TRect Box{ABitmap.Width(), ABitmap.Height(), -1, -1};
  for (int Y = 0; Y < ABitmap.Height(); ++Y)
    for (int X = 0; X < ABitmap.Width(); ++X)
      if (ABitmap.Canvas().Pixels(X, Y) != ABackground) {
        Box.Left = std::min(Box.Left, X);
        Box.Top = std::min(Box.Top, Y);
        Box.Right = std::max(Box.Right, X + 1);
        Box.Bottom = std::max(Box.Bottom, Y + 1);
      }
  return Box;
}

void Clear(TBitmap& ABitmap, TColor AColor) {
  // Clear also sets the style to solid, since an earlier step may have left the brush clear.
  ABitmap.Canvas().Brush().SetColor(AColor);
  ABitmap.Canvas().Brush().SetStyle(bsSolid);
  ABitmap.Canvas().FillRect(0, 0, ABitmap.Width(), ABitmap.Height());
}

}  // namespace

TEST(Canvas, FillRectLeavesRightColumnAndBottomRowUnfilled) {
  TBitmap Bitmap;
  Bitmap.SetSize(10, 10);
  Clear(Bitmap, clWhite);
  Bitmap.Canvas().Brush().SetColor(clRed);
  // Corners (2, 3) and (6, 8) fill columns 2..5 and rows 3..7, so (5, 7) is red and (6, 7) and (5,
  // 8) stay white.
  Bitmap.Canvas().FillRect(2, 3, 6, 8);
  EXPECT_EQ(InkBox(Bitmap, clWhite), Rect(2, 3, 6, 8));
  EXPECT_EQ(Bitmap.Canvas().Pixels(5, 7), clRed);
  EXPECT_EQ(Bitmap.Canvas().Pixels(6, 7), clWhite);
  EXPECT_EQ(Bitmap.Canvas().Pixels(5, 8), clWhite);
}

TEST(Canvas, FillRectWithNoAreaOrClearBrushPaintsNothing) {
  TBitmap Bitmap;
  Bitmap.SetSize(8, 8);
  Clear(Bitmap, clWhite);
  Bitmap.Canvas().Brush().SetColor(clBlack);
  Bitmap.Canvas().FillRect(4, 4, 4, 6);  // empty width
  // Corners given with right below left and bottom above top fill nothing rather than being
  // swapped.
  Bitmap.Canvas().FillRect(6, 6, 2, 2);  // corners swapped
  Bitmap.Canvas().Brush().SetStyle(bsClear);
  Bitmap.Canvas().FillRect(0, 0, 8, 8);
  EXPECT_EQ(InkBox(Bitmap, clWhite).Right, -1);
}

TEST(Canvas, BitmapCanvasDrawsOnTheWholeBitmapFromTheStart) {
  TBitmap Bitmap;
  Bitmap.SetSize(7, 5);
  // The clip rectangle covers the whole bitmap before any drawing, and follows a later SetSize.
  EXPECT_EQ(Bitmap.Canvas().ClipRect(), Rect(0, 0, 7, 5));  // before anything is drawn
  Clear(Bitmap, clWhite);
  EXPECT_EQ(Bitmap.Canvas().ClipRect(), Rect(0, 0, 7, 5));
  Bitmap.SetSize(3, 9);
  EXPECT_EQ(Bitmap.Canvas().ClipRect(), Rect(0, 0, 3, 9));
}

TEST(Canvas, NewBitmapIsWhiteAndScanLineIsBgrx) {
  TBitmap Bitmap;
  Bitmap.SetSize(3, 2);
  EXPECT_EQ(Bitmap.Canvas().Pixels(2, 1), clWhite);
  Bitmap.Canvas().SetPixels(1, 1, RGBToColor(10, 20, 30));
  const uint8_t* Row = Bitmap.ScanLine(1);
  ASSERT_NE(Row, nullptr);
  // Pixel 1 of the row starts at byte 4, so a BGRX layout puts blue, green and red at bytes 4, 5
  // and 6.
  EXPECT_EQ(Row[4], 30);  // blue
  EXPECT_EQ(Row[5], 20);  // green
  EXPECT_EQ(Row[6], 10);  // red
  // Three pixels of four bytes need 12; a row may be padded beyond that.
  EXPECT_GE(Bitmap.BytesPerLine(), 12);
  EXPECT_EQ(Bitmap.Canvas().Pixels(1, 1), RGBToColor(10, 20, 30));
  // A read outside the bitmap gives clNone rather than a colour.
  EXPECT_EQ(Bitmap.Canvas().Pixels(3, 0), clNone);  // outside
}

TEST(Canvas, DrawCopiesUnscaledAndClipsAtNegativeOffsets) {
  TBitmap Source;
  Source.SetSize(6, 6);
  Clear(Source, clBlack);
  Source.Canvas().SetPixels(2, 2, clRed);
  TBitmap Target;
  Target.SetSize(4, 4);
  Clear(Target, clWhite);
  // At (-2, -2) the source's top two rows and left two columns fall outside the target and are
  // clipped.
  Target.Canvas().Draw(-2, -2, &Source);
  // Source pixel (2, 2) lands on (0, 0); the remaining 4 x 4 covers the whole target.
  EXPECT_EQ(Target.Canvas().Pixels(0, 0), clRed);
  EXPECT_EQ(Target.Canvas().Pixels(1, 0), clBlack);
  EXPECT_EQ(Target.Canvas().Pixels(3, 3), clBlack);
  // Drawn at (2, 2): only the top-left 2 x 2 of the source shows.
  Clear(Target, clWhite);
  // The overload taking the bitmap by reference; the ink box shows only target columns and rows
  // 2..3 were covered.
  Target.Canvas().Draw(2, 2, Source);
  EXPECT_EQ(InkBox(Target, clWhite), Rect(2, 2, 4, 4));
}

TEST(Canvas, TextRectCentresTheBlockAndClipsToTheRectangle) {
  TBitmap Bitmap;
  Bitmap.SetSize(200, 100);
  Clear(Bitmap, clWhite);
  TCanvas& Canvas = Bitmap.Canvas();
  Canvas.Font().SetColor(clBlack);
  Canvas.Font().SetHeight(-14);
  TTextStyle Style = Canvas.TextStyle();
  Style.Alignment = taCenter;
  Style.Layout = tlCenter;
  Style.SingleLine = false;
  Style.Wordbreak = true;
  // A text of two lines like the control's error message, centred both ways in the rectangle (50,
  // 20, 150, 80), whose centre is (100, 50).
  Canvas.TextRect(Rect(50, 20, 150, 80), 0, 0, "Error: \r\nshort", Style);
  const TRect Ink = InkBox(Bitmap, clWhite);
  ASSERT_GT(Ink.Right, Ink.Left);
  // Inside the rectangle, centred within a pixel or two both ways, on two lines.
  EXPECT_GE(Ink.Left, 50);
  EXPECT_LE(Ink.Right, 150);
  EXPECT_NEAR((Ink.Left + Ink.Right) / 2.0, 100, 3);
  EXPECT_NEAR((Ink.Top + Ink.Bottom) / 2.0, 50, 4);
  // With a 14-pixel font one line stays under 20 pixels, so a greater height shows the break was
  // honoured.
  EXPECT_GT(Ink.Height(), 20);  // two lines

  // A word too wide for a small rectangle is cut at its edge.
  Clear(Bitmap, clWhite);
  // A single word wider than the rectangle is not wrapped, so every ink pixel must lie inside it.
  Canvas.TextRect(Rect(10, 10, 30, 40), 0, 0, "WWWWWWWWWWWWWWWW", Style);
  const TRect Clipped = InkBox(Bitmap, clWhite);
  EXPECT_GE(Clipped.Left, 10);
  EXPECT_LE(Clipped.Right, 30);
  EXPECT_GE(Clipped.Top, 10);
  EXPECT_LE(Clipped.Bottom, 40);
}

TEST(Canvas, TextRectWordbreakBreaksLongLinesBetweenWords) {
  TBitmap Bitmap;
  Bitmap.SetSize(120, 200);
  TCanvas& Canvas = Bitmap.Canvas();
  Canvas.Font().SetHeight(-12);
  TTextStyle Style = Canvas.TextStyle();
  Style.Alignment = taCenter;
  Style.Layout = tlTop;
  Style.SingleLine = false;
  const std::string Text = "several short words that cannot fit on one line";
  Style.Wordbreak = false;
  Clear(Bitmap, clWhite);
  Canvas.TextRect(Rect(0, 0, 120, 200), 0, 0, Text, Style);
  const int OneLine = InkBox(Bitmap, clWhite).Height();
  Style.Wordbreak = true;
  Clear(Bitmap, clWhite);
  Canvas.TextRect(Rect(0, 0, 120, 200), 0, 0, Text, Style);
  // More than twice the height of one line means the words took at least three lines.
  EXPECT_GT(InkBox(Bitmap, clWhite).Height(), 2 * OneLine);
}

TEST(Canvas, OpaqueTextFillsItsBackgroundTransparentDoesNot) {
  TBitmap Bitmap;
  Bitmap.SetSize(100, 40);
  TCanvas& Canvas = Bitmap.Canvas();
  TTextStyle Style = Canvas.TextStyle();
  for (const bool Opaque : {false, true}) {
    Clear(Bitmap, clWhite);
    Canvas.Brush().SetColor(clBlue);
    Style.Opaque = Opaque;
    // Three blanks draw no glyph ink, so pixel (3, 3) can only turn blue through the opaque
    // background fill.
    Canvas.TextRect(Rect(0, 0, 100, 40), 2, 2, "   ", Style);  // blanks: only a background
    EXPECT_EQ(Canvas.Pixels(3, 3) == clBlue, Opaque);
  }
}

TEST(Canvas, CanvasDefaultsAndTextMeasures) {
  TBitmap Bitmap;
  const TTextStyle Style = Bitmap.Canvas().TextStyle();
  EXPECT_TRUE(Style.Clipping);
  EXPECT_FALSE(Style.Opaque || Style.Wordbreak || Style.SingleLine || Style.ExpandTabs || Style.ShowPrefix ||
               Style.SystemFont || Style.RightToLeft || Style.EndEllipsis);
  TCanvas& Canvas = Bitmap.Canvas();
  EXPECT_EQ(Canvas.TextWidth(""), 0);
  EXPECT_GT(Canvas.TextWidth("WW"), Canvas.TextWidth("W"));
  EXPECT_EQ(Canvas.TextExtent("Wg").cy, Canvas.TextHeight("Wg"));
}

TEST(Canvas, PolygonAndEllipseUseBrushAndPen) {
  TBitmap Bitmap;
  Bitmap.SetSize(40, 40);
  Clear(Bitmap, clWhite);
  TCanvas& Canvas = Bitmap.Canvas();
  // With the pen clear only the brush paints, so the square is filled black and the area outside
  // stays white.
  Canvas.Pen().SetStyle(psClear);
  Canvas.Brush().SetColor(clBlack);
  Canvas.Polygon({Point(0, 0), Point(20, 0), Point(20, 20), Point(0, 20)});
  EXPECT_EQ(Canvas.Pixels(10, 10), clBlack);
  EXPECT_EQ(Canvas.Pixels(30, 30), clWhite);

  Clear(Bitmap, clWhite);
  Canvas.Pen().SetStyle(psSolid);
  Canvas.Pen().SetColor(clRed);
  Canvas.Pen().SetWidth(1);
  // A clear brush leaves the ellipse unfilled, so only the red one-pixel outline is drawn.
  Canvas.Brush().SetStyle(bsClear);
  Canvas.Ellipse(0, 0, 40, 40);
  EXPECT_EQ(Canvas.Pixels(20, 20), clWhite);  // not filled
  EXPECT_EQ(Canvas.Pixels(20, 0), clRed);     // top of the outline
  EXPECT_EQ(Canvas.Pixels(0, 20), clRed);     // left of the outline
  // No antialiasing: every pixel is either the background or the pen.
  for (int Y = 0; Y < 40; ++Y)
    for (int X = 0; X < 40; ++X) {
      const TColor C = Canvas.Pixels(X, Y);
      // Every pixel must be exactly white or red; any blended colour would fail here.
      ASSERT_TRUE(C == clWhite || C == clRed) << X << "," << Y;
    }
}
