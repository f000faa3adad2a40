// Bounds at the ends of the 32-bit range: the layer keeps them as set, hands the window system only
// what it can hold, and computes every edge without overflow (the sanitizer build stops at the first
// signed overflow).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "extctrls.h"
#include "forms.h"

namespace {

constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kMax = INT32_MAX;

// Fills its whole client area red, so the form's red pixels show exactly which part of the control
// is visible.
class TRedControl : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;

 protected:
  void Paint() override {
    Canvas().Brush().SetColor(clRed);
    Canvas().FillRect(ClientRect());
  }
};

// Left, Top, Width and Height go to SetBounds; Bounds is the expected BoundsRect, whose right and
// bottom are left plus width and top plus height, stopped at kMax where the sum would pass it.
struct TBoundsCase {
  const char* Name;
  int32_t Left, Top, Width, Height;
  TRect Bounds;  // BoundsRect
  TRect Shown;   // the red part of a 100 x 60 form; empty when none
};

// Lets gtest print a case by its name.
void PrintTo(const TBoundsCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class ExtremeBounds : public ::testing::TestWithParam<TBoundsCase> {};

TEST_P(ExtremeBounds, AreKeptAndTheFormShowsTheirVisiblePart) {
  const TBoundsCase& c = GetParam();
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 60);
  form.SetColor(clWhite);
  auto* control = new TRedControl(&form);
  control->SetParent(&form);
  // Bounds are set before the form is shown, and messages are processed so the window system has
  // placed everything before pixels are read.
  control->SetBounds(c.Left, c.Top, c.Width, c.Height);
  form.Show();
  Application.ProcessMessages();

  EXPECT_EQ(control->Left(), c.Left);
  EXPECT_EQ(control->Top(), c.Top);
  EXPECT_EQ(control->Width(), c.Width);
  EXPECT_EQ(control->Height(), c.Height);
  EXPECT_EQ(control->BoundsRect(), c.Bounds);

  TBitmap picture;
  PaintControlToBitmap(form, picture);
  ASSERT_EQ(picture.Width(), 100);
  // Mismatched pixels are counted rather than asserted one by one, so a failure gives a single
  // total.
  int wrong = 0;
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      const bool inside = x >= c.Shown.Left && x < c.Shown.Right && y >= c.Shown.Top && y < c.Shown.Bottom;
      if ((picture.Canvas().Pixels(x, y) == clRed) != inside) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << "pixels of the form that show the control wrongly";
  form.Hide();
}

