#include <gtest/gtest.h>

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

// A labelled edit is named by its caption, as on Windows, and follows a new caption.
TEST_F(EditFixture, AssistiveTechnologyNamesTheEditByItsCaption) {
  for (const char* caption : {"SQL Password", "Renamed"}) {
    Edit->EditLabel().SetCaption(caption);
    const std::vector<TAccessibleReading> readings = ReadAccessibly(*Edit);
    ASSERT_EQ(readings.size(), 2u);
    for (const TAccessibleReading& reading : readings) EXPECT_EQ(reading.Name, caption);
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
