// The masked entry beside Qt's own password line edit: the same keys and clicks must leave the same
// password in both. Qt's line edit steps over a UTF-16 unit, so on its side each character outside
// the basic plane is swapped for a private-use one; its text with the swap undone is what the masked
// entry must hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "characters.h"
#include "forms.h"
#include "stdctrls.h"
#include "testing.h"

namespace {

// ---- Text ----------------------------------------------------------------------------------------------

// The characters outside the basic plane the sequences use; on Qt's side kStandIn + index.
constexpr char32_t kOutside[] = {U'\U0001D11E', U'\U0001F600', U'\U00020000', U'\U00010348'};
constexpr char32_t kStandIn = 0xE000;

char32_t Swap(char32_t c) {
  for (char32_t i = 0; i < std::size(kOutside); ++i) {
    if (c == kOutside[i]) return kStandIn + i;
    if (c == kStandIn + i) return kOutside[i];
  }
  return c;
}

std::u32string Swapped(std::u32string AText) {
  for (char32_t& c : AText) c = Swap(c);
  return AText;
}

std::u32string Same(std::u32string AText) { return AText; }

// Test texts only (no password of anyone's): shown in full when a comparison fails, a long run of
// one character as the character and its count.
std::string Show(const std::u32string& AText) {
  std::string out;
  for (size_t i = 0, run = 0; i < AText.size(); i += run) {
    const char32_t c = AText[i];
    for (run = 1; i + run < AText.size() && AText[i + run] == c;) ++run;
    char code[16];
    std::snprintf(code, sizeof code, c >= 0x20 && c < 0x7F ? "%c" : "\\u{%X}", unsigned(c));
    for (size_t k = 0; k < (run < 8 ? run : 1); ++k) out += code;
    if (run >= 8) out += "{" + std::to_string(run) + "}";
  }
  return "\"" + out + "\"";
}

// ---- Sequences of keys and clicks ---------------------------------------------------------------------

struct TStep {
  enum TKind {
    Type,
    Key,
    Paste,
    Click,
    ShiftClick,
    DoubleClick,
    Drag,
    Drop,
    MiddleClick,
    Commit,
    MenuPaste
  } Kind;
  std::u32string Text{};  // typed, pasted, dropped or committed
  TTestKey Pressed = tkLeft;
  TShiftState Held{};
  int32_t X = 0, ToX = 0;
};

TStep Type(std::u32string AText) { return {.Kind = TStep::Type, .Text = std::move(AText)}; }
TStep Paste(std::u32string AText) { return {.Kind = TStep::Paste, .Text = std::move(AText)}; }
TStep Press(TTestKey AKey, TShiftState AHeld = {}) {
  return {.Kind = TStep::Key, .Pressed = AKey, .Held = AHeld};
}
TStep Click(int32_t AX) { return {.Kind = TStep::Click, .X = AX}; }
TStep ShiftClick(int32_t AX) { return {.Kind = TStep::ShiftClick, .X = AX}; }
TStep DoubleClick(int32_t AX) { return {.Kind = TStep::DoubleClick, .X = AX}; }
TStep Drag(int32_t AX, int32_t AToX) { return {.Kind = TStep::Drag, .X = AX, .ToX = AToX}; }
TStep Drop(std::u32string AText, int32_t AX) {
  return {.Kind = TStep::Drop, .Text = std::move(AText), .X = AX};
}
// The window system's selection pasted with the middle button.
TStep MiddleClick(std::u32string AText, int32_t AX) {
  return {.Kind = TStep::MiddleClick, .Text = std::move(AText), .X = AX};
}
// Text an input method hands the entry.
TStep Commit(std::u32string AText) { return {.Kind = TStep::Commit, .Text = std::move(AText)}; }
// Paste from the entry's context menu.
TStep MenuPaste(std::u32string AText) { return {.Kind = TStep::MenuPaste, .Text = std::move(AText)}; }

std::string Describe(const TStep& AStep) {
  static const char* const Keys[] = {"Backspace", "Delete",    "Left", "Right", "Home",  "End",  "Tab",
                                     "Shift+Tab", "SelectAll", "Cut",  "Copy",  "Paste", "Undo", "KP Delete"};
  static const char* const Held[] = {"Shift+", "Alt+", "Ctrl+", "Meta+"};
  const std::string x = std::to_string(AStep.X);
  switch (AStep.Kind) {
    case TStep::Type: return "type " + Show(AStep.Text);
    case TStep::Paste: return "paste " + Show(AStep.Text);
    case TStep::Click: return "click " + x;
    case TStep::ShiftClick: return "shift click " + x;
    case TStep::DoubleClick: return "double click " + x;
    case TStep::Drag: return "drag " + x + "-" + std::to_string(AStep.ToX);
    case TStep::Drop: return "drop " + Show(AStep.Text) + " at " + x;
    case TStep::MiddleClick: return "middle click pasting " + Show(AStep.Text) + " at " + x;
    case TStep::Commit: return "input method commits " + Show(AStep.Text);
    case TStep::MenuPaste: return "context menu pastes " + Show(AStep.Text);
    case TStep::Key: break;
  }
  std::string modifiers;
  for (int m = ssShift; m <= ssMeta; ++m)
    if (AStep.Held.Contains(TShiftStateEnum(m))) modifiers += Held[m];
  return modifiers + Keys[AStep.Pressed];
}

std::string Describe(const std::vector<TStep>& ASteps) {
  std::string out;
  for (const TStep& step : ASteps) out += (out.empty() ? "" : ", ") + Describe(step);
  return out;
}

constexpr int32_t kY = 12;

// What AEdit is given for AStep, its text as AGiven makes it for that side.
void Apply(TEdit& AEdit, const TStep& AStep, std::u32string (*AGiven)(std::u32string)) {
  const std::string text = Utf8(AGiven(AStep.Text));
  switch (AStep.Kind) {
    case TStep::Type: SimulateTyping(AEdit, text); break;
    case TStep::Paste:
      SetClipboardText(text);
      SimulateKey(AEdit, tkPaste);
      break;
    case TStep::Key: SimulateKey(AEdit, AStep.Pressed, AStep.Held); break;
    case TStep::Click: SimulateClick(AEdit, AStep.X, kY); break;
    case TStep::ShiftClick: SimulateClick(AEdit, AStep.X, kY, true); break;
    case TStep::DoubleClick: SimulateDoubleClick(AEdit, AStep.X, kY); break;
    case TStep::Drag: SimulateDrag(AEdit, AStep.X, AStep.ToX, kY); break;
    case TStep::Drop: SimulateDrop(AEdit, AStep.X, kY, text); break;
    case TStep::MiddleClick:
      ASSERT_TRUE(SetSelectionText(text)) << "no selection to paste from here";
      SimulateMiddleClick(AEdit, AStep.X, kY);
      break;
    case TStep::Commit: SimulateInputMethodCommit(AEdit, text); break;
    case TStep::MenuPaste:
      SetClipboardText(text);
      ASSERT_TRUE(SimulateContextMenuCommand(AEdit, "Paste"));
      break;
  }
  Application.ProcessMessages();  // paints: each side scrolls its line as a user would see it
}

// The masked entry and Qt's password line edit, side by side, the same size; new ones for each
// sequence, so no undo history or state carries over.
struct SideBySide : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);

  int32_t SavedDoubleClickInterval = 0;

  void SetUp() override {
    KeepCursorsSteady();
    // Whether a press near a double click is a triple click must not depend on the clock.
    SavedDoubleClickInterval = SetDoubleClickInterval(3600 * 1000);
    Form->SetBounds(0, 0, 400, 100);
    Form->Show();
  }

  void TearDown() override { SetDoubleClickInterval(SavedDoubleClickInterval); }

  std::unique_ptr<TEdit> NewEntry(int32_t ATop, bool AQt) {
    auto edit = std::make_unique<TEdit>(nullptr);
    edit->SetParent(Form.get());
    edit->SetBounds(8, ATop, 200, 24);
    edit->SetPasswordChar('*');
    if (AQt) UseQtPasswordMode(*edit);
    return edit;
  }

  struct TOutcome {
    std::u32string Masked, Qt;
  };

  // The text of each after ASteps, and again after a typed "Z" (which lands where the cursor or
  // the selection was left); Qt's with the swap undone.
  std::vector<TOutcome> Run(const std::vector<TStep>& ASteps) {
    std::vector<TOutcome> outcomes(2);
    for (const bool qt : {false, true}) {
      const std::unique_ptr<TEdit> edit = NewEntry(qt ? 40 : 8, qt);
      for (const TStep& step : ASteps) Apply(*edit, step, qt ? Swapped : Same);
      for (TOutcome& outcome : outcomes) {
        const std::u32string text = Characters(edit->Text());
        (qt ? outcome.Qt : outcome.Masked) = qt ? Swapped(text) : text;
        SimulateTyping(*edit, "Z");
      }
    }
    return outcomes;
  }

  // Whether both hold the same; a failure names the sequence.
  ::testing::AssertionResult SameAsQt(const std::vector<TStep>& ASteps) {
    const std::vector<TOutcome> outcomes = Run(ASteps);
    for (size_t i = 0; i < outcomes.size(); ++i) {
      if (outcomes[i].Masked != outcomes[i].Qt)
        return ::testing::AssertionFailure()
               << Describe(ASteps) << (i == 0 ? "" : ", type \"Z\"") << ": Qt's line edit holds "
               << Show(outcomes[i].Qt) << ", the masked entry " << Show(outcomes[i].Masked);
    }
    return ::testing::AssertionSuccess();
  }
};

