// The setup window in process, offscreen: the real TMainForm built from its stored description,
// typed into the way a user types, and its picture read back by an independent QR Code reader.

#include <gtest/gtest.h>

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "MainFormU.h"
#include "expected_message.h"
#include "formreader.h"
#include "forms.h"
#include "testing.h"

namespace {

// ---- Helpers ---------------------------------------------------------------------------------------

std::optional<std::string> ReadQrCode(const std::vector<uint8_t>& AGrey, int32_t AWidth, int32_t AHeight) {
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  const auto results =
      ZXing::ReadBarcodes(ZXing::ImageView(AGrey.data(), AWidth, AHeight, ZXing::ImageFormat::Lum), hints);
  if (results.size() != 1 || !results.front().isValid()) return std::nullopt;
  const auto& bytes = results.front().bytes();
  return std::string(bytes.begin(), bytes.end());
}

// The raw bytes of the one QR Code in a picture, or nothing when there is none (or more than one).
// The reader needs more than the 2 pixels per module of the largest symbols in this window, so a
// picture without a readable symbol is tried again with every pixel doubled.
std::optional<std::string> ReadQrCode(const TBitmap& APicture) {
  const int32_t width = APicture.Width(), height = APicture.Height();
  std::vector<uint8_t> grey(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = APicture.ScanLine(y);
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* bgr = row + 4 * x;
      grey[static_cast<size_t>(y) * width + x] =
          static_cast<uint8_t>((bgr[0] * 29 + bgr[1] * 150 + bgr[2] * 77) >> 8);
    }
  }
  if (auto text = ReadQrCode(grey, width, height)) return text;
  std::vector<uint8_t> doubled(grey.size() * 4);
  for (int32_t y = 0; y < 2 * height; ++y)
    for (int32_t x = 0; x < 2 * width; ++x)
      doubled[static_cast<size_t>(y) * 2 * width + x] = grey[static_cast<size_t>(y / 2) * width + x / 2];
  return ReadQrCode(doubled, 2 * width, 2 * height);
}

std::string Joined(const std::string& AIp, const std::string& AProject, const std::string& AUser,
                   const std::string& APassword) {
  return AIp + "|" + AProject + "|" + AUser + "|" + APassword;
}

