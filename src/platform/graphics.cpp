/*
 * Implements the colour, font, canvas and bitmap calls on top of Qt. System colours are looked up
 * in the Qt application palette through a fixed index table, and plain colours are masked to 24
 * bits. A font builds its QFont on first use and keeps it until its next property change. Every
 * canvas drawing call asks its TCanvasImpl for a QPainter and draws nothing when there is none. A
 * bitmap's canvas must end its painting (EndBitmapPainting) before the bitmap's pixels are read,
 * copied or replaced, so Pixels, ScanLine, Draw, SetSize and the destructor all do that first.
 */
#include "graphics.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPalette>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "qt/backend.h"

using qtbackend::ToQColor;

// ---- Colours ---------------------------------------------------------------------------------------

namespace {

// One palette lookup: the colour group (active, inactive, disabled) and the role within it.
struct TSystemColorRole {
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

// Index of a system colour -> the theme's palette entry that plays its part.
constexpr TSystemColorRole SystemColorRoles[] = {
    {QPalette::Active, QPalette::Mid},              // clScrollBar
    {QPalette::Active, QPalette::Window},           // clBackground
    {QPalette::Active, QPalette::Highlight},        // clActiveCaption
    {QPalette::Inactive, QPalette::Window},         // clInactiveCaption
    {QPalette::Active, QPalette::Window},           // clMenu
    {QPalette::Active, QPalette::Base},             // clWindow
    {QPalette::Active, QPalette::Shadow},           // clWindowFrame
    {QPalette::Active, QPalette::WindowText},       // clMenuText
    {QPalette::Active, QPalette::Text},             // clWindowText
    {QPalette::Active, QPalette::HighlightedText},  // clCaptionText
    {QPalette::Active, QPalette::Window},           // clActiveBorder
    {QPalette::Inactive, QPalette::Window},         // clInactiveBorder
    {QPalette::Active, QPalette::Mid},              // clAppWorkspace
    {QPalette::Active, QPalette::Highlight},        // clHighlight
    {QPalette::Active, QPalette::HighlightedText},  // clHighlightText
    {QPalette::Active, QPalette::Button},           // clBtnFace
    {QPalette::Active, QPalette::Dark},             // clBtnShadow
    {QPalette::Disabled, QPalette::Text},           // clGrayText
    {QPalette::Active, QPalette::ButtonText},       // clBtnText
    {QPalette::Inactive, QPalette::WindowText},     // clInactiveCaptionText
    {QPalette::Active, QPalette::Light},            // clBtnHighlight
    {QPalette::Active, QPalette::Shadow},           // cl3DDkShadow
    {QPalette::Active, QPalette::Midlight},         // cl3DLight
    {QPalette::Active, QPalette::ToolTipText},      // clInfoText
    {QPalette::Active, QPalette::ToolTipBase},      // clInfoBk
    {QPalette::Active, QPalette::Window},           // (unused index 25)
    {QPalette::Active, QPalette::Link},             // clHotLight
    {QPalette::Active, QPalette::Highlight},        // clGradientActiveCaption
    {QPalette::Inactive, QPalette::Window},         // clGradientInactiveCaption
    {QPalette::Active, QPalette::Highlight},        // clMenuHighlight
    {QPalette::Active, QPalette::Window},           // clMenuBar
    {QPalette::Active, QPalette::Window},           // clForm
};

// Pairs the spelling used in form descriptions with its colour value.
struct TColorName {
  const char* Name;
  TColor Value;
};

// Searched from the start by IdentToColor, so the first entry with a matching name wins.
constexpr TColorName ColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkspace", clAppWorkspace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clHotLight", clHotLight},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuBar", clMenuBar},
    {"clForm", clForm},
};

}  // namespace

// Colours without the high bit only lose their top byte. For example, clNone (0x1FFFFFFF) comes
// back as 0xFFFFFF and clDefault (0x20000000) as 0.
TColor ColorToRGB(TColor AColor) {
  if ((static_cast<uint32_t>(AColor) & 0x80000000u) == 0) return AColor & 0xFFFFFF;
  // Only the low byte selects the entry; bits 8 to 30 of a system colour are ignored. Index 25 has
  // its own table entry, so it resolves like clMenu.
  const unsigned Index = static_cast<uint32_t>(AColor) & 0xFF;
  // An index past the 32 table entries gives black rather than reading outside the table.
  if (Index >= std::size(SystemColorRoles)) return clBlack;
  qtbackend::EnsureApplication();
  const TSystemColorRole& Entry = SystemColorRoles[Index];
  const QColor Color = QApplication::palette().color(Entry.Group, Entry.Role);
  // Repacks Qt's channels with red in the lowest byte; the palette's alpha is dropped.
  return RGBToColor(static_cast<uint8_t>(Color.red()), static_cast<uint8_t>(Color.green()),
                    static_cast<uint8_t>(Color.blue()));
}

