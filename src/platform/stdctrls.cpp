#include "stdctrls.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>

#include "extctrls.h"
#include "qt/backend.h"

// ---- TLabel ----------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) { SetInitialBounds(0, 0, 65, 17); }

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
  InvalidatePreferredSize();
  AdjustSize();
}

void TLabel::RealSetText(const std::string& AValue) { TGraphicControl::RealSetText(AValue); }

void TLabel::Paint() {
  TCanvas& Target = Canvas();
  if (Color() != clDefault && !ParentColor()) {
    Target.Brush().SetColor(Color());
    Target.FillRect(ClientRect());
  }
  Target.Brush().SetStyle(bsClear);
  TTextStyle Style = Target.TextStyle();
  Style.Alignment = FAlignment;
  Style.Layout = FLayout;
  Style.SingleLine = !FWordWrap;
  Style.Wordbreak = FWordWrap;
  Style.Opaque = false;
  Target.TextRect(ClientRect(), 0, 0, Caption(), Style);
  TGraphicControl::Paint();
}

void TLabel::CalculatePreferredSize(int32_t& PreferredWidth, int32_t& PreferredHeight, bool) {
  const QFontMetrics Metrics(qtbackend::ToQFont(Font()));
  const QString Text = QString::fromStdString(Caption());
  const QRect Box = FWordWrap && Width() > 0
                        ? Metrics.boundingRect(QRect(0, 0, Width(), 100000), Qt::TextWordWrap, Text)
                        : Metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, Text);
  PreferredWidth = Box.width();
  PreferredHeight = std::max(Box.height(), Metrics.height());
}

// ---- TBoundLabel -----------------------------------------------------------------------------------

TBoundLabel::TBoundLabel(TCustomLabeledEdit* AEdit) : TLabel(AEdit), FEdit(AEdit) { SetName("SubLabel"); }

void TBoundLabel::BoundsChanged() {
  if (FEdit != nullptr && !FEdit->IsDestroying()) FEdit->DoPositionLabel();
}

// ---- TCustomEdit -----------------------------------------------------------------------------------

namespace {

// Shows the edit's password character in place of each character of a masked text.
class TPasswordStyle : public QProxyStyle {
 public:
  explicit TPasswordStyle(char AChar) : FChar(AChar) {}
  int styleHint(StyleHint AHint, const QStyleOption* AOption, const QWidget* AWidget,
                QStyleHintReturn* AReturn) const override {
    if (AHint == SH_LineEdit_PasswordCharacter) return static_cast<unsigned char>(FChar);
    if (AHint == SH_LineEdit_PasswordMaskDelay) return 0;
    return QProxyStyle::styleHint(AHint, AOption, AWidget, AReturn);
  }

 private:
  char FChar;
};

// A masked line edit lays out one mask character per UTF-16 unit, so it would step its cursor
// into, and delete half of, a character outside the basic plane (an emoji) and corrupt the text.
// This keeps the cursor on character boundaries and makes Delete and Backspace take the whole
// character.
class TWholeCharacters : public QObject {
 public:
  explicit TWholeCharacters(QLineEdit* AEdit) : QObject(AEdit), FEdit(AEdit) {
    AEdit->installEventFilter(this);
    QObject::connect(AEdit, &QLineEdit::cursorPositionChanged, this,
                     [this](int AOld, int ANew) { Snap(AOld, ANew); });
  }

  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AWatched != FEdit || AEvent->type() != QEvent::KeyPress || FEdit->hasSelectedText()) return false;
    const int Cursor = FEdit->cursorPosition();
    const int Key = static_cast<QKeyEvent*>(AEvent)->key();
    // Select the whole character; the edit then deletes the selection.
    if (Key == Qt::Key_Delete && PairStartsAt(Cursor)) FEdit->setSelection(Cursor, 2);
    if (Key == Qt::Key_Backspace && PairStartsAt(Cursor - 2)) FEdit->setSelection(Cursor, -2);
    return false;
  }

 private:
  bool PairStartsAt(int APosition) const {
    const QString Text = FEdit->text();
    return APosition >= 0 && APosition + 1 < Text.size() && Text[APosition].isHighSurrogate() &&
           Text[APosition + 1].isLowSurrogate();
  }

  // Moves a cursor that landed between the halves of a pair on in the direction it was going.
  void Snap(int AOld, int ANew) {
    if (!PairStartsAt(ANew - 1)) return;
    const int Target = ANew > AOld ? ANew + 1 : ANew - 1;
    if (FEdit->hasSelectedText()) {
      const int Start = FEdit->selectionStart();
      const int Anchor = Start == ANew ? Start + FEdit->selectionLength() : Start;
      FEdit->setSelection(Anchor, Target - Anchor);
    } else {
      FEdit->setCursorPosition(Target);
    }
  }

  QLineEdit* FEdit;
};

}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner, TWidgetKind::Edit) {
  SetTabStop(true);
  SetInitialBounds(0, 0, 80, 23);
}

TCustomEdit::~TCustomEdit() {
  BeginDestroy();
  if (Handle() != nullptr && Handle()->LineEdit() != nullptr)
    QObject::disconnect(Handle()->LineEdit(), nullptr, nullptr, nullptr);
}

std::string TCustomEdit::RealGetText() const { return Handle()->LineEdit()->text().toStdString(); }

void TCustomEdit::RealSetText(const std::string& AValue) {
  const QString Value = QString::fromStdString(AValue);
  QLineEdit* Edit = Handle()->LineEdit();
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
      auto* Style = new TPasswordStyle(FPasswordChar != '\0' ? FPasswordChar : '*');
      Style->setParent(Edit);
      Edit->setStyle(Style);
      Edit->setEchoMode(QLineEdit::Password);
      if (!Edit->property("WholeCharacters").toBool()) {
        Edit->setProperty("WholeCharacters", true);
        new TWholeCharacters(Edit);
      }
      break;
    }
  }
}

void TCustomEdit::SetMaxLength(int32_t AValue) {
  FMaxLength = AValue < 0 ? 0 : AValue;
  Handle()->LineEdit()->setMaxLength(FMaxLength == 0 ? 32767 : FMaxLength);
}

void TCustomEdit::SetReadOnly(bool AValue) {
  FReadOnly = AValue;
  Handle()->LineEdit()->setReadOnly(AValue);
}

std::string TCustomEdit::DisplayText() const { return Handle()->LineEdit()->displayText().toStdString(); }

void TCustomEdit::CalculatePreferredSize(int32_t& PreferredWidth, int32_t& PreferredHeight, bool) {
  const QSize Hint = Handle()->LineEdit()->sizeHint();
  PreferredWidth = Hint.width();
  PreferredHeight = Hint.height();
}
