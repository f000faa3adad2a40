#include "masked_entry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "masked_accessible.h"

namespace qtbackend {

namespace {

// ---- Characters and UTF-16 positions ----------------------------------------------------------------

bool PairStartsAt(const QString& AText, qsizetype APosition) {
  return APosition >= 0 && APosition + 1 < AText.size() && AText[APosition].isHighSurrogate() &&
         AText[APosition + 1].isLowSurrogate();
}

// The unit before APosition is the first half of a pair whose second half is not there.
bool HalfBefore(const QString& AText, qsizetype APosition) {
  return APosition > 0 && APosition <= AText.size() && AText[APosition - 1].isHighSurrogate() &&
         (APosition == AText.size() || !AText[APosition].isLowSurrogate());
}

// Gap between the edit's contents and its text, as Qt's line edit leaves it.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

// QLineEdit's own panel description (a protected member, reached the standard way).
struct TPanelAccess : QLineEdit {
  static void Init(const QLineEdit* AEdit, QStyleOptionFrame* AOption) {
    (AEdit->*&TPanelAccess::initStyleOption)(AOption);
  }
};

// ---- The masked entry ---------------------------------------------------------------------------------

// Takes over, in password mode, what Qt's line edit does per UTF-16 unit: it paints the mask one
// character per character (same panel, margins, scrolling, selection and cursor as the line edit),
// maps mouse clicks, drags and drops to character boundaries, keeps the keyboard's cursor moves
// and deletions off the middle of a surrogate pair, and lets no insertion at the length limit end in
// half a character. The text itself stays the line edit's.
class TMaskedEntry : public QObject {
 public:
  explicit TMaskedEntry(QLineEdit* AEdit);

  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  QValidator::State Validate(QString& AText, int& APosition);
  void InsertAsTyped(const QString& AText);

 private:
  bool Take(QEvent& AEvent);
  bool Masked() const { return FEdit->echoMode() == QLineEdit::Password; }
  QChar Mask() const;

  // Insertions at the length limit
  template <typename TInsertion>
  void Insert(TInsertion AInsertion);
  bool TakeNow(QEvent& AEvent);
  bool PassOn(QEvent& AEvent);
  void HookMenus();
  void BeginInsertion();
  void EndInsertion();
  void Settle();

  // Keyboard
  int Anchor() const;
  int UnitDeletedBy(const QKeyEvent& AEvent) const;
  void KeyPress(const QKeyEvent& AEvent);
  void Snap(int AOld, int ANew);

  // Layout of the shown line
  const QTextLayout& Layout();
  QStyleOptionFrame Panel() const;
  QRect TextArea(const QStyleOptionFrame& APanel) const;
  int PositionAt(int AX);

  // Painting
  void Paint();
  QRect LineRect(const QRect& AArea, const QString& AShown) const;
  void ScrollToCursor(const QTextLine& ALine, int ACursor, const QRect& ALineRect);

  // Mouse and drops
  void MoveCursor(int APosition, bool AMark);
  void MousePress(const QMouseEvent& AEvent);
  void MouseDoubleClick(const QMouseEvent& AEvent);
  void DragMove(QDropEvent& AEvent);
  void Drop(QDropEvent& AEvent);

  // Cursor blinking
  void ShowCursor();
  void HideCursor();
  void Blink();

  // An insertion that the length limit cut in half, taken back: the text it would leave with the
  // whole characters only, and where they end.
  struct TCutInsertion {
    QString Whole;
    int End;
  };

  QLineEdit* FEdit;
  QValidator* FGuard;
  bool FInserting = false;  // inside an insertion that is made again whole when the limit cuts it
  std::optional<TCutInsertion> FCut;
  QEvent* FPassing = nullptr;  // sent on to the line edit by this filter itself
  std::unique_ptr<QTextLayout> FLayout;
  QString FLayoutText;
  QFont FLayoutFont;
  Qt::LayoutDirection FLayoutDirection = Qt::LeftToRight;
  int FScroll = 0;  // how far the line is scrolled to the left, in pixels
  QTimer FBlinkTimer;
  bool FCursorOn = false;
  bool FDropCursor = false;  // a drag hovers over the entry
  QElapsedTimer FSinceDoubleClick;
  QPoint FDoubleClickAt;
};

// Sees every edit of the line edit; the masked entry judges it.
class TWholeCharacters : public QValidator {
 public:
  TWholeCharacters(TMaskedEntry& AEntry) : QValidator(&AEntry), FEntry(AEntry) {}
  State validate(QString& AText, int& APosition) const override { return FEntry.Validate(AText, APosition); }

