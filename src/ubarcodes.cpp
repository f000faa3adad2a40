/*
 * Barcode controls built as a class chain. The base keeps the appearance options and owns the
 * encoder's bc_symbol record. The text layer supplies per-class sample text, TCustomBarcode maps
 * the barcode type to a symbology and runs the encoding, TSimpleBarcode lays out, renders and
 * paints, TBarcodeSquare sizes square symbols, and TBarcodeQR passes the text to QR_CODE. Each
 * setter calls GenerateAndInvalidate, which rebuilds the record (Generate, InitSymbol,
 * InternalGenerate). The next paint renders that record once into vector lists and replays them
 * through a drawer. The classes register themselves with the form reader when the module is
 * initialised.
 */
#include "ubarcodes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "formreader.h"
#include "symbol_basic.h"
#include "symbol_helper.h"
#include "symbol_qr.h"
#include "symbol_render.h"

namespace {

constexpr int32_t kBaseRecommendedScale = 2;
constexpr int32_t kBaseRecommendedSymbolHeight = 60;
// A scale of 0 makes Render and the square CalculatePreferredSize fit the factor to the client. A
// symbol height of 0 lets square controls take their height from their width.
constexpr int32_t kSquareRecommendedScale = 0;
constexpr int32_t kSquareRecommendedSymbolHeight = 0;

// Each class info holds the default size, the recommended scale and symbol height, the initial
// barcode type and the valid types. An empty set lets SetBarcodeType accept any type.
const TBarcodeClassInfo kCustomBarcodeInfo{TBarcodeCustomBase::GetControlClassDefaultSize(),
                                           kBaseRecommendedScale,
                                           kBaseRecommendedSymbolHeight,
                                           bctCode11,
                                           {}};
const TBarcodeClassInfo kSimpleBarcodeInfo{TBarcodeCustomBase::GetControlClassDefaultSize(),
                                           kBaseRecommendedScale,
                                           kBaseRecommendedSymbolHeight,
                                           bctCode11,
                                           {}};
const TBarcodeClassInfo kBarcodeSquareInfo{TBarcodeSquare::GetControlClassDefaultSize(),
                                           kSquareRecommendedScale,
                                           kSquareRecommendedSymbolHeight,
                                           bctCode11,
                                           {}};
// The set {bctQR} makes SetBarcodeType refuse every other type for the QR control.
const TBarcodeClassInfo kBarcodeQRInfo{TBarcodeSquare::GetControlClassDefaultSize(),
                                       kSquareRecommendedScale,
                                       kSquareRecommendedSymbolHeight,
                                       bctQR,
                                       {bctQR}};

// Symbology number of each barcode type, in the order of TBarcodeType.
constexpr std::array<int32_t, bctMaxicode + 1> kSymbologies = {
    BARCODE_CODE11,      BARCODE_CODE128,     BARCODE_EAN128,     BARCODE_C25LOGIC,    BARCODE_C25IATA,
    BARCODE_C25IND,      BARCODE_C25INTER,    BARCODE_C25MATRIX,  BARCODE_ITF14,       BARCODE_CODE39,
    BARCODE_EXCODE39,    BARCODE_LOGMARS,     BARCODE_CODE93,     BARCODE_EANX,        BARCODE_EAN14,
    BARCODE_ISBNX,       BARCODE_NVE18,       BARCODE_UPCA,       BARCODE_UPCE,        BARCODE_CHANNEL,
    BARCODE_PLESSEY,     BARCODE_MSI_PLESSEY, BARCODE_TELEPEN,    BARCODE_TELEPEN_NUM, BARCODE_CODABAR,
    BARCODE_CODE32,      BARCODE_PHARMA,      BARCODE_PHARMA_TWO, BARCODE_PZN,         BARCODE_PZN,
    BARCODE_AUSPOST,     BARCODE_AUSREPLY,    BARCODE_AUSROUTE,   BARCODE_AUSREDIRECT, BARCODE_DAFT,
    BARCODE_DPIDENT,     BARCODE_DPLEIT,      BARCODE_FIM,        BARCODE_JAPANPOST,   BARCODE_KIX,
    BARCODE_KOREAPOST,   BARCODE_PLANET,      BARCODE_POSTNET,    BARCODE_RM4SCC,      BARCODE_PDF417,
    BARCODE_PDF417TRUNC, BARCODE_MICROPDF417, BARCODE_QRCODE,     BARCODE_MICROQR,     BARCODE_AZTEC,
    BARCODE_AZRUNE,      BARCODE_DATAMATRIX,  BARCODE_MAXICODE,
};

// Quiet zones wider than this are laid out this wide. A control less than 2^23 pixels across shows
// the same either way: the picture still covers it, with the symbol centred. In return the picture
// stays within the whole numbers that the rendering's single-precision coordinates hold exactly
// (a picture larger still comes only from modules so large that no edge of them shows).
constexpr int64_t kWidestQuietZone = int64_t{1} << 22;

// Negative widths pass through unchanged. For example, a margin of 4 scaled by 3 stays 12, while a
// margin of 2^30 comes out as 2^22.
int64_t QuietZone(int64_t AWidth) { return std::min(AWidth, kWidestQuietZone); }

// Where a picture APicture pixels long, centred on a client side AClient pixels long, meets the part
// AShownFirst .. AShownLast - 1 of that side being painted: client pixels First to First + Length - 1,
// the picture starting at Start relative to First.
struct TShownSpan {
  int32_t First = 0;
  int32_t Length = 0;
  // While Length is positive, Start is zero or negative. It is the bitmap coordinate at which
  // picture pixel 0 lies: a picture starting 100 pixels before First gives Start -100.
  int64_t Start = 0;
};

// Example: a picture of 300 on a client of 200, painted over 50..150, gives start (200-300)/2 =
// -50. First is clamped to 50, and last = clamp(250, 50, 150) = 150, so Length is 100 and Start is
// -100. A picture of 101 on 200 starts at 49, which leaves 49 free pixels on the left and 50 on
// the right.
TShownSpan ShownSpan(int64_t APicture, int32_t AClient, int32_t AShownFirst, int32_t AShownLast) {
  // A negative client size counts as 0, and the painted range is first forced into 0..client and
  // into order.
  const int64_t client = std::max(AClient, 0);
  const int64_t shownFirst = std::clamp<int64_t>(AShownFirst, 0, client);
  const int64_t shownLast = std::clamp<int64_t>(AShownLast, shownFirst, client);
  // Truncating division: an odd pixel of free space or overlap falls to the right and bottom.
  const int64_t start = (client - APicture) / 2;
  // A start beyond shownLast clamps first to shownLast, and last cannot fall below first, so
  // Length is never negative.
  const int64_t first = std::clamp<int64_t>(start, shownFirst, shownLast);
  const int64_t last = std::clamp<int64_t>(start + APicture, first, shownLast);
  // First and Length lie within 0..client and so fit in 32 bits. Start stays 64-bit because a huge
  // picture can begin far before the client.
  return {static_cast<int32_t>(first), static_cast<int32_t>(last - first), start - first};
}

// Keeps the nesting count of the base paint right on every way out.
class TPaintNesting {
 public:
  // Counts up when constructed and down when destroyed, so an exception thrown while painting
  // still restores FIsPainting.
  explicit TPaintNesting(int32_t& ACounter) : FCounter(ACounter) { ++FCounter; }
  ~TPaintNesting() { --FCounter; }
  // A copy would decrement the counter a second time.
  TPaintNesting(const TPaintNesting&) = delete;
  TPaintNesting& operator=(const TPaintNesting&) = delete;