// The match is exact and case-sensitive. On a miss, AColor is left as it was.
bool IdentToColor(const std::string& AIdent, TColor& AColor) {
  for (const TColorName& Entry : ColorNames)
    if (AIdent == Entry.Name) {
      AColor = Entry.Value;
      return true;
    }
  return false;
}

// ---- Fonts -----------------------------------------------------------------------------------------

namespace {

// A result past the 32-bit range stops at its end.
int32_t MulDiv(int64_t AValue, int64_t ANumerator, int64_t ADenominator) {
  // A zero density or divisor gives 0 instead of a division fault.
  if (ADenominator == 0) return 0;
  // Computed in double and rounded half away from zero. For example, 13 * 72 / 96 = 9.75 becomes
  // 10.
  const double Result = std::round(double(AValue) * double(ANumerator) / double(ADenominator));
  return static_cast<int32_t>(std::clamp<double>(Result, INT32_MIN, INT32_MAX));
}

}  // namespace

// The density is taken once, when the font is constructed; later screen changes don't reach
// existing fonts.
TFont::TFont() : FPixelsPerInch(qtbackend::ScreenPixelsPerInch()) {}

TFont::~TFont() = default;

// Drops the cached realised font, so the next Reference() builds a new QFont from the current
// properties. Handles obtained earlier no longer point to live data after this.
void TFont::Changed() {
  FResource.reset();
  FReference.Handle = nullptr;
  if (FOnChange) FOnChange(this);
}

// OnChange itself is not copied. When all six properties already match, no change event is raised.
void TFont::Assign(const TFont& ASource) {
  if (&ASource == this) return;
  const bool Same = FName == ASource.FName && FHeight == ASource.FHeight && FStyle == ASource.FStyle &&
                    FColor == ASource.FColor && FPitch == ASource.FPitch &&
                    FPixelsPerInch == ASource.FPixelsPerInch;
  if (Same) return;
  FName = ASource.FName;
  FHeight = ASource.FHeight;
  FStyle = ASource.FStyle;
  FColor = ASource.FColor;
  FPitch = ASource.FPitch;
  FPixelsPerInch = ASource.FPixelsPerInch;
  Changed();
}

void TFont::SetName(const std::string& AValue) {
  // An empty name is stored as "default", so clearing the name of a default font is a no-op and
  // raises no event.
  const std::string Value = AValue.empty() ? std::string("default") : AValue;
  if (Value == FName) return;
  FName = Value;
  Changed();
}

// The sign of Height is dropped, so cell and character heights convert alike. For example, Height
// -13 at 96 ppi gives 13 * 72 / 96 = 9.75, rounded to 10 points.
int32_t TFont::Size() const {
  if (FHeight == 0 || FPixelsPerInch <= 0) return 0;
  return MulDiv(std::abs(int64_t{FHeight}), 72, FPixelsPerInch);
}

// A negative size is used by its magnitude. For example, 10 points at 96 ppi gives -(10 * 96 / 72)
// = -13.33, stored as Height -13, which Size reads back as 10.
void TFont::SetSize(int32_t AValue) {
  // Never below -INT32_MAX: the character height of the largest size.
  SetHeight(AValue == 0 ? 0 : -MulDiv(std::abs(int64_t{AValue}), FPixelsPerInch, 72));
}

void TFont::SetHeight(int32_t AValue) {
  if (AValue == FHeight) return;
  FHeight = AValue;
  Changed();
}

void TFont::SetStyle(TFontStyles AValue) {
  if (AValue == FStyle) return;
  FStyle = AValue;
  Changed();
}

void TFont::SetColor(TColor AValue) {
  if (AValue == FColor) return;
  FColor = AValue;
  Changed();
}

void TFont::SetPitch(TFontPitch AValue) {
  if (AValue == FPitch) return;
  FPitch = AValue;
  Changed();
}

