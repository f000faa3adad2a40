// Colours, geometry, fonts, pens, brushes, canvases and bitmaps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classes.h"

// ---- Colours ---------------------------------------------------------------------------------------
// 0x00BBGGRR for plain colours (red in the lowest byte); system colours have the high bit set and
// their index in the low byte; clDefault and clNone are markers.
using TColor = int32_t;
using TGraphicsColor = TColor;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor SYS_COLOR_BASE = static_cast<TColor>(0x80000000u);
inline constexpr TColor clScrollBar = SYS_COLOR_BASE | 0;
inline constexpr TColor clBackground = SYS_COLOR_BASE | 1;
inline constexpr TColor clActiveCaption = SYS_COLOR_BASE | 2;
inline constexpr TColor clInactiveCaption = SYS_COLOR_BASE | 3;
inline constexpr TColor clMenu = SYS_COLOR_BASE | 4;
inline constexpr TColor clWindow = SYS_COLOR_BASE | 5;
inline constexpr TColor clWindowFrame = SYS_COLOR_BASE | 6;
inline constexpr TColor clMenuText = SYS_COLOR_BASE | 7;
inline constexpr TColor clWindowText = SYS_COLOR_BASE | 8;
inline constexpr TColor clCaptionText = SYS_COLOR_BASE | 9;
inline constexpr TColor clActiveBorder = SYS_COLOR_BASE | 10;
inline constexpr TColor clInactiveBorder = SYS_COLOR_BASE | 11;
inline constexpr TColor clAppWorkspace = SYS_COLOR_BASE | 12;
inline constexpr TColor clHighlight = SYS_COLOR_BASE | 13;
inline constexpr TColor clHighlightText = SYS_COLOR_BASE | 14;
inline constexpr TColor clBtnFace = SYS_COLOR_BASE | 15;
inline constexpr TColor clBtnShadow = SYS_COLOR_BASE | 16;
inline constexpr TColor clGrayText = SYS_COLOR_BASE | 17;
inline constexpr TColor clBtnText = SYS_COLOR_BASE | 18;
inline constexpr TColor clInactiveCaptionText = SYS_COLOR_BASE | 19;
inline constexpr TColor clBtnHighlight = SYS_COLOR_BASE | 20;
inline constexpr TColor cl3DDkShadow = SYS_COLOR_BASE | 21;
inline constexpr TColor cl3DLight = SYS_COLOR_BASE | 22;
inline constexpr TColor clInfoText = SYS_COLOR_BASE | 23;
inline constexpr TColor clInfoBk = SYS_COLOR_BASE | 24;
inline constexpr TColor clHotLight = SYS_COLOR_BASE | 26;
inline constexpr TColor clGradientActiveCaption = SYS_COLOR_BASE | 27;
inline constexpr TColor clGradientInactiveCaption = SYS_COLOR_BASE | 28;
inline constexpr TColor clMenuHighlight = SYS_COLOR_BASE | 29;
inline constexpr TColor clMenuBar = SYS_COLOR_BASE | 30;
inline constexpr TColor clForm = SYS_COLOR_BASE | 31;

// System colours resolved to the theme's current RGB; any other colour reduced to its 24 RGB bits.
TColor ColorToRGB(TColor AColor);
// Colour names as a form description writes them ("clWhite", "clBtnFace"); false when unknown.
bool IdentToColor(const std::string& AIdent, TColor& AColor);

inline constexpr uint8_t Red(TColor AColor) { return static_cast<uint8_t>(AColor & 0xFF); }
inline constexpr uint8_t Green(TColor AColor) { return static_cast<uint8_t>((AColor >> 8) & 0xFF); }
inline constexpr uint8_t Blue(TColor AColor) { return static_cast<uint8_t>((AColor >> 16) & 0xFF); }
inline constexpr TColor RGBToColor(uint8_t R, uint8_t G, uint8_t B) {
  return static_cast<TColor>(R | (G << 8) | (B << 16));
}