 private:
  int32_t& FCounter;
};

}  // namespace

// ---- Module-level functions ------------------------------------------------------------------------

int32_t GetSymbology(TBarcodeType ABarcodeType) {
  // Any index outside kSymbologies gives -1. Generate turns that into an exception, and InitSymbol
  // ignores it.
  const auto index = static_cast<int32_t>(ABarcodeType);
  if (index < 0 || index >= static_cast<int32_t>(kSymbologies.size())) return -1;
  return kSymbologies[static_cast<size_t>(index)];
}

// Produces two uppercase hexadecimal digits per component: red 255, green 128 and blue 0 give
// "FF8000". Only those six characters are copied into the zeroed array, so the result stays
// NUL-terminated.
TColorChars ColorToChars(TGraphicsColor AColor) {
  TColorChars result{};
  const TColor rgb = ColorToRGB(AColor);
  char digits[8] = {};
  std::snprintf(digits, sizeof digits, "%02X%02X%02X", Red(rgb), Green(rgb), Blue(rgb));
  std::memcpy(result.data(), digits, 6);
  return result;
}

// Measures a sample with a capital and a descender, using the given font on a throwaway bitmap, to
// get a line height for the record.
int32_t GetTextHeight(const TFont& AFont) {
  TBitmap bitmap;
  bitmap.SetSize(10, 10);
  bitmap.Canvas().Font().Assign(AFont);
  return bitmap.Canvas().TextHeight("Tg");
}

// The sign is dropped, so 13 and -13 give the same size. The 64-bit product keeps large heights
// from overflowing before the division.
int32_t FontSizeFromFontData(int32_t AHeight, int32_t APixelsPerInch) {
  // Truncating division: -13 pixels at 96 per inch is 9 points, not 10.
  int64_t size = static_cast<int64_t>(AHeight) * 72 / APixelsPerInch;
  if (size < 0) size = -size;
  return static_cast<int32_t>(size);
}

// ---- TBarcodeCustomBase ----------------------------------------------------------------------------

TBarcodeCustomBase::TBarcodeCustomBase(TComponent* AOwner, const TBarcodeClassInfo& AClassInfo)
    : TGraphicControl(AOwner), FClassInfo(&AClassInfo) {
  // Takes its initial size from the class info, whose DefaultSize the final class supplies.
  SetInitialBounds(0, 0, AClassInfo.DefaultSize.cx, AClassInfo.DefaultSize.cy);
  SetAccessibleRole(arGraphic);
  SetColor(clWhite);
  FBackgroundColor = clWhite;
  FMargin = 4;
  FForegroundColor = clBlack;
  FWhitespaceWidth = 4;
  // RecommendedSymbolSize := true with the final class's parameters. Its generation finds the
  // text still empty, so all it does is clear the message and ask for a repaint.
  FRecommendedSymbolSize = true;
  // Read from AClassInfo rather than through SetRecommendedSymbolSizeParams: a virtual call made
  // from this constructor would reach only TBarcodeCustomBase's version, not the final class's.
  FScale = AClassInfo.RecommendedScale;
  FSymbolHeight = AClassInfo.RecommendedSymbolHeight;
  FLastErrorString.clear();
  Invalidate();
}

TBarcodeCustomBase::~TBarcodeCustomBase() { DeleteSymbol(); }

// Does nothing when no record is held. Nulling the pointer lets Generate, Paint and the destructor
// all see that none is left.
void TBarcodeCustomBase::DeleteSymbol() {
  if (FSymbol == nullptr) return;
  SYMBOL_DELETE(FSymbol);
  FSymbol = nullptr;
}

// Forwards to the virtual IntfPaintOnCanvas, so a derived class draws its own way on a foreign
// canvas.
void TBarcodeCustomBase::PaintOnCanvas(TCanvas& ACanvas, const TRect& ARect) {
  IntfPaintOnCanvas(ACanvas, ARect);
}

// A symbology of -1 leaves the record as it is. Option bits are only ORed in, never cleared, which
// relies on Generate handing in a newly created record each time.
void TBarcodeCustomBase::InitSymbol(int32_t ASymbology) {
  if (ASymbology == -1) return;
  FSymbol->symbology = ASymbology;
  FSymbol->border_width = FMargin;
  FSymbol->font_height = GetTextHeight(Font());
  FSymbol->scale = static_cast<float>(FScale);
  if (FBearerBarMode == bbmBearerBars) FSymbol->output_options |= BARCODE_BIND;
  if (FBearerBarMode == bbmBox) FSymbol->output_options |= BARCODE_BOX;
  FSymbol->fgcolour = ColorToChars(FForegroundColor);
  FSymbol->bgcolour = ColorToChars(FBackgroundColor);
}

// Controls outside the TSimpleBarcode family would draw here; this system has none.
void TBarcodeCustomBase::IntfPaintOnCanvas(TCanvas& /*aTargetCanvas*/, const TRect& /*aRect*/) {}

// The base recommendation; TBarcodeSquare replaces it with zeros and hides the text.
void TBarcodeCustomBase::SetRecommendedSymbolSizeParams() {
  FScale = kBaseRecommendedScale;
  FSymbolHeight = kBaseRecommendedSymbolHeight;
}

