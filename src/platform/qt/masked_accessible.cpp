#include "masked_accessible.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "masked_entry.h"

namespace qtbackend {

namespace {

// ---- What a masked edit shows ----------------------------------------------------------------------

bool IsMasked(const QLineEdit& AEdit) { return AEdit.echoMode() != QLineEdit::Normal; }

// What the edit shows of AText: one mask per character, as the masked entry paints it; nothing
// where it echoes nothing.
QString Shown(const QLineEdit& AEdit, const QString& AText) {
  return AEdit.echoMode() == QLineEdit::NoEcho ? QString() : MaskedText(AText, MaskOf(AEdit));
}

// The offset, in what the edit shows, of the UTF-16 position APosition of AText; a negative
// position ("none") stays as it is.
int ShownOffset(const QLineEdit& AEdit, const QString& AText, int APosition) {
  if (APosition < 0) return APosition;
  return AEdit.echoMode() == QLineEdit::NoEcho ? 0 : CharactersBefore(AText, APosition);
}

// ---- The masked edit's accessible interface ----------------------------------------------------------

// A masked edit as assistive technology reads it: an editable text in password state whose value
// and text are the masks the screen shows, with its cursor and selection counted in characters.
// Where a character lies on the screen it does not tell (the masked entry paints its own line).
class TMaskedAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
 public:
  explicit TMaskedAccessible(QLineEdit* AEdit) : QAccessibleWidget(AEdit, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType AType) override {
    if (AType == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (AType == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(AType);
  }

  QAccessible::State state() const override {
    QAccessible::State State = QAccessibleWidget::state();
    if (Edit().isReadOnly())
      State.readOnly = true;
    else
      State.editable = true;
    State.passwordEdit = IsMasked(Edit());
    State.selectableText = true;
    return State;
  }

  QString text(QAccessible::Text AKind) const override {
    return AKind == QAccessible::Value ? ShownText() : QAccessibleWidget::text(AKind);
  }

  // Selection: none or one.
  void selection(int AIndex, int* AStart, int* AEnd) const override {
    *AStart = *AEnd = 0;
    if (AIndex != 0 || !Edit().hasSelectedText()) return;
    *AStart = Offset(Edit().selectionStart());
    *AEnd = Offset(Edit().selectionEnd());
  }
  int selectionCount() const override { return Edit().hasSelectedText() ? 1 : 0; }
  void addSelection(int AStart, int AEnd) override { setSelection(0, AStart, AEnd); }
  void removeSelection(int AIndex) override {
    if (AIndex == 0) Edit().deselect();
  }
  void setSelection(int AIndex, int AStart, int AEnd) override {
    if (AIndex != 0) return;
    const int Start = PositionOfCharacter(Edit().text(), AStart);
    Edit().setSelection(Start, PositionOfCharacter(Edit().text(), AEnd) - Start);
  }

  int cursorPosition() const override { return Offset(Edit().cursorPosition()); }
  void setCursorPosition(int AOffset) override {
    Edit().setCursorPosition(PositionOfCharacter(Edit().text(), AOffset));
  }

  QString text(int AStart, int AEnd) const override {
    const QString Masks = ShownText();
    const auto Start = std::clamp<qsizetype>(AStart, 0, Masks.size());
    const auto End = AEnd < 0 ? Masks.size() : std::clamp<qsizetype>(AEnd, Start, Masks.size());
    return Masks.mid(Start, End - Start);
  }
  int characterCount() const override { return static_cast<int>(ShownText().size()); }

  // By pieces: a mask, or all of them (a password is one word on one line). Qt's own stepping
  // through words and sentences never ends on a line of masks.
  QString textAtOffset(int AOffset, QAccessible::TextBoundaryType ABoundary, int* AStart,
                       int* AEnd) const override {
    return Piece(AOffset, ABoundary, AStart, AEnd);
  }
  QString textBeforeOffset(int AOffset, QAccessible::TextBoundaryType ABoundary, int* AStart,
                           int* AEnd) const override {
    int Start = 0, End = 0;
    Piece(AOffset, ABoundary, &Start, &End);
    if (Start > 0) return Piece(Start - 1, ABoundary, AStart, AEnd);
    *AStart = *AEnd = -1;
    return QString();
  }
  QString textAfterOffset(int AOffset, QAccessible::TextBoundaryType ABoundary, int* AStart,
                          int* AEnd) const override {
    int Start = 0, End = 0;
    Piece(AOffset, ABoundary, &Start, &End);
    if (End >= 0 && End < characterCount()) return Piece(End, ABoundary, AStart, AEnd);
    *AStart = *AEnd = -1;
    return QString();
  }

  // Writing, as a user types: over the characters from AStart to AEnd, the undo history kept.
  void replaceText(int AStart, int AEnd, const QString& AText) override {
    if (Edit().isReadOnly()) return;
    const int Start = PositionOfCharacter(Edit().text(), AStart);
    Edit().setSelection(Start, PositionOfCharacter(Edit().text(), std::max(AStart, AEnd)) - Start);
    InsertAsTyped(&Edit(), AText);
  }
  void insertText(int AOffset, const QString& AText) override { replaceText(AOffset, AOffset, AText); }
  void deleteText(int AStart, int AEnd) override { replaceText(AStart, AEnd, QString()); }

  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }

  void scrollToSubstring(int AStart, int AEnd) override {
    setCursorPosition(AEnd);
    setCursorPosition(AStart);
  }
  QString attributes(int AOffset, int* AStart, int* AEnd) const override {
    *AStart = *AEnd = AOffset;
    return QString();
  }

 private:
  QLineEdit& Edit() const { return *static_cast<QLineEdit*>(widget()); }
  QString ShownText() const { return Shown(Edit(), Edit().text()); }
  int Offset(int APosition) const { return ShownOffset(Edit(), Edit().text(), APosition); }

  // The piece of the masks holding AOffset (-1 to -1 when there is none; at the end, no mask).
  QString Piece(int AOffset, QAccessible::TextBoundaryType ABoundary, int* AStart, int* AEnd) const {
    const QString Masks = ShownText();
    const int Count = static_cast<int>(Masks.size());
    *AStart = *AEnd = -1;
    if (AOffset < 0 || AOffset > Count) return QString();
    const bool OneMask = ABoundary == QAccessible::CharBoundary;
    *AStart = OneMask ? AOffset : 0;
    *AEnd = OneMask ? std::min(AOffset + 1, Count) : Count;
    return Masks.mid(*AStart, *AEnd - *AStart);
  }
};

QAccessibleInterface* MaskedEntryInterface(const QString&, QObject* AObject) {
  // qobject_cast: a line edit still being built or already being destroyed is none yet, or none any more.
  auto* Edit = qobject_cast<QLineEdit*>(AObject);
  return Edit != nullptr && IsMasked(*Edit) ? new TMaskedAccessible(Edit) : nullptr;
}

// ---- The events of a masked edit ---------------------------------------------------------------------

// AEvent, raised by the masked edit AEdit, as assistive technology is told it: masks in place of
// text and character offsets in place of UTF-16 positions. Qt raises a text event before or after
// the edit's text changes, but the text in front of the change is the same either way. Null when
// nothing is left to tell.
std::unique_ptr<QAccessibleEvent> Masked(const QLineEdit& AEdit, QAccessibleEvent& AEvent) {
  QObject* Object = AEvent.object();
  const QString Text = AEdit.text();
  const auto Offset = [&](int APosition) { return ShownOffset(AEdit, Text, APosition); };
  const auto Masks = [&](const QString& AChanged) { return Shown(AEdit, AChanged); };
  // A text event's own cursor is, as in Qt's, where the edit leaves it: after the inserted text.
  switch (AEvent.type()) {
    case QAccessible::TextInserted: {
      // Qt tells the whole insertion before its length limit cuts it: only what goes in is told.
      const auto& Event = static_cast<const QAccessibleTextInsertEvent&>(AEvent);
      const QString Inserted = Masks(WholeCharactersWithin(
          Event.textInserted(), std::max<qsizetype>(0, AEdit.maxLength() - Text.size())));
      if (Inserted.isEmpty()) return nullptr;
      return std::make_unique<QAccessibleTextInsertEvent>(Object, Offset(Event.changePosition()), Inserted);
    }
    case QAccessible::TextRemoved: {
      const auto& Event = static_cast<const QAccessibleTextRemoveEvent&>(AEvent);
      const QString Removed = Masks(Event.textRemoved());
      if (Removed.isEmpty()) return nullptr;
      return std::make_unique<QAccessibleTextRemoveEvent>(Object, Offset(Event.changePosition()), Removed);
    }
    case QAccessible::TextUpdated: {
      const auto& Event = static_cast<const QAccessibleTextUpdateEvent&>(AEvent);
      const QString Removed = Masks(Event.textRemoved()), Inserted = Masks(Event.textInserted());
      if (Removed.isEmpty() && Inserted.isEmpty()) return nullptr;
      return std::make_unique<QAccessibleTextUpdateEvent>(Object, Offset(Event.changePosition()), Removed,
                                                          Inserted);
    }
    case QAccessible::TextCaretMoved:
      return std::make_unique<QAccessibleTextCursorEvent>(
          Object, Offset(static_cast<const QAccessibleTextCursorEvent&>(AEvent).cursorPosition()));
    case QAccessible::TextSelectionChanged: {
      const auto& Event = static_cast<const QAccessibleTextSelectionEvent&>(AEvent);
      auto Selection = std::make_unique<QAccessibleTextSelectionEvent>(Object, Offset(Event.selectionStart()),
                                                                       Offset(Event.selectionEnd()));
      Selection->setCursorPosition(Offset(Event.cursorPosition()));
      return Selection;
    }
    case QAccessible::ValueChanged: return std::make_unique<QAccessibleValueChangeEvent>(Object, Masks(Text));
    default: return nullptr;
  }
}

// Events that carry text or an offset into it; the others say nothing of the password.
bool CarriesText(QAccessible::Event AType) {
  switch (AType) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::ValueChanged: return true;
    default: return false;
  }
}

QAccessible::UpdateHandler NextHandler = nullptr;

// The events of one edit held back until its edit stands or is taken back.
struct THeldEvents {
  QPointer<const QObject> Edit;
  std::vector<std::unique_ptr<QAccessibleEvent>> Events;
};
THeldEvents Held;

void MaskEvent(QAccessibleEvent* AEvent);

void Deliver(QAccessibleEvent& AEvent) {
  if (NextHandler != nullptr) return NextHandler(&AEvent);
  // With no handler installed, Qt hands the event to the platform's bridge.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(&AEvent);
  QAccessible::installUpdateHandler(MaskEvent);
}

// Every accessibility event of the application passes here, with accessibility on.
void MaskEvent(QAccessibleEvent* AEvent) {
  // qobject_cast: a line edit being destroyed is none any more, and has no text to tell.
  const auto* Edit = qobject_cast<const QLineEdit*>(AEvent->object());
  if (Edit == nullptr || !IsMasked(*Edit) || !CarriesText(AEvent->type())) return Deliver(*AEvent);
  std::unique_ptr<QAccessibleEvent> Told = Masked(*Edit, *AEvent);
  if (!Told) return;
  if (Edit == Held.Edit)
    Held.Events.push_back(std::move(Told));
  else
    Deliver(*Told);
}

}  // namespace

