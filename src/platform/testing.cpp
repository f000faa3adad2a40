/*
 * Drives controls from tests by building Qt key, mouse, wheel, drag, input-method, context-menu
 * and tool-tip events and passing them to widgets with QApplication::sendEvent, so each one is
 * handled before the call returns. The typing, key and click helpers first give keyboard focus to
 * the focus widget of the control's handle. Mouse button and move events go to the innermost child
 * under the point, as the window system would deliver them. Tables map the program's buttons,
 * shift states and test keys to Qt's. Other calls set or read application-wide state, window
 * flags, the focused control (found through TWidgetBridge) and what Qt's accessibility interfaces
 * report.
 */
#include "testing.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaEnum>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>
#include <QWheelEvent>

#include "forms.h"
#include "qt/backend.h"
#include "qt/masked_entry.h"
#include "stdctrls.h"

namespace {

// Key and click helpers aim at the handle's focus widget, not at the handle itself.
QWidget* Target(TWinControl& AControl) { return AControl.Handle()->FocusWidget(); }

// A press and then its release, with the same key, modifiers and text. Key 0 with a text is how
// SimulateTyping sends a character that has no key of its own.
void SendKey(QWidget* AWidget, int AKey, Qt::KeyboardModifiers AModifiers, const QString& AText = QString()) {
  QKeyEvent Press(QEvent::KeyPress, AKey, AModifiers, AText);
  QApplication::sendEvent(AWidget, &Press);
  QKeyEvent Release(QEvent::KeyRelease, AKey, AModifiers, AText);
  QApplication::sendEvent(AWidget, &Release);
}

// clang-format off
// In the order of TMouseButton.
const std::pair<TShiftStateEnum, Qt::MouseButton> ButtonStates[] = {
  {ssLeft, Qt::LeftButton}, {ssRight, Qt::RightButton}, {ssMiddle, Qt::MiddleButton},
  {ssExtra1, Qt::BackButton}, {ssExtra2, Qt::ForwardButton},
};
// Each shift state that is a modifier key, paired with the Qt modifier it becomes.
const std::pair<TShiftStateEnum, Qt::KeyboardModifier> KeyStates[] = {
  {ssShift, Qt::ShiftModifier}, {ssAlt, Qt::AltModifier}, {ssCtrl, Qt::ControlModifier},
  {ssMeta, Qt::MetaModifier},
};
// In the order of TTestKey: the key and the modifiers that make it.
const std::pair<Qt::Key, Qt::KeyboardModifiers> KeyStrokes[] = {
  {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Left, Qt::NoModifier},
  {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Home, Qt::NoModifier}, {Qt::Key_End, Qt::NoModifier},
  {Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_A, Qt::ControlModifier},
  {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},
  {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Delete, Qt::KeypadModifier},
};
// Checks the table's length against the last TTestKey, so a new key without a stroke fails to
// compile; the order of the entries is not checked.
static_assert(std::size(KeyStrokes) == tkKeypadDelete + 1, "one key stroke for each TTestKey");
// clang-format on

Qt::MouseButton QtButton(TMouseButton AButton) { return ButtonStates[AButton].second; }

// Shift states with no entry are dropped. For example, {ssLeft, ssShift} gives LeftButton here and
// ShiftModifier in QtKeys.
Qt::MouseButtons QtButtons(TShiftState AShift) {
  Qt::MouseButtons Buttons;
  for (const auto& [State, Button] : ButtonStates)
    if (AShift.Contains(State)) Buttons |= Button;
  return Buttons;
}

Qt::KeyboardModifiers QtKeys(TShiftState AShift) {
  Qt::KeyboardModifiers Keys;
  for (const auto& [State, Key] : KeyStates)
    if (AShift.Contains(State)) Keys |= Key;
  return Keys;
}

// Sent, as the window system does, to the innermost widget under the point (an edit's box).
void SendMouse(QWidget* AWidget, QEvent::Type AType, TMouseButton AButton, TShiftState AShift, QPoint AAt) {
  // childAt finds the deepest child at the point, and the point is remapped into that child. For
  // example, (10, 5) on a frame whose child starts at (2, 2) becomes (8, 3).
  if (QWidget* Under = AWidget->childAt(AAt); Under != nullptr) {
    AAt = Under->mapFrom(AWidget, AAt);
    AWidget = Under;
  }
  Qt::MouseButtons Held = QtButtons(AShift);
  Qt::MouseButton Button = QtButton(AButton);
  // Qt expects a press to list its own button as held and a release not to. For example, a left
  // release with AShift {ssLeft} ends with no buttons held. A move has no button of its own, only
  // the buttons already held.
  if (AType == QEvent::MouseButtonPress || AType == QEvent::MouseButtonDblClick) Held |= Button;
  if (AType == QEvent::MouseButtonRelease) Held &= ~Qt::MouseButtons(Button);
  if (AType == QEvent::MouseMove) Button = Qt::NoButton;
  QMouseEvent Event(AType, AAt, AWidget->mapToGlobal(AAt), Button, Held, QtKeys(AShift));
  QApplication::sendEvent(AWidget, &Event);
}

// The drag's way over one target, as the window system would take it.
void DragOver(QDrag& ADrag, QWidget* ATarget, QPoint AAt) {
  const Qt::DropActions Actions = ADrag.supportedActions();
  QDragEnterEvent Enter(AAt, Actions, ADrag.mimeData(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ATarget, &Enter);
  QDragMoveEvent Move(AAt, Actions, ADrag.mimeData(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ATarget, &Move);
  // Only an accepted move is followed by a drop; otherwise the drag leaves the target.
  if (Move.isAccepted()) {
    QDropEvent Drop(AAt, Actions, ADrag.mimeData(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ATarget, &Drop);
  } else {
    QDragLeaveEvent Leave;
    QApplication::sendEvent(ATarget, &Leave);
  }
}

}  // namespace

void SimulateTyping(TWinControl& AControl, const std::string& AText) {
  QWidget* Widget = Target(AControl);
  Widget->setFocus(Qt::OtherFocusReason);
  const QString Text = QString::fromStdString(AText);
  // One key press per character (a surrogate pair travels as one character).
  for (qsizetype I = 0; I < Text.size(); ++I) {
    QString Character(Text[I]);
    // A high surrogate takes the next unit with it, so a character outside the Basic Multilingual
    // Plane is one key press. A lone high surrogate at the end is sent by itself.
    if (Text[I].isHighSurrogate() && I + 1 < Text.size()) Character += Text[++I];
    SendKey(Widget, 0, Qt::NoModifier, Character);
  }
}

void SimulateKey(TWinControl& AControl, TTestKey AKey, TShiftState AShift) {
  QWidget* Widget = Target(AControl);
  Widget->setFocus(Qt::OtherFocusReason);
  // KeyStrokes is indexed by AKey, so tkCopy gives Ctrl+C; AShift's modifiers are added to the
  // ones in the table.
  const auto& [Key, Modifiers] = KeyStrokes[AKey];
  SendKey(Widget, Key, Modifiers | QtKeys(AShift));
}

void SetClipboardText(const std::string& AText) {
  // The clipboard belongs to the application object, so EnsureApplication runs first.
  qtbackend::EnsureApplication();
  QApplication::clipboard()->setText(QString::fromStdString(AText));
}

bool SetSelectionText(const std::string& AText) {
  qtbackend::EnsureApplication();
  QClipboard* Clipboard = QApplication::clipboard();
  // Returns false without touching the clipboard where the platform has no selection.
  if (!Clipboard->supportsSelection()) return false;
  Clipboard->setText(QString::fromStdString(AText), QClipboard::Selection);
  return true;
}

void SimulateInputMethodCommit(TWinControl& AControl, const std::string& AText) {
  QWidget* Widget = Target(AControl);
  Widget->setFocus(Qt::OtherFocusReason);
  // A commit with no preedit text, so the widget inserts AText at once, as if it had been typed.
  QInputMethodEvent Commit;
  Commit.setCommitString(QString::fromStdString(AText));
  QApplication::sendEvent(Widget, &Commit);
}

bool SimulateContextMenuCommand(TWinControl& AControl, const std::string& ACaption) {
  QWidget* Widget = Target(AControl);
  Widget->setFocus(Qt::OtherFocusReason);
  const QPoint At = Widget->rect().center();
  // Opened as if from the keyboard, at the widget's centre. Whatever menu the widget opens is then
  // looked for as the active popup, and false is returned if there is none.
  QContextMenuEvent Open(QContextMenuEvent::Keyboard, At, Widget->mapToGlobal(At));
  QApplication::sendEvent(Widget, &Open);
  auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (Menu == nullptr) return false;
  QAction* Picked = nullptr;
  for (QAction* Action : Menu->actions()) {
    // Captions are compared without the shortcut text after a tab and without '&' marks, so
    // "&Copy\tCtrl+C" matches "Copy". With duplicate captions, the last enabled action wins.
    const QString Caption = Action->text().section(u'\t', 0, 0).remove(u'&');
    if (Action->isEnabled() && Caption == QString::fromStdString(ACaption)) Picked = Action;
  }
  // Picked with the keyboard, as a user would; without one the menu is closed.
  if (Picked != nullptr) Menu->setActiveAction(Picked);
  SendKey(Menu, Picked != nullptr ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
  return Picked != nullptr;
}

// A left-button click as the window system sends it, the keys of AShift held.
void SendClick(QWidget* AWidget, TShiftState AShift, QPoint AAt) {
  SendMouse(AWidget, QEvent::MouseButtonPress, mbLeft, AShift, AAt);
  SendMouse(AWidget, QEvent::MouseButtonRelease, mbLeft, AShift, AAt);
}

void SimulateClick(TWinControl& AControl, int32_t AX, int32_t AY, bool AShift) {
  QWidget* Widget = Target(AControl);
  Widget->setFocus(Qt::MouseFocusReason);
  SendClick(Widget, AShift ? TShiftState{ssShift} : TShiftState{}, QPoint(AX, AY));
}

void SimulateDoubleClick(TWinControl& AControl, int32_t AX, int32_t AY) {
  QWidget* Widget = Target(AControl);
  Widget->setFocus(Qt::MouseFocusReason);
  SendClick(Widget, {}, QPoint(AX, AY));
  // The second click arrives as the window system delivers it: a double-click event takes the
  // place of the second press, then comes the release.
  SendMouse(Widget, QEvent::MouseButtonDblClick, mbLeft, {}, QPoint(AX, AY));
  SendMouse(Widget, QEvent::MouseButtonRelease, mbLeft, {}, QPoint(AX, AY));
}

void SimulateMiddleClick(TWinControl& AControl, int32_t AX, int32_t AY) {
  QWidget* Widget = Target(AControl);
  Widget->setFocus(Qt::MouseFocusReason);
  SendMouse(Widget, QEvent::MouseButtonPress, mbMiddle, {}, QPoint(AX, AY));
  SendMouse(Widget, QEvent::MouseButtonRelease, mbMiddle, {}, QPoint(AX, AY));
}

void SimulateDrag(TWinControl& AControl, int32_t AX, int32_t AToX, int32_t AY) {
  QWidget* Widget = Target(AControl);
  Widget->setFocus(Qt::MouseFocusReason);
  SendMouse(Widget, QEvent::MouseButtonPress, mbLeft, {}, QPoint(AX, AY));
  // The move carries ssLeft, so the left button counts as held throughout the drag.
  SendMouse(Widget, QEvent::MouseMove, mbLeft, {ssLeft}, QPoint(AToX, AY));
  SendMouse(Widget, QEvent::MouseButtonRelease, mbLeft, {ssLeft}, QPoint(AToX, AY));
}

void SimulateDrop(TWinControl& AControl, int32_t AX, int32_t AY, const std::string& AText) {
  QWidget* Widget = Target(AControl);
  // The mime data outlives all three events. Unlike DragOver, the drop is sent whether or not the
  // move was accepted, and only a copy is offered.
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

void UseQtPasswordMode(TCustomEdit& AEdit) { qtbackend::MaskUtf16Units(AEdit.Handle()->LineEdit()); }

int32_t SetDoubleClickInterval(int32_t AMilliseconds) {
  qtbackend::EnsureApplication();
  // Returns the previous interval so that a test can restore it.
  const int32_t Before = QApplication::doubleClickInterval();
  QApplication::setDoubleClickInterval(AMilliseconds);
  return Before;
}

void KeepCursorsSteady() {
  qtbackend::EnsureApplication();
  // A flash time of 0 keeps the cursor from blinking.
  QApplication::setCursorFlashTime(0);
}

bool FormIsResizable(TForm& AForm) {
  const QWidget* Window = AForm.Handle();
  // A form counts as resizable when its minimum and maximum sizes differ; a fixed-size form has
  // them equal.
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
  // Walks up from the focused widget to the first TWidgetBridge, so focus inside a child widget
  // still reports the control that owns it. Returns null when nothing has focus or when the
  // bridge's receiver is not a TWinControl.
  for (QWidget* W = Focus; W != nullptr; W = W->parentWidget())
    if (auto* Bridge = dynamic_cast<TWidgetBridge*>(W)) return dynamic_cast<TWinControl*>(Bridge->Receiver());
  return nullptr;
}

namespace {

// The control whose window (or a window inside it) AObject is.
const TControl* ControlOf(QObject* AObject) {
  // Walks up from AObject to the first TWidgetBridge; returns null when no ancestor is one.
  for (QObject* Up = AObject; Up != nullptr; Up = Up->parent())
    if (auto* Bridge = dynamic_cast<TWidgetBridge*>(Up))
      return dynamic_cast<const TControl*>(Bridge->Receiver());
  return nullptr;
}

TAccessibleReading ReadAccessibly(QAccessibleInterface* AInterface) {
  TAccessibleReading Reading;
  if (AInterface == nullptr) return Reading;
  // The role name comes from Qt's enum keys; for example, QAccessible::StaticText gives
  // "StaticText".
  Reading.Role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(AInterface->role());
  Reading.Name = AInterface->text(QAccessible::Name).toStdString();
  Reading.Description = AInterface->text(QAccessible::Description).toStdString();
  Reading.Value = AInterface->text(QAccessible::Value).toStdString();
  // Text is filled only when the node has a text interface, with every character from 0 to
  // characterCount.
  if (QAccessibleTextInterface* Text = AInterface->textInterface())
    Reading.Text = Text->text(0, Text->characterCount()).toStdString();
  Reading.Control = ControlOf(AInterface->object());
  return Reading;
}

void ReadTree(QAccessibleInterface* AInterface, std::vector<TAccessibleReading>& AReadings) {
  AReadings.push_back(ReadAccessibly(AInterface));
  // Parents come before their children, depth first; null children are skipped.
  for (int Index = 0; Index < AInterface->childCount(); ++Index)
    if (QAccessibleInterface* Child = AInterface->child(Index)) ReadTree(Child, AReadings);
}

}  // namespace

std::vector<TAccessibleReading> ReadAccessibly(TControl& AControl) {
  std::vector<TAccessibleReading> Readings{
      ReadAccessibly(QAccessible::queryAccessibleInterface(AControl.Handle()))};
  if (QLineEdit* Edit = AControl.Handle()->LineEdit())
    Readings.push_back(ReadAccessibly(QAccessible::queryAccessibleInterface(Edit)));
  return Readings;
}

std::vector<TAccessibleReading> ReadAccessibleTree(TControl& AControl) {
  std::vector<TAccessibleReading> Readings;
  // When the handle has no interface, the list stays empty.
  if (QAccessibleInterface* Root = QAccessible::queryAccessibleInterface(AControl.Handle()))
    ReadTree(Root, Readings);
  return Readings;
}

void SimulateMouse(TControl& AControl, TTestMouse AKind, TMouseButton AButton, TShiftState AShift, int32_t X,
                   int32_t Y) {
  QWidget* Window = AControl.Handle();
  const QPoint At(X, Y);
  switch (AKind) {
    case tmDown: SendMouse(Window, QEvent::MouseButtonPress, AButton, AShift, At); break;
    case tmUp: SendMouse(Window, QEvent::MouseButtonRelease, AButton, AShift, At); break;
    case tmDoubleClick: SendMouse(Window, QEvent::MouseButtonDblClick, AButton, AShift, At); break;
    case tmMove: SendMouse(Window, QEvent::MouseMove, AButton, AShift, At); break;
    case tmEnter: {
      // Enter and leave go to the handle itself, not to the child under the point as button and
      // move events do.
      QEnterEvent Enter(At, At, Window->mapToGlobal(At));
      QApplication::sendEvent(Window, &Enter);
      break;
    }
    case tmLeave: {
      QEvent Leave(QEvent::Leave);
      QApplication::sendEvent(Window, &Leave);
      break;
    }
  }
}

bool SimulateWheel(TControl& AControl, TShiftState AShift, int32_t ADelta, int32_t X, int32_t Y) {
  QWidget* Window = AControl.Handle();
  const QPointF At(X, Y);
  // Qt passes a turn that a window leaves on to its parent only for the window system's own
  // events; this does the same for the synthesized one.
  for (QWidget* Under = Window; Under != nullptr; Under = Under->parentWidget()) {
    const QPointF Here = Under->mapFromGlobal(Window->mapToGlobal(At));
    QWheelEvent Wheel(Here, Window->mapToGlobal(At), QPoint(), QPoint(0, ADelta), QtButtons(AShift),
                      QtKeys(AShift), Qt::NoScrollPhase, false);
    QApplication::sendEvent(Under, &Wheel);
    if (Wheel.isAccepted()) return true;
    if (Under->isWindow()) break;
  }
  return false;
}

std::string SimulateHint(TControl& AControl, int32_t X, int32_t Y) {
  QWidget* Window = AControl.Handle();
  const QPoint At(X, Y);
  QHelpEvent Rest(QEvent::ToolTip, At, Window->mapToGlobal(At));
  QApplication::sendEvent(Window, &Rest);
  // The event counts as accepted when a tool tip is shown; QToolTip::text then holds its text.
  return Rest.isAccepted() ? QToolTip::text().toStdString() : std::string();
}

void SimulateDragTo(TControl& ATarget, int32_t X, int32_t Y) {
  // The QPointer becomes null if the target is destroyed before the drag starts, and the drag is
  // then not delivered to it.
  QPointer<QWidget> Target = ATarget.Handle();
  qtbackend::SetDragLoop([Target, X, Y](QDrag& ADrag) {
    qtbackend::SetDragLoop(nullptr);  // one drag only
    if (Target) DragOver(ADrag, Target, QPoint(X, Y));
  });
}