const char32_t kClef = kOutside[0];   // U+1D11E
const char32_t kSmile = kOutside[1];  // U+1F600
const std::u32string kClefText(1, kClef);

// A few pixels into the first two characters of the line.
constexpr int32_t kOnFirstWord = 12;

TEST_F(SideBySide, DeletingAroundACharacterOutsideTheBasicPlaneWithAnyModifierDoesWhatQtDoes) {
  // clang-format off
  const TShiftState held[] = {
      {}, {ssShift}, {ssCtrl}, {ssAlt}, {ssMeta}, {ssCtrl, ssShift}, {ssCtrl, ssAlt}, {ssShift, ssAlt},
      {ssCtrl, ssMeta}, {ssShift, ssCtrl, ssAlt},
  };
  // clang-format on
  for (const TShiftState& modifiers : held) {
    for (const TTestKey key : {tkDelete, tkKeypadDelete, tkBackspace}) {
      // Before the character (Delete's side), after it (Backspace's) and at the start of the text;
      // then a typed character shows whatever was left selected.
      const std::vector<std::vector<TStep>> sequences = {
          {Type(U"a" + kClefText + U"b"), Press(tkLeft), Press(tkLeft), Press(key, modifiers),
           Type({kSmile})},
          {Type(U"a" + kClefText + U"b"), Press(tkLeft), Press(key, modifiers), Type({kSmile})},
          {Type(kClefText + U"b"), Press(tkHome), Press(key, modifiers), Type({kSmile})},
          {Type(kClefText + U"b"), Press(tkHome), Press(tkRight, {ssShift}), Press(key, modifiers),
           Type({kSmile})},
          {Type(U"ab " + kClefText), Press(key, modifiers), Type(U"c")},
      };
      for (const auto& steps : sequences) EXPECT_TRUE(SameAsQt(steps));
    }
  }
}

