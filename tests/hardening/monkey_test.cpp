// A seeded monkey session on the real window: thousands of random edits in random entries, typed
// keys, deletions, pastes, whole-text assignments and now and then a very long text. After every
// edit the QR control's text is ip|project|user|password and it is visible exactly when all four
// are filled; at intervals the painted window shows that text's symbol (read back by zxing-cpp) or
// the encoder's message.
//
//   BROVIK_MONKEY_SEED=<n>    replays (or explores) another session; a failure names its seed
//   BROVIK_MONKEY_EDITS=<n>   the length of a session

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "characters.h"
#include "forms.h"
#include "testing.h"
#include "window.h"

namespace {

// ---- Text as characters ------------------------------------------------------------------------------

size_t Utf16Length(const std::u32string& AText) {
  return AText.size() + std::count_if(AText.begin(), AText.end(), [](char32_t c) { return c > 0xFFFF; });
}

// Characters a user may type: no combining marks, so every character is one cursor step.
struct TAlphabet {
  char32_t First, Last;
  int Weight;
};
constexpr TAlphabet kAlphabets[] = {
    {0x21, 0x7E, 30},       // printable ASCII
    {U' ', U' ', 8},        // blanks
    {U'|', U'|', 6},        // the separator itself
    {U'0', U'9', 8},        // digits (numeric segments)
    {0xC0, 0xFF, 8},        // accented Latin
    {0x100, 0x17F, 4},      // Latin Extended-A
    {0x410, 0x44F, 4},      // Cyrillic
    {0x3041, 0x3096, 4},    // Hiragana
    {0x4E00, 0x9FFF, 6},    // CJK ideographs
    {0x20AC, 0x20AC, 2},    // euro sign
    {0x1F600, 0x1F64F, 4},  // emoji (outside the basic plane)
    {0x1F680, 0x1F6C5, 2},
};

// ---- The session ---------------------------------------------------------------------------------------

// What an entry should hold, and where its cursor is (in characters).
struct TEntryModel {
  std::u32string Text;
  size_t Cursor = 0;
  // Off once the entry holds a text so long that the edit may refuse or cut what is added: then
  // the entry is read back after each edit instead of predicted.
  bool Predicted = true;
};

uint64_t EnvNumber(const char* AName, uint64_t ADefault) {
  const char* value = std::getenv(AName);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : ADefault;
}

class TMonkey {
 public:
  TMonkey(TWindow& AWindow, uint64_t ASeed) : FWindow(AWindow), FRandom(ASeed) {}

  void Run(int AEdits) {
    // A few very long texts at random moments: near the capacity of the largest symbol, beyond
    // it, and a megabyte.
    std::vector<int> longAt;
    for (int i = 0; i < 6 && AEdits >= 40; ++i) longAt.push_back(Uniform(AEdits / 10, AEdits - 20));
    std::sort(longAt.begin(), longAt.end());
    size_t nextLong = 0;
    for (int edit = 0; edit < AEdits && !::testing::Test::HasFailure(); ++edit) {
      // One long text at a time: the previous one is cleared first.
      const bool longEdit = nextLong < longAt.size() && edit >= longAt[nextLong] && FLongEntry < 0;
      const std::string before = FWindow.JoinedEntries();
      std::string what = longEdit ? LongEdit(nextLong++) : RandomEdit();
      SCOPED_TRACE("edit " + std::to_string(edit) + ": " + what);
      // Until an entry first changes, no change event has run: the control keeps its stored text.
      FEntriesChanged = FEntriesChanged || FWindow.JoinedEntries() != before;
      CheckAfterEdit();
      if (FLongEntry >= 0 && --FLongEditsLeft == 0) {
        SCOPED_TRACE("clearing the long entry");
        Clear(TEntry(FLongEntry));
        FLongEntry = -1;
        CheckAfterEdit();
      }
      if (longEdit || FLongEntry >= 0 || edit % 20 == 19) CheckPicture();
    }
  }

