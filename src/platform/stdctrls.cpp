/*
 * Labels paint their caption through the canvas and measure it with the font's metrics. Edits keep
 * their text, echo mode, length limit and read-only state in the Qt line edit that the control's
 * handle holds. A bound label passes its bounds and caption on to its labelled edit, which places
 * the label and takes the caption as its accessible name. In an edit, WndProc turns LM_CHANGED
 * into Change, which raises OnChange unless the control is loading or being destroyed. Masked
 * display goes through a proxy style set on the line edit, which supplies the password character.
 */
#include "stdctrls.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QProxyStyle>

#include "extctrls.h"
#include "qt/backend.h"
#include "qt/masked_accessible.h"
#include "qt/masked_entry.h"

// ---- TLabel ----------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetInitialBounds(0, 0, 65, 17);
  SetAccessibleRole(arStaticText);
}

// Repaints only on a real change; SetLayout does the same.
void TLabel::SetAlignment(TAlignment AValue) {
  if (AValue == FAlignment) return;
  FAlignment = AValue;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout AValue) {
  if (AValue == FLayout) return;
  FLayout = AValue;
  Invalidate();
}

void TLabel::SetWordWrap(bool AValue) {
  if (AValue == FWordWrap) return;
  FWordWrap = AValue;
  Invalidate();
  // Wrapping changes the measured height, so the cached preferred size is dropped before
  // AdjustSize asks for it again.
  InvalidatePreferredSize();
  AdjustSize();
}

void TLabel::RealSetText(const std::string& AValue) {
  TGraphicControl::RealSetText(AValue);
  // A screen reader reads the caption as the label's name.
  SetAccessibleName(Caption());
}

void TLabel::Paint() {
  TCanvas& Target = Canvas();
  // A set colour fills the client area only when the label does not take its parent's colour;
  // otherwise nothing is filled, and the text is drawn with a clear brush over whatever lies
  // beneath.
  if (Color() != clDefault && !ParentColor()) {
    Target.Brush().SetColor(Color());
    Target.FillRect(ClientRect());
  }
  Target.Brush().SetStyle(bsClear);
  TTextStyle Style = Target.TextStyle();
  Style.Alignment = FAlignment;
  Style.Layout = FLayout;
  // Without word wrap the caption stays on one line; with it, lines break at words within the
  // client rectangle.
  Style.SingleLine = !FWordWrap;
  Style.Wordbreak = FWordWrap;
  Style.Opaque = false;
  Target.TextRect(ClientRect(), 0, 0, Caption(), Style);
  TGraphicControl::Paint();
}

void TLabel::CalculatePreferredSize(int32_t& PreferredWidth, int32_t& PreferredHeight, bool) {
  const QFontMetrics Metrics(qtbackend::ToQFont(Font()));
  const QString Text = QString::fromStdString(Caption());
  // With word wrap and a known width, the text is measured against that width and a height of
  // 100000 that is never reached; otherwise it is measured as one unwrapped block. This keeps a
  // wrapping label that has no width yet from being measured against zero.
  const QRect Box = FWordWrap && Width() > 0
                        ? Metrics.boundingRect(QRect(0, 0, Width(), 100000), Qt::TextWordWrap, Text)
                        : Metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, Text);
  PreferredWidth = Box.width();
  // An empty caption measures zero high; the font's line height keeps the label at least one line
  // tall.
  PreferredHeight = std::max(Box.height(), Metrics.height());
}

// ---- TBoundLabel -----------------------------------------------------------------------------------

TBoundLabel::TBoundLabel(TCustomLabeledEdit* AEdit) : TLabel(AEdit), FEdit(AEdit) { SetName("SubLabel"); }

void TBoundLabel::BoundsChanged() {
  // Every move or resize of the label asks the edit to place it again; this is skipped while the
  // edit is being destroyed.
  if (FEdit != nullptr && !FEdit->IsDestroying()) FEdit->DoPositionLabel();
}

void TBoundLabel::RealSetText(const std::string& AValue) {
  TLabel::RealSetText(AValue);
  if (FEdit != nullptr && !FEdit->IsDestroying()) FEdit->SetAccessibleName(AValue);
}

// ---- TCustomEdit -----------------------------------------------------------------------------------

namespace {

// Shows the edit's password character in place of each character of a masked text.
class TPasswordStyle : public QProxyStyle {
 public:
  explicit TPasswordStyle(char AChar) : FChar(AChar) {}
  int styleHint(StyleHint AHint, const QStyleOption* AOption, const QWidget* AWidget,
                QStyleHintReturn* AReturn) const override {
    // The cast through unsigned char keeps a character above 127 from turning into a negative
    // code.
    if (AHint == SH_LineEdit_PasswordCharacter) return static_cast<unsigned char>(FChar);
    // A delay of 0 masks each typed character at once, instead of showing it briefly.
    if (AHint == SH_LineEdit_PasswordMaskDelay) return 0;
    return QProxyStyle::styleHint(AHint, AOption, AWidget, AReturn);
  }

 private:
  char FChar;
};

}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner, TWidgetKind::Edit) {
  SetTabStop(true);
  SetInitialBounds(0, 0, 80, 23);
}