// A paint that starts while another is running on this control returns at once.
void TBarcodeCustomBase::Paint() {
  if (FIsPainting > 0) return;
  TPaintNesting nesting(FIsPainting);
  if (FSymbol != nullptr) IntfPaintOnCanvas(Canvas(), ClientRect());
}

// The inherited handling runs first, so the regeneration sees the new client size.
void TBarcodeCustomBase::DoOnResize() {
  TGraphicControl::DoOnResize();
  // The next paint renders the new record for the new client size.
  Generate();
}

// The message is cleared before Generate, which sets it again only on failure. Invalidating last
// makes the repaint find the new record.
void TBarcodeCustomBase::GenerateAndInvalidate() {
  FLastErrorString.clear();
  Generate();
  Invalidate();
}

// Drops the cached preferred size, then lets AdjustSize ask CalculatePreferredSize again.
void TBarcodeCustomBase::UpdateAutoSize() {
  InvalidatePreferredSize();
  AdjustSize();
}

// Like every setter here, an unchanged value returns early, so no regeneration happens.
void TBarcodeCustomBase::SetBackgroundColor(TGraphicsColor AValue) {
  if (FBackgroundColor == AValue) return;
  FBackgroundColor = AValue;
  GenerateAndInvalidate();
}

void TBarcodeCustomBase::SetBearerBarMode(TBarcodeBearerBarMode AValue) {
  if (FBearerBarMode == AValue) return;
  FBearerBarMode = AValue;
  GenerateAndInvalidate();
}

void TBarcodeCustomBase::SetForegroundColor(TGraphicsColor AValue) {
  if (FForegroundColor == AValue) return;
  FForegroundColor = AValue;
  GenerateAndInvalidate();
}

void TBarcodeCustomBase::SetMargin(int32_t AValue) {
  if (FMargin == AValue) return;
  FMargin = AValue;
  GenerateAndInvalidate();
}

void TBarcodeCustomBase::SetRecommendedSymbolSize(bool AValue) {
  // Regenerates also for an unchanged value: the parameters may have been changed meanwhile.
  FRecommendedSymbolSize = AValue;
  // Unlike in the constructor, this virtual call reaches the final class, so a square control gets
  // its own values.
  if (AValue) SetRecommendedSymbolSizeParams();
  GenerateAndInvalidate();
}

// An explicit scale turns the recommendation off; otherwise Render would overwrite the scale with
// the recommended one.
void TBarcodeCustomBase::SetScale(int32_t AValue) {
  if (FScale == AValue) return;
  FScale = AValue;
  FRecommendedSymbolSize = false;
  GenerateAndInvalidate();
}

void TBarcodeCustomBase::SetSymbolHeight(int32_t AValue) {
  if (FSymbolHeight == AValue) return;
  FSymbolHeight = AValue;
  GenerateAndInvalidate();
}

// CalcSize raises the symbol height to at least this value.
void TBarcodeCustomBase::SetMinSymbolHeight(int32_t AValue) {
  if (FMinSymbolHeight == AValue) return;
  FMinSymbolHeight = AValue;
  GenerateAndInvalidate();
}

void TBarcodeCustomBase::SetWhitespaceWidth(int32_t AValue) {
  if (FWhitespaceWidth == AValue) return;
  FWhitespaceWidth = AValue;
  GenerateAndInvalidate();
}

// ---- TBarcodeCustomText ----------------------------------------------------------------------------

TBarcodeCustomText::TBarcodeCustomText(TComponent* AOwner, const TBarcodeClassInfo& AClassInfo)
    : TBarcodeCustomBase(AOwner, AClassInfo) {
  // While this constructor runs, typeid(*this) names TBarcodeCustomText. The stored class
  // therefore differs from a more derived final class, and Text() later replaces the sample with
  // the final class's own.
  StoreSampleText();
  FShowHumanReadableText = true;
}

// The sample is the text that ClassName() returns for the object.
std::string TBarcodeCustomText::GetSampleText() const { return ClassName(); }

// A non-null FSampleTextClass marks FText as the sample of that class; null marks text the user
// set.
void TBarcodeCustomText::StoreSampleText() {
  FText = GetSampleText();
  FSampleTextClass = &typeid(*this);
}

// When the sample was stored under a different class, it is recomputed for the object's current
// class on first read. Text set by the user is returned as it stands.
const std::string& TBarcodeCustomText::Text() const {
  if (FSampleTextClass != nullptr && *FSampleTextClass != typeid(*this)) {
    FText = GetSampleText();
    FSampleTextClass = &typeid(*this);
  }
  return FText;
}

// The comparison goes through Text(), so a stale sample is refreshed before being compared. An
// empty value brings back the sample rather than storing an empty string.
void TBarcodeCustomText::SetText(const std::string& AValue) {
  if (Text() == AValue) return;
  if (AValue.empty()) {
    StoreSampleText();
  } else {
    FText = AValue;
    FSampleTextClass = nullptr;
  }
  SetLastErrorString(std::string());
  GenerateAndInvalidate();
}

void TBarcodeCustomText::SetShowHumanReadableText(bool AValue) {
  if (FShowHumanReadableText == AValue) return;
  FShowHumanReadableText = AValue;
  GenerateAndInvalidate();
}

// ---- TCustomBarcode --------------------------------------------------------------------------------

TCustomBarcode::TCustomBarcode(TComponent* AOwner) : TCustomBarcode(AOwner, kCustomBarcodeInfo) {}

// The initial type and the accepted types come from the class info.
TCustomBarcode::TCustomBarcode(TComponent* AOwner, const TBarcodeClassInfo& AClassInfo)
    : TBarcodeCustomText(AOwner, AClassInfo),
      FBarcodeType(AClassInfo.BarcodeType),
      FValidBarcodeTypes(AClassInfo.ValidBarcodeTypes) {}

