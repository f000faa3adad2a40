#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "extctrls.h"
#include "forms.h"
#include "testing.h"

namespace {

struct EditFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TLabeledEdit* Edit = nullptr;
  std::vector<std::string> Seen;  // the text at each change event

  void SetUp() override {
    Edit = new TLabeledEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(24, 40, 200, 24);
    Edit->SetOnChange([this](TObject* Sender) {
      EXPECT_EQ(Sender, Edit);
      Seen.push_back(Edit->GetText());
    });
  }
};

}  // namespace

TEST_F(EditFixture, ChangeFollowsEveryChangeOfTextWithTheNewTextInPlace) {
  Edit->SetText("ab");
  Edit->SetText("ab");  // unchanged: no event
  SimulateTyping(*Edit, "c\xC3\xA9");
  SimulateKey(*Edit, tkBackspace);
  SetClipboardText("|x");
  SimulateKey(*Edit, tkPaste);
  SimulateKey(*Edit, tkUndo);
  EXPECT_EQ(Seen, (std::vector<std::string>{"ab", "abc", "abc\xC3\xA9", "abc", "abc|x", "abc"}));
}

TEST_F(EditFixture, NoChangeWhileLoadingOrDestroying) {
  Edit->SetLoading(true);
  Edit->SetText("stored");
  Edit->SetLoading(false);
  EXPECT_TRUE(Seen.empty());
  EXPECT_EQ(Edit->GetText(), "stored");
  Edit->SetOnChange([](TObject*) { FAIL() << "change while destroying"; });
  Form.reset();
}

TEST_F(EditFixture, PasswordShowsOneStarPerCharacterAndKeepsTheClearText) {
  Edit->SetPasswordChar('*');
  EXPECT_EQ(Edit->EchoMode(), emPassword);
  SimulateTyping(*Edit, "p\xC3\xA4ss");
  EXPECT_EQ(Edit->GetText(), "p\xC3\xA4ss");
  EXPECT_EQ(Edit->DisplayText(), "****");
}

// A character outside the basic plane is two UTF-16 units: the masked entry must move over it and
// delete it whole, or the password it holds is corrupted.
TEST_F(EditFixture, PasswordEditsKeepCharactersOutsideTheBasicPlaneWhole) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600
  Edit->SetPasswordChar('*');

  SimulateTyping(*Edit, "a" + emoji);
  SimulateKey(*Edit, tkLeft);
  SimulateTyping(*Edit, "b");
  EXPECT_EQ(Edit->GetText(), "ab" + emoji);

  SimulateKey(*Edit, tkHome);
  SimulateKey(*Edit, tkRight);
  SimulateKey(*Edit, tkRight);
  SimulateKey(*Edit, tkDelete);
  EXPECT_EQ(Edit->GetText(), "ab");

  Edit->SetText(emoji + "c");
  SimulateKey(*Edit, tkHome);
  SimulateKey(*Edit, tkRight);
  SimulateTyping(*Edit, "d");
  SimulateKey(*Edit, tkBackspace);
  SimulateKey(*Edit, tkBackspace);
  EXPECT_EQ(Edit->GetText(), "c");
}

// A masked entry holding a password with characters outside the basic plane, beside a plain entry
// that holds one '*' per character of it: the two must look alike and take the pointer alike.
struct MaskedEntryFixture : ::testing::Test {
  static constexpr const char* kEmoji = "\xF0\x9F\x98\x80";  // U+1F600
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TEdit* Stars = nullptr;
  TEdit* Masked = nullptr;
  TEdit* Elsewhere = nullptr;
  std::vector<std::string> Characters;

  void SetUp() override {
    KeepCursorsSteady();
    Form->SetBounds(0, 0, 400, 200);
    Stars = new TEdit(Form.get());
    Masked = new TEdit(Form.get());
    Elsewhere = new TEdit(Form.get());
    for (TEdit* edit : {Stars, Masked, Elsewhere}) edit->SetParent(Form.get());
    Stars->SetBounds(8, 8, 200, 24);
    Masked->SetBounds(8, 40, 200, 24);
    Elsewhere->SetBounds(8, 72, 40, 24);
    Masked->SetPasswordChar('*');
    Form->Show();
    Application.ProcessMessages();
  }

  void Hold(const std::vector<std::string>& ACharacters) {
    Characters = ACharacters;
    std::string password;
    for (const std::string& character : Characters) password += character;
    Masked->SetText(password);
    Stars->SetText(std::string(Characters.size(), '*'));
  }

  // What the masked entry must hold after an edit that left APlain in the plain entry: the same
  // characters in front of and behind what was typed or dropped ("Z").
  std::string Expected(const std::string& APlain) const {
    const size_t at = APlain.find('Z');
    const size_t behind = APlain.size() - at - 1;
    std::string text;
    for (size_t i = 0; i < at; ++i) text += Characters[i];
    text += "Z";
    for (size_t i = Characters.size() - behind; i < Characters.size(); ++i) text += Characters[i];
    return text;
  }
};