 private:
  // ---- random choices
  int Uniform(int ALow, int AHigh) { return std::uniform_int_distribution<int>(ALow, AHigh)(FRandom); }
  bool Chance(int APercent) { return Uniform(1, 100) <= APercent; }
  TEntry AnyEntry() { return TEntry(Uniform(0, 3)); }

  char32_t RandomCharacter() {
    int total = 0;
    for (const TAlphabet& a : kAlphabets) total += a.Weight;
    int pick = Uniform(1, total);
    for (const TAlphabet& a : kAlphabets) {
      if ((pick -= a.Weight) <= 0)
        return char32_t(std::uniform_int_distribution<uint32_t>(a.First, a.Last)(FRandom));
    }
    return U'x';
  }

  std::u32string RandomText(int AMaxLength) {
    std::u32string text;
    const int length = Uniform(1, AMaxLength);
    for (int i = 0; i < length; ++i) text += RandomCharacter();
    return text;
  }

  // ---- edits; each returns what it did, in words that show no text
  std::string RandomEdit() {
    const TEntry entry = AnyEntry();
    const std::string in = std::string(" in ") + kEntryNames[entry];
    TEntryModel& model = FModel[entry];
    TLabeledEdit& edit = FWindow.Entry(entry);
    int pick = Uniform(1, 100);
    if (pick <= 38) {
      const std::u32string typed = RandomText(8);
      SimulateTyping(edit, Utf8(typed));
      model.Text.insert(model.Cursor, typed);
      model.Cursor += typed.size();
      return "typed " + std::to_string(typed.size()) + " characters" + in;
    }
    if (pick <= 50) {
      SimulateKey(edit, tkBackspace);
      if (model.Cursor > 0) model.Text.erase(--model.Cursor, 1);
      return "Backspace" + in;
    }
    if (pick <= 56) {
      SimulateKey(edit, tkDelete);
      if (model.Cursor < model.Text.size()) model.Text.erase(model.Cursor, 1);
      return "Delete" + in;
    }
    if (pick <= 66) return MoveCursor(entry, false) + in;
    if (pick <= 75) {
      // A "|", blanks or a short text, pasted at the cursor.
      const int kind = Uniform(0, 2);
      const std::u32string pasted = kind == 0   ? U"|"
                                    : kind == 1 ? std::u32string(Uniform(1, 4), U' ')
                                                : RandomText(12);
      SetClipboardText(Utf8(pasted));
      SimulateKey(edit, tkPaste);
      model.Text.insert(model.Cursor, pasted);
      model.Cursor += pasted.size();
      return "pasted " + std::to_string(pasted.size()) + " characters" + in;
    }
    if (pick <= 87) {
      // A whole new text; now and then the one the entry already has.
      const std::u32string text = Chance(15) ? model.Text : RandomText(Chance(20) ? 60 : 10);
      edit.SetText(Utf8(text));
      // The text the entry already has changes nothing, not even the cursor.
      if (text != model.Text) model.Cursor = text.size();
      model.Text = text;
      return "assigned " + std::to_string(text.size()) + " characters" + in;
    }
    if (pick <= 91) {
      Clear(entry);
      return "cleared" + in;
    }
    if (pick <= 95) {
      // Cut everything: a masked entry refuses to give its text away and keeps it.
      SimulateKey(edit, tkSelectAll);
      SimulateKey(edit, tkCut);
      const std::u32string before = model.Text;
      Resync(entry);
      if (!model.Text.empty() && model.Text != before) ADD_FAILURE() << "cut left a part of the text";
      return "select all, cut" + in;
    }
    SimulateKey(edit, tkUndo);
    Resync(entry);
    return "undo" + in;
  }

  std::string MoveCursor(TEntry AEntry, bool AWholeTextOnly) {
    TEntryModel& model = FModel[AEntry];
    TLabeledEdit& edit = FWindow.Entry(AEntry);
    switch (Uniform(0, AWholeTextOnly ? 1 : 3)) {
      case 0:
        SimulateKey(edit, tkHome);
        model.Cursor = 0;
        return "Home";
      case 1:
        SimulateKey(edit, tkEnd);
        model.Cursor = model.Text.size();
        return "End";
      case 2:
        SimulateKey(edit, tkLeft);
        if (model.Cursor > 0) --model.Cursor;
        return "Left";
      default:
        SimulateKey(edit, tkRight);
        if (model.Cursor < model.Text.size()) ++model.Cursor;
        return "Right";
    }
  }