// Zero or negative densities are ignored. Height keeps its pixel value; only the density it is
// read against changes, so Size changes with it.
void TFont::SetPixelsPerInch(int32_t AValue) {
  if (AValue <= 0 || AValue == FPixelsPerInch) return;
  FPixelsPerInch = AValue;
  Changed();
}

// The density is not compared, so a font at any PixelsPerInch can count as default.
bool TFont::IsDefault() const {
  return FName == "default" && FHeight == 0 && FStyle.Empty() && FColor == clWindowText &&
         FPitch == fpDefault;
}

// Realised lazily on first call even through a const font (the cache members are mutable). The
// returned handle stays valid until the next change or the font's destruction.
const TFontReference& TFont::Reference() const {
  if (!FResource) {
    FResource = std::make_unique<TFontResource>();
    FResource->Font = qtbackend::ToQFont(*this);
    FReference.Handle = FResource.get();
  }
  return FReference;
}

// A null handle yields the default TFontData (Height 0, fpDefault, no style). For a real handle,
// Pitch is always fpFixed or fpVariable.
TFontData GetFontData(TFontHandle AHandle) {
  TFontData Data;
  if (AHandle == nullptr) return Data;
  const QFontInfo Info(AHandle->Font);
  // Qt's pixel size is reported as a character height, hence negative.
  Data.Height = -Info.pixelSize();
  // The limit counts bytes of the UTF-8 family name.
  Data.Name = Info.family().toStdString().substr(0, 31);
  Data.Pitch = Info.fixedPitch() ? fpFixed : fpVariable;
  if (Info.bold()) Data.Style.Include(fsBold);
  if (Info.italic()) Data.Style.Include(fsItalic);
  if (Info.underline()) Data.Style.Include(fsUnderline);
  if (Info.strikeOut()) Data.Style.Include(fsStrikeOut);
  return Data;
}

// ---- Canvas ----------------------------------------------------------------------------------------

namespace {

// The std::string is taken as UTF-8; its byte length is passed, so embedded NUL bytes are kept.
QString ToQString(const std::string& AText) {
  return QString::fromUtf8(AText.data(), qsizetype(AText.size()));
}

// Line breaks of the text as the layout engine understands them: CR LF and lone CR become LF.
QString NormalizedText(const std::string& AText) {
  // Converts the text to Qt's string type before its line breaks are rewritten.
  QString Text = ToQString(AText);
  // CR LF must be replaced before lone CR. In the other order each CR LF would become two line
  // breaks.
  Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Text;
}

// The realised font, cached by the font until its next change.
const QFont& RealFont(const TFont& AFont) { return AFont.Reference().Handle->Font; }

// clDefault text is drawn in the window text colour of the palette.
QColor FontColor(const TFont& AFont) {
  return ToQColor(AFont.Color() == clDefault ? clWindowText : AFont.Color());
}

// A clear pen gives Qt's NoPen, so outlines vanish but fills still happen.
QPen MakePen(TPen& APen) {
  if (APen.Style() == psClear) return QPen(Qt::NoPen);
  QPen Pen(ToQColor(APen.Color()));
  // Width 0 still draws a 1-pixel line.
  Pen.setWidth(std::max(1, APen.Width()));
  Pen.setJoinStyle(Qt::MiterJoin);
  switch (APen.Style()) {
    case psDash: Pen.setStyle(Qt::DashLine); break;
    case psDot: Pen.setStyle(Qt::DotLine); break;
    case psDashDot: Pen.setStyle(Qt::DashDotLine); break;
    case psDashDotDot: Pen.setStyle(Qt::DashDotDotLine); break;
    // psSolid, psInsideFrame and psPattern all end up as solid lines.
    default: Pen.setStyle(Qt::SolidLine); break;
  }
  return Pen;
}

QBrush MakeBrush(TBrush& ABrush) {
  // Only a solid colour or nothing; TBrushStyle has no patterns to map.
  if (ABrush.Style() == bsClear) return QBrush(Qt::NoBrush);
  return QBrush(ToQColor(ABrush.Color()));
}

}  // namespace

TCanvas::TCanvas() : FImpl(std::make_unique<TCanvasImpl>()) {}

TCanvas::~TCanvas() = default;

// Counts as bound when borrowing a control's painter or belonging to a bitmap, whether or not a
// painter is open yet.
bool TCanvas::HandleAllocated() const {
  return FImpl->BorrowedPainter != nullptr || FImpl->Bitmap != nullptr;
}