// ---- Geometry --------------------------------------------------------------------------------------
struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  bool operator==(const TSize&) const = default;
};

// Right and Bottom are exclusive: the rectangle covers columns Left .. Right - 1.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

inline TPoint Point(int32_t X, int32_t Y) { return TPoint{X, Y}; }
inline TRect Rect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  return TRect{ALeft, ATop, ARight, ABottom};
}
inline TSize Size(int32_t cx, int32_t cy) { return TSize{cx, cy}; }

// Sums of coordinates and lengths that a user can set to the 32-bit ends are taken in 64 bits; a
// result past that range stops at its end.
inline int32_t ClampToInt32(int64_t AValue) {
  return static_cast<int32_t>(std::clamp<int64_t>(AValue, INT32_MIN, INT32_MAX));
}

// ---- Fonts -----------------------------------------------------------------------------------------
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };

struct TFontResource;  // the back end's realised font
using TFontHandle = const TFontResource*;

struct TFontReference {
  TFontHandle Handle = nullptr;
};

// What a font really selects on this system.
struct TFontData {
  int32_t Height = 0;  // pixels; negative: character height
  TFontPitch Pitch = fpDefault;
  TFontStyles Style;
  std::string Name;  // face name, at most 31 characters
};

// The font that a font handle really selects (face name, pixel height at the font's density).
TFontData GetFontData(TFontHandle AHandle);

class TFont : public TPersistent {
 public:
  TFont();
  ~TFont() override;

  void Assign(const TFont& ASource);

  // "default" while left at the platform's default face.
  const std::string& Name() const { return FName; }
  void SetName(const std::string& AValue);
  // Points; 0 while left at the default size.
  int32_t Size() const;
  void SetSize(int32_t AValue);
  // Pixels at PixelsPerInch; negative: character height, positive: cell height; 0: default size.
  int32_t Height() const { return FHeight; }
  void SetHeight(int32_t AValue);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles AValue);
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch AValue);
  // Density for which Height is given; a new font takes the screen's vertical density.
  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t AValue);

  bool IsDefault() const;
  const TFontReference& Reference() const;

  // Raised after every change (the owning control's FontChanged).
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = std::move(AValue); }

 private:
  void Changed();

  std::string FName = "default";
  int32_t FHeight = 0;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
  TFontPitch FPitch = fpDefault;
  int32_t FPixelsPerInch = 96;
  TNotifyEvent FOnChange;
  mutable std::unique_ptr<TFontResource> FResource;
  mutable TFontReference FReference;
};

// ---- Pens and brushes ------------------------------------------------------------------------------
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psInsideFrame, psPattern, psClear };
enum TBrushStyle { bsSolid, bsClear };

class TPen : public TPersistent {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue) { FColor = AValue; }
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle AValue) { FStyle = AValue; }
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t AValue) { FWidth = AValue < 0 ? 0 : AValue; }

 private:
  TColor FColor = clBlack;
  TPenStyle FStyle = psSolid;
  int32_t FWidth = 1;
};

class TBrush : public TPersistent {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue) { FColor = AValue; }
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle AValue) { FStyle = AValue; }

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

// ---- Text style ------------------------------------------------------------------------------------
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

struct TTextStyle {
  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;
  bool SingleLine = false;
  bool Clipping = true;
  bool ExpandTabs = false;
  bool ShowPrefix = false;
  bool Wordbreak = false;
  bool Opaque = false;
  bool SystemFont = false;
  bool RightToLeft = false;
  bool EndEllipsis = false;
};

// ---- Canvas ----------------------------------------------------------------------------------------
class TGraphic;
class TBitmap;
struct TCanvasImpl;