// Where the password once changed unseen: a Delete that Qt ignores took or selected the character
// after the cursor, and a double click selected the blanks behind the word.
TEST_F(SideBySide, ShiftDeleteAltDeleteAndADoubleClickBeforeBlanksChangeThePasswordAsQtDoes) {
  const std::vector<std::vector<TStep>> sequences = {
      {Type(kClefText), Press(tkLeft), Press(tkDelete, {ssShift})},
      {Type(kClefText), Press(tkLeft), Press(tkDelete, {ssAlt}), Type({kSmile})},
      {Type(U"ab cd  "), DoubleClick(kOnFirstWord), Type(U"x")},
  };
  for (const auto& steps : sequences) EXPECT_TRUE(SameAsQt(steps));
}

TEST_F(SideBySide, MovingSelectingAndClickingOverCharactersOutsideTheBasicPlaneDoWhatQtDoes) {
  const std::u32string mixed = U"a" + kClefText + kClefText + U"b" + std::u32string(1, kSmile);
  const std::vector<std::vector<TStep>> sequences = {
      {Type(mixed), Press(tkHome), Press(tkRight), Press(tkRight), Type(U"x")},
      {Type(mixed), Press(tkLeft, {ssShift}), Press(tkLeft, {ssShift}), Type(U"x")},
      {Type(mixed), Press(tkHome), Press(tkRight, {ssShift}), Press(tkRight, {ssShift}), Press(tkDelete)},
      {Type(mixed), Press(tkHome), Press(tkRight, {ssCtrl}), Type(U"x")},
      {Type(mixed), Press(tkLeft, {ssCtrl, ssShift}), Press(tkBackspace)},
      {Type(mixed), Press(tkHome, {ssShift}), Press(tkEnd, {ssShift}), Type(U"x")},
      {Type(mixed), Press(tkLeft), Press(tkLeft), Press(tkHome, {ssShift}), Press(tkDelete, {ssCtrl})},
      {Type(mixed), Press(tkHome), Press(tkRight), Press(tkDelete, {ssCtrl})},
      {Type(mixed), Press(tkLeft), Press(tkBackspace, {ssCtrl})},
      {Type(mixed), Press(tkLeft), Press(tkSelectAll), Press(tkCut), Press(tkUndo), Type(U"x")},
      {Type(mixed), Paste(U" " + kClefText + U" "), Press(tkLeft, {ssShift}), Press(tkCut), Type(U"x")},
      {Type(mixed), Click(20), Type(U"x")},
      {Type(mixed), Click(4), ShiftClick(30), Type(U"x")},
      {Type(mixed), Drag(40, 12), Press(tkBackspace)},
      {Type(mixed), Drag(2, 200), Type(U"x")},
      {Type(mixed), DoubleClick(20), Type(U"x")},
      {Type(mixed), DoubleClick(20), Click(20), Type(U"x")},
      {Type(mixed), DoubleClick(20), Click(20), Click(22), Type(U"x")},
      {Type(mixed), DoubleClick(20), Click(20), Drag(21, 4), Type(U"x")},
  };
  for (const auto& steps : sequences) EXPECT_TRUE(SameAsQt(steps));
}