TRect TCanvas::ClipRect() const {
  // A bitmap's canvas draws on the whole bitmap, also before its first drawing opens the painter.
  if (FImpl->BorrowedPainter == nullptr && FImpl->Bitmap != nullptr)
    return Rect(0, 0, FImpl->Bitmap->Width(), FImpl->Bitmap->Height());
  // Converts Qt's rectangle to exclusive Right and Bottom via left + width, because QRect::right()
  // is inclusive.
  const QRect& Clip = FImpl->Clip;
  return Rect(Clip.left(), Clip.top(), Clip.left() + Clip.width(), Clip.top() + Clip.height());
}

void TCanvas::FillRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  // Empty or inverted rectangles, and a clear brush, draw nothing.
  if (X2 <= X1 || Y2 <= Y1 || FBrush.Style() == bsClear) return;
  QPainter* Painter = FImpl->Painter();
  if (Painter == nullptr) return;
  // Only the part on the canvas goes to Qt, which fills nothing of a rectangle as wide as the 32-bit
  // range (a control's whole client area may be).
  const QRect& Clip = FImpl->Clip;
  const int32_t Left = std::max(X1, Clip.left());
  const int32_t Top = std::max(Y1, Clip.top());
  // The clip's far edge is summed in 64 bits so that left + width cannot overflow.
  const int64_t Right = std::min<int64_t>(X2, int64_t{Clip.left()} + Clip.width());
  const int64_t Bottom = std::min<int64_t>(Y2, int64_t{Clip.top()} + Clip.height());
  if (Right <= Left || Bottom <= Top) return;
  Painter->fillRect(QRect(Left, Top, static_cast<int>(Right - Left), static_cast<int>(Bottom - Top)),
                    ToQColor(FBrush.Color()));
}

void TCanvas::FillRect(const TRect& ARect) { FillRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom); }

void TCanvas::TextRect(const TRect& ARect, int32_t X, int32_t Y, const std::string& AText) {
  TextRect(ARect, X, Y, AText, FTextStyle);
}

void TCanvas::TextRect(const TRect& ARect, int32_t X, int32_t Y, const std::string& AText,
                       const TTextStyle& AStyle) {
  QPainter* Painter = FImpl->Painter();
  if (Painter == nullptr) return;
  // Left-justified text starts at X, top-aligned text at Y; the rest is laid out in the rectangle.
  const int Left = AStyle.Alignment == taLeftJustify ? X : ARect.Left;
  const int Top = AStyle.Layout == tlTop ? Y : ARect.Top;
  const QRect Box(Left, Top, ARect.Right - Left, ARect.Bottom - Top);
  int Flags = 0;
  switch (AStyle.Alignment) {
    case taLeftJustify: Flags |= Qt::AlignLeft; break;
    case taRightJustify: Flags |= Qt::AlignRight; break;
    case taCenter: Flags |= Qt::AlignHCenter; break;
  }
  switch (AStyle.Layout) {
    case tlTop: Flags |= Qt::AlignTop; break;
    case tlCenter: Flags |= Qt::AlignVCenter; break;
    case tlBottom: Flags |= Qt::AlignBottom; break;
  }
  // SingleLine takes precedence; Wordbreak is ignored for single-line text.
  if (AStyle.SingleLine)
    Flags |= Qt::TextSingleLine;
  else if (AStyle.Wordbreak)
    Flags |= Qt::TextWordWrap;
  if (AStyle.ExpandTabs) Flags |= Qt::TextExpandTabs;
  if (AStyle.ShowPrefix) Flags |= Qt::TextShowMnemonic;
  Flags |= Qt::TextDontClip;  // clipping is the canvas's own business below
  QString Text = NormalizedText(AText);
  // Runs after line-break normalisation, so CR, LF and CR LF each turn into one space.
  if (AStyle.SingleLine) Text.replace(QLatin1Char('\n'), QLatin1Char(' '));

  // save/restore keeps the clip, font, pen and layout direction changes local to this call.
  Painter->save();
  if (AStyle.Clipping)
    Painter->setClipRect(QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()), Qt::IntersectClip);
  // SystemFont uses a freshly constructed default TFont, ignoring the canvas font.
  const QFont Font = AStyle.SystemFont ? qtbackend::ToQFont(TFont()) : RealFont(FFont);
  Painter->setFont(Font);
  if (AStyle.EndEllipsis && AStyle.SingleLine)
    Text = QFontMetrics(Font).elidedText(Text, Qt::ElideRight, std::max(0, Box.width()));
  if (AStyle.RightToLeft) Painter->setLayoutDirection(Qt::RightToLeft);
  // The background is filled only behind the text's bounding box, with the brush colour even when
  // the brush style is clear.
  if (AStyle.Opaque) {
    const QRect Used = Painter->boundingRect(Box, Flags, Text);
    Painter->fillRect(Used, ToQColor(FBrush.Color()));
  }
  Painter->setPen(FontColor(FFont));
  Painter->drawText(Box, Flags, Text);
  Painter->restore();
}

