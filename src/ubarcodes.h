// The barcode controls: a graphic control that owns a symbol record, has the encoder fill it
// whenever its text, an option, its font or its size changes, and paints the module matrix
// scaled into its bounds (or the encoder's message when the text cannot be encoded).
//
//   TGraphicControl > TBarcodeCustomBase > TBarcodeCustomText > TCustomBarcode
//                   > TSimpleBarcode > TBarcodeSquare > TBarcodeQR
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

#include "classes.h"
#include "controls.h"
#include "graphics.h"
#include "symbol_types.h"
#include "udrawers.h"

// clang-format off
enum TBarcodeType : int32_t {
  bctCode11, bctCode128, bctEAN128, bctCode25DataLogic, bctCode25IATA, bctCode25Industrial,
  bctCode25Interleaved, bctCode25Standard, bctITF14, bctCode39, bctCode39Ext, bctLOGMARS, bctCode93,
  bctEAN, bctEAN14, bctISBN, bctNVE18, bctUPCA, bctUPCE, bctChannelCode, bctPlessey, bctMSIPlessey,
  bctTelepen, bctTelepenNum, bctCodaBar, bctCode32, bctPharmaOne, bctPharmaTwo, bctPZN7, bctPZN8,
  bctAustraliaPostCustomer, bctAustraliaPostReplyPaid, bctAustraliaPostRoute,
  bctAustraliaPostRedirect, bctDaft, bctDeutschePostIdentCode, bctDeutschePostLeitCode, bctFIM,
  bctJapanPost, bctKix, bctKoreaPost, bctPlanet, bctPostNet, bctRM4SCC, bctPDF417, bctPDF417trunc,
  bctMicroPDF417, bctQR, bctMicroQR, bctAztec, bctAztecRune, bctDataMatrix, bctMaxicode
};
// clang-format on
using TBarcodeTypes = TSet<TBarcodeType>;

enum TBarcodeBearerBarMode : int32_t { bbmNone, bbmBearerBars, bbmBox };

enum TBarcodeQR_ECCLevel : int32_t {
  eBarcodeQR_ECCLevel_Auto,
  eBarcodeQR_ECCLevel_L,
  eBarcodeQR_ECCLevel_M,
  eBarcodeQR_ECCLevel_Q,
  eBarcodeQR_ECCLevel_H
};

// The encoder's symbology number of a barcode type, or -1 when it has none.
int32_t GetSymbology(TBarcodeType ABarcodeType);
// A colour as six upper-case hexadecimal digits RRGGBB followed by four NULs.
TColorChars ColorToChars(TGraphicsColor AColor);
// Pixel height of a font ("Tg": a capital and a descender).
int32_t GetTextHeight(const TFont& AFont);
// Point size of a font from the pixel height its font data reports at a pixel density.
int32_t FontSizeFromFontData(int32_t AHeight, int32_t APixelsPerInch);

// What the base constructors need to know about the class actually being built. C++ runs a base
// constructor as the base class, so the final class hands its facts down explicitly. (The class
// name needs no entry: the sample text follows the object's own class, see TBarcodeCustomText.)
struct TBarcodeClassInfo {
  TSize DefaultSize;                // GetControlClassDefaultSize of the class
  int32_t RecommendedScale;         // what its SetRecommendedSymbolSizeParams puts in FScale
  int32_t RecommendedSymbolHeight;  // ... and in FSymbolHeight
  TBarcodeType BarcodeType;         // the type the class starts with
  TBarcodeTypes ValidBarcodeTypes;  // the types the class accepts
};

class TBarcodeCustomBase : public TGraphicControl {
 public:
  ~TBarcodeCustomBase() override;

  static TSize GetControlClassDefaultSize() { return Size(200, 80); }

 protected:
  // Virtual operations introduced here, in slot order.
  virtual void InitSymbol(int32_t ASymbology);
  virtual void IntfPaintOnCanvas(TCanvas& aTargetCanvas, const TRect& aRect);
  virtual void SetRecommendedSymbolSizeParams();

 public:
  virtual void Generate() = 0;
  virtual void PaintOnCanvas(TCanvas& ACanvas, const TRect& ARect);

  TGraphicsColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TGraphicsColor AValue);
  TBarcodeBearerBarMode BearerBarMode() const { return FBearerBarMode; }
  void SetBearerBarMode(TBarcodeBearerBarMode AValue);
  TGraphicsColor ForegroundColor() const { return FForegroundColor; }
  void SetForegroundColor(TGraphicsColor AValue);
  const std::string& ErrorString() const { return FLastErrorString; }
  int32_t Margin() const { return FMargin; }
  void SetMargin(int32_t AValue);
  bool RecommendedSymbolSize() const { return FRecommendedSymbolSize; }
  void SetRecommendedSymbolSize(bool AValue);
  int32_t Scale() const { return FScale; }
  void SetScale(int32_t AValue);
  int32_t SymbolHeight() const { return FSymbolHeight; }
  void SetSymbolHeight(int32_t AValue);
  int32_t MinSymbolHeight() const { return FMinSymbolHeight; }
  void SetMinSymbolHeight(int32_t AValue);
  int32_t WhitespaceWidth() const { return FWhitespaceWidth; }
  void SetWhitespaceWidth(int32_t AValue);

  // The current symbol record (none before the first generation with a text).
  const bc_symbol* Symbol() const { return FSymbol; }

 protected:
  TBarcodeCustomBase(TComponent* AOwner, const TBarcodeClassInfo& AClassInfo);

  void Paint() override;
  void DoOnResize() override;

  void GenerateAndInvalidate();
  void UpdateAutoSize();

  const TBarcodeClassInfo& ClassInfo() const { return *FClassInfo; }
  bc_symbol* SymbolRecord() const { return FSymbol; }
  // Releases the current record (with its rendering), if any.
  void DeleteSymbol();
  // Takes ownership of a fresh record; the previous one must already be gone.
  void AdoptSymbol(bc_symbol* ASymbol) { FSymbol = ASymbol; }
  void SetLastErrorString(const std::string& AValue) { FLastErrorString = AValue; }
  void WriteScale(int32_t AValue) { FScale = AValue; }
  void WriteSymbolHeight(int32_t AValue) { FSymbolHeight = AValue; }
  void WriteWhitespaceWidth(int32_t AValue) { FWhitespaceWidth = AValue; }

  int32_t FIsPainting = 0;

 private:
  const TBarcodeClassInfo* FClassInfo;
  bc_symbol* FSymbol = nullptr;
  TGraphicsColor FBackgroundColor = 0;
  TBarcodeBearerBarMode FBearerBarMode = bbmNone;
  TGraphicsColor FForegroundColor = 0;
  std::string FLastErrorString;
  int32_t FMargin = 0;
  bool FRecommendedSymbolSize = false;
  int32_t FScale = 0;
  int32_t FSymbolHeight = 0;
  int32_t FMinSymbolHeight = 0;
  int32_t FWhitespaceWidth = 0;
};

// The text to encode. A control starts with its sample text, the name of its class ("TBarcodeQR",
// or the name of a class derived from it).
class TBarcodeCustomText : public TBarcodeCustomBase {
 public:
  // Never empty once the control is constructed.
  const std::string& Text() const;
  void SetText(const std::string& AValue);
  bool ShowHumanReadableText() const { return FShowHumanReadableText; }
  void SetShowHumanReadableText(bool AValue);

 protected:
  TBarcodeCustomText(TComponent* AOwner, const TBarcodeClassInfo& AClassInfo);

  virtual std::string GetSampleText() const;

  // The platform's own text access reaches the barcode text.
  std::string RealGetText() const override { return Text(); }
  void RealSetText(const std::string& AValue) override { SetText(AValue); }

  // Stores the sample text directly, without generating (the constructors' way).
  void StoreSampleText();
  void WriteShowHumanReadableText(bool AValue) { FShowHumanReadableText = AValue; }

 private:
  // While FText holds a sample text, the class it names; none once it holds a text of its own. A
  // sample text stored by a base constructor names that base (C++ builds an object base first), so
  // it is renamed after the object's own class when it is next read.
  mutable std::string FText;
  mutable const std::type_info* FSampleTextClass = nullptr;
  bool FShowHumanReadableText = false;
};

class TCustomBarcode : public TBarcodeCustomText {
 public:
  explicit TCustomBarcode(TComponent* AOwner);

  void Generate() override;

  TBarcodeType BarcodeType() const { return FBarcodeType; }
  void SetBarcodeType(TBarcodeType AValue);

 protected:
  TCustomBarcode(TComponent* AOwner, const TBarcodeClassInfo& AClassInfo);

  void InitSymbol(int32_t ASymbology) override;
  void FontChanged(TObject* Sender) override;

  virtual int32_t InternalGenerate();

  TBarcodeType FBarcodeType;
  int32_t FErrorCode = 0;
  TBarcodeTypes FValidBarcodeTypes;
};

// Rendering, sizing and painting of linear symbols; the square classes override the sizing.
class TSimpleBarcode : public TCustomBarcode {
 public:
  explicit TSimpleBarcode(TComponent* AOwner);

  void PaintOnCanvas(TCanvas& ACanvas, const TRect& ARect) override;

  bool AddCheckSum() const { return FAddCheckSum; }
  void SetAddCheckSum(bool AValue);
  bool DisplayCheckSum() const { return FDisplayCheckSum; }
  void SetDisplayCheckSum(bool AValue);