std::vector<uint8_t> Picture(TControl& AControl) {
  Application.ProcessMessages();
  TBitmap bitmap;
  PaintControlToBitmap(AControl, bitmap);
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    pixels.insert(pixels.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + 4 * bitmap.Width());
  return pixels;
}

const std::vector<std::string> kShortPassword{"a", MaskedEntryFixture::kEmoji, "b"};
// Wider than the entry: the line scrolls.
const std::vector<std::string> kLongPassword = [] {
  std::vector<std::string> characters(70, "x");
  for (size_t i = 3; i < characters.size(); i += 9) characters[i] = MaskedEntryFixture::kEmoji;
  return characters;
}();

TEST_F(MaskedEntryFixture, ShowsOneStarPerCharacterAsAPlainEntryShowsItsStars) {
  struct TState {
    const char* Name;
    std::function<void(TEdit&)> Enter;
  };
  const TState states[] = {
      {"without focus", [this](TEdit&) { SimulateKey(*Elsewhere, tkEnd); }},
      {"cursor at the end", [](TEdit& AEdit) { SimulateKey(AEdit, tkEnd); }},
      {"cursor at the start",
       [](TEdit& AEdit) {
         SimulateKey(AEdit, tkEnd);
         SimulateKey(AEdit, tkHome);
       }},
      {"cursor after two characters",
       [](TEdit& AEdit) {
         SimulateKey(AEdit, tkHome);
         SimulateKey(AEdit, tkRight);
         SimulateKey(AEdit, tkRight);
       }},
      {"all selected", [](TEdit& AEdit) { SimulateKey(AEdit, tkSelectAll); }},
  };
  for (const auto& password : {std::vector<std::string>{}, kShortPassword, kLongPassword}) {
    for (const TState& state : states) {
      SCOPED_TRACE(std::to_string(password.size()) + " characters, " + state.Name);
      Hold(password);
      state.Enter(*Stars);
      const std::vector<uint8_t> expected = Picture(*Stars);
      state.Enter(*Masked);
      EXPECT_TRUE(Picture(*Masked) == expected);
    }
  }
  Hold(kShortPassword);
  EXPECT_EQ(Masked->DisplayText(), "***");
  EXPECT_EQ(Masked->Text(), std::string("a") + kEmoji + "b");
}

TEST_F(MaskedEntryFixture, PointerLandsBetweenTheSameCharactersAsInThePlainEntry) {
  struct TGesture {
    const char* Name;
    std::function<void(TEdit&, int32_t)> Make;  // at x, leaving a "Z" where it landed
  };
  const int32_t y = 12;
  const TGesture gestures[] = {
      {"click",
       [](TEdit& AEdit, int32_t x) {
         SimulateClick(AEdit, x, y);
         SimulateTyping(AEdit, "Z");
       }},
      {"shift click from the end",
       [](TEdit& AEdit, int32_t x) {
         SimulateKey(AEdit, tkEnd);
         SimulateClick(AEdit, x, y, true);
         SimulateTyping(AEdit, "Z");
       }},
      {"drag",
       [](TEdit& AEdit, int32_t x) {
         SimulateDrag(AEdit, x, x + 17, y);
         SimulateTyping(AEdit, "Z");
       }},
      {"double click",
       [](TEdit& AEdit, int32_t x) {
         SimulateDoubleClick(AEdit, x, y);
         SimulateTyping(AEdit, "Z");
       }},
      {"drop", [](TEdit& AEdit, int32_t x) { SimulateDrop(AEdit, x, y, "Z"); }},
  };
  const std::vector<std::string> password{kEmoji, "a", kEmoji, kEmoji, "b", "c"};
  for (const TGesture& gesture : gestures) {
    for (int32_t x = 0; x < Masked->Width(); x += 3) {
      SCOPED_TRACE(std::string(gesture.Name) + " at x = " + std::to_string(x));
      Hold(password);
      gesture.Make(*Stars, x);
      gesture.Make(*Masked, x);
      ASSERT_EQ(Masked->Text(), Expected(Stars->Text()));
    }
  }
}

// An entry holds at most 32,767 UTF-16 units (or its MaxLength); a text assigned to it, or cut by a
// shorter MaxLength, keeps the characters that fit whole, plain or masked.
TEST_F(EditFixture, AnAssignedTextKeepsTheCharactersThatFitWhole) {
  const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600, two units
  for (const char mask : {'\0', '*'}) {
    Edit->SetPasswordChar(mask);
    Edit->SetMaxLength(0);
    Seen.clear();
    Edit->SetText(std::string(32766, 'a') + smile);
    EXPECT_EQ(Edit->GetText(), std::string(32766, 'a')) << "mask " << int(mask);
    Edit->SetText(std::string(32765, 'b') + smile);
    EXPECT_EQ(Edit->GetText(), std::string(32765, 'b') + smile) << "mask " << int(mask);
    Edit->SetText("a" + smile + "b");
    Edit->SetMaxLength(3);
    EXPECT_EQ(Edit->GetText(), "a" + smile);
    Edit->SetMaxLength(2);
    EXPECT_EQ(Edit->GetText(), "a");
    EXPECT_EQ(Seen.size(), 5u);  // one change each, of whole characters only
    for (const std::string& seen : Seen) EXPECT_EQ(seen.find('?'), std::string::npos) << "mask " << int(mask);
  }
}