// Steps in order: drop the old record; stop with no record if the text is empty, so Paint shows
// only the background; map the type; create, adopt and fill a new record; encode.
void TCustomBarcode::Generate() {
  DeleteSymbol();
  if (Text().empty()) return;
  const int32_t symbology = GetSymbology(FBarcodeType);
  // By this point the old record is gone, so after the throw the control holds no symbol.
  if (symbology == -1) throw Exception("Barcode type not supported.");
  bc_symbol* symbol = SYMBOL_CREATE();
  // A null from SYMBOL_CREATE is reported as an allocation failure.
  if (symbol == nullptr) throw std::bad_alloc();
  // Adoption must come before InitSymbol, which writes through FSymbol.
  AdoptSymbol(symbol);
  InitSymbol(symbology);
  // Any nonzero status, including a warning of 1 or 2, stores errtxt as the message and skips
  // UpdateAutoSize. Paint still draws the symbol for statuses up to 2.
  FErrorCode = InternalGenerate();
  if (FErrorCode == 0) {
    UpdateAutoSize();
  } else {
    const char* message = symbol->errtxt;
    // strnlen keeps the read within the 100-byte field even when the encoder left no NUL in it.
    SetLastErrorString(std::string(message, strnlen(message, sizeof symbol->errtxt)));
  }
}

// Adds whether the human-readable text is shown to the base's settings.
void TCustomBarcode::InitSymbol(int32_t ASymbology) {
  TBarcodeCustomBase::InitSymbol(ASymbology);
  SymbolRecord()->show_hrt = ShowHumanReadableText() ? 1 : 0;
}

void TCustomBarcode::FontChanged(TObject* /*Sender*/) {
  // The record carries the font's text height. The platform's own reaction (ParentFont off) is
  // deliberately not run.
  GenerateAndInvalidate();
}

// Encodes nothing and reports success; TBarcodeQR overrides it to call the encoder.
int32_t TCustomBarcode::InternalGenerate() { return 0; }

// A type outside a non-empty valid set is dropped silently, without regenerating.
void TCustomBarcode::SetBarcodeType(TBarcodeType AValue) {
  if (FBarcodeType == AValue) return;
  // A class that names its types accepts no other.
  if (!FValidBarcodeTypes.Empty() && !FValidBarcodeTypes.Contains(AValue)) return;
  FBarcodeType = AValue;
  GenerateAndInvalidate();
}

// ---- TSimpleBarcode --------------------------------------------------------------------------------

TSimpleBarcode::TSimpleBarcode(TComponent* AOwner) : TSimpleBarcode(AOwner, kSimpleBarcodeInfo) {}

TSimpleBarcode::TSimpleBarcode(TComponent* AOwner, const TBarcodeClassInfo& AClassInfo)
    : TCustomBarcode(AOwner, AClassInfo) {
  FAddCheckSum = true;
  FDisplayCheckSum = false;
  // Stores the sample again, now under TSimpleBarcode's type; Text() still refreshes it for a more
  // derived final class.
  StoreSampleText();
}

void TSimpleBarcode::SetAddCheckSum(bool AValue) {
  if (FAddCheckSum == AValue) return;
  FAddCheckSum = AValue;
  GenerateAndInvalidate();
}

void TSimpleBarcode::SetDisplayCheckSum(bool AValue) {
  if (FDisplayCheckSum == AValue) return;
  FDisplayCheckSum = AValue;
  GenerateAndInvalidate();
}

// Builds the option bits afresh: 1 adds a check digit, and 2 shows it but only together with 1.
// Adding and displaying give 3; not adding gives 0 whatever FDisplayCheckSum holds.
int32_t TSimpleBarcode::InternalGenerate() {
  const int32_t result = TCustomBarcode::InternalGenerate();
  bc_symbol* symbol = SymbolRecord();
  symbol->option = 0;
  if (FAddCheckSum) {
    symbol->option |= 1;
    if (FDisplayCheckSum) symbol->option |= 2;
  }
  return result;
}

// ---- Sizing ----

TSimpleBarcode::TLayout TSimpleBarcode::Layout(int32_t AFactor) {
  // CalcSize is virtual, so TBarcodeSquare's sizing applies through this same call.
  TLayout l;
  CalcSize(AFactor, l.TotalWidth, l.TotalHeight, l.SymbolWidth, l.SymbolHeight, l.TextWidth, l.TextHeight,
           l.BorderWidth, l.WhitespaceWidth);
  return l;
}

// Fits as many whole module widths as the client allows, ignoring the height. A total of 100
// pixels at factor 1 on a client 350 wide gives 3. A client 80 wide gives 0, which becomes 1.
int32_t TSimpleBarcode::CalcFactor(int32_t AWidth, int32_t /*AHeight*/) {
  const int64_t totalWidth = Layout(1).TotalWidth;
  // A picture without any width at factor 1 (no modules, no quiet zone) fits any factor.
  if (totalWidth == 0) return 1;
  const int32_t factor = ClampToInt32(AWidth / totalWidth);
  return factor == 0 ? 1 : factor;
}

// Without bearer bars the quiet zones are in pixels as set; with bars or a box they grow with the
// factor. Example: factor 2, 67 modules, whitespace and margin 4, no bars, height 60, text 15. The
// symbol is 134 wide, the total width 142, and the total height 8 + 60 + 15 = 83.
void TSimpleBarcode::CalcSize(int32_t AFactor, int64_t& ATotalWidth, int64_t& ATotalHeight,
                              int64_t& ASymbolWidth, int64_t& ASymbolHeight, int64_t& ATextWidth,
                              int64_t& ATextHeight, int64_t& ABorderWidth, int64_t& AWhitespaceWidth) {
  const bc_symbol* symbol = SymbolRecord();
  ATextWidth = 0;
  ATextHeight = 0;
  // Text is measured only when it is shown and a record exists; an empty text measures 0 by 0.
  if (ShowHumanReadableText() && symbol != nullptr) {
    const std::string text = symbol->GetText();
    int32_t textWidth = 0, textHeight = 0;
    if (!text.empty()) GetTextSize(text, textWidth, textHeight);
    ATextWidth = textWidth;
    ATextHeight = textHeight;
  }
  ASymbolWidth = int64_t{AFactor} * (symbol != nullptr ? symbol->width : 0);
  // Bearer bars and boxes scale the quiet zones with the modules.
  const int64_t scaling = BearerBarMode() != bbmNone ? AFactor : 1;
  ABorderWidth = QuietZone(scaling * Margin());
  AWhitespaceWidth = QuietZone(scaling * WhitespaceWidth());
  ATotalWidth = ASymbolWidth + 2 * AWhitespaceWidth;
  if (BearerBarMode() == bbmBox) ATotalWidth += 2 * ABorderWidth;
  if (SymbolHeight() != 0) {
    ASymbolHeight = std::max(SymbolHeight(), MinSymbolHeight());
    ATotalHeight = 2 * ABorderWidth + ASymbolHeight + ATextHeight;
  } else {
    // With no fixed height, the symbol takes what the client leaves. A client 50 high with a
    // border of 4 and text of 15 leaves 27. A minimum of 30 then raises the total to 53, taller
    // than the client.
    ATotalHeight = ClientHeight();
    ASymbolHeight = ATotalHeight - 2 * ABorderWidth - ATextHeight;
    if (ASymbolHeight < MinSymbolHeight()) {
      ASymbolHeight = MinSymbolHeight();
      ATotalHeight = 2 * ABorderWidth + ASymbolHeight + ATextHeight;
    }
  }
}

