// Construction, class facts and the property setters of the barcode controls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "formreader.h"
#include "forms.h"
#include "support.h"

namespace {

// A control with no owner gets the square class's defaults, and its text is the name of its own
// class, so TProbeQR reads "TProbeQR". Symbol() is null and Generations is 0 here, so construction
// stores the text without encoding it.
TEST(NewBarcodeQR, StateAfterConstruction) {
  TProbeQR qr(nullptr);
  EXPECT_EQ(qr.Left(), 0);
  EXPECT_EQ(qr.Top(), 0);
  EXPECT_EQ(qr.Width(), 88);
  EXPECT_EQ(qr.Height(), 88);
  EXPECT_EQ(qr.Color(), clWhite);
  EXPECT_FALSE(qr.ParentColor());
  EXPECT_EQ(qr.BackgroundColor(), clWhite);
  EXPECT_EQ(qr.ForegroundColor(), clBlack);
  EXPECT_EQ(qr.Margin(), 4);
  EXPECT_EQ(qr.WhitespaceWidth(), 0);
  EXPECT_TRUE(qr.RecommendedSymbolSize());
  EXPECT_EQ(qr.Scale(), 0);
  EXPECT_EQ(qr.SymbolHeight(), 0);
  EXPECT_EQ(qr.MinSymbolHeight(), 0);
  EXPECT_EQ(qr.BearerBarMode(), bbmNone);
  EXPECT_FALSE(qr.ShowHumanReadableText());
  EXPECT_EQ(qr.Text(), "TProbeQR");  // the sample text names the object's own class
  EXPECT_EQ(qr.BarcodeType(), bctQR);
  EXPECT_TRUE(qr.AcceptsOnly(bctQR));
  EXPECT_EQ(qr.ErrorCode(), 0);
  EXPECT_EQ(qr.ErrorString(), "");
  EXPECT_TRUE(qr.AddCheckSum());
  EXPECT_FALSE(qr.DisplayCheckSum());
  EXPECT_EQ(qr.ECCLevel(), eBarcodeQR_ECCLevel_Auto);
  EXPECT_FALSE(qr.AutoSize());
  EXPECT_EQ(qr.Align(), alNone);
  EXPECT_TRUE(qr.ParentFont());
  EXPECT_EQ(qr.Symbol(), nullptr);
  EXPECT_EQ(qr.Generations, 0);
  EXPECT_EQ(qr.GetSampleText(), "TProbeQR");
  // The platform's own text access reaches the barcode text.
  EXPECT_EQ(static_cast<TControl&>(qr).Text(), "TProbeQR");
}

// Classes a user of the control might derive: each names itself without telling the control how.
class TKestroQR : public TBarcodeQR {
 public:
  using TBarcodeQR::TBarcodeQR;
};
// Two steps below TBarcodeQR, so the sample text has to come from the object's most derived class
// and not from the first class that derives from TBarcodeQR.
class TKestroBadgeQR : public TKestroQR {
 public:
  using TKestroQR::TKestroQR;
};

TEST(SampleText, IsTheNameOfTheObjectsOwnClass) {
  // Each case carries a factory, so every object is built fresh with its own dynamic type, and the
  // expected name is compared against that type.
  const struct {
    std::function<TBarcodeQR*()> create;
    const char* name;
  } cases[] = {
      {[] { return new TBarcodeQR(nullptr); }, "TBarcodeQR"},
      {[] { return new TKestroQR(nullptr); }, "TKestroQR"},
      {[] { return new TKestroBadgeQR(nullptr); }, "TKestroBadgeQR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The controls have no owner, so the unique_ptr is the only thing that frees each one,
    // including when an assertion in the loop fails.
    const std::unique_ptr<TBarcodeQR> qr(c.create());
    EXPECT_EQ(qr->Text(), c.name);
    EXPECT_EQ(qr->Symbol(), nullptr);  // stored, not assigned: nothing generated

    qr->SetText(c.name);  // the same text: still nothing to do
    EXPECT_EQ(qr->Symbol(), nullptr);

    // The text moves away from the sample first, so the empty text that follows is a real change.
    // It restores the class name, and because a symbol then exists without an error, the fallback
    // text was encoded.
    qr->SetText("other");
    qr->SetText("");  // an empty text falls back to the sample text
    EXPECT_EQ(qr->Text(), c.name);
    ASSERT_NE(qr->Symbol(), nullptr);
    EXPECT_EQ(qr->ErrorString(), "");
  }
}

// Registration makes the class name TKestroQR resolvable when the description is read. Because the
// stored text equals that class's sample text, reading it produces no symbol.
TEST(SampleText, OfARegisteredDerivedClassCreatedFromADescription) {
  RegisterComponentClass<TKestroQR>("TKestroQR", "TBarcodeQR");
  TForm form(nullptr);
  const std::vector<TComponent*> created = ReadDescription(form, R"(
object Root: TForm
  object Badge: TKestroQR
    Width = 120
    Text = 'TKestroQR'
  end
end
)",
                                                           "derived");
  // at(0) throws if the reader created nothing, so an empty result fails the test instead of
  // indexing past the end.
  auto* qr = dynamic_cast<TKestroQR*>(created.at(0));
  ASSERT_NE(qr, nullptr);
  EXPECT_EQ(qr->Text(), "TKestroQR");
  EXPECT_EQ(qr->Symbol(), nullptr);  // the stored text equals the sample text
}

// Even while its owner is loading, a new control takes the 88 x 88 square size and its sample
// text, and it encodes nothing. The owner's loading flag is cleared again before the owner goes
// out of scope.
TEST(NewBarcodeQR, CreatedWhileItsOwnerLoadsGetsTheSquareDefaultSize) {
  TComponent owner(nullptr);
  owner.SetLoading(true);
  auto* qr = new TBarcodeQR(&owner);  // owned and freed by owner
  EXPECT_EQ(qr->Width(), 88);
  EXPECT_EQ(qr->Height(), 88);
  EXPECT_EQ(qr->Left(), 0);
  EXPECT_EQ(qr->Top(), 0);
  EXPECT_EQ(qr->Text(), "TBarcodeQR");
  EXPECT_EQ(qr->Symbol(), nullptr);
  owner.SetLoading(false);
}

// The class-level defaults compared with the sizes the instances actually take: the base class
// keeps 200 x 80, and the square class overrides it with 88 x 88.
TEST(ControlClasses, DefaultSizesAndRecommendedParameters) {
  EXPECT_EQ(TBarcodeCustomBase::GetControlClassDefaultSize(), Size(200, 80));
  EXPECT_EQ(TBarcodeSquare::GetControlClassDefaultSize(), Size(88, 88));

  // A class that keeps the base's facts: 200 x 80, scale 2, symbol height 60, text shown.
  TSimpleBarcode linear(nullptr);
  EXPECT_EQ(linear.Width(), 200);
  EXPECT_EQ(linear.Height(), 80);
  EXPECT_EQ(linear.Scale(), 2);
  EXPECT_EQ(linear.SymbolHeight(), 60);
  EXPECT_EQ(linear.WhitespaceWidth(), 4);
  EXPECT_TRUE(linear.ShowHumanReadableText());
  EXPECT_EQ(linear.Text(), "TSimpleBarcode");

  TBarcodeSquare square(nullptr);
  EXPECT_EQ(square.Width(), 88);
  EXPECT_EQ(square.Text(), "TBarcodeSquare");
  EXPECT_EQ(square.Scale(), 0);
}

// One assignment to a fresh control: does it make a new record and ask for a repaint?
struct TSetterCase {
  // Used as the parameter's name in the test output through the lambda passed to the
  // instantiation.
  const char* name;
  std::function<void(TProbeQR&)> assign;
  // True means exactly one generation, exactly one invalidation and a symbol present afterwards.
  // False means none of these.
  bool regenerates;
};

class SetterTable : public ::testing::TestWithParam<TSetterCase> {};

// ResetCounts runs before the assignment, so only the setter's own generations and repaints are
// counted, not those from construction.
TEST_P(SetterTable, RegeneratesOnlyOnAChange) {
  TProbeQR qr(nullptr);
  qr.ResetCounts();
  GetParam().assign(qr);
  const int expected = GetParam().regenerates ? 1 : 0;
  EXPECT_EQ(qr.Generations, expected);
  EXPECT_EQ(qr.Invalidates, expected);
  EXPECT_EQ(qr.Symbol() != nullptr, GetParam().regenerates);
}

// Assigning the value a control already holds does no work. SetBarcodeType on a QR control also
// does none, because the type stays QR. Some setters regenerate even without a visible change:
// SetRecommendedSymbolSize(true) on a fresh control, and SetText("") even though the text shown
// stays "TProbeQR".
INSTANTIATE_TEST_SUITE_P(
    FreshQR, SetterTable,
    ::testing::Values(
        TSetterCase{"MarginUnchanged", [](TProbeQR& q) { q.SetMargin(4); }, false},
        TSetterCase{"BackgroundUnchanged", [](TProbeQR& q) { q.SetBackgroundColor(clWhite); }, false},
        TSetterCase{"ForegroundUnchanged", [](TProbeQR& q) { q.SetForegroundColor(clBlack); }, false},
        TSetterCase{"ScaleUnchanged", [](TProbeQR& q) { q.SetScale(0); }, false},
        TSetterCase{"ECCLevelUnchanged", [](TProbeQR& q) { q.SetECCLevel(eBarcodeQR_ECCLevel_Auto); }, false},
        TSetterCase{"TextUnchanged", [](TProbeQR& q) { q.SetText("TProbeQR"); }, false},
        TSetterCase{"BearerBarsUnchanged", [](TProbeQR& q) { q.SetBearerBarMode(bbmNone); }, false},
        TSetterCase{"OtherBarcodeType", [](TProbeQR& q) { q.SetBarcodeType(bctCode128); }, false},
        // A system colour compares unequal to the RGB value it stands for.
        TSetterCase{"BackgroundSystemColour", [](TProbeQR& q) { q.SetBackgroundColor(clWindow); }, true},
        TSetterCase{"BackgroundChanged", [](TProbeQR& q) { q.SetBackgroundColor(clYellow); }, true},
        TSetterCase{"ForegroundChanged", [](TProbeQR& q) { q.SetForegroundColor(clNavy); }, true},
        TSetterCase{"NegativeMargin", [](TProbeQR& q) { q.SetMargin(-1); }, true},
        TSetterCase{"ScaleChanged", [](TProbeQR& q) { q.SetScale(3); }, true},
        TSetterCase{"ECCLevelChanged", [](TProbeQR& q) { q.SetECCLevel(eBarcodeQR_ECCLevel_H); }, true},
        TSetterCase{"RecommendedSizeAgain", [](TProbeQR& q) { q.SetRecommendedSymbolSize(true); }, true},
        TSetterCase{"RecommendedSizeOff", [](TProbeQR& q) { q.SetRecommendedSymbolSize(false); }, true},
        TSetterCase{"TextChanged", [](TProbeQR& q) { q.SetText("|||"); }, true},
        TSetterCase{"EmptyText", [](TProbeQR& q) { q.SetText(""); }, true},
        TSetterCase{"TextThroughThePlatform", [](TProbeQR& q) { static_cast<TControl&>(q).SetText("a"); },
                    true},
        TSetterCase{"BearerBars", [](TProbeQR& q) { q.SetBearerBarMode(bbmBox); }, true},
        TSetterCase{"SymbolHeight", [](TProbeQR& q) { q.SetSymbolHeight(10); }, true},
        TSetterCase{"MinSymbolHeight", [](TProbeQR& q) { q.SetMinSymbolHeight(10); }, true},
        TSetterCase{"WhitespaceWidth", [](TProbeQR& q) { q.SetWhitespaceWidth(2); }, true},
        TSetterCase{"ShowText", [](TProbeQR& q) { q.SetShowHumanReadableText(true); }, true},
        TSetterCase{"AddCheckSum", [](TProbeQR& q) { q.SetAddCheckSum(false); }, true},
        TSetterCase{"DisplayCheckSum", [](TProbeQR& q) { q.SetDisplayCheckSum(true); }, true},
        TSetterCase{"FontSize", [](TProbeQR& q) { q.Font().SetSize(20); }, true}),
    [](const ::testing::TestParamInfo<TSetterCase>& info) { return std::string(info.param.name); });

// SetScale stores the scale and turns the recommended size off, with one generation. Repeating the
// same scale adds no generation. SetRecommendedSymbolSize(false) regenerates even when the flag is
// already off, which takes Generations from 1 to 2 while Scale stays at 3.
TEST(Setters, ScaleTurnsTheRecommendedSizeOff) {
  TProbeQR qr(nullptr);
  qr.ResetCounts();
  qr.SetScale(3);
  EXPECT_EQ(qr.Scale(), 3);
  EXPECT_FALSE(qr.RecommendedSymbolSize());
  EXPECT_EQ(qr.Generations, 1);

  qr.SetScale(3);
  EXPECT_FALSE(qr.RecommendedSymbolSize());
  EXPECT_EQ(qr.Generations, 1);

  // Off again although it already is: Scale stays, and a regeneration follows.
  qr.SetRecommendedSymbolSize(false);
  EXPECT_EQ(qr.Scale(), 3);
  EXPECT_EQ(qr.Generations, 2);
}

// Switching the recommended size back on resets Scale, SymbolHeight and ShowHumanReadableText to
// their construction values. The three fields change together in a single generation and a single
// repaint.
TEST(Setters, RecommendedSizeRestoresTheSquareParameters) {
  TProbeQR qr(nullptr);
  qr.SetScale(3);
  qr.SetSymbolHeight(40);
  qr.SetShowHumanReadableText(true);
  qr.ResetCounts();
  qr.SetRecommendedSymbolSize(true);
  EXPECT_TRUE(qr.RecommendedSymbolSize());
  EXPECT_EQ(qr.Scale(), 0);
  EXPECT_EQ(qr.SymbolHeight(), 0);
  EXPECT_FALSE(qr.ShowHumanReadableText());
  EXPECT_EQ(qr.Generations, 1);
  EXPECT_EQ(qr.Invalidates, 1);
}

// The setters do not clamp, so a margin of -1 and a scale of -2 read back unchanged.
TEST(Setters, NegativeValuesAreStoredAsTheyAre) {
  TProbeQR qr(nullptr);
  qr.SetMargin(-1);
  qr.SetScale(-2);
  EXPECT_EQ(qr.Margin(), -1);
  EXPECT_EQ(qr.Scale(), -2);
}

// A font assignment counts as a change: it regenerates once, ParentFont stays on, and the new
// record's font_height follows the control's font.
TEST(Setters, FontChangeKeepsParentFont) {
  TProbeQR qr(nullptr);
  ASSERT_TRUE(qr.ParentFont());
  qr.ResetCounts();
  qr.Font().SetSize(18);
  EXPECT_EQ(qr.Generations, 1);
  EXPECT_TRUE(qr.ParentFont());
  ASSERT_NE(qr.Symbol(), nullptr);
  EXPECT_EQ(qr.Symbol()->font_height, GetTextHeight(qr.Font()));
}

// A font change on the parent reaches a child that has ParentFont on. The count is checked only as
// at least one, because the parent's change may cause more than one generation.
TEST(Setters, ParentFontChangeRegeneratesWithTheNewFont) {
  TForm form(nullptr);
  auto* qr = new TProbeQR(&form);
  qr->SetParent(&form);
  qr->ResetCounts();
  form.Font().SetHeight(-40);
  EXPECT_GE(qr->Generations, 1);
  EXPECT_TRUE(qr->ParentFont());
  ASSERT_NE(qr->Symbol(), nullptr);
  EXPECT_EQ(qr->Symbol()->font_height, GetTextHeight(form.Font()));
}

TEST(Setters, ResizeNotificationMakesANewRecordWithoutARepaintOfItsOwn) {
  TProbeQR qr(nullptr);
  qr.SetText("first");
  const bc_symbol* before = qr.Symbol();
  ASSERT_NE(before, nullptr);
  // Gives the old record a rendering so the test can tell that the record made after the resize
  // comes without one.
  const_cast<bc_symbol*>(before)->rendered = new bc_render{};  // a rendering of the old size
  qr.SetLastErrorString("earlier message");
  qr.ResetCounts();
  qr.DoOnResize();
  EXPECT_EQ(qr.Generations, 1);
  EXPECT_EQ(qr.Invalidates, 0);
  ASSERT_NE(qr.Symbol(), nullptr);
  EXPECT_EQ(qr.Symbol()->rendered, nullptr);
  // The resize encodes without clearing the message first, and a successful encoding sets none.
  EXPECT_EQ(qr.ErrorString(), "earlier message");
}

// With Scale 3, a 21-module symbol auto-sizes to 3 * 21 + 8 = 71. A text too long to encode leaves
// the size at 71 instead of following the empty symbol. A 25-module text then gives 3 * 25 + 8 =
// 83.
TEST(Setters, AutoSizeFollowsSuccessfulEncodingsOnly) {
  TForm form(nullptr);
  auto* qr = new TProbeQR(&form);
  qr->SetParent(&form);
  form.SetBounds(0, 0, 300, 300);
  form.Show();
  qr->SetScale(3);
  qr->SetAutoSize(true);
  qr->SetText(TextForModules(21));
  EXPECT_EQ(qr->Width(), 3 * 21 + 8);
  // A failed encoding leaves the size alone (its empty symbol would ask for 8 x 8).
  qr->SetText(std::string(3000, 'a'));
  ASSERT_EQ(qr->ErrorCode(), ERROR_TOO_LONG);
  EXPECT_EQ(qr->Width(), 3 * 21 + 8);
  EXPECT_EQ(qr->Height(), 3 * 21 + 8);
  qr->SetText(TextForModules(25));
  EXPECT_EQ(qr->Width(), 3 * 25 + 8);
  form.Hide();
}

// Messages are processed before ResetCounts so that work from showing the form is not counted. The
// second turn of the message loop delivers the resize, which must give exactly one generation.
TEST(Setters, ResizeOfAShownControlRegenerates) {
  TForm form(nullptr);
  auto* qr = new TProbeQR(&form);
  qr->SetParent(&form);
  form.SetBounds(0, 0, 300, 300);
  form.Show();
  Application.ProcessMessages();
  qr->ResetCounts();
  qr->SetBounds(0, 0, 120, 120);
  Application.ProcessMessages();
  EXPECT_EQ(qr->Generations, 1);
  EXPECT_NE(qr->Symbol(), nullptr);
  form.Hide();
}

TEST(Setters, BarcodeTypeOfTheQRControlStaysQR) {
  TProbeQR qr(nullptr);
  qr.SetBarcodeType(bctDataMatrix);
  EXPECT_EQ(qr.BarcodeType(), bctQR);
}

// One control is destroyed with no record and one with a record. The test only has to reach
// SUCCEED, and faults in the release show up in sanitizer builds.
TEST(Destroy, ReleasesTheRecordAndCopesWithNone) {
  { TBarcodeQR never(nullptr); }
  {
    TBarcodeQR used(nullptr);
    used.SetText("x");
    ASSERT_NE(used.Symbol(), nullptr);
  }  // the sanitizer build sees a leak or a double release here
  SUCCEED();
}

}  // namespace