TEST_F(EditFixture, LabelStandsAboveTheEditAndFollowsIt) {
  Edit->EditLabel().SetHeight(16);
  EXPECT_EQ(Edit->LabelPosition(), lpAbove);
  EXPECT_EQ(Edit->LabelSpacing(), 3);
  EXPECT_EQ(Edit->EditLabel().Left(), 24);
  EXPECT_EQ(Edit->EditLabel().Top(), 40 - 16 - 3);
  Edit->SetBounds(30, 100, 200, 24);
  EXPECT_EQ(Edit->EditLabel().Left(), 30);
  EXPECT_EQ(Edit->EditLabel().Top(), 100 - 16 - 3);
  EXPECT_EQ(Edit->EditLabel().Parent(), Form.get());
}

// A labelled edit is named by its caption, as on Windows, and follows a new caption; so is its label,
// read as static text.
TEST_F(EditFixture, AssistiveTechnologyNamesTheEditByItsCaption) {
  for (const char* caption : {"SQL Password", "Renamed"}) {
    Edit->EditLabel().SetCaption(caption);
    const std::vector<TAccessibleReading> readings = ReadAccessibly(*Edit);
    ASSERT_EQ(readings.size(), 2u);
    for (const TAccessibleReading& reading : readings) EXPECT_EQ(reading.Name, caption);
    const std::vector<TAccessibleReading> label = ReadAccessibly(Edit->EditLabel());
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].Role, "StaticText");
    EXPECT_EQ(label[0].Name, caption);
  }
}

TEST(TabOrder, ShownFormFocusesTheFirstEntryAndTabFollowsTabOrder) {
  TForm Form(nullptr);
  Form.SetBounds(0, 0, 300, 200);
  auto* Second = new TEdit(&Form);
  auto* First = new TEdit(&Form);
  for (TEdit* Edit : {Second, First}) Edit->SetParent(&Form);
  Second->SetTabOrder(1);
  First->SetTabOrder(0);
  Form.Show();
  Application.ProcessMessages();
  EXPECT_EQ(FocusedControl(), First);
  SimulateKey(*First, tkTab);
  EXPECT_EQ(FocusedControl(), Second);
  Form.Hide();
}

// Tab runs through the entries in tab order and from the last back to the first, Shift+Tab the other
// way, whatever the order they were made in; a control without a tab order comes after the numbered
// ones. Labelled edits, whose windows hand the focus on to their edit boxes, and plain edits alike.
TEST(TabOrder, TabAndShiftTabCycleThroughEveryEntryBothWays) {
  TForm Form(nullptr);
  Form.SetBounds(0, 0, 300, 300);
  const std::vector<int32_t> TabOrders{3, -1, 0, 2, 1};  // in creation order
  std::vector<TCustomEdit*> Made;
  for (size_t I = 0; I < TabOrders.size(); ++I) {
    TCustomEdit* Edit = I % 2 == 0 ? static_cast<TCustomEdit*>(new TLabeledEdit(&Form)) : new TEdit(&Form);
    Edit->SetName("Edit" + std::to_string(I));
    Edit->SetParent(&Form);
    Edit->SetBounds(8, 40 + 50 * static_cast<int32_t>(I), 200, 24);
    Made.push_back(Edit);
  }
  for (size_t I = 0; I < TabOrders.size(); ++I)
    if (TabOrders[I] >= 0) Made[I]->SetTabOrder(TabOrders[I]);
  const std::vector<std::string> Cycle{"Edit2", "Edit4", "Edit3", "Edit0", "Edit1"};
  const auto Focused = [] { return FocusedControl() != nullptr ? FocusedControl()->Name() : "nothing"; };
  Form.Show();
  Application.ProcessMessages();
  ASSERT_EQ(Focused(), Cycle[0]);
  const size_t N = Cycle.size();
  for (size_t Step = 1; Step <= 2 * N; ++Step) {
    SimulateKey(*FocusedControl(), tkTab);
    ASSERT_EQ(Focused(), Cycle[Step % N]) << "Tab " << Step;
  }
  for (size_t Step = 1; Step <= 2 * N; ++Step) {
    SimulateKey(*FocusedControl(), tkBackTab);
    ASSERT_EQ(Focused(), Cycle[(2 * N - Step) % N]) << "Shift+Tab " << Step;
  }
  Form.Hide();
}