// In box mode the box's side bars lie between the whitespace and the symbol.
int64_t TSimpleBarcode::CalcSymbolStart(int64_t ABorderWidth, int64_t AWhiteSpaceWidth) {
  return BearerBarMode() == bbmBox ? AWhiteSpaceWidth + ABorderWidth : AWhiteSpaceWidth;
}

// Measures with the control's font on a one-pixel bitmap, so no window canvas is needed.
void TSimpleBarcode::GetTextSize(const std::string& AText, int32_t& AWidth, int32_t& AHeight) {
  TBitmap bitmap;
  bitmap.SetSize(1, 1);
  bitmap.Canvas().SetPixels(0, 0, clWhite);
  bitmap.Canvas().Font().Assign(Font());
  const TSize extent = bitmap.Canvas().TextExtent(AText);
  AWidth = extent.cx;
  AHeight = extent.cy;
}

void TSimpleBarcode::CalculatePreferredSize(int32_t& PreferredWidth, int32_t& PreferredHeight,
                                            bool WithThemeSpace) {
  TCustomBarcode::CalculatePreferredSize(PreferredWidth, PreferredHeight, WithThemeSpace);
  // With a zero Scale or SymbolHeight the size follows the client instead, so the inherited
  // preferred size is kept.
  if (Scale() == 0 || SymbolHeight() == 0 || SymbolRecord() == nullptr) return;
  const TLayout layout = Layout(Scale());
  PreferredWidth = ClampToInt32(layout.TotalWidth);
  PreferredHeight = ClampToInt32(layout.TotalHeight);
}

// ---- Rendering ----

void TSimpleBarcode::Render(int32_t AWidth, int32_t AHeight) {
  bc_symbol* symbol = SymbolRecord();
  // Renders at most once per record. Generate makes a fresh record, and that brings a fresh
  // rendering.
  if (symbol->rendered != nullptr) return;
  // The recommendation is applied before the factor and layout read Scale and SymbolHeight.
  if (RecommendedSymbolSize()) SetRecommendedSymbolSizeParams();
  // Released by SYMBOL_DELETE together with the symbol.
  symbol->rendered = new bc_render{};

  const int32_t factor = Scale() > 0 ? Scale() : CalcFactor(AWidth, AHeight);
  const TLayout layout = Layout(factor);

  int64_t pictureWidth = layout.TotalWidth;
  int64_t symbolLeft = 0;
  // Example: text 200 wide and a symbol 134 wide give a picture 200 wide with the symbol at 33.
  // The whitespace is not added in this case.
  if (layout.TextWidth > layout.TotalWidth) {
    // The text is wider than the symbol: centre the symbol under it.
    pictureWidth = layout.TextWidth;
    symbolLeft = (layout.TextWidth - layout.SymbolWidth) / 2;
  } else {
    symbolLeft = CalcSymbolStart(layout.BorderWidth, layout.WhitespaceWidth);
  }
  const int64_t pictureHeight = layout.TotalHeight;

  // The symbol starts one border width down, leaving room for a top bearer bar.
  RenderSymbol(symbolLeft, layout.BorderWidth, layout.SymbolWidth, layout.SymbolHeight, layout.TextHeight,
               factor);
  if (ShowHumanReadableText())
    RenderText(layout.SymbolWidth, symbolLeft, layout.TotalHeight - layout.TextHeight);
  // RenderSymbol kept its tail privately, so the tail is found again by walking the list.
  PBcRenderLine last = GetLastLine();
  // Box mode also gets the horizontal bars, since it too differs from bbmNone.
  if (BearerBarMode() != bbmNone)
    RenderBearerBars(pictureWidth, layout.SymbolHeight, layout.BorderWidth, last);
  if (BearerBarMode() == bbmBox) RenderBox(pictureWidth, layout.SymbolHeight, layout.BorderWidth, last);
  symbol->rendered->exact_width = static_cast<float>(pictureWidth);
  symbol->rendered->exact_height = static_cast<float>(pictureHeight);
}

// Row heights follow each row's share of the height sum. With heights {10, 20} and 60 pixels, the
// total is 30, so the rows get 20 and 40. When all heights are 0, every row gets ASymbolHeight /
// rows, truncated.
void TSimpleBarcode::RenderSymbol(int64_t xLeft, int64_t yTop, int64_t /*ASymbolWidth*/,
                                  int64_t ASymbolHeight, int64_t /*ATextHeight*/, int32_t AFactor) {
  bc_symbol* symbol = SymbolRecord();
  // Null for a fresh rendering; passed by reference so each append moves it forward.
  PBcRenderLine last = GetLastLine();
  int64_t total = 0;
  for (int32_t r = 0; r < symbol->rows; ++r) total += symbol->row_height[r];

  int64_t y = yTop;
  for (int32_t r = 0; r < symbol->rows; ++r) {
    // Rounded shares are not corrected to add up: the symbol may come out a pixel short or long. The
    // product in double precision is the exact one, rounded once, like a 64-bit product turned double.
    const int64_t h = total == 0
                          ? ASymbolHeight / symbol->rows
                          : RoundToPixel64(static_cast<double>(symbol->row_height[r]) *
                                           static_cast<double>(ASymbolHeight) / static_cast<double>(total));
    int64_t x = xLeft;
    // Runs alternate from module 0's colour. Modules 1,1,0,1 at factor 2 give a dark bar 4 wide at
    // xLeft and one 2 wide at xLeft + 6.
    bool dark = MODULE_IS_SET(symbol, r, 0);
    int32_t i = 0;
    while (i < symbol->width) {
      int32_t run = 1;
      while (i + run < symbol->width && MODULE_IS_SET(symbol, r, i + run) == dark) ++run;
      // Light runs only advance: the painter lays the background under the picture.
      if (dark) {
        // Arguments are x, y, width then length: the run's pixel width and the row's height.
        RENDER_PLOT_ADD_LINE(
            symbol,
            RENDER_PLOT_CREATE_LINE(static_cast<float>(x), static_cast<float>(y),
                                    static_cast<float>(int64_t{run} * AFactor), static_cast<float>(h)),
            last);
      }
      i += run;
      x += int64_t{run} * AFactor;
      dark = !dark;
    }
    // Each row starts where the rounded previous one ended, so rows meet without gaps.
    y += h;
  }
}

