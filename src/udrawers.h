// Drawers: the targets onto which a barcode control puts the rectangles and texts of a
// symbol's rendering. TCanvasBarcodeDrawer draws on a platform canvas in whole pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics.h"

struct TDrawerPoint {
  double x;
  double y;
};

// A regular hexagon about the origin with its vertical sides at x = -1 and x = 1; corner 0
// is the bottom one and, with y growing downwards, the corners run clockwise on the screen.
inline constexpr double HEXAGON_H = 0.5773502691896258;   // 1 / sqrt(3) in doubles
inline constexpr double HEXAGON_HH = 1.1547005383792517;  // 2 * HEXAGON_H
inline constexpr std::array<TDrawerPoint, 6> HEXAGON = {{
    {0, HEXAGON_HH},
    {-1, HEXAGON_H},
    {-1, -HEXAGON_H},
    {0, -HEXAGON_HH},
    {1, -HEXAGON_H},
    {1, HEXAGON_H},
}};

// Nearest whole pixel, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int32_t RoundToPixel(double AValue);
// The same for lengths and positions beyond the 32-bit range (a picture of a huge scale or margin).
// Pinned to +-2^53, the whole numbers a double holds exactly, so sums of a few of them stay exact.
int64_t RoundToPixel64(double AValue);

// The drawing interface: a rectangle, three colours and a font, and six drawing operations
// whose coordinates are relative to the rectangle's top-left corner.
class TBasicBarcodeDrawer {
 public:
  // Two opposite corners in any order.
  TBasicBarcodeDrawer(double ALeft, double ATop, double ARight, double ABottom);
  virtual ~TBasicBarcodeDrawer() = default;

  TBasicBarcodeDrawer(const TBasicBarcodeDrawer&) = delete;
  TBasicBarcodeDrawer& operator=(const TBasicBarcodeDrawer&) = delete;

  virtual void BeginDrawing() = 0;
  virtual void EndDrawing() = 0;
  virtual void DrawBar(double x1, double y1, double x2, double y2) = 0;
  // x is the horizontal centre of the text, y its top.
  virtual void DrawCenteredText(double x, double y, const std::string& AText) = 0;
  virtual void DrawHexagon(double x, double y, double wx) = 0;
  virtual void DrawRing(double x, double y, double rOuter, double rInner) = 0;

  TGraphicsColor BackColor() const { return FBackColor; }
  void SetBackColor(TGraphicsColor AValue) { FBackColor = AValue; }
  TGraphicsColor BarColor() const { return FBarColor; }
  void SetBarColor(TGraphicsColor AValue) { FBarColor = AValue; }
  TGraphicsColor TextColor() const { return FTextColor; }
  void SetTextColor(TGraphicsColor AValue) { FTextColor = AValue; }
  const std::string& FontName() const { return FFontName; }
  void SetFontName(const std::string& AValue) { FFontName = AValue; }
  int32_t FontSize() const { return FFontSize; }
  void SetFontSize(int32_t AValue) { FFontSize = AValue; }
  TFontStyles FontStyle() const { return FFontStyle; }
  void SetFontStyle(TFontStyles AValue) { FFontStyle = AValue; }
  double Width() const { return FWidth; }
  double Height() const { return FHeight; }

 protected:
  double Left() const { return FLeft; }
  double Top() const { return FTop; }

 private:
  TGraphicsColor FBackColor = 0;
  TGraphicsColor FBarColor = 0;
  TGraphicsColor FTextColor = 0;
  std::string FFontName;
  int32_t FFontSize = 0;
  TFontStyles FFontStyle{};
  double FWidth = 0;
  double FHeight = 0;
  double FLeft = 0;
  double FTop = 0;
};

// Draws on a platform canvas that it does not own.
class TCanvasBarcodeDrawer : public TBasicBarcodeDrawer {
 public:
  TCanvasBarcodeDrawer(TCanvas* ACanvas, double ALeft, double ATop, double ARight, double ABottom);

  void BeginDrawing() override;
  void EndDrawing() override;
  void DrawBar(double x1, double y1, double x2, double y2) override;
  void DrawCenteredText(double x, double y, const std::string& AText) override;
  void DrawHexagon(double x, double y, double wx) override;
  void DrawRing(double x, double y, double rOuter, double rInner) override;

  TCanvas* Canvas() const { return FCanvas; }

 private:
  // Fills from the rounded corner (X1, Y1) up to the rounded corner (X2, Y2) with the brush, as far
  // as the rectangle lies on the canvas.
  void FillOnCanvas(double X1, double Y1, double X2, double Y2);

  TCanvas* FCanvas;
};