void InstallAccessibleMasking() {
  static bool Installed = false;
  if (Installed) return;
  Installed = true;
  QAccessible::installFactory(MaskedEntryInterface);
  NextHandler = QAccessible::installUpdateHandler(MaskEvent);
}

void RenewAccessibleEntry(QLineEdit* AEdit) {
  QAccessibleInterface* Current = QAccessible::queryAccessibleInterface(AEdit);
  if (Current == nullptr || (dynamic_cast<TMaskedAccessible*>(Current) != nullptr) == IsMasked(*AEdit))
    return;
  // The next query makes the one the mode calls for.
  QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(Current));
}

QAccessible::UpdateHandler PassMaskedEventsTo(QAccessible::UpdateHandler AHandler) {
  return std::exchange(NextHandler, AHandler);
}

void HoldAccessibleEvents(const QLineEdit* AEdit) {
  ReleaseAccessibleEvents(true);
  Held.Edit = AEdit;
}

void ReleaseAccessibleEvents(bool ATell) {
  const THeldEvents Released = std::exchange(Held, {});
  // An edit destroyed meanwhile has no interface left to tell of.
  if (!ATell || Released.Edit.isNull()) return;
  for (const std::unique_ptr<QAccessibleEvent>& Event : Released.Events) Deliver(*Event);
}

}  // namespace qtbackend
