/*
 * Reads a textual form description into a TReaderForm and checks what the reader builds: the
 * root's properties, child controls bound to the registered fields, and handlers bound by name.
 * OnCreate must run once, after loading has ended. When Application is scaled, positions, sizes
 * and stored font heights are scaled from DesignTimePPI to the screen density. Registration has to
 * exist before any description naming TReaderForm is read, which the static initialiser of
 * Registered provides. The tests set the global Screen density and Application scaling, and those
 * settings stay for later tests. A parameterised suite breaks the good description one way per
 * case and expects an EReadError naming the culprit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "extctrls.h"
#include "formreader.h"
#include "forms.h"
#include "testing.h"

namespace {

// This is the class the description's root names. The reader fills the three pointer fields by
// component name and reaches the handlers through the method registry.
class TReaderForm : public TForm {
 public:
  using TForm::TForm;
  TLabeledEdit* txtName = nullptr;
  TLabel* Label1 = nullptr;
  TBevel* Bevel1 = nullptr;
  int Creates = 0;
  int Changes = 0;
  bool LoadedAtCreate = true;
  void FormCreate(TObject*) {
    ++Creates;
    // Records whether the form or its edit was still loading when OnCreate ran; the test expects
    // false, meaning creation comes after loading.
    LoadedAtCreate = IsLoading() || txtName->IsLoading();
  }
  void NameChange(TObject*) { ++Changes; }
  void NameMouseDown(TObject*, TMouseButton, TShiftState, int32_t, int32_t) {}
};

// Runs during static initialisation, so the class, its fields and its methods are known by name
// before any test reads a description. The class is registered as deriving from TForm.
const bool Registered = [] {
  RegisterAbstractClass("TReaderForm", "TForm");
  RegisterField<TReaderForm, TLabeledEdit>("TReaderForm", "txtName", &TReaderForm::txtName);
  RegisterField<TReaderForm, TLabel>("TReaderForm", "Label1", &TReaderForm::Label1);
  RegisterField<TReaderForm, TBevel>("TReaderForm", "Bevel1", &TReaderForm::Bevel1);
  RegisterMethod<TReaderForm>("TReaderForm", "FormCreate", &TReaderForm::FormCreate);
  RegisterMethod<TReaderForm>("TReaderForm", "NameChange", &TReaderForm::NameChange);
  RegisterMethod<TReaderForm>("TReaderForm", "NameMouseDown", &TReaderForm::NameMouseDown);
  return true;
}();

const char* const Description = R"(object ReaderForm: TReaderForm
  Left = 647
  Top = 311
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'It''s a test'
  ClientHeight = 1010
  ClientWidth = 1034
  DesignTimePPI = 192
  Position = poScreenCenter
  OnCreate = FormCreate
  object txtName: TLabeledEdit
    Left = 48
    Height = 40
    Top = 80
    Width = 960
    EditLabel.Height = 32
    EditLabel.Width = 960
    EditLabel.Caption = 'Name' + #32'here'
    TabOrder = 0
    Text = 'stored'
    OnChange = NameChange
  end
  object Label1: TLabel
    Left = 56
    Height = 32
    Top = 424
    Width = 941
    Caption = 'Bold'
    Font.Height = -24
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Bevel1: TBevel
    Left = 280
    Height = 484
    Top = 480
    Width = 476
    Shape = bsFrame
  end
end
)";

// Sets the screen density and turns application scaling on before reading, so the description's
// design density of 192 is scaled to AScreenPPI while it loads.
std::unique_ptr<TReaderForm> Build(int AScreenPPI, const std::string& AText = Description) {
  Screen.SetPixelsPerInch(AScreenPPI);
  Application.SetScaled(true);
  auto Form = std::make_unique<TReaderForm>(nullptr);
  Form->InitFromDescription(AText, "ReaderForm");
  return Form;
}

}  // namespace

TEST(FormReader, BuildsTheFormBindsFieldsAndHandlersAndCreatesAfterLoading) {
  auto Form = Build(192);
  // Referencing Registered shows that registration ran before the form was built.
  ASSERT_TRUE(Registered);
  EXPECT_EQ(Form->Name(), "ReaderForm");
  EXPECT_EQ(Form->Caption(), "It's a test");
  EXPECT_EQ(Form->BorderStyle(), bsSingle);
  EXPECT_EQ(Form->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
  EXPECT_EQ(Form->Position(), poScreenCenter);
  ASSERT_NE(Form->txtName, nullptr);
  ASSERT_NE(Form->Label1, nullptr);
  ASSERT_NE(Form->Bevel1, nullptr);
  EXPECT_EQ(Form->txtName->EditLabel().Caption(), "Name here");
  EXPECT_EQ(Form->txtName->GetText(), "stored");
  // Setting Text while loading must not fire OnChange; the later SetText proves the handler is
  // bound all the same.
  EXPECT_EQ(Form->Changes, 0) << "no change event while loading";
  EXPECT_EQ(Form->Creates, 1);
  EXPECT_FALSE(Form->LoadedAtCreate);
  EXPECT_TRUE(Form->Label1->Font().Style().Contains(fsBold));
  EXPECT_FALSE(Form->Label1->ParentFont());
  EXPECT_EQ(Form->Bevel1->Shape(), bsFrame);
  EXPECT_EQ(Form->txtName->Parent(), Form.get());
  EXPECT_EQ(Form->txtName->Owner(), Form.get());
  Form->txtName->SetText("typed");
  EXPECT_EQ(Form->Changes, 1);
}

TEST(FormReader, FixedBorderMeansNoResizeAndNoMaximise) {
  auto Form = Build(192);
  EXPECT_FALSE(FormIsResizable(*Form));
  EXPECT_FALSE(FormHasMaximizeButton(*Form));
  EXPECT_TRUE(FormHasMinimizeButton(*Form));
}

TEST(FormReader, AtTheDesignDensityEverythingIsAsStored) {
  auto Form = Build(192);
  EXPECT_EQ(Form->ClientWidth(), 1034);
  EXPECT_EQ(Form->ClientHeight(), 1010);
  EXPECT_EQ(Form->Label1->BoundsRect(), Rect(56, 424, 56 + 941, 424 + 32));
  EXPECT_EQ(Form->Label1->Font().Height(), -24);
  // The edit's label sits above it: edit top 80 minus label height 32 minus a gap of 3.
  EXPECT_EQ(Form->txtName->EditLabel().Top(), 80 - 32 - 3);
}

TEST(FormReader, AtHalfTheDensityEveryPositionSizeAndStoredFontHeightIsHalved) {
  auto Form = Build(96);
  // Going from 192 to 96 halves every value: 1034 gives 517 and 1010 gives 505. The bevel's 280,
  // 480, 476 and 484 give 140, 240, 238 and 242.
  EXPECT_EQ(Form->ClientWidth(), 517);
  EXPECT_EQ(Form->ClientHeight(), 505);
  EXPECT_EQ(Form->Bevel1->BoundsRect(), Rect(140, 240, 140 + 238, 240 + 242));
  // 941 / 2 = 470.5, which lands on 471.
  EXPECT_EQ(Form->Label1->Width(), 471) << "an odd design value lands on a neighbour";
  EXPECT_EQ(Form->Label1->Font().Height(), -12);
  EXPECT_EQ(GetFontData(Form->Label1->Font().Reference().Handle).Height, -12);
  EXPECT_EQ(Form->txtName->BoundsRect(), Rect(24, 40, 24 + 480, 40 + 20));
  EXPECT_EQ(Form->txtName->EditLabel().Height(), 16);
  // The 3-pixel gap between edit and label is not scaled: 40 - 16 - 3.
  EXPECT_EQ(Form->txtName->EditLabel().Top(), 40 - 16 - 3);
  EXPECT_FALSE(FormIsResizable(*Form));
}

TEST(FormReader, WithoutApplicationScalingTheStoredSizesStay) {
  Screen.SetPixelsPerInch(96);
  Application.SetScaled(false);
  auto Form = std::make_unique<TReaderForm>(nullptr);
  Form->InitFromDescription(Description, "ReaderForm");
  EXPECT_EQ(Form->ClientWidth(), 1034);
  // Scaling is a global setting, so it is switched back on for the tests that follow.
  Application.SetScaled(true);
}

TEST(FormReader, MissingResourceIsAnErrorNamingTheClass) {
  // With this global on, a form class that has no resource of its own must fail to initialise. The
  // global is turned off again afterwards.
  RequireDerivedFormResource = true;
  TReaderForm Form(nullptr);
  try {
    Form.InitFromResource();
    FAIL() << "no error";
  } catch (const EResNotFound& E) {
    EXPECT_NE(std::string(E.what()).find("TReaderForm"), std::string::npos);
  }
  RequireDerivedFormResource = false;
}

TEST(FormReader, DeepNestingIsAnErrorNotACrash) {
  std::string Text = "object ReaderForm: TReaderForm\n";
  // Each line opens another object and none is closed, so the reader would nest 100000 deep. It
  // must throw EReadError rather than crash.
  for (int I = 0; I < 100000; ++I) Text += "object e" + std::to_string(I) + ": TEdit\n";
  auto Form = std::make_unique<TReaderForm>(nullptr);
  EXPECT_THROW(Form->InitFromDescription(Text, "ReaderForm"), EReadError);
}

// One broken description: the first occurrence of From in the good text is replaced by To, and the
// error message must contain Expected.
struct TBrokenCase {
  const char* Name;
  const char* From;  // text of the good description to replace
  const char* To;
  const char* Expected;  // part of the message
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const TBrokenCase& ACase, std::ostream* AStream) { *AStream << ACase.Name; }

class FormReaderErrors : public ::testing::TestWithParam<TBrokenCase> {};

TEST_P(FormReaderErrors, StopWithAMessageNamingTheCulprit) {
  const TBrokenCase& Case = GetParam();
  std::string Text = Description;
  // Only the first match is replaced, so From must first occur exactly where the break is meant to
  // be.
  const size_t At = Text.find(Case.From);
  ASSERT_NE(At, std::string::npos) << Case.From;
  Text.replace(At, std::string(Case.From).size(), Case.To);
  Screen.SetPixelsPerInch(96);
  auto Form = std::make_unique<TReaderForm>(nullptr);
  try {
    Form->InitFromDescription(Text, "ReaderForm");
    FAIL() << "no error for " << Case.Name;
  } catch (const EReadError& E) {
    const std::string Message = E.what();
    EXPECT_NE(Message.find(Case.Expected), std::string::npos) << Message;
    // Every message starts its position with the name the text was read under, followed by "line
    // ".
    EXPECT_NE(Message.find("ReaderForm: line "), std::string::npos) << Message;
  }
}

// Test names come from each case's Name field, so each Name must be unique and usable as an
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormReaderErrors,
    ::testing::Values(
        TBrokenCase{"UnknownClass", "Bevel1: TBevel", "Bevel1: TBevelX", "unknown class TBevelX"},
        TBrokenCase{"UnknownProperty", "Shape = bsFrame", "Shapes = bsFrame", "Bevel1.Shapes"},
        TBrokenCase{"UnknownSubProperty", "Font.Style", "Font.Styles", "Label1.Font.Styles"},
        TBrokenCase{"UnknownHandler", "OnChange = NameChange", "OnChange = NameChanged", "NameChanged"},
        TBrokenCase{"HandlerOfAnotherType", "OnChange = NameChange", "OnChange = NameMouseDown",
                    "handler NameMouseDown is a TMouseEvent, but txtName.OnChange needs a TNotifyEvent"},
        TBrokenCase{"StartDockHandlerOfAnotherType", "Shape = bsFrame", "OnStartDock = FormCreate",
                    "handler FormCreate is a TNotifyEvent, but Bevel1.OnStartDock needs a TStartDockEvent"},
        TBrokenCase{"AnchorToAMissingControl", "Shape = bsFrame", "AnchorSideLeft.Control = Label9",
                    "line 39: Bevel1.AnchorSideLeft.Control names Label9, which is not in the description"},
        TBrokenCase{"AnchorToItself", "Shape = bsFrame", "AnchorSideTop.Control = Bevel1",
                    "line 39: bad value for Bevel1.AnchorSideTop.Control: Bevel1 cannot follow itself"},
        TBrokenCase{"AnchorToANestedControl", "    Shape = bsFrame\n  end\n",
                    "    AnchorSideTop.Control = Inner\n  end\n  object Host: TEdit\n"
                    "    object Inner: TBevel\n    end\n  end\n",
                    "line 39: bad value for Bevel1.AnchorSideTop.Control: Inner is neither a sibling nor the "
                    "parent of Bevel1"},
        TBrokenCase{"AnchorToAString", "Shape = bsFrame", "AnchorSideRight.Control = 'Label1'",
                    "Bevel1.AnchorSideRight.Control: expected a component name"},
        TBrokenCase{"AnchorSideUnknown", "Shape = bsFrame", "AnchorSideBottom.Side = asrMiddle", "asrMiddle"},
        TBrokenCase{"BadEnumerator", "bsFrame", "bsFrames", "bsFrames"},
        TBrokenCase{"BadSetElement", "[fsBold]", "[fsBolder]", "fsBolder"},
        TBrokenCase{"WrongKind", "Width = 941", "Width = 'wide'", "Label1.Width"},
        TBrokenCase{"OutOfRange", "Width = 941", "Width = 99999999999", "out of range"},
        TBrokenCase{"UnterminatedString", "'Bold'", "'Bold", "unterminated string"},
        TBrokenCase{"TruncatedText", "    Shape = bsFrame\n  end\nend\n", "    Shape = bsFrame\n",
                    "unexpected end of text"},
        TBrokenCase{"MissingField", "object Bevel1: TBevel", "object Bevel2: TBevel", "field Bevel1"},
        TBrokenCase{"FieldOfAnotherClass", "Bevel1: TBevel", "Bevel1: TLabel", "field Bevel1"},
        TBrokenCase{"WrongRootClass", "ReaderForm: TReaderForm", "ReaderForm: TOtherForm", "TOtherForm"},
        TBrokenCase{"TextAfterTheEnd", "  end\nend\n", "  end\nend\nend\n", "after the end"},
        TBrokenCase{"DuplicateName", "object Label1: TLabel", "object txtName: TLabel", "duplicate"},
        TBrokenCase{"ValueMissing", "Shape = bsFrame", "Shape = ", "Bevel1.Shape"},
        TBrokenCase{"NegativeLimit", "Shape = bsFrame", "Constraints.MinWidth = -1",
                    "Bevel1.Constraints.MinWidth"},
        TBrokenCase{"UnknownCursor", "Shape = bsFrame", "Cursor = crHandy", "crHandy"},
        TBrokenCase{"UnknownCursorNumber", "Shape = bsFrame", "Cursor = 7", "unknown cursor 7"}),
    [](const ::testing::TestParamInfo<TBrokenCase>& Info) { return std::string(Info.param.Name); });
