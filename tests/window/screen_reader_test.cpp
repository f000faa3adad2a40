// The setup window with assistive technology on, in process (offscreen): every accessibility event
// its windows raise while the four entries are typed into, as the platform's bridge is given it.
// The password entry tells one mask per character, the other entries their text as typed, and no
// event nor reading of the window ever holds a character of the password.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MainFormU.h"
#include "accessibility_switch.h"
#include "accessible_testing.h"
#include "forms.h"
#include "testing.h"

namespace {

// Test texts only. No character of the password is in the other entries' texts nor in the window's
// captions, so any of them in an event or a reading is the password's.
const std::string kIp = "10.0.0.1", kUser = "sa", kProject = "Kestro";
const std::string kPassword = "W\xC3\xA9\xF0\x9F\x98\x80#Z|";  // W é 😀 # Z |
const std::vector<std::string> kPasswordCharacters{"W", "\xC3\xA9", "\xF0\x9F\x98\x80", "#", "Z", "|"};

class ScreenReaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RequireDerivedFormResource = true;
    Application.SetScaled(true);
    Application.Initialize();
  }

  void SetUp() override {
    Form->InitFromResource();
    Form->Show();
    Application.ProcessMessages();
    SwitchAccessibility(true);
    RecordAccessibleEvents(*Form, Events);
  }

  void TearDown() override {
    StopRecordingAccessibleEvents();
    SwitchAccessibility(false);
  }

  // Where an event or a reading holds a character of the password: "" when none does.
  static std::string PasswordIn(const std::vector<std::string>& ATexts) {
    for (const std::string& Text : ATexts)
      for (const std::string& Character : kPasswordCharacters)
        if (Text.find(Character) != std::string::npos) return "a character of the password";
    return "";
  }

  std::unique_ptr<TMainForm> Form = std::make_unique<TMainForm>(nullptr);
  std::vector<TAccessibleEventReading> Events;
};

}  // namespace

TEST_F(ScreenReaderTest, PasswordTypedEditedAndClearedIsToldAsMasksOnly) {
  SimulateTyping(*Form->txtPublicIpAddress, kIp);
  SimulateTyping(*Form->txtSqlUsername, kUser);
  SimulateTyping(*Form->txtSqlPassword, kPassword);
  SimulateTyping(*Form->txtProjectName, kProject);
  // What was inserted, in order: the other entries' texts as typed, one mask per password character.
  std::string Inserted;
  for (const TAccessibleEventReading& Event : Events) Inserted += Event.Inserted;
  EXPECT_EQ(Inserted, kIp + kUser + "******" + kProject);

  TLabeledEdit& Password = *Form->txtSqlPassword;
  SimulateKey(Password, tkLeft);
  SimulateKey(Password, tkLeft);
  SimulateKey(Password, tkLeft, {ssShift});
  SimulateKey(Password, tkBackspace);
  SimulateTyping(Password, "#");
  SimulateKey(Password, tkHome);
  SimulateKey(Password, tkDelete);
  ASSERT_EQ(Password.Text(), "\xC3\xA9\xF0\x9F\x98\x80#Z|");
  for (const TAccessibleReading& Reading : ReadAccessibleTree(*Form))
    EXPECT_EQ(PasswordIn({Reading.Name, Reading.Description, Reading.Value, Reading.Text}), "")
        << Reading.Role << " of " << (Reading.Control != nullptr ? Reading.Control->Name() : "?");
  const TAccessibleTextReading Field = ReadAccessibleText(Password);
  EXPECT_EQ(Field.Value, "*****");
  EXPECT_EQ(Field.Text, "*****");

  SimulateKey(Password, tkSelectAll);
  SimulateKey(Password, tkBackspace);
  ASSERT_EQ(Password.Text(), "");
  for (const TAccessibleEventReading& Event : Events)
    EXPECT_EQ(PasswordIn({Event.Inserted, Event.Removed, Event.Value}), "")
        << Event.Kind << " at " << Event.Offset;
  const auto Cleared =
      std::find_if(Events.rbegin(), Events.rend(),
                   [](const TAccessibleEventReading& AEvent) { return AEvent.Kind == "TextRemoved"; });
  ASSERT_NE(Cleared, Events.rend());
  EXPECT_EQ(Cleared->Offset, 0);
  EXPECT_EQ(Cleared->Removed, "*****");
}