// WidestFromOnePixelIn: 1 + kMax would overflow, so the right edge stops at kMax and red spans x 1
// to 99, y 0 to 9; WidestAndHighestFromJustOutside: -10 + kMax fits exactly while 5 + kMax stops
// at kMax; AtTheFarEnd is empty at kMax; AtTheNearEnd: kMin + kMax = -1, so it ends left of and
// above the form.
INSTANTIATE_TEST_SUITE_P(Ends, ExtremeBounds,
                         ::testing::Values(TBoundsCase{"WidestFromOnePixelIn", 1, 0, kMax, 10,
                                                       Rect(1, 0, kMax, 10), Rect(1, 0, 100, 10)},
                                           TBoundsCase{"WidestAndHighestFromJustOutside", -10, 5, kMax, kMax,
                                                       Rect(-10, 5, kMax - 10, kMax), Rect(0, 5, 100, 60)},
                                           TBoundsCase{"AtTheFarEnd", kMax, kMax, kMax, kMax,
                                                       Rect(kMax, kMax, kMax, kMax), Rect(0, 0, 0, 0)},
                                           TBoundsCase{"AtTheNearEnd", kMin, kMin, kMax, kMax,
                                                       Rect(kMin, kMin, -1, -1), Rect(0, 0, 0, 0)},
                                           TBoundsCase{"NearEndLeftFarEndTop", kMin, kMax - 5, kMax, kMax,
                                                       Rect(kMin, kMax - 5, -1, kMax), Rect(0, 0, 0, 0)}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// Right edge kMax + kMax stops at kMax, bottom kMin + kMax is -1; the client width of kMax is kept
// too.
TEST(ExtremeFormBounds, AreKeptByAHiddenForm) {
  TForm form(nullptr);
  form.SetBorderStyle(bsSingle);  // a fixed size is handed to the window system too
  form.SetBounds(kMax, kMin, kMax, kMax);
  form.SetClientWidth(kMax);
  Application.ProcessMessages();
  EXPECT_EQ(form.BoundsRect(), Rect(kMax, kMin, kMax, -1));
  EXPECT_EQ(form.ClientWidth(), kMax);
}

TEST(ExtremeFormBounds, ScaleFromADescriptionWithoutOverflow) {
  // Screen at 96 pixels per inch against a design-time 192 halves every value read from the
  // description.
  Screen.SetPixelsPerInch(96);
  Application.SetScaled(true);
  TForm form(nullptr);
  form.InitFromDescription(R"(object Root: TForm
  DesignTimePPI = 192
  object Far: TBevel
    Left = 1
    Height = 2147483647
    Top = 2147483647
    Width = 2147483647
  end
end
)",
                           "extremes");
  const auto* far = dynamic_cast<TBevel*>(form.FindComponent("Far"));
  ASSERT_NE(far, nullptr);
  // Halves away from zero.
  EXPECT_EQ(far->Left(), 1);
  // 2147483647 / 2 = 1073741823.5, rounded to 1073741824, and Left 1 gives 0.5, rounded to 1.
  EXPECT_EQ(far->Top(), 1073741824);
  EXPECT_EQ(far->Width(), 1073741824);
  EXPECT_EQ(far->Height(), 1073741824);
}

// The bound label stands next to its edit; where that lies beyond the 32-bit range it stops at the end.
struct TLabelCase {
  const char* Name;
  TLabelPosition Position;
  // Bounds and label spacing given to the labelled edit.
  int32_t EditLeft, EditTop, EditWidth, EditHeight, Spacing;
  // Expected label position; its 40 x 16 size must stay unchanged.
  int32_t LabelLeft, LabelTop;
};

void PrintTo(const TLabelCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class ExtremeLabelledEdit : public ::testing::TestWithParam<TLabelCase> {};

TEST_P(ExtremeLabelledEdit, PlacesTheLabelWithinTheRange) {
  const TLabelCase& c = GetParam();
  TForm form(nullptr);
  auto* edit = new TLabeledEdit(&form);
  edit->SetParent(&form);
  // The label's size is set before its position and spacing, so each placement uses a 40 x 16
  // label.
  edit->EditLabel().SetBounds(0, 0, 40, 16);
  edit->SetLabelPosition(c.Position);
  edit->SetLabelSpacing(c.Spacing);
  edit->SetBounds(c.EditLeft, c.EditTop, c.EditWidth, c.EditHeight);
  EXPECT_EQ(edit->EditLabel().Left(), c.LabelLeft);
  EXPECT_EQ(edit->EditLabel().Top(), c.LabelTop);
  EXPECT_EQ(edit->EditLabel().Width(), 40);
  EXPECT_EQ(edit->EditLabel().Height(), 16);
}

// Above: kMin - 16 - 3 stops at kMin; Below: kMax - 10 + 20 + 3 stops at kMax; least spacing: 0 +
// 20 + kMin = kMin + 20; Left: 5 - kMax - 40 stops at kMin, top (20 - 16) / 2 = 2; Right of the
// widest: 1 + kMax + 3 stops at kMax; Right of the highest: 0 + 100 + kMin = kMin + 100, top stops
// at kMax.
INSTANTIATE_TEST_SUITE_P(
    Ends, ExtremeLabelledEdit,
    ::testing::Values(TLabelCase{"AboveAnEditAtTheTop", lpAbove, 0, kMin, 100, 20, 3, 0, kMin},
                      TLabelCase{"BelowAnEditAtTheBottom", lpBelow, 0, kMax - 10, 100, 20, 3, 0, kMax},
                      TLabelCase{"BelowWithTheLeastSpacing", lpBelow, 0, 0, 100, 20, kMin, 0, kMin + 20},
                      TLabelCase{"LeftWithTheMostSpacing", lpLeft, 5, 0, 100, 20, kMax, kMin, 2},
                      TLabelCase{"RightOfTheWidestEdit", lpRight, 1, 0, kMax, 20, 3, kMax, 2},
                      TLabelCase{"RightOfTheHighestEdit", lpRight, 0, kMax, 100, kMax, kMin, kMin + 100,
                                 kMax}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