TEST_F(SideBySide, ADoubleClickSelectsTheWordAsQtDoesAroundBlanks) {
  const std::u32string texts[] = {
      U"ab cd  ",       U"  ab", U"a  b", U"ab   ", U"   ", kClefText + U"b  " + kClefText + U"  ",
      U"a\u3000\u00a0",
  };
  for (const std::u32string& text : texts) {
    for (int32_t x = 0; x < 60; x += 3) EXPECT_TRUE(SameAsQt({Type(text), DoubleClick(x), Type(U"x")}));
    EXPECT_TRUE(SameAsQt({Type(text), Press(tkHome), DoubleClick(kOnFirstWord), Press(tkDelete)}));
  }
}

// ---- A seeded random comparison -----------------------------------------------------------------------

class TRandomSequences {
 public:
  explicit TRandomSequences(uint64_t ASeed) : FRandom(ASeed) {}

  std::vector<TStep> Next() {
    std::vector<TStep> steps;
    const int count = Uniform(2, 20);
    while (int(steps.size()) < count) steps.push_back(Step());
    return steps;
  }

 private:
  int Uniform(int ALow, int AHigh) { return std::uniform_int_distribution<int>(ALow, AHigh)(FRandom); }

  char32_t Character() {
    static const char32_t Plain[] = {U'a', U'b', U'7', U'*', U'|', U'\u00e9', U'\u4e2d'};
    switch (Uniform(0, 5)) {
      case 0:
      case 1: return kOutside[Uniform(0, int(std::size(kOutside)) - 1)];
      case 2: return U' ';
      default: return Plain[Uniform(0, int(std::size(Plain)) - 1)];
    }
  }