  void Clear(TEntry AEntry) {
    TLabeledEdit& edit = FWindow.Entry(AEntry);
    if (Chance(50)) {
      edit.SetText("");
    } else {
      SimulateKey(edit, tkSelectAll);
      SimulateKey(edit, tkBackspace);
    }
    FModel[AEntry] = TEntryModel{};
  }

  // A very long text in one entry, pasted or assigned; cleared again a few edits later.
  std::string LongEdit(size_t AWhich) {
    const TEntry entry = AnyEntry();
    TLabeledEdit& edit = FWindow.Entry(entry);
    std::u32string text;
    std::string kind;
    if (AWhich < 3) {
      // Around the 2,953 bytes of version 40 at level L, so that the next keys cross the limit;
      // the other entries filled, so that the control shows it.
      for (TEntry other : kJoinOrder)
        if (other != entry && FModel[other].Text.empty()) {
          SimulateTyping(FWindow.Entry(other), "x");
          FModel[other].Text = U"x";
          FModel[other].Cursor = 1;
        }
      const size_t others = FWindow.JoinedEntries().size() - edit.Text().size();
      const int target = 2953 + Uniform(-12, 6);
      const int length = std::max(1, target - int(others));
      for (int i = 0; i < length; ++i) text += char32_t(Chance(90) ? U'a' + Uniform(0, 25) : U'|');
      kind = "near capacity";
    } else {
      const int length = AWhich == 3 ? 12000 : AWhich == 4 ? 40000 : 1 << 20;
      // Basic-plane characters only: an entry that cuts a long text cuts between characters.
      for (int bytes = 0; bytes < length;) {
        const char32_t c = RandomCharacter();
        text += c > 0xFFFF ? U'\u00e9' : c;
        bytes += int(Utf8(text.substr(text.size() - 1)).size());
      }
      kind = "long";
    }
    const std::string bytes = Utf8(text);
    if (Chance(50)) {
      edit.SetText(bytes);
      kind += " assigned";
    } else {
      SetClipboardText(bytes);
      SimulateKey(edit, tkSelectAll);
      SimulateKey(edit, tkPaste);
      kind += " pasted";
    }
    // An entry may hold less than a long text (an edit's length limit), never anything else.
    const std::string held = edit.Text();
    if (held.empty() || bytes.compare(0, held.size(), held) != 0)
      ADD_FAILURE() << "the entry holds " << held.size() << " bytes that are not the start of the "
                    << bytes.size() << " bytes given";
    FModel[entry] = TEntryModel{};
    Resync(entry);
    FLongEntry = entry;
    FLongEditsLeft = Uniform(3, 12);
    return kind + " text of " + std::to_string(bytes.size()) + " bytes in " + kEntryNames[entry] +
           " (entry holds " + std::to_string(held.size()) + ")";
  }

  // Takes what the entry holds as the truth, with the cursor at its end.
  void Resync(TEntry AEntry) {
    TLabeledEdit& edit = FWindow.Entry(AEntry);
    SimulateKey(edit, tkEnd);
    TEntryModel& model = FModel[AEntry];
    model.Text = Characters(edit.Text());
    model.Cursor = model.Text.size();
    model.Predicted = Utf16Length(model.Text) < 30000;
  }