void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& AText) {
  QPainter* Painter = FImpl->Painter();
  if (Painter == nullptr) return;
  const QFont& Font = RealFont(FFont);
  const QFontMetrics Metrics(Font);
  const QString Text = ToQString(AText);
  // The background box is as wide as the text advance and one font line tall, starting at (X, Y).
  if (FBrush.Style() != bsClear)
    Painter->fillRect(QRect(X, Y, Metrics.horizontalAdvance(Text), Metrics.height()),
                      ToQColor(FBrush.Color()));
  Painter->save();
  Painter->setFont(Font);
  Painter->setPen(FontColor(FFont));
  // Qt draws at the baseline, so ascent is added to make Y the top of the cell.
  Painter->drawText(QPoint(X, Y + Metrics.ascent()), Text);
  Painter->restore();
  // The pen position moves to the end of the text on the same Y, so the next call can continue the
  // line.
  FImpl->PenPos = QPoint(X + Metrics.horizontalAdvance(Text), Y);
}

// Needs no painter; it measures with the canvas font even on an unbound canvas.
TSize TCanvas::TextExtent(const std::string& AText) {
  const QFontMetrics Metrics(RealFont(FFont));
  return Size(Metrics.horizontalAdvance(ToQString(AText)), Metrics.height());
}

int32_t TCanvas::TextWidth(const std::string& AText) { return TextExtent(AText).cx; }

int32_t TCanvas::TextHeight(const std::string& AText) { return TextExtent(AText).cy; }

void TCanvas::Draw(int32_t X, int32_t Y, const TGraphic* AGraphic) {
  // Anything other than a non-empty TBitmap is ignored.
  const auto* Source = dynamic_cast<const TBitmap*>(AGraphic);
  if (Source == nullptr || Source->Empty()) return;
  // Drawing a bitmap onto its own canvas is skipped.
  if (&const_cast<TBitmap*>(Source)->Canvas() == this) return;
  // Closes the source's painter so that all drawing done on it is in the image before it is
  // copied.
  const_cast<TBitmap*>(Source)->Canvas().Impl().EndBitmapPainting();
  QPainter* Painter = FImpl->Painter();
  if (Painter == nullptr) return;
  Painter->drawImage(QPoint(X, Y), Source->Image().Image);
}

void TCanvas::Polygon(const std::vector<TPoint>& APoints) {
  Polygon(APoints.data(), static_cast<int32_t>(APoints.size()));
}

void TCanvas::Polygon(const TPoint* APoints, int32_t ACount) {
  // Fewer than two points draw nothing. ACount must not exceed the array's length.
  if (APoints == nullptr || ACount < 2) return;
  QPainter* Painter = FImpl->Painter();
  if (Painter == nullptr) return;
  QPolygon Points;
  for (int32_t I = 0; I < ACount; ++I) Points << QPoint(APoints[I].X, APoints[I].Y);
  Painter->save();
  Painter->setPen(MakePen(FPen));
  Painter->setBrush(MakeBrush(FBrush));
  // Winding fill also fills the overlapping parts of a self-crossing polygon.
  Painter->drawPolygon(Points, Qt::WindingFill);
  Painter->restore();
}

void TCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  QPainter* Painter = FImpl->Painter();
  if (Painter == nullptr) return;
  // Corners given in either order describe the same box.
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  Painter->save();
  Painter->setPen(MakePen(FPen));
  Painter->setBrush(MakeBrush(FBrush));
  // The outline runs through the box's edge pixels: its last column is X2 - 1.
  Painter->drawEllipse(QRectF(X1, Y1, std::max(0, X2 - X1 - 1), std::max(0, Y2 - Y1 - 1)));
  Painter->restore();
}

void TCanvas::Ellipse(const TRect& ARect) { Ellipse(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom); }