// Draws with its pen, brush and font on whatever it is bound to: a bitmap, or a control while that
// control paints. All drawing is aliased, so pixel results are exact. A canvas bound to nothing
// draws nothing (text measuring still works).
class TCanvas : public TPersistent {
 public:
  TCanvas();
  ~TCanvas() override;

  TBrush& Brush() { return FBrush; }
  TPen& Pen() { return FPen; }
  TFont& Font() { return FFont; }
  const TTextStyle& TextStyle() const { return FTextStyle; }
  void SetTextStyle(const TTextStyle& AValue) { FTextStyle = AValue; }

  // Fills columns X1 .. X2 - 1 and rows Y1 .. Y2 - 1 with the brush; no outline.
  void FillRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void FillRect(const TRect& ARect);
  // Text laid out in ARect by AStyle; X, Y are the start where the style is left/top aligned.
  void TextRect(const TRect& ARect, int32_t X, int32_t Y, const std::string& AText, const TTextStyle& AStyle);
  void TextRect(const TRect& ARect, int32_t X, int32_t Y, const std::string& AText);
  // Top-left corner of the first character cell at (X, Y); background box unless the brush is clear.
  void TextOut(int32_t X, int32_t Y, const std::string& AText);
  int32_t TextWidth(const std::string& AText);
  int32_t TextHeight(const std::string& AText);
  TSize TextExtent(const std::string& AText);
  // Unscaled copy with the top-left corner at (X, Y); what falls outside the clip is dropped.
  void Draw(int32_t X, int32_t Y, const TGraphic* AGraphic);
  void Draw(int32_t X, int32_t Y, const TGraphic& AGraphic) { Draw(X, Y, &AGraphic); }
  // Closed polygon through the points, filled with the brush and outlined with the pen.
  void Polygon(const std::vector<TPoint>& APoints);
  void Polygon(const TPoint* APoints, int32_t ACount);
  // Ellipse in the box spanned by the corners (right and bottom exclusive), pen outline, brush fill.
  void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void Ellipse(const TRect& ARect);
  // Outline with the pen, filled with the brush (right and bottom exclusive).
  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void MoveTo(int32_t X, int32_t Y);
  void LineTo(int32_t X, int32_t Y);

  // Pixel access; reading works on bitmap canvases (anything else reads clNone).
  TColor Pixels(int32_t X, int32_t Y) const;
  void SetPixels(int32_t X, int32_t Y, TColor AColor);

  bool HandleAllocated() const;
  // What drawing can change: a bitmap's whole size; while a control paints, the part of it being
  // painted (in the control's coordinates, inside its area and its window); nothing when unbound.
  TRect ClipRect() const;

  // Back end binding, used inside the layer.
  TCanvasImpl& Impl() { return *FImpl; }

 private:
  TBrush FBrush;
  TPen FPen;
  TFont FFont;
  TTextStyle FTextStyle;
  std::unique_ptr<TCanvasImpl> FImpl;
};

// ---- Graphics and bitmaps --------------------------------------------------------------------------
class TGraphic : public TPersistent {
 public:
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  bool Empty() const { return Width() == 0 || Height() == 0; }
};

struct TBitmapImage;

// An off-screen raster of 32-bit pixels (blue, green, red, unused byte in memory order); a new
// bitmap's pixels are white.
class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;

  void SetSize(int32_t AWidth, int32_t AHeight);
  int32_t Width() const override;
  int32_t Height() const override;
  void SetWidth(int32_t AValue) { SetSize(AValue, Height()); }
  void SetHeight(int32_t AValue) { SetSize(Width(), AValue); }
  TCanvas& Canvas();

  // The pixels of row Y, 4 bytes per pixel (B, G, R, unused); valid until the next drawing.
  const uint8_t* ScanLine(int32_t Y) const;
  int32_t BytesPerLine() const;

  // Back end access, used inside the layer.
  TBitmapImage& Image() const { return *FImage; }

 private:
  std::unique_ptr<TBitmapImage> FImage;
  TCanvas FCanvas;
};
