// Auto-size of the QR control settles. With Scale 0 the module size follows the control and the
// quiet zone is added around it, so the size a control prefers depends on the size it has; each
// change of state runs one auto-size pass, whatever the margin, and the control keeps the size that
// pass gives it. Reached from a description (Loaded), from the setters with AutoSize on and off, and
// from the parent's EnableAutoSizing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "formreader.h"
#include "forms.h"
#include "support.h"

namespace {

// Notes how deeply resize reports nest and how many arrive. A report nested deeper than any pass
// needs raises, so that a fault fails the test instead of overflowing the stack.
class TResizeProbeQR : public TBarcodeQR {
 public:
  using TBarcodeQR::TBarcodeQR;

  int Resizes = 0;
  int Depth = 0;
  int DeepestNesting = 0;
  void ResetCounts() { Resizes = DeepestNesting = 0; }

 protected:
  void DoOnResize() override {
    ++Resizes;
    if (++Depth > 8) throw std::runtime_error("resize reports nested " + std::to_string(Depth) + " deep");
    DeepestNesting = std::max(DeepestNesting, Depth);
    struct TLeave {
      int& Depth;
      ~TLeave() { --Depth; }
    } leave{Depth};
    TBarcodeQR::DoOnResize();
  }
};

const bool kRegistered = [] {
  RegisterComponentClass<TResizeProbeQR>("TResizeProbeQR", "TBarcodeQR");
  return true;
}();

// "hello" is a 21-module symbol. Settled: the size after the change; NextPass: after one more
// AdjustSize. Where twice the margin reaches the module count the fitted picture outgrows the area
// it was fitted to (a negative margin shrinks it), so each pass moves it one step and no further.
struct TMarginCase {
  const char* Name;
  int32_t Margin;
  int32_t Side;  // the control's width and height before the change
  int32_t Settled;
  int32_t NextPass;
};

void PrintTo(const TMarginCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class AutoSizeSettles : public ::testing::TestWithParam<TMarginCase> {
 protected:
  // The size is what the pass gave, the symbol is there, and no report ran inside another.
  static void ExpectSettled(TResizeProbeQR& AControl, int32_t ASize) {
    EXPECT_EQ(AControl.Width(), ASize);
    EXPECT_EQ(AControl.Height(), ASize);
    EXPECT_LE(AControl.DeepestNesting, 1);
    ASSERT_NE(AControl.Symbol(), nullptr);
    EXPECT_EQ(AControl.Symbol()->width, 21);
    EXPECT_EQ(AControl.ErrorString(), "");
  }

  // A further pass moves it one step at most, and a turn of the message loop not at all.
  static void ExpectOnePassPerRequest(TResizeProbeQR& AControl) {
    AControl.ResetCounts();
    Application.ProcessMessages();
    EXPECT_EQ(AControl.Width(), GetParam().Settled);
    AControl.AdjustSize();
    EXPECT_EQ(AControl.Width(), GetParam().NextPass);
    EXPECT_EQ(AControl.Height(), GetParam().NextPass);
    EXPECT_LE(AControl.Resizes, 1);
    EXPECT_LE(AControl.DeepestNesting, 1);
  }

  // A control in a form that is not shown: nothing paints, and auto-sizing is not held back.
  TResizeProbeQR& NewControl(TForm& AForm) {
    auto* control = new TResizeProbeQR(&AForm);
    control->SetParent(&AForm);
    control->SetBounds(0, 0, GetParam().Side, GetParam().Side);
    control->SetText("hello");
    return *control;
  }
};

TEST_P(AutoSizeSettles, FromADescription) {
  const TMarginCase& c = GetParam();
  const std::string side = std::to_string(c.Side);
  TForm form(nullptr);
  form.InitFromDescription("object Root: TForm\n  DesignTimePPI = " + std::to_string(Screen.PixelsPerInch()) +
                               "\n  object Code: TResizeProbeQR\n    Height = " + side + "\n    Width = " +
                               side + "\n    Text = 'hello'\n    Margin = " + std::to_string(c.Margin) +
                               "\n    AutoSize = True\n  end\nend\n",
                           "autosize");
  auto* control = dynamic_cast<TResizeProbeQR*>(form.FindComponent("Code"));
  ASSERT_NE(control, nullptr);
  ExpectSettled(*control, c.Settled);
  ExpectOnePassPerRequest(*control);
}

TEST_P(AutoSizeSettles, FromTheMarginSetterWithAutoSizeOn) {
  TForm form(nullptr);
  TResizeProbeQR& control = NewControl(form);
  control.SetAutoSize(true);  // one pass with the default margin: the same module size
  control.ResetCounts();
  control.SetMargin(GetParam().Margin);
  ExpectSettled(control, GetParam().Settled);
  ExpectOnePassPerRequest(control);
}

TEST_P(AutoSizeSettles, FromTheMarginSetterWithAutoSizeOffThenOn) {
  TForm form(nullptr);
  TResizeProbeQR& control = NewControl(form);
  control.SetMargin(GetParam().Margin);
  EXPECT_EQ(control.Width(), GetParam().Side);  // nothing to follow with AutoSize off
  control.SetAutoSize(true);
  ExpectSettled(control, GetParam().Settled);
  ExpectOnePassPerRequest(control);
}

TEST_P(AutoSizeSettles, HeldBackByTheParentUntilItEnablesAutoSizing) {
  TForm form(nullptr);
  TResizeProbeQR& control = NewControl(form);
  control.SetAutoSize(true);
  form.DisableAutoSizing();
  control.ResetCounts();
  control.SetMargin(GetParam().Margin);
  EXPECT_EQ(control.Resizes, 0);
  form.EnableAutoSizing();
  ExpectSettled(control, GetParam().Settled);
  ExpectOnePassPerRequest(control);
}

INSTANTIATE_TEST_SUITE_P(
    Margins, AutoSizeSettles,
    ::testing::Values(TMarginCase{"MinusOneOnAWideControl", -1, 20'000'000, 19'999'978, 19'999'957},
                      TMarginCase{"Zero", 0, 200, 189, 189}, TMarginCase{"Default", 4, 200, 197, 197},
                      TMarginCase{"DefaultOnTheWindowsSize", 4, 448, 449, 449},
                      TMarginCase{"JustBelowHalfTheModules", 10, 200, 209, 209},
                      TMarginCase{"HalfTheModules", 11, 200, 211, 232},
                      TMarginCase{"AboveHalfTheModules", 12, 200, 213, 234},
                      TMarginCase{"Wide", 100, 200, 389, 578}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// A resize handler that changes the text while the pass runs: the size the pass set stands, and the
// next change asks again.
TEST(AutoSizeInAResizeHandler, TheRunningPassStandsAndTheNextChangeAsksAgain) {
  TForm form(nullptr);
  auto* control = new TResizeProbeQR(&form);
  control->SetParent(&form);
  control->SetBounds(0, 0, 200, 200);
  control->SetText("hello");
  control->SetOnResize([control](TObject*) { control->SetText(TextForModules(25)); });
  control->SetAutoSize(true);
  EXPECT_EQ(control->Width(), 197);  // the 21-module symbol's pass
  EXPECT_LE(control->DeepestNesting, 1);
  ASSERT_NE(control->Symbol(), nullptr);
  EXPECT_EQ(control->Symbol()->width, 25);
  control->SetOnResize(nullptr);
  control->SetMargin(5);
  EXPECT_EQ(control->Width(), 7 * 25 + 10);  // 197 / 25 = 7 pixels a module
}

// The largest Scale asks for more than 32 bits: the control takes the largest size, and its window
// what the window system holds of it.
TEST(AutoSizeWithTheLargestScale, TakesTheLargestSizeWhereverItStands) {
  TForm form(nullptr);
  auto* control = new TResizeProbeQR(&form);
  control->SetParent(&form);
  control->SetBounds(10, 0, 88, 88);
  control->SetText("hello");
  control->SetScale(1 << 30);
  control->SetAutoSize(true);
  EXPECT_EQ(control->BoundsRect(), Rect(10, 0, INT32_MAX, INT32_MAX));
  EXPECT_EQ(control->Width(), INT32_MAX);
  EXPECT_EQ(control->Height(), INT32_MAX);
  control->ResetCounts();
  control->AdjustSize();
  EXPECT_EQ(control->Resizes, 0);
  EXPECT_EQ(control->Width(), INT32_MAX);
}

}  // namespace