 private:
  TMaskedEntry& FEntry;
};

TMaskedEntry::TMaskedEntry(QLineEdit* AEdit)
    : QObject(AEdit), FEdit(AEdit), FGuard(new TWholeCharacters(*this)) {
  AEdit->setValidator(FGuard);
  AEdit->installEventFilter(this);
  QObject::connect(AEdit, &QLineEdit::cursorPositionChanged, this, [this](int AOld, int ANew) {
    Snap(AOld, ANew);
    ShowCursor();
  });
  QObject::connect(AEdit, &QLineEdit::selectionChanged, this, [this] { ShowCursor(); });
  QObject::connect(AEdit, &QLineEdit::textChanged, this, [this] { ShowCursor(); });
  QObject::connect(&FBlinkTimer, &QTimer::timeout, this, [this] { Blink(); });
  if (AEdit->hasFocus()) ShowCursor();
}

QChar TMaskedEntry::Mask() const { return MaskOf(*FEdit); }

bool TMaskedEntry::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched != FEdit || AEvent == FPassing) return false;
  switch (AEvent->type()) {
    // The focus may go while the line edit is being destroyed: nothing here asks it anything.
    case QEvent::FocusOut: HideCursor(); return false;
    case QEvent::FocusIn: ShowCursor(); return false;
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop: return Masked() && Take(*AEvent);
    default: return false;
  }
}

