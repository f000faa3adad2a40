// What assistive technology is told of a password entry while it is typed into, edited and cleared:
// the events the platform's bridge is given and what the entry's text interface answers. It gets one
// mask per character, never the text, and counts in characters; a plain entry beside it keeps
// giving its text as the toolkit does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "accessibility_switch.h"
#include "accessible_testing.h"
#include "extctrls.h"
#include "forms.h"
#include "testing.h"

namespace {

// What is compared of an event.
struct TTold {
  std::string Kind;
  int32_t Offset;
  std::string Removed, Inserted;
  int32_t SelectionStart = -1, SelectionEnd = -1;

  bool operator==(const TTold&) const = default;
};

// Printed on a failure: test texts only.
void PrintTo(const TTold& ATold, std::ostream* AOut) {
  *AOut << ATold.Kind << " at " << ATold.Offset;
  if (!ATold.Removed.empty()) *AOut << " removing \"" << ATold.Removed << '"';
  if (!ATold.Inserted.empty()) *AOut << " inserting \"" << ATold.Inserted << '"';
  if (ATold.SelectionStart != -1 || ATold.SelectionEnd != -1)
    *AOut << " selecting " << ATold.SelectionStart << ".." << ATold.SelectionEnd;
}

TTold Inserted(int32_t AOffset, const std::string& AText) { return {"TextInserted", AOffset, "", AText}; }
TTold Removed(int32_t AOffset, const std::string& AText) { return {"TextRemoved", AOffset, AText, ""}; }
TTold Caret(int32_t AOffset) { return {"TextCaretMoved", AOffset, "", ""}; }
TTold Selected(int32_t ACursor, int32_t AStart, int32_t AEnd) {
  return {"TextSelectionChanged", ACursor, "", "", AStart, AEnd};
}

const std::string kEmoji = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
const std::string kTyped = "W\xC3\xA9" + kEmoji + "q";

class MaskedAccessibleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 400, 200);
    Password = NewEntry(40);
    Password->SetPasswordChar('*');
    Plain = NewEntry(100);
    Form->Show();
    SwitchAccessibility(true);
    RecordAccessibleEvents(*Form, Events);
  }

  void TearDown() override {
    StopRecordingAccessibleEvents();
    SwitchAccessibility(false);
  }

  TLabeledEdit* NewEntry(int32_t ATop) {
    auto* Entry = new TLabeledEdit(Form.get());
    Entry->SetParent(Form.get());
    Entry->SetBounds(24, ATop, 200, 24);
    return Entry;
  }

  // The events that tell of the text: what changed, where the cursor and the selection went.
  std::vector<TTold> TextEvents() const {
    std::vector<TTold> Told;
    for (const TAccessibleEventReading& Event : Events)
      if (Event.Kind.rfind("Text", 0) == 0 || Event.Kind == "ValueChanged")
        Told.push_back({Event.Kind, Event.Offset, Event.Removed, Event.Inserted, Event.SelectionStart,
                        Event.SelectionEnd});
    return Told;
  }

  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TLabeledEdit* Password = nullptr;
  TLabeledEdit* Plain = nullptr;
  std::vector<TAccessibleEventReading> Events;
};

}  // namespace

// Each character typed is one mask at its character offset, an emoji too, and the cursor follows
// in characters.
TEST_F(MaskedAccessibleTest, TypingTellsOneMaskPerCharacter) {
  SimulateTyping(*Password, kTyped);
  EXPECT_EQ(TextEvents(), (std::vector<TTold>{Inserted(0, "*"), Caret(1), Inserted(1, "*"), Caret(2),
                                              Inserted(2, "*"), Caret(3), Inserted(3, "*"), Caret(4)}));
  const TAccessibleTextReading Read = ReadAccessibleText(*Password);
  EXPECT_EQ(Read.Role, "EditableText");
  EXPECT_TRUE(Read.Password);
  EXPECT_TRUE(Read.Editable);
  EXPECT_EQ(Read.Value, "****");
  EXPECT_EQ(Read.Text, "****");
  EXPECT_EQ(Read.CharacterCount, 4);
  EXPECT_EQ(Read.Cursor, 4);
  EXPECT_EQ(Read.SelectionCount, 0);
}

