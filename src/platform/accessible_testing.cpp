/*
 * Reads and drives an edit's text field the way assistive technology would, through Qt's
 * accessibility interfaces, and records the accessibility events a control raises.
 * RecordAccessibleEvents installs Record as the receiver of masked events through
 * qtbackend::PassMaskedEventsTo and keeps the previous receiver in one shared TRecording. Record
 * keeps only events whose object is the watched widget or lies inside it, and converts them with
 * ReadEvent. StopRecordingAccessibleEvents hands events back to the previous receiver, so each
 * start must be paired with a stop. The reading and writing functions all reach the QLineEdit
 * behind a TCustomEdit; where Qt offers no interface, they return defaults, do nothing or return
 * false.
 */
#include "accessible_testing.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPointer>

#include "qt/backend.h"
#include "qt/masked_accessible.h"
#include "stdctrls.h"

namespace {

// The one recording in progress, with Into null when there is none. Of is a QPointer, so it turns
// null when the watched widget is destroyed, and Record checks for that before using it.
struct TRecording {
  QPointer<QWidget> Of;
  std::vector<TAccessibleEventReading>* Into = nullptr;
  QAccessible::UpdateHandler Before = nullptr;  // where events went until the recording began
};

// A function-local static, created on first use and shared by Record and the public functions.
TRecording& Recording() {
  static TRecording Value;
  return Value;
}

// Kind is the key Qt gives the event type. Only text, caret, selection and value events fill
// further fields; any other event keeps the defaults (-1 offsets, empty strings). Each static_cast
// relies on the event type matching its Qt event subclass.
TAccessibleEventReading ReadEvent(QAccessibleEvent& AEvent) {
  TAccessibleEventReading Reading;
  Reading.Kind = QMetaEnum::fromType<QAccessible::Event>().valueToKey(AEvent.type());
  switch (AEvent.type()) {
    case QAccessible::TextInserted: {
      const auto& Event = static_cast<const QAccessibleTextInsertEvent&>(AEvent);
      Reading.Offset = Event.changePosition();
      Reading.Inserted = Event.textInserted().toStdString();
      break;
    }
    case QAccessible::TextRemoved: {
      const auto& Event = static_cast<const QAccessibleTextRemoveEvent&>(AEvent);
      Reading.Offset = Event.changePosition();
      Reading.Removed = Event.textRemoved().toStdString();
      break;
    }
    case QAccessible::TextUpdated: {
      const auto& Event = static_cast<const QAccessibleTextUpdateEvent&>(AEvent);
      Reading.Offset = Event.changePosition();
      Reading.Removed = Event.textRemoved().toStdString();
      Reading.Inserted = Event.textInserted().toStdString();
      break;
    }
    case QAccessible::TextSelectionChanged: {
      const auto& Event = static_cast<const QAccessibleTextSelectionEvent&>(AEvent);
      Reading.SelectionStart = Event.selectionStart();
      Reading.SelectionEnd = Event.selectionEnd();
      // For a selection event, Offset holds the cursor position, the same as for a caret move.
      Reading.Offset = Event.cursorPosition();
      break;
    }
    case QAccessible::TextCaretMoved:
      Reading.Offset = static_cast<const QAccessibleTextCursorEvent&>(AEvent).cursorPosition();
      break;
    case QAccessible::ValueChanged:
      Reading.Value =
          static_cast<const QAccessibleValueChangeEvent&>(AEvent).value().toString().toStdString();
      break;
    default: break;
  }
  return Reading;
}

void Record(QAccessibleEvent* AEvent) {
  const TRecording& Now = Recording();
  // Events whose object is not a widget give a null Window and are skipped.
  const auto* Window = qobject_cast<const QWidget*>(AEvent->object());
  if (Now.Into != nullptr && Now.Of != nullptr && Window != nullptr &&
      (Window == Now.Of || Now.Of->isAncestorOf(Window)))
    Now.Into->push_back(ReadEvent(*AEvent));
}

// AEdit must have a handle with a line edit, because both are dereferenced without a check.
QLineEdit& TextField(TCustomEdit& AEdit) { return *AEdit.Handle()->LineEdit(); }

QAccessibleInterface* FieldInterfaceOf(TCustomEdit& AEdit) {
  return QAccessible::queryAccessibleInterface(&TextField(AEdit));
}

QAccessibleTextInterface* TextInterfaceOf(TCustomEdit& AEdit) {
  QAccessibleInterface* Field = FieldInterfaceOf(AEdit);
  return Field != nullptr ? Field->textInterface() : nullptr;
}

}  // namespace

