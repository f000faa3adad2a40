#include "udrawers.h"

#include <cmath>
#include <limits>
#include <vector>

#include "forms.h"

int32_t RoundToPixel(double AValue) {
  // The default rounding mode sends halves to the even neighbour. Values beyond the pixel range
  // are pinned to it rather than converted with undefined results.
  const double rounded = std::nearbyint(AValue);
  if (std::isnan(rounded)) return 0;
  if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(rounded);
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

void TCanvasBarcodeDrawer::BeginDrawing() {
  FCanvas->Pen().SetStyle(psClear);
  FCanvas->Brush().SetColor(BackColor());
  FCanvas->Brush().SetStyle(bsSolid);
  FCanvas->FillRect(RoundToPixel(Left()), RoundToPixel(Top()), RoundToPixel(Left() + Width()),
                    RoundToPixel(Top() + Height()));
}

void TCanvasBarcodeDrawer::EndDrawing() {}

void TCanvasBarcodeDrawer::DrawBar(double x1, double y1, double x2, double y2) {
  FCanvas->Brush().SetColor(BarColor());
  FCanvas->Brush().SetStyle(bsSolid);
  FCanvas->FillRect(RoundToPixel(Left() + x1), RoundToPixel(Top() + y1), RoundToPixel(Left() + x2),
                    RoundToPixel(Top() + y2));
}

void TCanvasBarcodeDrawer::DrawCenteredText(double x, double y, const std::string& AText) {
  TFont& font = FCanvas->Font();
  font.SetName(FontName());
  font.SetSize(FontSize());
  font.SetStyle(FontStyle());
  font.SetColor(TextColor());
  FCanvas->Brush().SetStyle(bsClear);
  const int32_t w = FCanvas->TextWidth(AText);
  FCanvas->TextOut(RoundToPixel(Left() + x - w * 0.5), RoundToPixel(Top() + y), AText);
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