// Moving over, selecting, replacing and deleting characters (the emoji among them), then clearing
// it all: masks and character offsets only, and the clearing takes one mask per character.
TEST_F(MaskedAccessibleTest, EditingAndClearingTellMasksAtCharacterOffsets) {
  SimulateTyping(*Password, kTyped);
  Events.clear();
  SimulateKey(*Password, tkLeft);
  SimulateKey(*Password, tkLeft, {ssShift});
  TAccessibleTextReading Read = ReadAccessibleText(*Password);
  EXPECT_EQ(Read.Cursor, 2);
  EXPECT_EQ(Read.SelectionCount, 1);
  EXPECT_EQ(Read.SelectionStart, 2);
  EXPECT_EQ(Read.SelectionEnd, 3);
  SimulateTyping(*Password, "Z");
  SimulateKey(*Password, tkHome);
  SimulateKey(*Password, tkDelete);
  SimulateKey(*Password, tkEnd);
  SimulateKey(*Password, tkBackspace);
  ASSERT_EQ(Password->Text(), "\xC3\xA9Z");
  SimulateKey(*Password, tkSelectAll);
  SimulateKey(*Password, tkBackspace);
  // Shift+Left steps into the middle of the emoji, as Qt's line edit does, and the entry takes the
  // rest of it at once: the first selection is empty, the second holds the emoji's one mask.
  // clang-format off
  const std::vector<TTold> Expected{
      Caret(3),                                                       // Left
      Selected(3, 3, 3), Selected(2, 2, 3),                           // Shift+Left
      Removed(2, "*"), Inserted(2, "*"), Selected(3, -1, -1), Caret(3),  // Z
      Caret(0),                                                       // Home
      Removed(0, "*"),                                                // Delete
      Caret(3),                                                       // End
      Removed(2, "*"), Caret(2),                                      // Backspace
      Selected(2, 0, 2),                                              // Ctrl+A
      Removed(0, "**"), Selected(0, -1, -1), Caret(0),                // Backspace
  };
  // clang-format on
  EXPECT_EQ(TextEvents(), Expected);
  Read = ReadAccessibleText(*Password);
  EXPECT_EQ(Read.Value + Read.Text, "");
  EXPECT_EQ(Read.CharacterCount, 0);
}

// Assistive technology placing the cursor or a selection counts in characters too: an offset past
// the emoji lands behind all of it.
TEST_F(MaskedAccessibleTest, CursorAndSelectionSetByAssistiveTechnologyCountCharacters) {
  SimulateTyping(*Password, kTyped);
  SetAccessibleCursor(*Password, 3);
  SimulateTyping(*Password, "X");
  EXPECT_EQ(Password->Text(), "W\xC3\xA9" + kEmoji + "Xq");
  SetAccessibleSelection(*Password, 1, 3);
  SimulateTyping(*Password, "Y");
  EXPECT_EQ(Password->Text(), "WYXq");
  SetAccessibleCursor(*Password, 99);
  SimulateTyping(*Password, kEmoji);
  SetAccessibleSelection(*Password, 4, 5);
  EXPECT_EQ(ReadAccessibleText(*Password).SelectionEnd, 5);
  SimulateKey(*Password, tkBackspace);
  EXPECT_EQ(Password->Text(), "WYXq");
}