TCustomEdit::~TCustomEdit() {
  BeginDestroy();
  // Only the edit box's signals to this control's window: the toolkit's accessibility cache must
  // still hear of the box's end, or it hands the box's interface out for whatever comes next there.
  if (Handle() != nullptr && Handle()->LineEdit() != nullptr)
    QObject::disconnect(Handle()->LineEdit(), nullptr, Handle(), nullptr);
}

// The text is always read back from the line edit, so typing shows in it as well as assignment
// does.
std::string TCustomEdit::RealGetText() const { return Handle()->LineEdit()->text().toStdString(); }

void TCustomEdit::RealSetText(const std::string& AValue) {
  QLineEdit* Edit = Handle()->LineEdit();
  // What the limit leaves of it in whole characters (the line edit would cut the last one in half).
  const QString Value = qtbackend::WholeCharactersWithin(QString::fromStdString(AValue), Edit->maxLength());
  // Returning early on equal text is why assigning the text the edit already holds raises no
  // OnChange.
  if (Edit->text() == Value) return;
  Edit->setText(Value);  // raises OnChange through the edit's change signal
}

void TCustomEdit::WndProc(TLMessage& AMessage) {
  if (AMessage.Msg == LM_CHANGED)
    Change();
  else
    TWinControl::WndProc(AMessage);
}

void TCustomEdit::Change() {
  if (IsLoading() || IsDestroying()) return;
  if (FOnChange) FOnChange(this);
}

void TCustomEdit::SetEchoMode(TEchoMode AValue) {
  if (AValue == FEchoMode) return;
  FEchoMode = AValue;
  ApplyEchoMode();
}

void TCustomEdit::SetPasswordChar(char AValue) {
  if (AValue == FPasswordChar) return;
  FPasswordChar = AValue;
  // A non-null character switches to password echo. Clearing it returns to normal echo only from
  // password mode, so emNone stays as it is.
  if (AValue != '\0')
    FEchoMode = emPassword;
  else if (FEchoMode == emPassword)
    FEchoMode = emNormal;
  ApplyEchoMode();
}

void TCustomEdit::ApplyEchoMode() {
  QLineEdit* Edit = Handle()->LineEdit();
  switch (FEchoMode) {
    case emNormal: Edit->setEchoMode(QLineEdit::Normal); break;
    case emNone: Edit->setEchoMode(QLineEdit::NoEcho); break;
    case emPassword: {
      // Each switch to password mode makes a new style, which Qt deletes together with the line
      // edit, its parent. '\0' falls back to '*', so SetEchoMode(emPassword) with no password
      // character set masks with '*'.
      auto* Style = new TPasswordStyle(FPasswordChar != '\0' ? FPasswordChar : '*');
      Style->setParent(Edit);
      Edit->setStyle(Style);
      Edit->setEchoMode(QLineEdit::Password);
      qtbackend::MaskWholeCharacters(Edit);
      break;
    }
  }
  qtbackend::RenewAccessibleEntry(Edit);
}

void TCustomEdit::SetMaxLength(int32_t AValue) {
  // A negative limit is stored as 0, and 0 means no limit of the control's own: the line edit gets
  // 32767. For example, SetMaxLength(-5) stores 0 and limits the text to 32767.
  FMaxLength = AValue < 0 ? 0 : AValue;
  QLineEdit* Edit = Handle()->LineEdit();
  const int Limit = FMaxLength == 0 ? 32767 : FMaxLength;
  // A text beyond the new limit keeps its whole characters, as an assigned one does.
  if (const QString Kept = qtbackend::WholeCharactersWithin(Edit->text(), Limit); Kept != Edit->text())
    Edit->setText(Kept);
  Edit->setMaxLength(Limit);
}

void TCustomEdit::SetReadOnly(bool AValue) {
  FReadOnly = AValue;
  Handle()->LineEdit()->setReadOnly(AValue);
}

std::string TCustomEdit::DisplayText() const {
  const QLineEdit* Edit = Handle()->LineEdit();
  // Unmasked modes return what the line edit displays, which is empty for emNone.
  if (Edit->echoMode() != QLineEdit::Password) return Edit->displayText().toStdString();
  // The mask is read from the edit's current style rather than from FPasswordChar, so it matches
  // what is actually drawn.
  const QChar Mask(Edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, Edit));
  return qtbackend::MaskedText(Edit->text(), Mask).toStdString();
}

void TCustomEdit::SetAccessibleName(const std::string& AValue) {
  // Both the entry's window and its text field, whichever the assistive technology asks.
  TWinControl::SetAccessibleName(AValue);
  Handle()->LineEdit()->setAccessibleName(QString::fromStdString(AValue));
}

void TCustomEdit::CalculatePreferredSize(int32_t& PreferredWidth, int32_t& PreferredHeight, bool) {
  // The preferred size is the line edit's own size hint, so it follows the edit's font and style.
  const QSize Hint = Handle()->LineEdit()->sizeHint();
  PreferredWidth = Hint.width();
  PreferredHeight = Hint.height();
}