// Handles an event of the masked entry; true when the line edit must not see it.
bool TMaskedEntry::Take(QEvent& AEvent) {
  switch (AEvent.type()) {
    case QEvent::KeyPress: KeyPress(static_cast<const QKeyEvent&>(AEvent)); return TakeNow(AEvent);
    case QEvent::InputMethod: return TakeNow(AEvent);
    case QEvent::ContextMenu:
      static_cast<QObject*>(FEdit)->event(&AEvent);
      HookMenus();
      return true;
    case QEvent::Paint: Paint(); return true;
    case QEvent::MouseButtonPress: {
      const auto& Event = static_cast<const QMouseEvent&>(AEvent);
      if (Event.button() == Qt::RightButton) return false;  // the context menu
      MousePress(Event);
      return true;
    }
    case QEvent::MouseButtonRelease:
      // The middle button pastes the selection of the window system.
      return static_cast<const QMouseEvent&>(AEvent).button() == Qt::MiddleButton && PassOn(AEvent);
    case QEvent::MouseMove: {
      const auto& Event = static_cast<const QMouseEvent&>(AEvent);
      if (!(Event.buttons() & Qt::LeftButton)) return false;
      MoveCursor(PositionAt(qRound(Event.position().x())), true);
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      const auto& Event = static_cast<const QMouseEvent&>(AEvent);
      if (Event.button() != Qt::LeftButton) return false;
      MouseDoubleClick(Event);
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: DragMove(static_cast<QDropEvent&>(AEvent)); return true;
    case QEvent::DragLeave:
      FDropCursor = false;
      FEdit->update();
      return true;
    case QEvent::Drop: Drop(static_cast<QDropEvent&>(AEvent)); return true;
    default: return false;
  }
}

// ---- Keyboard --------------------------------------------------------------------------------------

// The end of the selection that the cursor is not at; the cursor when nothing is selected.
int TMaskedEntry::Anchor() const {
  const int Cursor = FEdit->cursorPosition();
  if (!FEdit->hasSelectedText()) return Cursor;
  return FEdit->selectionStart() == Cursor ? FEdit->selectionEnd() : FEdit->selectionStart();
}

// Where the line edit, taking AEvent, deletes the one UTF-16 unit after a position (one step of the
// mask it shows, half of a character outside the basic plane); -1 where it deletes otherwise or not.
int TMaskedEntry::UnitDeletedBy(const QKeyEvent& AEvent) const {
  if (AEvent.matches(QKeySequence::Delete)) return FEdit->hasSelectedText() ? -1 : FEdit->cursorPosition();
  // Ctrl with Backspace, other than the delete-word shortcut, moves the cursor back to the start of
  // its word, which is the start of the line (the mask is one word), and deletes the selection; with
  // the anchor there as well nothing is selected, and it deletes the unit after it.
  const bool WordBack = AEvent.key() == Qt::Key_Backspace && (AEvent.modifiers() & Qt::ControlModifier) &&
                        !AEvent.matches(QKeySequence::DeleteStartOfWord);
  return WordBack && Anchor() == 0 ? 0 : -1;
}

// Every other key is the line edit's own, Backspace included (it takes a whole pair by itself).
void TMaskedEntry::KeyPress(const QKeyEvent& AEvent) {
  if (FEdit->isReadOnly()) return;
  const int At = UnitDeletedBy(AEvent);
  // Select the whole character with the cursor at its start, where a move back to the start of the
  // line keeps it; the line edit then deletes the selection.
  if (PairStartsAt(FEdit->text(), At)) FEdit->setSelection(At + 2, -2);
}

// Moves a cursor that landed between the halves of a pair on in the direction it was going.
void TMaskedEntry::Snap(int AOld, int ANew) {
  if (!Masked() || !PairStartsAt(FEdit->text(), ANew - 1)) return;
  const int Target = ANew > AOld ? ANew + 1 : ANew - 1;
  if (FEdit->hasSelectedText()) {
    const int Start = FEdit->selectionStart();
    const int Anchor = Start == ANew ? FEdit->selectionEnd() : Start;
    FEdit->setSelection(Anchor, Target - Anchor);
  } else {
    FEdit->setCursorPosition(Target);
  }
}

// ---- Insertions at the length limit ----------------------------------------------------------------

// The line edit cuts an insertion at its length limit, also between the halves of a character. Such
// an edit is taken back whole (Qt undoes it before anyone hears of it: no change signal, the undo
// history as it was) and, when it came by a road of the entry's (typing, an input method, paste by
// key, menu or middle button, a drop), made again at once with the whole characters that fit. A text
// set whole (no undo history behind it: an assignment, a new limit) loses its half character instead.
QValidator::State TMaskedEntry::Validate(QString& AText, int& APosition) {
  if (!Masked() || AText.size() != FEdit->maxLength() || !HalfBefore(AText, APosition))
    return QValidator::Acceptable;
  AText.remove(--APosition, 1);
  if (!FEdit->isUndoAvailable()) return QValidator::Acceptable;
  if (FInserting) FCut = TCutInsertion{AText, APosition};
  return QValidator::Invalid;
}

// Runs AInsertion as a road whose cut insertion is made again whole.
template <typename TInsertion>
void TMaskedEntry::Insert(TInsertion AInsertion) {
  BeginInsertion();
  AInsertion();
  EndInsertion();
}

void TMaskedEntry::InsertAsTyped(const QString& AText) {
  Insert([&] { FEdit->insert(AText); });
}

// The line edit takes AEvent now (no filter of the line edit after this one looks at keys or input
// methods), so that a cut insertion is made again before the next event.
bool TMaskedEntry::TakeNow(QEvent& AEvent) {
  Insert([&] { static_cast<QObject*>(FEdit)->event(&AEvent); });
  return true;
}

// The same for an event the line edit's other filters hear too: it goes on to them and the line edit
// from here.
bool TMaskedEntry::PassOn(QEvent& AEvent) {
  Insert([&] {
    FPassing = &AEvent;
    QCoreApplication::sendEvent(FEdit, &AEvent);
    FPassing = nullptr;
  });
  return true;
}

// The context menu the line edit has just opened: its command runs between the menu's trigger and
// the command's own (connected after the line edit's).
void TMaskedEntry::HookMenus() {
  for (QMenu* Menu : FEdit->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
    QObject::connect(Menu, &QMenu::triggered, this, &TMaskedEntry::BeginInsertion, Qt::UniqueConnection);
    for (QAction* Action : Menu->actions())
      QObject::connect(Action, &QAction::triggered, this, &TMaskedEntry::EndInsertion, Qt::UniqueConnection);
  }
}

// Assistive technology hears of an insertion once it stands: one taken back is never told.
void TMaskedEntry::BeginInsertion() {
  FCut.reset();
  FInserting = true;
  HoldAccessibleEvents(FEdit);
}

void TMaskedEntry::EndInsertion() {
  FInserting = false;
  ReleaseAccessibleEvents(!FCut);
  Settle();
}

// Makes a cut insertion again with its whole characters. The line edit is back where the insertion
// started: it replaces the selection, or goes in at the cursor. An insertion of which nothing fits and
// that replaces nothing leaves the entry as it is.
void TMaskedEntry::Settle() {
  if (!FCut) return;
  const TCutInsertion Cut = *std::exchange(FCut, std::nullopt);
  const QString Text = FEdit->text();
  const int Start = FEdit->hasSelectedText() ? FEdit->selectionStart() : FEdit->cursorPosition();
  const int Kept = static_cast<int>(Cut.Whole.size()) - Cut.End;  // what follows the insertion
  const int Replaced = static_cast<int>(Text.size()) - Kept - Start;
  const bool Same = Start <= Cut.End && Replaced >= 0 &&
                    QStringView(Text).left(Start) == QStringView(Cut.Whole).left(Start) &&
                    QStringView(Text).right(Kept) == QStringView(Cut.Whole).right(Kept);
  if (!Same) return;  // not the insertion taken back: it stays out whole
  const QString Inserted = Cut.Whole.mid(Start, Cut.End - Start);
  if (Replaced == 0 && Inserted.isEmpty()) return;
  if (FEdit->selectionLength() != Replaced) FEdit->setSelection(Start, Replaced);
  FEdit->insert(Inserted);
}

// ---- Layout of the shown line ----------------------------------------------------------------------

// One line of mask characters, laid out as the line edit lays out its own text.
const QTextLayout& TMaskedEntry::Layout() {
  const QString Shown = MaskedText(FEdit->text(), Mask());
  if (FLayout && Shown == FLayoutText && FEdit->font() == FLayoutFont &&
      FEdit->layoutDirection() == FLayoutDirection)
    return *FLayout;
  FLayoutText = Shown;
  FLayoutFont = FEdit->font();
  FLayoutDirection = FEdit->layoutDirection();
  FLayout = std::make_unique<QTextLayout>(Shown, FLayoutFont);
  QTextOption Option;
  Option.setTextDirection(FLayoutDirection);
  Option.setFlags(QTextOption::IncludeTrailingSpaces);
  FLayout->setTextOption(Option);
  FLayout->setCacheEnabled(true);
  FLayout->beginLayout();
  FLayout->createLine();
  FLayout->endLayout();
  return *FLayout;
}

QStyleOptionFrame TMaskedEntry::Panel() const {
  QStyleOptionFrame Option;
  TPanelAccess::Init(FEdit, &Option);
  return Option;
}

// Where the text goes: the panel's contents less the edit's text margins.
QRect TMaskedEntry::TextArea(const QStyleOptionFrame& APanel) const {
  return FEdit->style()
      ->subElementRect(QStyle::SE_LineEditContents, &APanel, FEdit)
      .marginsRemoved(FEdit->textMargins());
}

// The UTF-16 position of the character boundary nearest to AX (edit coordinates).
int TMaskedEntry::PositionAt(int AX) {
  const QRect Area = TextArea(Panel());
  const int Character = Layout().lineAt(0).xToCursor(AX - Area.x() - kHorizontalMargin + FScroll);
  return PositionOfCharacter(FEdit->text(), Character);
}

// ---- Painting --------------------------------------------------------------------------------------

// The line's box in the text area, at the edit's vertical alignment. Its height comes from the
// mask, not from the password, so no character of it moves the line.
QRect TMaskedEntry::LineRect(const QRect& AArea, const QString& AShown) const {
  const QFontMetrics Metrics = FEdit->fontMetrics();
  const int Height = std::max(Metrics.boundingRect(AShown).height(), Metrics.height());
  int Top = AArea.y() + (AArea.height() - Height + 1) / 2;
  const Qt::Alignment Alignment = QStyle::visualAlignment(FEdit->layoutDirection(), FEdit->alignment());
  if (Alignment & Qt::AlignBottom) Top = AArea.y() + AArea.height() - Height - kVerticalMargin;
  if (Alignment & Qt::AlignTop) Top = AArea.y() + kVerticalMargin;
  return QRect(AArea.x() + kHorizontalMargin, Top, AArea.width() - 2 * kHorizontalMargin, Height);
}

// Keeps the cursor inside the line, and a line that fits at its alignment.
void TMaskedEntry::ScrollToCursor(const QTextLine& ALine, int ACursor, const QRect& ALineRect) {
  const int CursorX = qRound(ALine.cursorToX(ACursor));
  const int WidthUsed = qRound(ALine.naturalTextWidth()) + 1;
  const int Visible = ALineRect.width();
  if (WidthUsed <= Visible) {
    const Qt::Alignment Alignment = QStyle::visualAlignment(FEdit->layoutDirection(), FEdit->alignment());
    FScroll = Alignment & Qt::AlignRight     ? WidthUsed - Visible + 1
              : Alignment & Qt::AlignHCenter ? (WidthUsed - Visible) / 2
                                             : 0;
  } else if (CursorX - FScroll >= Visible) {
    FScroll = CursorX - Visible + 1;
  } else if (CursorX - FScroll < 0 && FScroll < WidthUsed) {
    FScroll = CursorX;
  } else if (WidthUsed - FScroll < Visible) {
    FScroll = WidthUsed - Visible + 1;
  } else {
    FScroll = std::max(0, FScroll);
  }
}

void TMaskedEntry::Paint() {
  QPainter Painter(FEdit);
  const QStyleOptionFrame PanelOption = Panel();
  QStyle* Style = FEdit->style();
  Style->drawPrimitive(QStyle::PE_PanelLineEdit, &PanelOption, &Painter, FEdit);
  const QRect Area = TextArea(PanelOption);
  Painter.setClipRect(Area);

  const QString Text = FEdit->text();
  const QTextLayout& Shown = Layout();
  const QTextLine Line = Shown.lineAt(0);
  const int Cursor = CharactersBefore(Text, FEdit->cursorPosition());
  const QRect LineArea = LineRect(Area, Shown.text());
  ScrollToCursor(Line, Cursor, LineArea);
  const QPoint Origin =
      LineArea.topLeft() - QPoint(FScroll, qRound(Line.ascent()) - FEdit->fontMetrics().ascent());

  const QPalette Palette = FEdit->palette();
  Painter.setPen(Palette.text().color());
  QList<QTextLayout::FormatRange> Selections;
  if (FEdit->hasSelectedText()) {
    QTextLayout::FormatRange Selection;
    Selection.start = CharactersBefore(Text, FEdit->selectionStart());
    Selection.length = CharactersBefore(Text, FEdit->selectionEnd()) - Selection.start;
    Selection.format.setBackground(Palette.brush(QPalette::Highlight));
    Selection.format.setForeground(Palette.brush(QPalette::HighlightedText));
    Selections.append(Selection);
  }
  Shown.draw(&Painter, Origin, Selections, Area);
  if ((FCursorOn || FDropCursor) && !FEdit->isReadOnly())
    Shown.drawCursor(&Painter, Origin, Cursor,
                     Style->pixelMetric(QStyle::PM_TextCursorWidth, &PanelOption, FEdit));
}

// ---- Mouse and drops -------------------------------------------------------------------------------

// Puts the cursor at APosition; with AMark the selection runs from its anchor to there.
void TMaskedEntry::MoveCursor(int APosition, bool AMark) {
  if (!AMark) {
    FEdit->setCursorPosition(APosition);
    FEdit->deselect();
    return;
  }
  const int From = Anchor();
  FEdit->setSelection(From, APosition - From);
}

// A press near a recent double click selects everything; so does the next one while it is recent.
void TMaskedEntry::MousePress(const QMouseEvent& AEvent) {
  const QPoint At = AEvent.position().toPoint();
  if (FSinceDoubleClick.isValid() && FSinceDoubleClick.elapsed() < QApplication::doubleClickInterval() &&
      (At - FDoubleClickAt).manhattanLength() < QApplication::startDragDistance()) {
    FEdit->selectAll();
    return;
  }
  MoveCursor(PositionAt(At.x()), AEvent.modifiers() & Qt::ShiftModifier);
}

// Selects the word under the mouse, as the line edit finds words in the mask it shows; the word ends
// before the blanks of the text that follow it, up to where the mouse is.
void TMaskedEntry::MouseDoubleClick(const QMouseEvent& AEvent) {
  const QString Text = FEdit->text();
  const QTextLayout& Shown = Layout();
  const int Count = CharactersBefore(Text, static_cast<int>(Text.size()));
  const int At = PositionAt(qRound(AEvent.position().x()));
  const int Start =
      Shown.previousCursorPosition(std::min(CharactersBefore(Text, At) + 1, Count), QTextLayout::SkipWords);
  int End = PositionOfCharacter(Text, Shown.nextCursorPosition(Start, QTextLayout::SkipWords));
  while (End > At && Text[End - 1].isSpace()) --End;  // a blank is never half of a pair
  MoveCursor(PositionOfCharacter(Text, Start), false);
  MoveCursor(End, true);
  FSinceDoubleClick.start();
  FDoubleClickAt = AEvent.position().toPoint();
}

void TMaskedEntry::DragMove(QDropEvent& AEvent) {
  if (FEdit->isReadOnly() || !AEvent.mimeData()->hasFormat(QStringLiteral("text/plain"))) {
    AEvent.ignore();
    return;
  }
  AEvent.acceptProposedAction();
  MoveCursor(PositionAt(qRound(AEvent.position().x())), false);
  FDropCursor = true;
  FEdit->update();
}

void TMaskedEntry::Drop(QDropEvent& AEvent) {
  FDropCursor = false;
  const QString Dropped = AEvent.mimeData()->text();
  if (Dropped.isNull() || FEdit->isReadOnly()) {
    AEvent.ignore();
    FEdit->update();
    return;
  }
  MoveCursor(PositionAt(qRound(AEvent.position().x())), false);
  AEvent.acceptProposedAction();
  InsertAsTyped(Dropped);
}

// ---- Cursor blinking -------------------------------------------------------------------------------

// The cursor shows at once after focus, a move or an edit, then blinks at the system's rate.
void TMaskedEntry::ShowCursor() {
  FEdit->update();
  if (!Masked() || !FEdit->hasFocus()) return;
  FCursorOn = true;
  const int FlashTime = QApplication::cursorFlashTime();
  if (FlashTime > 0)
    FBlinkTimer.start(FlashTime / 2);
  else
    FBlinkTimer.stop();
}

void TMaskedEntry::HideCursor() {
  FBlinkTimer.stop();
  FCursorOn = false;
  FEdit->update();
}

void TMaskedEntry::Blink() {
  if (!Masked() || !FEdit->hasFocus()) return HideCursor();
  FCursorOn = !FCursorOn;
  FEdit->update();
}

TMaskedEntry* MaskedEntryOf(const QLineEdit* AEdit) {
  for (QObject* Child : AEdit->children())
    if (auto* Entry = dynamic_cast<TMaskedEntry*>(Child)) return Entry;
  return nullptr;
}

}  // namespace