  std::u32string Text(int AMax) {
    std::u32string text;
    for (int n = Uniform(1, AMax); n > 0; --n) text += Character();
    return text;
  }

  TShiftState Modifiers() {
    TShiftState held;
    if (Uniform(0, 2) == 0) return held;
    for (int m = ssShift; m <= ssMeta; ++m)
      if (Uniform(0, 2) == 0) held.Include(TShiftStateEnum(m));
    return held;
  }

  TStep Step() {
    // Not Tab (it leaves the entry) nor Paste (a step of its own, with what it pastes).
    static const TTestKey Keys[] = {tkBackspace, tkDelete, tkKeypadDelete, tkLeft, tkRight,
                                    tkHome,      tkEnd,    tkSelectAll,    tkCut,  tkUndo};
    // A third of the presses land near the last one: double, triple and further clicks.
    const int32_t x = FLastX = Uniform(0, 2) == 0 ? FLastX + Uniform(-3, 3) : Uniform(0, 205);
    switch (Uniform(0, 13)) {
      case 0:
      case 1:
      case 2: return Type(Text(5));
      case 3: return Paste(Text(4));
      case 4: return Click(x);
      case 5: return ShiftClick(x);
      case 6: return DoubleClick(x);
      case 7: return Drag(x, Uniform(0, 205));
      case 8: return Drop(Text(3), x);
      default: return Press(Keys[Uniform(0, int(std::size(Keys)) - 1)], Modifiers());
    }
  }

  std::mt19937_64 FRandom;
  int32_t FLastX = 0;
};

TEST_F(SideBySide, RandomSequencesOfKeysAndClicksLeaveWhatQtLeaves) {
  constexpr int kSequences = 400;
  TRandomSequences sequences(20250601);
  int differing = 0;
  for (int i = 0; i < kSequences && differing < 5; ++i) {
    const std::vector<TStep> steps = sequences.Next();
    const ::testing::AssertionResult same = SameAsQt(steps);
    if (!same) ++differing;
    EXPECT_TRUE(same) << "sequence " << i;
  }
}

// ---- At the length limit -----------------------------------------------------------------------------

// Qt's line edit cuts an insertion at its limit of 32,767 UTF-16 units wherever the limit falls, also
// between the halves of a character; the masked entry takes the characters that fit whole and leaves
// the one that does not fit out. Side by side, Qt's side is given each character outside the basic
// plane as two private-use units, a stand-in and kSecondHalf, so that both count the same units up
// to the limit; what Qt's side holds, read back with a stand-in cut off from its second half left
// out, is what the masked entry must hold.
constexpr size_t kLimit = 32767;
constexpr char32_t kSecondHalf = 0xF8FF;

std::u32string AsUnitPairs(std::u32string AText) {
  std::u32string out;
  for (const char32_t c : AText) {
    out += Swap(c);
    if (Swap(c) != c) out += kSecondHalf;
  }
  return out;
}

std::u32string WholeFromUnitPairs(const std::u32string& AText) {
  std::u32string out;
  for (size_t i = 0; i < AText.size(); ++i) {
    const char32_t c = Swap(AText[i]);
    if (c == kSecondHalf) continue;
    if (c == AText[i]) {
      out += c;
    } else if (i + 1 < AText.size() && AText[i + 1] == kSecondHalf) {
      out += c;
      ++i;
    }
  }
  return out;
}