// Assistive technology may write into the password entry as a user types, in characters: an
// offset past the emoji lands behind all of it, and what it is told back is masks.
TEST_F(MaskedAccessibleTest, AssistiveTechnologyWritesInCharacters) {
  SimulateTyping(*Password, "ab" + kEmoji);
  ASSERT_TRUE(ReplaceAccessibleText(*Password, 3, 3, "c"));
  EXPECT_EQ(Password->Text(), "ab" + kEmoji + "c");
  Events.clear();
  ASSERT_TRUE(ReplaceAccessibleText(*Password, 1, 3, kEmoji));
  EXPECT_EQ(Password->Text(), "a" + kEmoji + "c");
  EXPECT_EQ(ReadAccessibleText(*Password).Text, "***");
  EXPECT_EQ(TextEvents(), (std::vector<TTold>{Selected(3, 1, 3), Removed(1, "**"), Inserted(1, "*"),
                                              Selected(2, -1, -1), Caret(2)}));
  ASSERT_TRUE(ReplaceAccessibleText(*Password, 0, 2, ""));
  EXPECT_EQ(Password->Text(), "c");

  // At the length limit it writes as a user types: the characters that fit whole, told once.
  SetClipboardText(std::string(32764, 'a'));
  SimulateKey(*Password, tkPaste);
  Events.clear();
  ASSERT_TRUE(ReplaceAccessibleText(*Password, 32765, 32765, "xy" + kEmoji));
  EXPECT_TRUE(Password->Text() == std::string(32764, 'a') + "cxy");
  EXPECT_EQ(TextEvents(), (std::vector<TTold>{Caret(32765), Inserted(32765, "**"), Caret(32767)}));
}

// The plain entry beside it tells its text as the toolkit does: in clear, in UTF-16 units.
TEST_F(MaskedAccessibleTest, PlainEntryTellsItsTextAsBefore) {
  SimulateTyping(*Plain, "W" + kEmoji);
  EXPECT_EQ(TextEvents(), (std::vector<TTold>{Inserted(0, "W"), Caret(1), Inserted(1, kEmoji), Caret(3)}));
  const TAccessibleTextReading Read = ReadAccessibleText(*Plain);
  EXPECT_FALSE(Read.Password);
  EXPECT_EQ(Read.Value, "W" + kEmoji);
  EXPECT_EQ(Read.Text, "W" + kEmoji);
  EXPECT_EQ(Read.CharacterCount, 3);
}

// An entry read while plain and masked afterwards (or the other way) is read as its mode is now; one
// that echoes nothing tells nothing of what is typed.
TEST_F(MaskedAccessibleTest, ReadingFollowsTheEchoMode) {
  Plain->SetText("ab" + kEmoji);
  EXPECT_EQ(ReadAccessibleText(*Plain).Text, "ab" + kEmoji);
  Plain->SetPasswordChar('#');
  TAccessibleTextReading Read = ReadAccessibleText(*Plain);
  EXPECT_TRUE(Read.Password);
  EXPECT_EQ(Read.Value, "###");
  EXPECT_EQ(Read.Text, "###");
  Plain->SetPasswordChar('\0');
  EXPECT_EQ(ReadAccessibleText(*Plain).Text, "ab" + kEmoji);

  Plain->SetEchoMode(emNone);
  Events.clear();
  SimulateTyping(*Plain, "c" + kEmoji);
  Read = ReadAccessibleText(*Plain);
  EXPECT_TRUE(Read.Password);
  EXPECT_EQ(Read.Value + Read.Text, "");
  EXPECT_EQ(TextEvents(), (std::vector<TTold>{Caret(0), Caret(0)}));
}