// Places the text's horizontal centre at the symbol's centre and its top at ATextPos.
void TSimpleBarcode::RenderText(int64_t ASymbolWidth, int64_t ASymbolStart, int64_t ATextPos) {
  bc_symbol* symbol = SymbolRecord();
  // GetText stops at the field's end even when the encoder left no NUL in it.
  const std::string text = symbol->GetText();
  // A null tail makes this string the head of the strings list; it is the only string a rendering
  // adds.
  PBcRenderString last = nullptr;
  RENDER_PLOT_ADD_STRING(symbol, reinterpret_cast<const uint8_t*>(text.c_str()),
                         static_cast<float>(ASymbolWidth / 2 + ASymbolStart), static_cast<float>(ATextPos),
                         0.0f, 0.0f, last);
}

// Two bars across the whole picture, each one border high. A border of 8 and a symbol 60 high put
// them at 0..8 and 68..76.
void TSimpleBarcode::RenderBearerBars(int64_t AWidth, int64_t AHeight, int64_t ABorder,
                                      PBcRenderLine& ALastLine) {
  bc_symbol* symbol = SymbolRecord();
  RENDER_PLOT_ADD_LINE(
      symbol, RENDER_PLOT_CREATE_LINE(0.0f, 0.0f, static_cast<float>(AWidth), static_cast<float>(ABorder)),
      ALastLine);
  RENDER_PLOT_ADD_LINE(symbol,
                       RENDER_PLOT_CREATE_LINE(0.0f, static_cast<float>(AHeight + ABorder),
                                               static_cast<float>(AWidth), static_cast<float>(ABorder)),
                       ALastLine);
}

// Two vertical sides, each one border wide, spanning the symbol plus both bars. A picture 200 wide
// with a border of 8 gives sides at 0..8 and 192..200.
void TSimpleBarcode::RenderBox(int64_t AWidth, int64_t AHeight, int64_t ABorder, PBcRenderLine& ALastLine) {
  bc_symbol* symbol = SymbolRecord();
  const auto fullHeight = static_cast<float>(AHeight + 2 * ABorder);
  RENDER_PLOT_ADD_LINE(symbol, RENDER_PLOT_CREATE_LINE(0.0f, 0.0f, static_cast<float>(ABorder), fullHeight),
                       ALastLine);
  RENDER_PLOT_ADD_LINE(symbol,
                       RENDER_PLOT_CREATE_LINE(static_cast<float>(AWidth - ABorder), 0.0f,
                                               static_cast<float>(ABorder), fullHeight),
                       ALastLine);
}

// Walks the whole list; null when there is no record, no rendering or no lines.
PBcRenderLine TSimpleBarcode::GetLastLine() const {
  const bc_symbol* symbol = SymbolRecord();
  if (symbol == nullptr || symbol->rendered == nullptr || symbol->rendered->lines == nullptr) return nullptr;
  PBcRenderLine line = symbol->rendered->lines;
  while (line->next != nullptr) line = line->next;
  return line;
}

// ---- Painting ----

TGraphicsColor TSimpleBarcode::ResolveColor(TGraphicsColor AColor, TDefaultColorType AKind) {
  // clDefault takes the platform default of the given kind; any other colour resolves to RGB.
  return AColor == clDefault ? GetDefaultColor(AKind) : ColorToRGB(AColor);
}

// The whole client is filled with the control's colour first, so every outcome below starts from a
// cleared area.
void TSimpleBarcode::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Brush().SetColor(ResolveColor(Color(), dctBrush));
  canvas.FillRect(0, 0, ClientWidth(), ClientHeight());
  bc_symbol* symbol = SymbolRecord();
  // With no record or no text, only the background shows.
  if (symbol == nullptr || Text().empty()) return;
  // Also a failed encoding gets its rendering, before the status is looked at.
  if (symbol->rendered == nullptr) Render(ClientWidth(), ClientHeight());
  // Statuses above 2 are failures and show the message; 0 to 2 show the symbol.
  if (FErrorCode > 2) {
    PaintErrorMessage();
  } else {
    PaintSymbol();
  }
}

// Centred and word-wrapped over the whole client, with "Error:" on its own line above the message.
void TSimpleBarcode::PaintErrorMessage() {
  TCanvas& canvas = Canvas();
  TTextStyle style = canvas.TextStyle();
  style.Alignment = taCenter;
  style.Layout = tlCenter;
  style.SingleLine = false;
  style.Wordbreak = true;
  canvas.Font().Assign(Font());
  const std::string message = "Error: \r\n" + ErrorString();
  canvas.TextRect(ClientRect(), 0, 0, message, style);
}

void TSimpleBarcode::PaintSymbol() {
  const bc_render* rendering = SymbolRecord()->rendered;
  // The picture is centred on the control, and only the part of it that falls on the part of the
  // control being painted goes into the bitmap: a huge Scale or Margin, or a control that AutoSize
  // made as large, costs no more than the window shows. A picture without pixels (a margin negative
  // enough to eat the symbol) shows nothing.
  const int64_t w = RoundToPixel64(rendering->exact_width);
  const int64_t h = RoundToPixel64(rendering->exact_height);
  const TRect shown = Canvas().ClipRect();
  const TShownSpan across = ShownSpan(w, ClientWidth(), shown.Left, shown.Right);
  const TShownSpan down = ShownSpan(h, ClientHeight(), shown.Top, shown.Bottom);
  // A clip that misses the picture, or a picture with no pixels, draws nothing.
  if (across.Length <= 0 || down.Length <= 0) return;
  TBitmap bitmap;
  bitmap.SetSize(across.Length, down.Length);
  // The picture's rectangle is given in bitmap coordinates. With Start -100 and w 300 it spans
  // -100..200, so the 100 bitmap columns hold picture pixels 100..199.
  DrawRendering(bitmap.Canvas(), static_cast<double>(across.Start), static_cast<double>(down.Start),
                static_cast<double>(across.Start + w), static_cast<double>(down.Start + h));
  Canvas().Draw(across.First, down.First, bitmap);
}