void MaskWholeCharacters(QLineEdit* AEdit) {
  if (MaskedEntryOf(AEdit) == nullptr) new TMaskedEntry(AEdit);
}

void InsertAsTyped(QLineEdit* AEdit, const QString& AText) {
  if (TMaskedEntry* Entry = MaskedEntryOf(AEdit);
      Entry != nullptr && AEdit->echoMode() == QLineEdit::Password)
    Entry->InsertAsTyped(AText);
  else
    AEdit->insert(AText);
}

void MaskUtf16Units(QLineEdit* AEdit) {
  AEdit->setValidator(nullptr);
  delete MaskedEntryOf(AEdit);
  AEdit->update();
}

QString WholeCharactersWithin(const QString& AText, qsizetype AUnits) {
  if (AText.size() <= AUnits) return AText;
  return AText.left(AUnits > 0 && PairStartsAt(AText, AUnits - 1) ? AUnits - 1 : AUnits);
}

int CharactersBefore(const QString& AText, int APosition) {
  int Count = 0;
  for (qsizetype I = 0; I < APosition && I < AText.size(); ++I, ++Count)
    if (PairStartsAt(AText, I)) ++I;
  return Count;
}

int PositionOfCharacter(const QString& AText, int ACharacter) {
  qsizetype Position = 0;
  for (int Count = 0; Count < ACharacter && Position < AText.size(); ++Count)
    Position += PairStartsAt(AText, Position) ? 2 : 1;
  return static_cast<int>(Position);
}

QChar MaskOf(const QLineEdit& AEdit) {
  return QChar(AEdit.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &AEdit));
}

QString MaskedText(const QString& AText, QChar AMask) {
  return QString(CharactersBefore(AText, static_cast<int>(AText.size())), AMask);
}

}  // namespace qtbackend