// Stepping through the masks: a character is one mask, any larger piece all of them (a password is
// one word on one line). Qt's own stepping by words or sentences never ends on a line of masks.
TEST_F(MaskedAccessibleTest, AssistiveTechnologyStepsThroughMasksByCharacterOrWhole) {
  Password->SetText("a" + kEmoji + "b");
  struct TCase {
    int32_t Offset;
    TTextPiece Piece;
    TPieceSide Side;
    int32_t Start, End;
    const char* Text;
  };
  // clang-format off
  const TCase Cases[] = {
      {1, tpCharacter, psAt, 1, 2, "*"},    {1, tpCharacter, psBefore, 0, 1, "*"},
      {1, tpCharacter, psAfter, 2, 3, "*"}, {2, tpCharacter, psAfter, -1, -1, ""},
      {3, tpCharacter, psAt, 3, 3, ""},     {3, tpCharacter, psBefore, 2, 3, "*"},
      {0, tpCharacter, psBefore, -1, -1, ""}, {0, tpWord, psAt, 0, 3, "***"},
      {3, tpSentence, psAt, 0, 3, "***"},   {1, tpParagraph, psAt, 0, 3, "***"},
      {2, tpLine, psAt, 0, 3, "***"},       {0, tpAll, psAt, 0, 3, "***"},
      {3, tpWord, psBefore, -1, -1, ""},    {0, tpLine, psAfter, -1, -1, ""},
  };
  // clang-format on
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "piece " << Case.Piece << ", side " << Case.Side << ", offset "
                                    << Case.Offset);
    const TAccessiblePiece Piece = ReadAccessiblePiece(*Password, Case.Offset, Case.Piece, Case.Side);
    EXPECT_EQ(Piece.Start, Case.Start);
    EXPECT_EQ(Piece.End, Case.End);
    EXPECT_EQ(Piece.Text, Case.Text);
  }
}

// Any offset a client of the accessibility bus may send, past either end included, gets no piece,
// leaves the password as it is and puts the cursor at the nearest end.
TEST_F(MaskedAccessibleTest, OffsetsPastEitherEndAreAnsweredWithoutHarm) {
  const std::string Text = "a" + kEmoji + "b";
  Password->SetText(Text);
  const int32_t Outside[] = {INT32_MIN, -2, -1, 4, INT32_MAX};
  for (const int32_t Offset : Outside)
    for (const TTextPiece Piece : {tpCharacter, tpWord, tpSentence, tpParagraph, tpLine, tpAll})
      for (const TPieceSide Side : {psBefore, psAt, psAfter}) {
        const TAccessiblePiece Read = ReadAccessiblePiece(*Password, Offset, Piece, Side);
        EXPECT_EQ(Read.Text, "") << Offset;
        EXPECT_EQ(Read.Start, -1) << Offset;
      }
  for (const int32_t Offset : Outside) {
    SetAccessibleCursor(*Password, Offset);
    EXPECT_EQ(ReadAccessibleText(*Password).Cursor, Offset < 0 ? 0 : 3) << Offset;
    for (const int32_t Other : Outside) SetAccessibleSelection(*Password, Offset, Other);
  }
  EXPECT_EQ(Password->Text(), Text);
  EXPECT_EQ(ReadAccessibleText(*Password).Text, "***");
}

// At the length limit only what goes in is told: a paste cut by the limit tells the characters that
// fit, an emoji with room for half of it tells nothing, and one that the entry takes back and makes
// again whole is told once.
TEST_F(MaskedAccessibleTest, AtTheLimitOnlyWhatGoesInIsTold) {
  SetClipboardText(std::string(32763, 'a'));
  SimulateKey(*Password, tkPaste);
  SetClipboardText("xyzwv");
  Events.clear();
  SimulateKey(*Password, tkPaste);
  EXPECT_EQ(TextEvents(), (std::vector<TTold>{Inserted(32763, "****"), Caret(32767)}));

  SimulateKey(*Password, tkBackspace);
  Events.clear();
  SimulateTyping(*Password, kEmoji);
  EXPECT_EQ(TextEvents(), std::vector<TTold>{});

  SimulateKey(*Password, tkBackspace);
  SimulateKey(*Password, tkBackspace);
  SetClipboardText("xy" + kEmoji);
  Events.clear();
  SimulateKey(*Password, tkPaste);
  EXPECT_EQ(TextEvents(), (std::vector<TTold>{Inserted(32764, "**"), Caret(32766)}));
  EXPECT_EQ(ReadAccessibleText(*Password).CharacterCount, 32766);
}