std::u32string As(size_t ACount) { return std::u32string(ACount, U'a'); }
const std::u32string kSmileText(1, kSmile);

std::u32string Smiles(size_t ACount) { return std::u32string(ACount, kSmile); }

struct AtTheLimit : SideBySide {
  struct TOutcome {
    std::u32string Masked, Qt;
    std::vector<std::u32string> Heard;  // the masked entry's text at each change of the last step
  };

  TOutcome Run(const std::vector<TStep>& ASteps) {
    TOutcome outcome;
    for (const bool qt : {false, true}) {
      const std::unique_ptr<TEdit> edit = NewEntry(qt ? 40 : 8, qt);
      for (size_t i = 0; i < ASteps.size(); ++i) {
        if (!qt && i + 1 == ASteps.size())
          edit->SetOnChange([&](TObject*) { outcome.Heard.push_back(Characters(edit->Text())); });
        Apply(*edit, ASteps[i], qt ? AsUnitPairs : Same);
      }
      const std::u32string text = Characters(edit->Text());
      (qt ? outcome.Qt : outcome.Masked) = qt ? WholeFromUnitPairs(text) : text;
    }
    return outcome;
  }

  // Whether the masked entry holds what Qt's line edit holds less any half character, and its
  // OnChange told of whole characters only, the last time of what it holds.
  ::testing::AssertionResult Whole(const std::vector<TStep>& ASteps) {
    const TOutcome outcome = Run(ASteps);
    if (outcome.Masked != outcome.Qt)
      return ::testing::AssertionFailure()
             << Describe(ASteps) << ": Qt's line edit holds " << Show(outcome.Qt)
             << " less any half character, the masked entry " << Show(outcome.Masked);
    for (const std::u32string& heard : outcome.Heard)
      if (heard.find_first_of(U"?\uFFFD") != std::u32string::npos)
        return ::testing::AssertionFailure() << Describe(ASteps) << ": OnChange heard " << Show(heard);
    if (!outcome.Heard.empty() && outcome.Heard.back() != outcome.Masked)
      return ::testing::AssertionFailure()
             << Describe(ASteps) << ": OnChange last heard " << Show(outcome.Heard.back());
    return ::testing::AssertionSuccess();
  }

  // Each of ASequences, and again followed by an undo (what the undo history holds).
  void ExpectWhole(std::vector<std::vector<TStep>> ASequences) {
    for (std::vector<TStep>& steps : ASequences) {
      EXPECT_TRUE(Whole(steps));
      steps.push_back(Press(tkUndo));
      EXPECT_TRUE(Whole(steps));
    }
  }
};

TEST_F(AtTheLimit, TypingTakesTheCharactersThatFitWhole) {
  ExpectWhole({
      {Paste(As(kLimit - 1)), Type(kSmileText)},
      {Paste(As(kLimit - 3)), Type(Smiles(2))},
      {Paste(As(kLimit - 2)), Type(U"b" + kSmileText)},
      {Paste(As(kLimit - 1)), Press(tkHome), Type(kSmileText)},
      // Over a selection: the selection goes, the character that does not fit does not come.
      {Paste(As(kLimit)), Press(tkLeft, {ssShift}), Type(kSmileText)},
      {Paste(As(kLimit)), Press(tkLeft), Press(tkLeft, {ssShift}), Press(tkLeft, {ssShift}), Type(Smiles(2))},
  });
}