 protected:
  TSimpleBarcode(TComponent* AOwner, const TBarcodeClassInfo& AClassInfo);

  void IntfPaintOnCanvas(TCanvas& aTargetCanvas, const TRect& aRect) override;
  int32_t InternalGenerate() override;
  void Paint() override;
  void CalculatePreferredSize(int32_t& PreferredWidth, int32_t& PreferredHeight,
                              bool WithThemeSpace) override;

  // Virtual operations introduced here, in slot order. Lengths and positions of the layout are 64-bit:
  // a Scale near the 32-bit limit times the module count, or twice such a Margin, needs more bits.
  virtual int32_t CalcFactor(int32_t AWidth, int32_t AHeight);
  virtual void CalcSize(int32_t AFactor, int64_t& ATotalWidth, int64_t& ATotalHeight, int64_t& ASymbolWidth,
                        int64_t& ASymbolHeight, int64_t& ATextWidth, int64_t& ATextHeight,
                        int64_t& ABorderWidth, int64_t& AWhitespaceWidth);
  virtual int64_t CalcSymbolStart(int64_t ABorderWidth, int64_t AWhiteSpaceWidth);
  virtual void DrawBarcode(TBasicBarcodeDrawer& ADrawer, double AFactor);
  virtual void Render(int32_t AWidth, int32_t AHeight);
  virtual void RenderSymbol(int64_t xLeft, int64_t yTop, int64_t ASymbolWidth, int64_t ASymbolHeight,
                            int64_t ATextHeight, int32_t AFactor);
  virtual void RenderText(int64_t ASymbolWidth, int64_t ASymbolStart, int64_t ATextPos);

  PBcRenderLine GetLastLine() const;
  void GetTextSize(const std::string& AText, int32_t& AWidth, int32_t& AHeight);
  void RenderBearerBars(int64_t AWidth, int64_t AHeight, int64_t ABorder, PBcRenderLine& ALastLine);
  void RenderBox(int64_t AWidth, int64_t AHeight, int64_t ABorder, PBcRenderLine& ALastLine);

  // What CalcSize gives for a factor, in one record.
  struct TLayout {
    int64_t TotalWidth = 0, TotalHeight = 0, SymbolWidth = 0, SymbolHeight = 0;
    int64_t TextWidth = 0, TextHeight = 0, BorderWidth = 0, WhitespaceWidth = 0;
  };
  TLayout Layout(int32_t AFactor);

  // A control colour made concrete: clDefault asks the control's default of AKind.
  TGraphicsColor ResolveColor(TGraphicsColor AColor, TDefaultColorType AKind);

 private:
  void PaintErrorMessage();
  void PaintSymbol();
  // The rendering through a canvas drawer whose drawing rectangle has these corners.
  void DrawRendering(TCanvas& ACanvas, double ALeft, double ATop, double ARight, double ABottom);

  bool FAddCheckSum = false;
  bool FDisplayCheckSum = false;
};

// Square symbols: whole-pixel square modules fitted to the smaller side, no text.
class TBarcodeSquare : public TSimpleBarcode {
 public:
  explicit TBarcodeSquare(TComponent* AOwner);

  static TSize GetControlClassDefaultSize() { return Size(88, 88); }

 protected:
  TBarcodeSquare(TComponent* AOwner, const TBarcodeClassInfo& AClassInfo);

  void SetRecommendedSymbolSizeParams() override;
  void CalculatePreferredSize(int32_t& PreferredWidth, int32_t& PreferredHeight,
                              bool WithThemeSpace) override;
  int32_t CalcFactor(int32_t AWidth, int32_t AHeight) override;
  void CalcSize(int32_t AFactor, int64_t& ATotalWidth, int64_t& ATotalHeight, int64_t& ASymbolWidth,
                int64_t& ASymbolHeight, int64_t& ATextWidth, int64_t& ATextHeight, int64_t& ABorderWidth,
                int64_t& AWhitespaceWidth) override;
  int64_t CalcSymbolStart(int64_t ABorderWidth, int64_t AWhiteSpaceWidth) override;
};

class TBarcodeQR : public TBarcodeSquare {
 public:
  explicit TBarcodeQR(TComponent* AOwner);

  TBarcodeQR_ECCLevel ECCLevel() const { return FECCLevel; }
  void SetECCLevel(TBarcodeQR_ECCLevel AValue);

 protected:
  int32_t InternalGenerate() override;
  void UpdateECCLevel();

  TBarcodeQR_ECCLevel FECCLevel = eBarcodeQR_ECCLevel_Auto;
};

// Makes TBarcodeQR and its published properties known to the form reader. Runs at start-up;
// calling it again does no harm.
void RegisterBarcodeClasses();