void RecordAccessibleEvents(TControl& AOf, std::vector<TAccessibleEventReading>& AInto) {
  TRecording& Now = Recording();
  // Only the first start swaps the receiver. Starting again while recording just retargets Of and
  // Into and keeps the original Before, so a single stop restores the receiver that was in place
  // before any recording began.
  if (Now.Into == nullptr) Now.Before = qtbackend::PassMaskedEventsTo(Record);
  Now.Of = AOf.Handle();
  Now.Into = &AInto;
}

void StopRecordingAccessibleEvents() {
  TRecording& Now = Recording();
  // Does nothing when no recording is running. Resetting to a default TRecording clears Into, so
  // the next start swaps the receiver again.
  if (Now.Into == nullptr) return;
  qtbackend::PassMaskedEventsTo(Now.Before);
  Now = TRecording();
}

TAccessibleTextReading ReadAccessibleText(TCustomEdit& AEdit) {
  TAccessibleTextReading Reading;
  QAccessibleInterface* Field = FieldInterfaceOf(AEdit);
  // Without a field nothing is filled. Without a text interface, only role, state flags and value
  // are filled.
  if (Field == nullptr) return Reading;
  Reading.Role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(Field->role());
  Reading.Password = Field->state().passwordEdit;
  Reading.Editable = Field->state().editable;
  Reading.Value = Field->text(QAccessible::Value).toStdString();
  QAccessibleTextInterface* Text = Field->textInterface();
  if (Text == nullptr) return Reading;
  Reading.CharacterCount = Text->characterCount();
  Reading.Text = Text->text(0, Reading.CharacterCount).toStdString();
  Reading.Cursor = Text->cursorPosition();
  Reading.SelectionCount = Text->selectionCount();
  // Only selection 0 is read.
  int Start = 0, End = 0;
  Text->selection(0, &Start, &End);
  Reading.SelectionStart = Start;
  Reading.SelectionEnd = End;
  return Reading;
}

TAccessiblePiece ReadAccessiblePiece(TCustomEdit& AEdit, int32_t AOffset, TTextPiece APiece,
                                     TPieceSide ASide) {
  // In the order of TTextPiece.
  static constexpr QAccessible::TextBoundaryType Boundaries[] = {
      QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
      QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
  TAccessiblePiece Piece;
  QAccessibleTextInterface* Text = TextInterfaceOf(AEdit);
  if (Text == nullptr) return Piece;
  // APiece indexes Boundaries directly, so it must be one of the six TTextPiece values. Start and
  // End begin at -1, so a call that sets neither leaves the -1 to -1 pair that means none.
  const QAccessible::TextBoundaryType Boundary = Boundaries[APiece];
  int Start = -1, End = -1;
  const QString Found = ASide == psBefore ? Text->textBeforeOffset(AOffset, Boundary, &Start, &End)
                        : ASide == psAt   ? Text->textAtOffset(AOffset, Boundary, &Start, &End)
                                          : Text->textAfterOffset(AOffset, Boundary, &Start, &End);
  Piece.Start = Start;
  Piece.End = End;
  Piece.Text = Found.toStdString();
  return Piece;
}

void SetAccessibleCursor(TCustomEdit& AEdit, int32_t AOffset) {
  if (QAccessibleTextInterface* Text = TextInterfaceOf(AEdit)) Text->setCursorPosition(AOffset);
}

void SetAccessibleSelection(TCustomEdit& AEdit, int32_t AStart, int32_t AEnd) {
  // Sets selection 0 only.
  if (QAccessibleTextInterface* Text = TextInterfaceOf(AEdit)) Text->setSelection(0, AStart, AEnd);
}

bool ReplaceAccessibleText(TCustomEdit& AEdit, int32_t AStart, int32_t AEnd, const std::string& AText) {
  QAccessibleInterface* Field = FieldInterfaceOf(AEdit);
  QAccessibleEditableTextInterface* Writer = Field != nullptr ? Field->editableTextInterface() : nullptr;
  // Returns true as soon as replaceText has been called, whatever it makes of the range.
  if (Writer == nullptr) return false;
  Writer->replaceText(AStart, AEnd, QString::fromStdString(AText));
  return true;
}