// Renders for the target rectangle when no rendering exists yet, with its 64-bit width and height
// clamped to 32 bits. An existing rendering is reused as it stands.
void TSimpleBarcode::IntfPaintOnCanvas(TCanvas& aTargetCanvas, const TRect& aRect) {
  bc_symbol* symbol = SymbolRecord();
  if (symbol == nullptr) return;
  if (symbol->rendered == nullptr)
    Render(ClampToInt32(int64_t{aRect.Right} - aRect.Left), ClampToInt32(int64_t{aRect.Bottom} - aRect.Top));
  DrawRendering(aTargetCanvas, aRect.Left, aRect.Top, aRect.Right, aRect.Bottom);
}

// Draws at factor 1.0, so rendered coordinates reach the drawer unscaled, within the given
// rectangle.
void TSimpleBarcode::DrawRendering(TCanvas& ACanvas, double ALeft, double ATop, double ARight,
                                   double ABottom) {
  TCanvasBarcodeDrawer drawer(&ACanvas, ALeft, ATop, ARight, ABottom);
  DrawBarcode(drawer, 1.0);
}

void TSimpleBarcode::PaintOnCanvas(TCanvas& ACanvas, const TRect& ARect) {
  IntfPaintOnCanvas(ACanvas, ARect);
}

void TSimpleBarcode::DrawBarcode(TBasicBarcodeDrawer& ADrawer, double AFactor) {
  const bc_symbol* symbol = SymbolRecord();
  if (symbol == nullptr || symbol->rendered == nullptr) return;
  const bc_render* rendering = symbol->rendered;
  const TFont& font = Font();

  ADrawer.SetBackColor(ResolveColor(BackgroundColor(), dctBrush));
  // Bars take the default text colour, not the default background.
  ADrawer.SetBarColor(ResolveColor(ForegroundColor(), dctFont));
  ADrawer.SetTextColor(ResolveColor(font.Color(), dctFont));
  ADrawer.SetFontName(font.Name());
  ADrawer.SetFontSize(font.Size());
  // A font named "default", or of size 0, is resolved to what the platform actually selects.
  const bool defaultName = font.Name() == "default";
  if (defaultName || font.Size() == 0) {
    // Ask what the font really selects on this system.
    const TFontData data = GetFontData(font.Reference().Handle);
    if (defaultName) ADrawer.SetFontName(data.Name);
    if (font.Size() == 0) ADrawer.SetFontSize(FontSizeFromFontData(data.Height, font.PixelsPerInch()));
  }
  ADrawer.SetFontStyle(font.Style());

  ADrawer.BeginDrawing();
  // Each bar's edges are summed in float and then scaled; width is its horizontal extent and
  // length its vertical one.
  for (const bc_render_line* line = rendering->lines; line != nullptr; line = line->next) {
    const float right = line->x + line->width;
    const float bottom = line->y + line->length;
    ADrawer.DrawBar(static_cast<double>(line->x) * AFactor, static_cast<double>(line->y) * AFactor,
                    static_cast<double>(right) * AFactor, static_cast<double>(bottom) * AFactor);
  }
  // Strings are drawn only while the text is shown, even when the rendering holds some.
  if (ShowHumanReadableText()) {
    for (const bc_render_string* item = rendering->strings; item != nullptr; item = item->next) {
      ADrawer.DrawCenteredText(static_cast<double>(item->x) * AFactor, static_cast<double>(item->y) * AFactor,
                               std::string(reinterpret_cast<const char*>(item->text)));
    }
  }
  ADrawer.EndDrawing();
}

// ---- TBarcodeSquare --------------------------------------------------------------------------------

TBarcodeSquare::TBarcodeSquare(TComponent* AOwner) : TBarcodeSquare(AOwner, kBarcodeSquareInfo) {}

// Scale 0 fits the symbol to the client, and SymbolHeight 0 makes the height equal the width; text
// and whitespace are off.
TBarcodeSquare::TBarcodeSquare(TComponent* AOwner, const TBarcodeClassInfo& AClassInfo)
    : TSimpleBarcode(AOwner, AClassInfo) {
  WriteScale(0);
  WriteShowHumanReadableText(false);
  WriteSymbolHeight(0);
  WriteWhitespaceWidth(0);
  // Created while loading, the initial bounds were skipped: give it a size until the stored one.
  if (Width() == 0 || Height() == 0) {
    SetWidth(GetControlClassDefaultSize().cx);
    SetHeight(GetControlClassDefaultSize().cy);
  }
}

// Also hides the text, which square symbols never show.
void TBarcodeSquare::SetRecommendedSymbolSizeParams() {
  WriteScale(kSquareRecommendedScale);
  WriteSymbolHeight(kSquareRecommendedSymbolHeight);
  WriteShowHumanReadableText(false);
}

// Example: a client of 200 by 150 and 25 modules give 150 / 25 = 6. With a margin of 4 the picture
// is 158 high, and PaintSymbol crops it centred.
int32_t TBarcodeSquare::CalcFactor(int32_t AWidth, int32_t AHeight) {
  const bc_symbol* symbol = SymbolRecord();
  if (symbol == nullptr || symbol->width == 0) return 1;
  // The margin is added afterwards, not taken from the area.
  const int32_t factor = std::min(AWidth, AHeight) / symbol->width;
  return factor == 0 ? 1 : factor;
}

void TBarcodeSquare::CalcSize(int32_t AFactor, int64_t& ATotalWidth, int64_t& ATotalHeight,
                              int64_t& ASymbolWidth, int64_t& ASymbolHeight, int64_t& ATextWidth,
                              int64_t& ATextHeight, int64_t& ABorderWidth, int64_t& AWhitespaceWidth) {
  const bc_symbol* symbol = SymbolRecord();
  // Without a record the outputs are left as they came in.
  if (symbol == nullptr) return;
  // The margin stays in pixels here, not scaled by the factor.
  ABorderWidth = QuietZone(Margin());
  AWhitespaceWidth = 0;
  ATextWidth = 0;
  ATextHeight = 0;
  ASymbolWidth = int64_t{AFactor} * symbol->width;
  ASymbolHeight = ASymbolWidth;
  ATotalWidth = ASymbolWidth + 2 * ABorderWidth;
  ATotalHeight = ATotalWidth;
}