// Characters, not bytes: the password entry shows one '*' for each.
size_t Utf8Length(const std::string& AText) {
  return static_cast<size_t>(
      std::count_if(AText.begin(), AText.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The four entries in tab order (the order of the screen, top to bottom).
enum TEntry { eIp, eUser, ePassword, eProject };
constexpr std::array<TEntry, 4> kTabOrder{eIp, eUser, ePassword, eProject};
constexpr std::array<const char*, 4> kEntryNames{"ip", "user", "password", "project"};

class MainFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RequireDerivedFormResource = true;
    Application.SetScaled(true);
    Application.Initialize();
  }

  void SetUp() override { Build(192); }

  // A new window as the program makes it, for a screen of APixelsPerInch.
  void Build(int32_t APixelsPerInch) {
    Form.reset();
    Screen.SetPixelsPerInch(APixelsPerInch);
    Form = std::make_unique<TMainForm>(nullptr);
    Form->InitFromResource();
    Form->Show();
    Application.ProcessMessages();
  }

  TLabeledEdit& Entry(TEntry AEntry) const {
    switch (AEntry) {
      case eIp: return *Form->txtPublicIpAddress;
      case eUser: return *Form->txtSqlUsername;
      case ePassword: return *Form->txtSqlPassword;
      case eProject: break;
    }
    return *Form->txtProjectName;
  }

  void Type(TEntry AEntry, const std::string& AText) { SimulateTyping(Entry(AEntry), AText); }

  std::string ExpectedQrText() const {
    return Joined(Entry(eIp).Text(), Entry(eProject).Text(), Entry(eUser).Text(), Entry(ePassword).Text());
  }

  // What the window shows.
  void PaintWindow(TBitmap& APicture) {
    Application.ProcessMessages();
    PaintControlToBitmap(*Form, APicture);
  }

  std::optional<std::string> QrCodeOnScreen() {
    TBitmap picture;
    PaintWindow(picture);
    return ReadQrCode(picture);
  }

  TBarcodeQR& Qr() const { return *Form->BarcodeQR1; }

  std::unique_ptr<TMainForm> Form;
};

// ---- The window as stored ---------------------------------------------------------------------------

TEST_F(MainFormTest, StartsWithFourEmptyEntriesAndNoQrCode) {
  for (TEntry entry : kTabOrder) EXPECT_EQ(Entry(entry).Text(), "") << kEntryNames[entry];
  EXPECT_FALSE(Qr().Visible());
  // No change event ran while the description was read: the control keeps its stored text.
  EXPECT_EQ(Qr().Text(), "TBarcodeQR");
  EXPECT_EQ(QrCodeOnScreen(), std::nullopt);
}

TEST_F(MainFormTest, FormPropertiesAreThoseOfTheDescription) {
  EXPECT_EQ(Form->Name(), "MainForm");
  EXPECT_EQ(Form->Caption(), "Kestro Tovarin Setup");
  EXPECT_EQ(Form->BorderStyle(), bsSingle);
  EXPECT_EQ(Form->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
  EXPECT_EQ(Form->Position(), poScreenCenter);
  EXPECT_EQ(Form->DesignTimePPI(), 192);
  EXPECT_EQ(Form->ClientWidth(), 1034);
  EXPECT_EQ(Form->ClientHeight(), 1010);
  EXPECT_FALSE(FormIsResizable(*Form));
  EXPECT_FALSE(FormHasMaximizeButton(*Form));
  EXPECT_TRUE(FormHasMinimizeButton(*Form));
}

struct TStoredControl {
  const char* Name;
  const char* ClassName;
  int32_t Left, Top, Width, Height;
};

// Creation order is the order of the description.
constexpr std::array<TStoredControl, 7> kStoredControls{{
    {"txtPublicIpAddress", "TLabeledEdit", 48, 80, 960, 40},
    {"BarcodeQR1", "TBarcodeQR", 292, 494, 448, 448},
    {"Bevel1", "TBevel", 280, 480, 476, 484},
    {"txtProjectName", "TLabeledEdit", 48, 336, 960, 40},
    {"Label1", "TLabel", 56, 424, 941, 32},
    {"txtSqlPassword", "TLabeledEdit", 48, 248, 960, 40},
    {"txtSqlUsername", "TLabeledEdit", 48, 168, 960, 40},
}};

TEST_F(MainFormTest, ControlsAreCreatedInOrderWithTheirStoredBoundsAndBoundToTheirFields) {
  const std::array<TComponent*, 7> fields{Form->txtPublicIpAddress, Form->BarcodeQR1, Form->Bevel1,
                                          Form->txtProjectName,     Form->Label1,     Form->txtSqlPassword,
                                          Form->txtSqlUsername};
  // Each labelled edit owns its bound label as a component of its own, so look at the form's direct
  // children by name.
  std::vector<TControl*> children;
  for (int i = 0; i < Form->ControlCount(); ++i) children.push_back(Form->Controls(i));
  std::vector<std::string> names;
  for (TControl* child : children)
    if (child->Owner() == Form.get()) names.push_back(child->Name());
  std::vector<std::string> expectedNames;
  for (const auto& stored : kStoredControls) expectedNames.push_back(stored.Name);
  EXPECT_EQ(names, expectedNames);

  for (size_t i = 0; i < kStoredControls.size(); ++i) {
    const TStoredControl& stored = kStoredControls[i];
    SCOPED_TRACE(stored.Name);
    auto* control = dynamic_cast<TControl*>(Form->FindComponent(stored.Name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control, fields[i]);
    EXPECT_EQ(control->ClassName(), stored.ClassName);
    EXPECT_EQ(control->Parent(), Form.get());
    EXPECT_EQ(control->Left(), stored.Left);
    EXPECT_EQ(control->Top(), stored.Top);
    EXPECT_EQ(control->Width(), stored.Width);
    EXPECT_EQ(control->Height(), stored.Height);
  }
}

struct TStoredEntry {
  TEntry Entry;
  const char* LabelCaption;
  int32_t TabOrder;
};

constexpr std::array<TStoredEntry, 4> kStoredEntries{{
    {eIp, "Your public ip address that allows kestro to connect to (make sure the given port is open)", 0},
    {eUser, "SQL Username", 1},
    {ePassword, "SQL Password", 2},
    {eProject, "Your project name", 3},
}};

TEST_F(MainFormTest, EntriesHaveTheirLabelsAboveThemInTabOrder) {
  for (const TStoredEntry& stored : kStoredEntries) {
    SCOPED_TRACE(kEntryNames[stored.Entry]);
    TLabeledEdit& edit = Entry(stored.Entry);
    EXPECT_EQ(edit.EditLabel().Caption(), stored.LabelCaption);
    EXPECT_EQ(edit.TabOrder(), stored.TabOrder);
    EXPECT_EQ(edit.EditLabel().Width(), 960);
    EXPECT_EQ(edit.EditLabel().Height(), 32);
    EXPECT_EQ(edit.LabelPosition(), lpAbove);
    EXPECT_EQ(edit.LabelSpacing(), 3);
    EXPECT_EQ(edit.EditLabel().Left(), edit.Left());
    EXPECT_LE(edit.EditLabel().Top() + edit.EditLabel().Height(), edit.Top());
    EXPECT_TRUE(edit.ParentFont());
    EXPECT_EQ(edit.EchoMode(), stored.Entry == ePassword ? emPassword : emNormal);
    EXPECT_EQ(edit.PasswordChar(), stored.Entry == ePassword ? '*' : '\0');
  }
}

// The keyboard's road: Tab from each entry to the next in tab order and from the project name back
// to the IP address, Shift+Tab the other way, twice round.
TEST_F(MainFormTest, TabAndShiftTabCycleThroughTheFourEntries) {
  const auto focused = [this]() -> std::string {
    for (TEntry entry : kTabOrder)
      if (FocusedControl() == &Entry(entry)) return kEntryNames[entry];
    return "no entry";
  };
  ASSERT_EQ(focused(), "ip");
  for (size_t step = 1; step <= 2 * kTabOrder.size(); ++step) {
    SimulateKey(*FocusedControl(), tkTab);
    ASSERT_EQ(focused(), kEntryNames[kTabOrder[step % kTabOrder.size()]]) << "Tab " << step;
  }
  for (size_t step = 1; step <= 2 * kTabOrder.size(); ++step) {
    SimulateKey(*FocusedControl(), tkBackTab);
    ASSERT_EQ(focused(), kEntryNames[kTabOrder[(2 * kTabOrder.size() - step) % kTabOrder.size()]])
        << "Shift+Tab " << step;
  }
}

// Typed with Tab between the texts, the fifth lands in the IP address again (reaching an entry with
// Tab selects its text, so it replaces the "a").
TEST_F(MainFormTest, TabFromTheProjectNameWrapsToTheIpAddress) {
  for (const char* typed : {"a", "b", "c", "d"}) {
    SimulateTyping(*FocusedControl(), typed);
    SimulateKey(*FocusedControl(), tkTab);
  }
  SimulateTyping(*FocusedControl(), "e");
  EXPECT_EQ(Qr().Text(), "e|d|b|c");
}

// Assistive technology names each entry by its caption, and reads the text of every entry but the
// password's.
TEST_F(MainFormTest, EntriesAreNamedByTheirCaptionsAndThePasswordStaysUnread) {
  const std::string typed = "s3cret\xF0\x9F\x98\x80";
  for (const TStoredEntry& stored : kStoredEntries) {
    SCOPED_TRACE(kEntryNames[stored.Entry]);
    Type(stored.Entry, typed);
    const std::vector<TAccessibleReading> readings = ReadAccessibly(Entry(stored.Entry));
    ASSERT_EQ(readings.size(), 2u);
    for (const TAccessibleReading& reading : readings) EXPECT_EQ(reading.Name, stored.LabelCaption);
    const TAccessibleReading& field = readings.back();
    if (stored.Entry != ePassword) {
      EXPECT_EQ(field.Value, typed);
      EXPECT_EQ(field.Text, typed);
      continue;
    }
    for (const TAccessibleReading& reading : readings)
      for (const std::string& read : {reading.Value, reading.Text})
        EXPECT_EQ(read.find("s3"), std::string::npos);
  }
}

// What a screen reader finds: the instruction and each entry's label as static text read by its
// caption, the QR Code as a graphic named for what it is, no bevel; and nowhere in the whole tree the
// password or the text the symbol carries.
TEST_F(MainFormTest, ScreenReaderReadsLabelsAndTheQrCodeButNeverThePassword) {
  const std::string password = "s3cr\xC3\xA9t-Pw";
  Type(eIp, "10.0.0.1");
  Type(eUser, "sa");
  Type(ePassword, password);
  Type(eProject, "Kestro");
  ASSERT_TRUE(Qr().Visible());

  const std::vector<TAccessibleReading> tree = ReadAccessibleTree(*Form);
  const auto readingOf = [&tree](const TControl& AControl) {
    const auto found =
        std::find_if(tree.begin(), tree.end(), [&](const auto& r) { return r.Control == &AControl; });
    return found == tree.end() ? std::optional<TAccessibleReading>() : *found;
  };
  std::vector<std::pair<const TControl*, std::string>> labels{{Form->Label1, Form->Label1->Caption()}};
  for (const TStoredEntry& stored : kStoredEntries)
    labels.emplace_back(&Entry(stored.Entry).EditLabel(), stored.LabelCaption);
  for (const auto& [label, caption] : labels) {
    SCOPED_TRACE(caption);
    const auto reading = readingOf(*label);
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->Role, "StaticText");
    EXPECT_EQ(reading->Name, caption);
  }
  const auto qr = readingOf(Qr());
  ASSERT_TRUE(qr.has_value());
  EXPECT_EQ(qr->Role, "Graphic");
  EXPECT_EQ(qr->Name, "QR Code");
  EXPECT_EQ(qr->Description + qr->Value + qr->Text, "");
  EXPECT_EQ(readingOf(*Form->Bevel1), std::nullopt);

  // On a leak say where, not what.
  for (const TAccessibleReading& reading : tree) {
    const std::string where =
        reading.Role + " of " + (reading.Control != nullptr ? reading.Control->Name() : "?");
    for (const std::string& read : {reading.Name, reading.Description, reading.Value, reading.Text}) {
      EXPECT_EQ(read.find("s3cr"), std::string::npos) << where;
      EXPECT_EQ(read.find(Qr().Text()), std::string::npos) << where;
    }
  }
}

TEST_F(MainFormTest, InstructionBevelAndQrControlAreAsStored) {
  EXPECT_EQ(Form->Label1->Caption(),
            "Scan the QrCode with Kestro mobile app and wait for confirmation in mobile app");
  EXPECT_FALSE(Form->Label1->ParentFont());
  EXPECT_EQ(Form->Label1->Font().Height(), -24);
  EXPECT_EQ(Form->Label1->Font().Style(), TFontStyles{fsBold});
  EXPECT_EQ(Form->Bevel1->Shape(), bsFrame);
  EXPECT_FALSE(Qr().ParentColor());
  EXPECT_EQ(Qr().Color(), clWhite);
  EXPECT_EQ(Qr().ECCLevel(), eBarcodeQR_ECCLevel_Auto);
}

TEST_F(MainFormTest, HalvesEverythingAtNinetySixPixelsPerInch) {
  Build(96);
  EXPECT_EQ(Form->ClientWidth(), 517);
  EXPECT_EQ(Form->ClientHeight(), 505);
  EXPECT_EQ(Qr().Width(), 224);
  EXPECT_EQ(Qr().Height(), 224);
  EXPECT_EQ(Form->Label1->Font().Height(), -12);
  // Odd design values may land on either neighbour.
  for (const TStoredControl& stored : kStoredControls) {
    SCOPED_TRACE(stored.Name);
    auto* control = dynamic_cast<TControl*>(Form->FindComponent(stored.Name));
    ASSERT_NE(control, nullptr);
    EXPECT_NEAR(control->Left(), stored.Left / 2.0, 0.5);
    EXPECT_NEAR(control->Top(), stored.Top / 2.0, 0.5);
    EXPECT_NEAR(control->Width(), stored.Width / 2.0, 0.5);
    EXPECT_NEAR(control->Height(), stored.Height / 2.0, 0.5);
  }
  // The frame still encloses the QR control without touching it.
  const TRect qr = Qr().BoundsRect(), bevel = Form->Bevel1->BoundsRect();
  EXPECT_LT(bevel.Left, qr.Left);
  EXPECT_LT(bevel.Top, qr.Top);
  EXPECT_GT(bevel.Right, qr.Right);
  EXPECT_GT(bevel.Bottom, qr.Bottom);
}

// ---- Typing ------------------------------------------------------------------------------------------

// Every order of filling the four entries: the control's text follows each keystroke, the control
// shows only once the last empty entry gets its first character, and clearing any entry hides it.
class EntryOrderTest : public MainFormTest, public ::testing::WithParamInterface<std::array<TEntry, 4>> {};

TEST_P(EntryOrderTest, QrCodeShowsOnceAllFourAreFilledAndHidesWhenOneIsCleared) {
  const auto order = GetParam();
  const std::array<std::string, 4> typed{"1", "u", "p", "P"};  // by TEntry
  for (size_t step = 0; step < order.size(); ++step) {
    Type(order[step], typed[order[step]]);
    SCOPED_TRACE("after typing into " + std::string(kEntryNames[order[step]]));
    EXPECT_EQ(Qr().Text(), ExpectedQrText());
    EXPECT_EQ(Qr().Visible(), step == order.size() - 1);
  }
  EXPECT_EQ(Qr().Text(), "1|P|u|p");

  SimulateKey(Entry(order.front()), tkBackspace);
  EXPECT_FALSE(Qr().Visible());
  EXPECT_EQ(Qr().Text(), ExpectedQrText());
}

std::vector<std::array<TEntry, 4>> AllOrders() {
  std::array<TEntry, 4> order = kTabOrder;
  std::sort(order.begin(), order.end());
  std::vector<std::array<TEntry, 4>> orders;
  do orders.push_back(order);
  while (std::next_permutation(order.begin(), order.end()));
  return orders;
}

std::string OrderName(const ::testing::TestParamInfo<std::array<TEntry, 4>>& AInfo) {
  std::string name;
  for (TEntry entry : AInfo.param) name += std::string(name.empty() ? "" : "_") + kEntryNames[entry];
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, EntryOrderTest, ::testing::ValuesIn(AllOrders()), OrderName);

// Texts typed in tab order, read back from the window's picture byte for byte.
struct TTypedCase {
  const char* Name;
  const char* Ip;
  const char* User;
  const char* Password;
  const char* Project;
};

void PrintTo(const TTypedCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class TypedTextTest : public MainFormTest, public ::testing::WithParamInterface<TTypedCase> {};

TEST_P(TypedTextTest, WindowPictureHoldsTheJoinedTextAsTyped) {
  const TTypedCase& typed = GetParam();
  Type(eIp, typed.Ip);
  Type(eUser, typed.User);
  Type(ePassword, typed.Password);
  Type(eProject, typed.Project);

  const std::string expected = Joined(typed.Ip, typed.Project, typed.User, typed.Password);
  EXPECT_EQ(Entry(ePassword).Text(), typed.Password);
  EXPECT_EQ(Entry(ePassword).DisplayText(), std::string(Utf8Length(typed.Password), '*'));
  EXPECT_EQ(Qr().Text(), expected);
  EXPECT_TRUE(Qr().Visible());
  EXPECT_EQ(Qr().ErrorString(), "");
  EXPECT_EQ(QrCodeOnScreen(), expected);
}

INSTANTIATE_TEST_SUITE_P(Entries, TypedTextTest,
                         ::testing::Values(TTypedCase{"Plain", "203.0.113.9", "sa", "s3cret", "Kestro"},
                                           // Blanks count as filled and stay where they are typed.
                                           TTypedCase{"Blanks", " ", "  sa  ", " pass word ", "  "},
                                           // A "|" inside an entry goes into the text unchanged.
                                           TTypedCase{"Bars", "10.0.0.1|8080", "|", "pa||ss", "a|b"},
                                           // Outside ASCII: the UTF-8 bytes as they are.
                                           TTypedCase{"NonAscii", "192.168.0.1", "Jürgen Ölmann",
                                                      "пароль€日本😀", "Café ✓"}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(MainFormTest, ReturningToAnEarlierTextShowsItsSymbolAgain) {
  Type(eIp, "1");
  Type(eUser, "u");
  Type(ePassword, "p");
  Type(eProject, "ab");
  EXPECT_EQ(QrCodeOnScreen(), "1|ab|u|p");
  SimulateKey(Entry(eProject), tkBackspace);
  EXPECT_EQ(QrCodeOnScreen(), "1|a|u|p");
  Type(eProject, "b");
  EXPECT_EQ(QrCodeOnScreen(), "1|ab|u|p");
}

// Compares the control's area of the window's picture with the expected one; counts its ink.
::testing::AssertionResult AreaShows(TBitmap& AWindow, const TRect& AArea, TBitmap& AExpected, TColor APaper,
                                     int32_t& AInk) {
  AInk = 0;
  for (int32_t y = 0; y < AExpected.Height(); ++y)
    for (int32_t x = 0; x < AExpected.Width(); ++x) {
      const TColor seen = AWindow.Canvas().Pixels(AArea.Left + x, AArea.Top + y);
      if (seen != AExpected.Canvas().Pixels(x, y))
        return ::testing::AssertionFailure() << "differs at (" << x << ", " << y << ")";
      if (seen != APaper) ++AInk;
    }
  return ::testing::AssertionSuccess();
}

// The password entry at its limit of 32,767 UTF-16 units: a character that does not fit whole is not
// taken, so the QR text never carries half of it (which it would as "?").
TEST_F(MainFormTest, APasswordCharacterThatDoesNotFitWholeNeverReachesTheQrText) {
  Type(eIp, "1");
  Type(eUser, "u");
  Type(eProject, "p");
  SetClipboardText(std::string(32766, 'a'));
  SimulateKey(Entry(ePassword), tkPaste);
  Type(ePassword, "\xF0\x9F\x98\x80");  // U+1F600, two units
  EXPECT_EQ(Entry(ePassword).Text().size(), 32766u);
  for (const TTestKey key : {tkEnd, tkLeft}) SimulateKey(Entry(ePassword), key);
  SimulateKey(Entry(ePassword), tkHome, {ssShift});
  SimulateKey(Entry(ePassword), tkBackspace);
  EXPECT_EQ(Qr().Text(), "1|p|u|a");
  EXPECT_EQ(QrCodeOnScreen(), "1|p|u|a");
}

TEST_F(MainFormTest, OneByteBeyondTheLargestSymbolShowsTheErrorInstead) {
  Type(eIp, "1");
  Type(eUser, "u");
  Type(ePassword, "p");
  // "1|" + project + "|u|p": 2,953 bytes are the most a QR Code holds. Pasted, as a user would
  // bring such a text.
  SetClipboardText(std::string(2947, 'k'));
  SimulateKey(Entry(eProject), tkPaste);
  ASSERT_EQ(Qr().Text().size(), 2953u);
  EXPECT_EQ(Qr().ErrorString(), "");
  EXPECT_EQ(QrCodeOnScreen(), ExpectedQrText());

  Type(eProject, "k");
  ASSERT_EQ(Qr().Text().size(), 2954u);
  EXPECT_EQ(Qr().Text(), ExpectedQrText());
  EXPECT_TRUE(Qr().Visible());
  const std::string message = "Input too long for selected error correction level";
  EXPECT_EQ(Qr().ErrorString(), message);
  TBitmap window, expected;
  PaintWindow(window);
  PaintExpectedMessage(Qr(), message, expected);
  int32_t ink = 0;
  EXPECT_TRUE(AreaShows(window, Qr().BoundsRect(), expected, Qr().Color(), ink));
  EXPECT_GT(ink, 200);  // two lines of text, not a blank control
  EXPECT_EQ(ReadQrCode(window), std::nullopt);

  // One byte less and the symbol is back.
  SimulateKey(Entry(eProject), tkBackspace);
  EXPECT_EQ(Qr().ErrorString(), "");
  EXPECT_EQ(QrCodeOnScreen(), ExpectedQrText());
}

// ---- Start-up ------------------------------------------------------------------------------------------

class StartupTest : public MainFormTest {
 protected:
  void SetUp() override { Original = std::string(FindResource("TMainForm")); }
  void TearDown() override {
    RegisterResource("TMainForm", Original);
    delete MainForm;
    MainForm = nullptr;
  }
  std::string Original;
};

TEST_F(StartupTest, CreateFormMakesTheMainFormFromItsDescription) {
  Application.CreateForm(MainForm);
  ASSERT_NE(MainForm, nullptr);
  EXPECT_EQ(Application.MainForm(), MainForm);
  EXPECT_NE(MainForm->BarcodeQR1, nullptr);
  EXPECT_FALSE(MainForm->BarcodeQR1->Visible());
  // Every image of the icon, the 256-pixel one (stored as PNG inside the ICO) included.
  std::vector<int32_t> iconSizes;
  for (const TSize& size : Application.IconSizes()) {
    EXPECT_EQ(size.cx, size.cy);
    iconSizes.push_back(size.cx);
  }
  std::sort(iconSizes.begin(), iconSizes.end());
  EXPECT_EQ(iconSizes, (std::vector<int32_t>{16, 24, 32, 48, 64, 72, 96, 128, 256}));
}

struct TCorruption {
  const char* Name;
  const char* Stored;
  const char* Corrupted;
  const char* Named;  // what the error message must name
};

void PrintTo(const TCorruption& ACorruption, std::ostream* AOut) { *AOut << ACorruption.Name; }

class CorruptDescriptionTest : public StartupTest, public ::testing::WithParamInterface<TCorruption> {};

TEST_P(CorruptDescriptionTest, StopsCreationWithAnErrorNamingIt) {
  const TCorruption& corruption = GetParam();
  std::string text = Original;
  const size_t at = text.find(corruption.Stored);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::string(corruption.Stored).size(), corruption.Corrupted);
  RegisterResource("TMainForm", text);

  try {
    Application.CreateForm(MainForm);
    FAIL() << "the corrupted description was read";
  } catch (const EReadError& error) {
    EXPECT_NE(std::string(error.what()).find(corruption.Named), std::string::npos) << error.what();
  }
  EXPECT_EQ(MainForm, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Corruptions, CorruptDescriptionTest,
    ::testing::Values(TCorruption{"UnknownClass", "Bevel1: TBevel", "Bevel1: TFancyBevel", "TFancyBevel"},
                      TCorruption{"UnknownProperty", "Shape = bsFrame", "Outline = bsFrame", "Outline"},
                      TCorruption{"MissingHandler", "= txtPublicIpAddressChange", "= txtPublicIpChange",
                                  "txtPublicIpChange"}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