TEST_F(AtTheLimit, PasteDropAndInputMethodTakeTheCharactersThatFitWhole) {
  ExpectWhole({
      {Paste(As(kLimit - 2)), Paste(U"b" + kSmileText + U"c")},
      {Paste(U"aa" + Smiles(kLimit / 2))},
      {Paste(As(kLimit - 1)), Press(tkHome), Paste(kSmileText)},
      {Paste(As(kLimit)), Press(tkHome, {ssShift}), Paste(U"bc" + Smiles(kLimit / 2))},
      {Paste(As(kLimit - 2)), Drop(U"b" + kSmileText, kOnFirstWord)},
      {Paste(As(kLimit - 1)), Drop(kSmileText, kOnFirstWord)},
      {Paste(As(kLimit - 3)), Commit(U"xy" + kSmileText)},
      {Paste(As(kLimit - 1)), Press(tkHome), Commit(kSmileText)},
      {Paste(As(kLimit - 2)), MenuPaste(U"b" + kSmileText)},
      {Paste(As(kLimit)), Press(tkSelectAll), MenuPaste(U"bc" + Smiles(kLimit / 2))},
  });
}

TEST_F(AtTheLimit, UndoingADeletionBringsBackWholeCharacters) {
  ExpectWhole({
      {Paste(As(kLimit - 2) + kSmileText), Press(tkHome), Press(tkDelete), Press(tkUndo)},
      {Paste(As(kLimit - 2) + kSmileText), Press(tkSelectAll), Press(tkBackspace), Press(tkUndo)},
      {Paste(As(kLimit - 2) + kSmileText), Press(tkBackspace), Press(tkUndo)},
  });
}

// The window system's selection is there only on a real display: CTest runs these on one of their
// own (see CMakeLists.txt); offscreen they are skipped.
struct OnXDisplay : AtTheLimit {
  void SetUp() override {
    if (!SetSelectionText("")) GTEST_SKIP() << "no window system selection here";
    AtTheLimit::SetUp();
  }
};

TEST_F(OnXDisplay, AMiddleClickPastesTheCharactersThatFitWhole) {
  ExpectWhole({
      {Paste(As(kLimit - 2)), MiddleClick(U"b" + kSmileText, kOnFirstWord)},
      {Paste(As(kLimit - 1)), MiddleClick(kSmileText, kOnFirstWord)},
      {Paste(U"aa"), MiddleClick(U"bc" + Smiles(kLimit / 2), kOnFirstWord)},
  });
}

// What a user saw: the entry held half of the character, which left the entry as "?".
TEST_F(AtTheLimit, ACharacterThatDoesNotFitWholeChangesNothing) {
  const std::unique_ptr<TEdit> edit = NewEntry(8, false);
  int changes = 0;
  SetClipboardText(Utf8(As(kLimit - 1)));
  SimulateKey(*edit, tkPaste);
  edit->SetOnChange([&](TObject*) { ++changes; });
  SimulateTyping(*edit, Utf8(kSmileText));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Characters(edit->Text()), As(kLimit - 1));
  for (const TStep& step : {Press(tkEnd), Press(tkLeft), Press(tkHome, {ssShift}), Press(tkBackspace)})
    Apply(*edit, step, Same);
  EXPECT_EQ(Characters(edit->Text()), U"a");
}

// A MaxLength of its own is a limit like Qt's: the same whole characters, down to a limit of one unit.
TEST_F(AtTheLimit, AShorterMaxLengthTakesWholeCharactersToo) {
  struct TCase {
    int32_t MaxLength;
    TStep Step;
    std::u32string Holds;
  };
  const TCase cases[] = {
      {1, Type(kSmileText + U"a"), U"a"},
      {2, Paste(Smiles(2)), kSmileText},
      {3, Commit(U"a" + Smiles(2)), U"a" + kSmileText},
      {2, MenuPaste(U"a" + kSmileText), U"a"},
  };
  for (const TCase& c : cases) {
    const std::unique_ptr<TEdit> edit = NewEntry(8, false);
    edit->SetMaxLength(c.MaxLength);
    Apply(*edit, c.Step, Same);
    EXPECT_EQ(Characters(edit->Text()), c.Holds) << Describe(c.Step) << " with MaxLength " << c.MaxLength;
  }
}

}  // namespace