namespace {

TEST(FormDescription, CreatesTheControlByClassNameAndSetsItsProperties) {
  TForm form(nullptr);
  const std::vector<TComponent*> created = ReadDescription(form, R"(
object Root: TForm
  object BarcodeQR1: TBarcodeQR
    Left = 292
    Height = 448
    Top = 494
    Width = 448
    ParentColor = False
    Text = 'TBarcodeQR'
  end
end
)",
                                                           "window");
  ASSERT_EQ(created.size(), 1u);
  auto* qr = dynamic_cast<TBarcodeQR*>(created[0]);
  ASSERT_NE(qr, nullptr);
  // The rectangle's right and bottom edges come from the left, top, width and height: 292 + 448 =
  // 740 and 494 + 448 = 942.
  EXPECT_EQ(qr->BoundsRect(), Rect(292, 494, 740, 942));
  EXPECT_FALSE(qr->ParentColor());
  EXPECT_EQ(qr->Color(), clWhite);
  EXPECT_EQ(qr->Text(), "TBarcodeQR");
  EXPECT_EQ(qr->Symbol(), nullptr);  // the stored text equals the sample text: nothing generated
}

// Properties are assigned in description order, so RecommendedSymbolSize, which comes after Scale,
// resets Scale to 0. The record receives the Q level as option_1 = 3 and the margin of 6 as
// border_width.
TEST(FormDescription, PublishedOptions) {
  TForm form(nullptr);
  const std::vector<TComponent*> created = ReadDescription(form, R"(
object Root: TForm
  object Code: TBarcodeQR
    BackgroundColor = clYellow
    ForegroundColor = clNavy
    Margin = 6
    Scale = 3
    RecommendedSymbolSize = True
    ECCLevel = eBarcodeQR_ECCLevel_Q
    Text = 'stored'
  end
end
)",
                                                           "options");
  auto* qr = dynamic_cast<TBarcodeQR*>(created.at(0));
  ASSERT_NE(qr, nullptr);
  EXPECT_EQ(qr->BackgroundColor(), clYellow);
  EXPECT_EQ(qr->ForegroundColor(), clNavy);
  EXPECT_EQ(qr->Margin(), 6);
  EXPECT_EQ(qr->Scale(), 0);  // the recommended size, assigned after Scale, resets it
  EXPECT_TRUE(qr->RecommendedSymbolSize());
  EXPECT_EQ(qr->ECCLevel(), eBarcodeQR_ECCLevel_Q);
  ASSERT_NE(qr->Symbol(), nullptr);
  EXPECT_EQ(qr->Symbol()->option_1, 3);
  EXPECT_EQ(qr->Symbol()->border_width, 6);
}

// An ECCLevel name that is not one of the enumeration's values makes reading fail with EReadError
// instead of falling back to a default level.
TEST(FormDescription, UnknownLevelIsAnError) {
  TForm form(nullptr);
  EXPECT_THROW(
      ReadDescription(
          form,
          "object Root: TForm\n object Code: TBarcodeQR\n ECCLevel = eBarcodeQR_ECCLevel_X\n end\nend\n",
          "bad"),
      EReadError);
}

}  // namespace
