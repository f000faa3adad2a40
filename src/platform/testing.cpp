#include "testing.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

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
    if (auto* Bridge = dynamic_cast<TWidgetBridge*>(W)) return dynamic_cast<TWinControl*>(Bridge->Receiver());
  return nullptr;
}
