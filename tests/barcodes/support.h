// Shared helpers of the barcode control suite: a probe that opens the control's protected
// operations and counts its regenerations and repaint requests, hand-made symbol records,
// texts of a wanted symbol size, pixel access, the picture a square control must show and the
// independent decoder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics.h"
#include "symbol_types.h"
#include "ubarcodes.h"

// A TBarcodeQR whose protected operations tests may call.
class TProbeQR : public TBarcodeQR {
 public:
  using TBarcodeQR::TBarcodeQR;

  int Generations = 0;  // records filled in (InitSymbol runs once per new record)
  int Invalidates = 0;  // repaint requests

  void Invalidate() override {
    ++Invalidates;
    TBarcodeQR::Invalidate();
  }
  void ResetCounts() { Generations = Invalidates = 0; }

  int32_t ErrorCode() const { return FErrorCode; }
  bool AcceptsOnly(TBarcodeType AType) const { return FValidBarcodeTypes == TBarcodeTypes{AType}; }
  bc_symbol* Record() const { return SymbolRecord(); }
  // Replaces the record by a hand-made one (owned by the control from now on).
  void UseRecord(bc_symbol* ASymbol) {
    DeleteSymbol();
    AdoptSymbol(ASymbol);
  }

  void WriteScaleForTest(int32_t AValue) { WriteScale(AValue); }
  using TBarcodeQR::SetLastErrorString;

  TRect LastDrawingArea{};  // the canvas area of the last drawing (a paint's bitmap)
  void DrawBarcode(TBasicBarcodeDrawer& ADrawer, double AFactor) override {
    if (auto* drawer = dynamic_cast<TCanvasBarcodeDrawer*>(&ADrawer))
      LastDrawingArea = drawer->Canvas()->ClipRect();
    TBarcodeQR::DrawBarcode(ADrawer, AFactor);
  }

  using TBarcodeQR::CalcFactor;
  using TBarcodeQR::CalcSize;
  using TBarcodeQR::CalculatePreferredSize;
  using TBarcodeQR::DoOnResize;
  using TBarcodeQR::GetSampleText;
  using TBarcodeQR::Paint;
  using TBarcodeQR::Render;
  using TBarcodeQR::RenderSymbol;

 protected:
  void InitSymbol(int32_t ASymbology) override {
    ++Generations;
    TBarcodeQR::InitSymbol(ASymbology);
  }
};

// A linear control with the protected operations opened.
class TProbeLinear : public TSimpleBarcode {
 public:
  using TSimpleBarcode::TSimpleBarcode;
  bc_symbol* Record() const { return SymbolRecord(); }
  void UseRecord(bc_symbol* ASymbol) {
    DeleteSymbol();
    AdoptSymbol(ASymbol);
  }
  using TSimpleBarcode::CalcSize;
  using TSimpleBarcode::Render;
};

// Remembers everything a control hands to a drawer.
class TRecordingDrawer : public TBasicBarcodeDrawer {
 public:
  struct TBar {
    double x1, y1, x2, y2;
  };
  TRecordingDrawer() : TBasicBarcodeDrawer(0, 0, 100, 100) {}
  void BeginDrawing() override { ++Begins; }
  void EndDrawing() override { ++Ends; }
  void DrawBar(double x1, double y1, double x2, double y2) override { Bars.push_back({x1, y1, x2, y2}); }
  void DrawCenteredText(double, double, const std::string& AText) override { Texts.push_back(AText); }
  void DrawHexagon(double, double, double) override { ++Hexagons; }
  void DrawRing(double, double, double, double) override { ++Rings; }

  int Begins = 0, Ends = 0, Hexagons = 0, Rings = 0;
  std::vector<TBar> Bars;
  std::vector<std::string> Texts;
};

// A fresh record with ROWS x WIDTH modules, every row 1 module high, nothing dark.
bc_symbol* MakeRecord(int32_t ARows, int32_t AWidth);

// A text of ASCII letters and digits whose QR Code (automatic level and version) has AModules
// modules per side.
std::string TextForModules(int32_t AModules);
// Modules per side of a text's QR Code (automatic level and version).
int32_t ModulesOf(const std::string& AText);

// The bytes the independent decoder reads from a bitmap (padded with a white quiet zone first), or
// nothing when it finds no QR Code.
std::optional<std::string> DecodeQr(TBitmap& ABitmap);

// What the control shows, painted the way the screen would show it.
void PaintToBitmap(TControl& AControl, TBitmap& ABitmap);

// RGB of a plain colour as the bitmap stores it.
inline TColor Rgb(TColor AColor) { return ColorToRGB(AColor) & 0xFFFFFF; }

// The colours a test paints a square control in.
struct TColours {
  TColor control = clYellow;    // Color: the client area around the picture
  TColor background = clWhite;  // BackgroundColor: quiet zone and light modules
  TColor foreground = clNavy;   // ForegroundColor: dark modules
};

// Where the square picture lands in a client area, by the control's geometry, in exact arithmetic
// (a Scale or Margin near the 32-bit limits makes a picture of far more than 2^31 pixels).
struct TPlacement {
  int64_t factor, picture, left, top;
};

TPlacement PlaceSquare(int32_t AClientWidth, int32_t AClientHeight, int32_t AModules, int32_t AMargin,
                       int32_t AScale = 0);

// The colour the user must see at client pixel (x, y).
TColor ExpectedPixel(const bc_symbol* ASymbol, const TPlacement& APlace, int32_t AMargin,
                     const TColours& AColours, int64_t x, int64_t y);

// Compares the pixels of AArea of ABitmap, where the client area's corner lies at AOrigin, with the
// picture the symbol must show there; reports the first difference.
::testing::AssertionResult ShowsPicture(TBitmap& ABitmap, const bc_symbol* ASymbol, const TPlacement& APlace,
                                        int32_t AMargin, const TColours& AColours, const TRect& AArea,
                                        TPoint AOrigin);
// The same for the whole bitmap, which holds the client area alone.
::testing::AssertionResult ShowsPicture(TBitmap& ABitmap, const bc_symbol* ASymbol, const TPlacement& APlace,
                                        int32_t AMargin, const TColours& AColours);
