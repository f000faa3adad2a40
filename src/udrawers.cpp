#include "udrawers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "forms.h"

int64_t RoundToPixel64(double AValue) {
  // The default rounding mode sends halves to the even neighbour. Values beyond the range are pinned
  // to it rather than converted with undefined results.
  constexpr double kLimit = 0x1p53;
  const double rounded = std::nearbyint(AValue);
  if (std::isnan(rounded)) return 0;
  return static_cast<int64_t>(std::clamp(rounded, -kLimit, kLimit));
}

int32_t RoundToPixel(double AValue) {
  return static_cast<int32_t>(std::clamp<int64_t>(RoundToPixel64(AValue), std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The lower of two edges and the distance between them. The "otherwise" branch also takes equal
// edges and values that are not numbers.
static void Span(double AFrom, double ATo, double& AStart, double& AExtent) {
  if (AFrom < ATo) {
    AStart = AFrom;
    AExtent = ATo - AFrom;
  } else {
    AStart = ATo;
    AExtent = AFrom - ATo;
  }
}

TBasicBarcodeDrawer::TBasicBarcodeDrawer(double ALeft, double ATop, double ARight, double ABottom) {
  Span(ALeft, ARight, FLeft, FWidth);
  Span(ATop, ABottom, FTop, FHeight);
  FBarColor = clBlack;
  FTextColor = clBlack;
  FFontName = Screen.MenuFont().Name();
  FFontSize = 10;
  FFontStyle = TFontStyles();
}

TCanvasBarcodeDrawer::TCanvasBarcodeDrawer(TCanvas* ACanvas, double ALeft, double ATop, double ARight,
                                           double ABottom)
    : TBasicBarcodeDrawer(ALeft, ATop, ARight, ABottom), FCanvas(ACanvas) {}

void TCanvasBarcodeDrawer::FillOnCanvas(double X1, double Y1, double X2, double Y2) {
  // Cut to the canvas before anything becomes 32 bits: a corner far outside the pixel range must not
  // reach the canvas as a pinned value, and a rectangle beside the canvas costs no fill at all. Corners
  // in the wrong order still fill nothing.
  const TRect area = FCanvas->ClipRect();
  const int64_t left = std::max<int64_t>(RoundToPixel64(X1), area.Left);
  const int64_t top = std::max<int64_t>(RoundToPixel64(Y1), area.Top);
  const int64_t right = std::min<int64_t>(RoundToPixel64(X2), area.Right);
  const int64_t bottom = std::min<int64_t>(RoundToPixel64(Y2), area.Bottom);
  if (left >= right || top >= bottom) return;
  FCanvas->FillRect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                    static_cast<int32_t>(bottom));
}

void TCanvasBarcodeDrawer::BeginDrawing() {
  FCanvas->Pen().SetStyle(psClear);
  FCanvas->Brush().SetColor(BackColor());
  FCanvas->Brush().SetStyle(bsSolid);
  FillOnCanvas(Left(), Top(), Left() + Width(), Top() + Height());
}

void TCanvasBarcodeDrawer::EndDrawing() {}

void TCanvasBarcodeDrawer::DrawBar(double x1, double y1, double x2, double y2) {
  FCanvas->Brush().SetColor(BarColor());
  FCanvas->Brush().SetStyle(bsSolid);
  FillOnCanvas(Left() + x1, Top() + y1, Left() + x2, Top() + y2);
}

void TCanvasBarcodeDrawer::DrawCenteredText(double x, double y, const std::string& AText) {
  TFont& font = FCanvas->Font();
  font.SetName(FontName());
  font.SetSize(FontSize());
  font.SetStyle(FontStyle());
  font.SetColor(TextColor());
  FCanvas->Brush().SetStyle(bsClear);
  const int32_t w = FCanvas->TextWidth(AText);
  const int64_t left = RoundToPixel64(Left() + x - w * 0.5);
  const int64_t top = RoundToPixel64(Top() + y);
  // A text wholly beside the canvas is left out: its position may lie beyond the pixel range.
  const TRect area = FCanvas->ClipRect();
  if (left >= area.Right || left + w <= area.Left || top >= area.Bottom ||
      top + FCanvas->TextHeight(AText) <= area.Top)
    return;
  FCanvas->TextOut(static_cast<int32_t>(left), static_cast<int32_t>(top), AText);
}

void TCanvasBarcodeDrawer::DrawHexagon(double x, double y, double wx) {
  const double cx = Left() + x;
  const double cy = Top() + y;
  std::vector<TPoint> points;
  points.reserve(HEXAGON.size());
  for (const TDrawerPoint& corner : HEXAGON)
    points.push_back(Point(RoundToPixel(cx + corner.x * wx), RoundToPixel(cy + corner.y * wx)));
  FCanvas->Brush().SetColor(BarColor());
  FCanvas->Brush().SetStyle(bsSolid);
  FCanvas->Pen().SetStyle(psClear);
  FCanvas->Polygon(points);
}

void TCanvasBarcodeDrawer::DrawRing(double x, double y, double rOuter, double rInner) {
  FCanvas->Pen().SetColor(BarColor());
  FCanvas->Pen().SetStyle(psSolid);
  FCanvas->Brush().SetStyle(bsClear);
  FCanvas->Pen().SetWidth(rOuter > rInner ? RoundToPixel(rOuter - rInner) : RoundToPixel(rInner - rOuter));
  // The pen runs along the middle circle and so covers the band between the two radii.
  const double r = (rOuter + rInner) * 0.5;
  FCanvas->Ellipse(RoundToPixel(Left() + x + r), RoundToPixel(Top() + y + r), RoundToPixel(Left() + x - r),
                   RoundToPixel(Top() + y - r));
}