void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  QPainter* Painter = FImpl->Painter();
  // The fill comes first, through FillRect (which does nothing for a clear brush), and the outline
  // is drawn over it.
  if (Painter == nullptr || X2 <= X1 || Y2 <= Y1) return;
  FillRect(X1, Y1, X2, Y2);
  if (FPen.Style() == psClear) return;
  Painter->save();
  QPen Pen = MakePen(FPen);
  // The outline is always 1 pixel wide whatever the pen width. With aliased drawing, width X2 - X1
  // - 1 puts its edges on columns X1 and X2 - 1.
  Pen.setWidth(1);
  Painter->setPen(Pen);
  Painter->setBrush(Qt::NoBrush);
  Painter->drawRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
  Painter->restore();
}

void TCanvas::MoveTo(int32_t X, int32_t Y) { FImpl->PenPos = QPoint(X, Y); }

// Without a painter or with a clear pen nothing is drawn, but the pen position still moves to (X,
// Y).
void TCanvas::LineTo(int32_t X, int32_t Y) {
  QPainter* Painter = FImpl->Painter();
  if (Painter != nullptr && FPen.Style() != psClear) {
    Painter->save();
    Painter->setPen(MakePen(FPen));
    Painter->drawLine(FImpl->PenPos, QPoint(X, Y));
    Painter->restore();
  }
  FImpl->PenPos = QPoint(X, Y);
}

// Only a bitmap canvas can be read; its painter is ended first so that pending drawing is in the
// image.
TColor TCanvas::Pixels(int32_t X, int32_t Y) const {
  if (FImpl->Bitmap == nullptr) return clNone;
  FImpl->EndBitmapPainting();
  const QImage& Image = FImpl->Bitmap->Image().Image;
  // Out-of-range coordinates read clNone rather than a pixel.
  if (X < 0 || Y < 0 || X >= Image.width() || Y >= Image.height()) return clNone;
  return qtbackend::FromQRgb(Image.pixel(X, Y));
}

// Works on any bound canvas, a control's as well, since it draws a 1×1 fill through the painter.
void TCanvas::SetPixels(int32_t X, int32_t Y, TColor AColor) {
  QPainter* Painter = FImpl->Painter();
  if (Painter == nullptr) return;
  Painter->fillRect(QRect(X, Y, 1, 1), ToQColor(AColor));
}

// ---- Bitmap ----------------------------------------------------------------------------------------

TBitmap::TBitmap() : FImage(std::make_unique<TBitmapImage>()) { FCanvas.Impl().Bitmap = this; }

// Ends any open painter on the image while both the canvas and the image still exist.
TBitmap::~TBitmap() { FCanvas.Impl().EndBitmapPainting(); }

// Negative sizes count as 0. An unchanged size returns before touching the painter or the pixels.
void TBitmap::SetSize(int32_t AWidth, int32_t AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (AWidth == Width() && AHeight == Height()) return;
  FCanvas.Impl().EndBitmapPainting();
  QImage& Image = FImage->Image;
  // A zero width or height drops the image entirely, so its old pixels are lost.
  if (AWidth == 0 || AHeight == 0) {
    Image = QImage();
    return;
  }
  // The new area starts white; the old content is copied to the top-left and cut off when the
  // bitmap shrinks.
  QImage Resized(AWidth, AHeight, QImage::Format_RGB32);
  Resized.fill(Qt::white);
  if (!Image.isNull()) {
    QPainter Painter(&Resized);
    Painter.drawImage(QPoint(0, 0), Image);
  }
  Image = std::move(Resized);
}

// A null image reports size 0.
int32_t TBitmap::Width() const { return FImage->Image.isNull() ? 0 : FImage->Image.width(); }

int32_t TBitmap::Height() const { return FImage->Image.isNull() ? 0 : FImage->Image.height(); }

TCanvas& TBitmap::Canvas() { return FCanvas; }

// Ends painting so the row holds all drawing so far. Rows outside the image, or an empty bitmap,
// give null.
const uint8_t* TBitmap::ScanLine(int32_t Y) const {
  const_cast<TCanvas&>(FCanvas).Impl().EndBitmapPainting();
  const QImage& Image = FImage->Image;
  if (Image.isNull() || Y < 0 || Y >= Image.height()) return nullptr;
  return Image.constScanLine(Y);
}

// The stride as Qt reports it; 0 for an empty bitmap.
int32_t TBitmap::BytesPerLine() const {
  return FImage->Image.isNull() ? 0 : static_cast<int32_t>(FImage->Image.bytesPerLine());
}
