#include "testing.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

#include "forms.h"
#include "qt/backend.h"

namespace {

QWidget* Target(TWinControl& AControl) { return AControl.Handle()->FocusWidget(); }

void SendKey(QWidget* AWidget, int AKey, Qt::KeyboardModifiers AModifiers, const QString& AText = QString()) {
  QKeyEvent Press(QEvent::KeyPress, AKey, AModifiers, AText);
  QApplication::sendEvent(AWidget, &Press);
  QKeyEvent Release(QEvent::KeyRelease, AKey, AModifiers, AText);
  QApplication::sendEvent(AWidget, &Release);
}

}  // namespace

void SimulateTyping(TWinControl& AControl, const std::string& AText) {
  QWidget* Widget = Target(AControl);
  Widget->setFocus(Qt::OtherFocusReason);
  const QString Text = QString::fromStdString(AText);
  // One key press per character (a surrogate pair travels as one character).
  for (qsizetype I = 0; I < Text.size(); ++I) {
    QString Character(Text[I]);
    if (Text[I].isHighSurrogate() && I + 1 < Text.size()) Character += Text[++I];
    SendKey(Widget, 0, Qt::NoModifier, Character);
  }
}

void SimulateKey(TWinControl& AControl, TTestKey AKey) {
  QWidget* Widget = Target(AControl);
  Widget->setFocus(Qt::OtherFocusReason);
  switch (AKey) {
    case tkBackspace: SendKey(Widget, Qt::Key_Backspace, Qt::NoModifier); break;
    case tkDelete: SendKey(Widget, Qt::Key_Delete, Qt::NoModifier); break;
    case tkLeft: SendKey(Widget, Qt::Key_Left, Qt::NoModifier); break;
    case tkRight: SendKey(Widget, Qt::Key_Right, Qt::NoModifier); break;
    case tkHome: SendKey(Widget, Qt::Key_Home, Qt::NoModifier); break;
    case tkEnd: SendKey(Widget, Qt::Key_End, Qt::NoModifier); break;
    case tkTab: SendKey(Widget, Qt::Key_Tab, Qt::NoModifier); break;
    case tkSelectAll: SendKey(Widget, Qt::Key_A, Qt::ControlModifier); break;
    case tkCut: SendKey(Widget, Qt::Key_X, Qt::ControlModifier); break;
    case tkCopy: SendKey(Widget, Qt::Key_C, Qt::ControlModifier); break;
    case tkPaste: SendKey(Widget, Qt::Key_V, Qt::ControlModifier); break;
    case tkUndo: SendKey(Widget, Qt::Key_Z, Qt::ControlModifier); break;
  }
}

void SetClipboardText(const std::string& AText) {
  qtbackend::EnsureApplication();
  QApplication::clipboard()->setText(QString::fromStdString(AText));
}

namespace {

void SendMouse(QWidget* AWidget, QEvent::Type AType, int32_t AX, int32_t AY, Qt::MouseButton AButton,
               Qt::MouseButtons AHeld, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
  const QPointF At(AX, AY);
  QMouseEvent Event(AType, At, AWidget->mapToGlobal(At), AButton, AHeld, AModifiers);
  QApplication::sendEvent(AWidget, &Event);
}

void SendClick(QWidget* AWidget, int32_t AX, int32_t AY, Qt::KeyboardModifiers AModifiers) {
  SendMouse(AWidget, QEvent::MouseButtonPress, AX, AY, Qt::LeftButton, Qt::LeftButton, AModifiers);
  SendMouse(AWidget, QEvent::MouseButtonRelease, AX, AY, Qt::LeftButton, Qt::NoButton, AModifiers);
}

}  // namespace

void SimulateClick(TWinControl& AControl, int32_t AX, int32_t AY, bool AShift) {
  QWidget* Widget = Target(AControl);
  Widget->setFocus(Qt::MouseFocusReason);
  SendClick(Widget, AX, AY, AShift ? Qt::ShiftModifier : Qt::NoModifier);
}

void SimulateDoubleClick(TWinControl& AControl, int32_t AX, int32_t AY) {
  QWidget* Widget = Target(AControl);
  Widget->setFocus(Qt::MouseFocusReason);
  SendClick(Widget, AX, AY, Qt::NoModifier);
  SendMouse(Widget, QEvent::MouseButtonDblClick, AX, AY, Qt::LeftButton, Qt::LeftButton);
  SendMouse(Widget, QEvent::MouseButtonRelease, AX, AY, Qt::LeftButton, Qt::NoButton);
}

void SimulateDrag(TWinControl& AControl, int32_t AX, int32_t AToX, int32_t AY) {
  QWidget* Widget = Target(AControl);
  Widget->setFocus(Qt::MouseFocusReason);
  SendMouse(Widget, QEvent::MouseButtonPress, AX, AY, Qt::LeftButton, Qt::LeftButton);
  SendMouse(Widget, QEvent::MouseMove, AToX, AY, Qt::NoButton, Qt::LeftButton);
  SendMouse(Widget, QEvent::MouseButtonRelease, AToX, AY, Qt::LeftButton, Qt::NoButton);
}

void SimulateDrop(TWinControl& AControl, int32_t AX, int32_t AY, const std::string& AText) {
  QWidget* Widget = Target(AControl);
  QMimeData Data;
  Data.setText(QString::fromStdString(AText));
  const QPointF At(AX, AY);
  QDragEnterEvent Enter(At.toPoint(), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Widget, &Enter);
  QDragMoveEvent Move(At.toPoint(), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Widget, &Move);
  QDropEvent Drop(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Widget, &Drop);
}

void KeepCursorsSteady() {
  qtbackend::EnsureApplication();
  QApplication::setCursorFlashTime(0);
}

bool FormIsResizable(TForm& AForm) {
  const QWidget* Window = AForm.Handle();
  return Window->minimumSize() != Window->maximumSize();
}

bool FormHasMaximizeButton(TForm& AForm) {
  return AForm.Handle()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
}

bool FormHasMinimizeButton(TForm& AForm) {
  return AForm.Handle()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
}

TWinControl* FocusedControl() {
  QWidget* Focus = QApplication::focusWidget();
  for (QWidget* W = Focus; W != nullptr; W = W->parentWidget())
    if (auto* Bridge = dynamic_cast<TWidgetBridge*>(W)) return dynamic_cast<TWinControl*>(Bridge->Control());
  return nullptr;
}

namespace {

TAccessibleReading ReadAccessibly(QWidget* AWidget) {
  TAccessibleReading Reading;
  QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(AWidget);
  if (Interface == nullptr) return Reading;
  Reading.Name = Interface->text(QAccessible::Name).toStdString();
  Reading.Value = Interface->text(QAccessible::Value).toStdString();
  if (QAccessibleTextInterface* Text = Interface->textInterface())
    Reading.Text = Text->text(0, Text->characterCount()).toStdString();
  return Reading;
}

}  // namespace

std::vector<TAccessibleReading> ReadAccessibly(TControl& AControl) {
  std::vector<TAccessibleReading> Readings{ReadAccessibly(AControl.Handle())};
  if (QLineEdit* Edit = AControl.Handle()->LineEdit()) Readings.push_back(ReadAccessibly(Edit));
  return Readings;
}