  // ---- checks
  void CheckAfterEdit() {
    for (TEntry entry : kJoinOrder) {
      TEntryModel& model = FModel[entry];
      if (!model.Predicted) {
        Resync(entry);
        continue;
      }
      if (Utf8(model.Text) != FWindow.Entry(entry).Text()) {
        ADD_FAILURE() << "the " << kEntryNames[entry] << " entry does not hold what was typed ("
                      << FWindow.Entry(entry).Text().size() << " bytes, expected " << Utf8(model.Text).size()
                      << ")";
        Resync(entry);
      }
      if (Utf16Length(model.Text) >= 30000) model.Predicted = false;
    }
    TBarcodeQR& qr = FWindow.Qr();
    if (!FEntriesChanged) {
      if (qr.Text() != "TBarcodeQR" || qr.Visible())
        ADD_FAILURE() << "the QR control changed before any entry did";
      return;
    }
    if (qr.Text() != FWindow.JoinedEntries())
      ADD_FAILURE() << "the QR text (" << qr.Text().size() << " bytes) is not ip|project|user|password ("
                    << FWindow.JoinedEntries().size() << " bytes)";
    if (qr.Visible() != FWindow.AllFilled())
      ADD_FAILURE() << "the QR control is " << (qr.Visible() ? "visible" : "hidden") << " while "
                    << (FWindow.AllFilled() ? "all four entries are filled" : "an entry is empty");
    TLabeledEdit& password = FWindow.Entry(ePassword);
    const std::string shown = password.DisplayText();
    if (shown.find_first_not_of('*') != std::string::npos)
      ADD_FAILURE() << "the password entry shows more than '*'";
    else if (shown.size() != Characters(password.Text()).size())
      ADD_FAILURE() << "the password entry shows " << shown.size() << " '*' for "
                    << Characters(password.Text()).size() << " characters";
  }

  void CheckPicture() {
    const std::string fault = FWindow.CheckPicture();
    if (!fault.empty()) ADD_FAILURE() << fault;
    const TBarcodeQR& qr = FWindow.Qr();
    if (!qr.Visible()) {
      ++FSeen.Hidden;
    } else if (!qr.ErrorString().empty()) {
      ++FSeen.Errors;
    } else {
      ++FSeen.Symbols;
      FSeen.LargestSymbol = std::max(FSeen.LargestSymbol, qr.Symbol()->width);
    }
  }

 public:
  // What the pictures showed: a session that never saw a symbol or a message proves little.
  struct TSeen {
    int Hidden = 0, Symbols = 0, Errors = 0, LargestSymbol = 0;
  } FSeen;

 private:
  TWindow& FWindow;
  std::mt19937_64 FRandom;
  TEntryModel FModel[4];
  bool FEntriesChanged = false;
  int FLongEntry = -1;
  int FLongEditsLeft = 0;
};

struct TSession {
  const char* Name;
  int32_t PixelsPerInch;
  uint64_t DefaultSeed;
  int DefaultEdits;
};

void PrintTo(const TSession& ASession, std::ostream* AOut) { *AOut << ASession.Name; }

class WindowMonkey : public ::testing::TestWithParam<TSession> {};

TEST_P(WindowMonkey, RandomEditsKeepTheQrTextVisibilityAndPictureRight) {
  const TSession& session = GetParam();
  const uint64_t seed = EnvNumber("BROVIK_MONKEY_SEED", session.DefaultSeed);
  const int edits = int(EnvNumber("BROVIK_MONKEY_EDITS", session.DefaultEdits));
  SCOPED_TRACE("monkey seed " + std::to_string(seed) +
               " (replay: BROVIK_MONKEY_SEED=" + std::to_string(seed) + ")");
  RecordProperty("seed", std::to_string(seed));
  TWindow window(session.PixelsPerInch);
  TMonkey monkey(window, seed);
  monkey.Run(edits);
  const auto& seen = monkey.FSeen;
  std::cout << "seed " << seed << ", " << edits << " edits; pictures: " << seen.Hidden << " hidden, "
            << seen.Symbols << " symbols (largest " << seen.LargestSymbol << " modules), " << seen.Errors
            << " error messages\n";
  EXPECT_GT(seen.Symbols, 0);
  EXPECT_GT(seen.Errors, 0);
}

// The design density (modules of 2 pixels from version 34 up) and half of it (1-pixel modules).
INSTANTIATE_TEST_SUITE_P(Sessions, WindowMonkey,
                         ::testing::Values(TSession{"At192Dpi", 192, 20241214, 3000},
                                           TSession{"At96Dpi", 96, 7, 1500}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