int64_t TBarcodeSquare::CalcSymbolStart(int64_t ABorderWidth, int64_t /*AWhiteSpaceWidth*/) {
  return ABorderWidth;
}

// Without a record the class's default size is preferred; otherwise the layout at Scale, or at the
// factor fitted to the current client.
void TBarcodeSquare::CalculatePreferredSize(int32_t& PreferredWidth, int32_t& PreferredHeight,
                                            bool WithThemeSpace) {
  TSimpleBarcode::CalculatePreferredSize(PreferredWidth, PreferredHeight, WithThemeSpace);
  if (SymbolRecord() == nullptr) {
    PreferredWidth = ClassInfo().DefaultSize.cx;
    PreferredHeight = ClassInfo().DefaultSize.cy;
    return;
  }
  const TLayout layout = Layout(Scale() != 0 ? Scale() : CalcFactor(ClientWidth(), ClientHeight()));
  PreferredWidth = ClampToInt32(layout.TotalWidth);
  PreferredHeight = ClampToInt32(layout.TotalHeight);
}

// ---- TBarcodeQR ------------------------------------------------------------------------------------

TBarcodeQR::TBarcodeQR(TComponent* AOwner) : TBarcodeSquare(AOwner, kBarcodeQRInfo) {
  // Named for what it is, never for what it holds: the symbol may carry a password.
  SetAccessibleName("QR Code");
}

void TBarcodeQR::SetECCLevel(TBarcodeQR_ECCLevel AValue) {
  if (FECCLevel == AValue) return;
  FECCLevel = AValue;
  GenerateAndInvalidate();
}

// The enum's number goes into option_1, which the encoder reads as a level from 1 to 4, or
// automatic for anything else.
void TBarcodeQR::UpdateECCLevel() { SymbolRecord()->option_1 = static_cast<int32_t>(FECCLevel); }

int32_t TBarcodeQR::InternalGenerate() {
  UpdateECCLevel();
  // The text's UTF-8 bytes as they are; Generate never gets here with an empty text.
  const std::string& text = Text();
  // Text longer than the int32 range is cut to that length before encoding.
  const auto length = static_cast<int32_t>(
      std::min<size_t>(text.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max())));
  return QR_CODE(SymbolRecord(), reinterpret_cast<const uint8_t*>(text.data()), length);
}

// ---- Registration with the form reader -------------------------------------------------------------

namespace {

// Maps the names stored in a form to the level enum.
TBarcodeQR_ECCLevel ReadECCLevel(const TPropertyValue& AValue) {
  return AValue.AsEnum<TBarcodeQR_ECCLevel>({{"eBarcodeQR_ECCLevel_Auto", eBarcodeQR_ECCLevel_Auto},
                                             {"eBarcodeQR_ECCLevel_L", eBarcodeQR_ECCLevel_L},
                                             {"eBarcodeQR_ECCLevel_M", eBarcodeQR_ECCLevel_M},
                                             {"eBarcodeQR_ECCLevel_Q", eBarcodeQR_ECCLevel_Q},
                                             {"eBarcodeQR_ECCLevel_H", eBarcodeQR_ECCLevel_H}});
}

}  // namespace

// A static flag turns repeated calls into no-ops. Each class is registered after its parent.
void RegisterBarcodeClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;

  // Each class publishes its own properties; the platform's (Tag, Cursor, bounds, Hint, Align,
  // BorderSpacing, Color, Constraints, ParentColor, Font, ParentFont, AutoSize and the mouse, hint
  // and drag events) come through TGraphicControl from TControl.
  RegisterAbstractClass("TBarcodeCustomBase", "TGraphicControl");
  RegisterAbstractClass("TBarcodeCustomText", "TBarcodeCustomBase");
  // Each property goes through its public setter, so reading a form regenerates the symbol once
  // per property read.
  RegisterProperty<TBarcodeCustomText>(
      "TBarcodeCustomText", "Text",
      [](TBarcodeCustomText& X, const TPropertyValue& V) { X.SetText(V.AsString()); });
  using TCB = TCustomBarcode;
  RegisterAbstractClass("TCustomBarcode", "TBarcodeCustomText");
  RegisterProperty<TCB>("TCustomBarcode", "BackgroundColor",
                        [](TCB& X, const TPropertyValue& V) { X.SetBackgroundColor(V.AsColor()); });
  RegisterProperty<TCB>("TCustomBarcode", "ForegroundColor",
                        [](TCB& X, const TPropertyValue& V) { X.SetForegroundColor(V.AsColor()); });
  RegisterProperty<TCB>("TCustomBarcode", "Margin",
                        [](TCB& X, const TPropertyValue& V) { X.SetMargin(V.AsInteger()); });
  RegisterProperty<TCB>("TCustomBarcode", "Scale",
                        [](TCB& X, const TPropertyValue& V) { X.SetScale(V.AsInteger()); });
  RegisterAbstractClass("TSimpleBarcode", "TCustomBarcode");
  RegisterProperty<TSimpleBarcode>(
      "TSimpleBarcode", "RecommendedSymbolSize",
      [](TSimpleBarcode& X, const TPropertyValue& V) { X.SetRecommendedSymbolSize(V.AsBoolean()); });
  RegisterAbstractClass("TBarcodeSquare", "TSimpleBarcode");
  // TBarcodeQR is the only class registered as creatable; the others are registered as abstract.
  RegisterComponentClass<TBarcodeQR>("TBarcodeQR", "TBarcodeSquare");
  RegisterProperty<TBarcodeQR>("TBarcodeQR", "ECCLevel", [](TBarcodeQR& X, const TPropertyValue& V) {
    X.SetECCLevel(ReadECCLevel(V));
  });
}

namespace {
// Module initialisation: the form reader knows the control before any form is read.
[[maybe_unused]] const bool kBarcodeClassesRegistered = (RegisterBarcodeClasses(), true);
}  // namespace
