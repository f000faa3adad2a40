// What a paint costs follows the window that shows the control, never the control's own size: a
// control that AutoSize makes as large as a huge Scale or Margin asks, shown in a small window, paints
// within a few megabytes of memory and shows there what its geometry says. Memory is the process's
// peak resident size, reset before each paint (Linux).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "forms.h"
#include "support.h"

namespace {

// A paint of a 300 x 300 window needs a few hundred kilobytes of pixels; a paint that followed the
// control's size would need gigabytes or fail outright.
constexpr int64_t kPaintBudgetKb = 32 * 1024;

// Peak resident memory since the last reset, in kilobytes; -1 when unknown.
int64_t PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6);
  return -1;
}

// The peak starts again from what the process holds now.
bool ResetPeakResident() {
  std::ofstream clearRefs("/proc/self/clear_refs");
  clearRefs << "5";
  clearRefs.flush();
  return clearRefs.good();
}

// How much the peak resident memory grows while AWork runs.
template <class F>
int64_t PeakGrowthKb(F&& AWork) {
  if (!ResetPeakResident()) return -1;
  const int64_t before = PeakResidentKb();
  AWork();
  return PeakResidentKb() - before;
}

constexpr int32_t kWindowSide = 300;

// A shown 300 x 300 window holding a barcode control, painted once at a modest size.
struct SmallWindow : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TProbeQR* Qr = nullptr;
  const TColours Colours;

  void SetUp() override {
    ASSERT_TRUE(ResetPeakResident()) << "the peak resident size cannot be reset here";
    Form->SetBounds(0, 0, kWindowSide, kWindowSide);
    Qr = new TProbeQR(Form.get());
    Qr->SetParent(Form.get());
    Qr->SetColor(Colours.control);
    Qr->SetBackgroundColor(Colours.background);
    Qr->SetForegroundColor(Colours.foreground);
    Qr->SetBounds(10, 10, 200, 200);
    Qr->SetText(TextForModules(21));
    Form->Show();
    Application.ProcessMessages();
  }

  // The window's paint through the window system, then the window painted into a bitmap.
  void PaintWindow(TBitmap& APicture) {
    Application.ProcessMessages();
    PaintControlToBitmap(*Form, APicture);
  }
};

struct THugeCase {
  const char* name;
  int32_t scale, margin;
  int32_t at = 10;  // the control's left and top in the window
};

void PrintTo(const THugeCase& ACase, std::ostream* AOut) { *AOut << ACase.name; }

struct HugeAutoSizedControl : SmallWindow, ::testing::WithParamInterface<THugeCase> {};

TEST_P(HugeAutoSizedControl, PaintsWhatTheWindowShowsAtTheWindowsCost) {
  const THugeCase c = GetParam();
  Qr->SetBounds(c.at, c.at, Qr->Width(), Qr->Height());
  TBitmap picture;
  const int64_t growth = PeakGrowthKb([&] {
    Qr->SetAutoSize(true);
    Qr->SetScale(c.scale);
    Qr->SetMargin(c.margin);
    PaintWindow(picture);
  });
  RecordProperty("peak_growth_kb", std::to_string(growth));
  ASSERT_GT(Qr->Width(), kWindowSide) << "the control grows beyond its window";
  EXPECT_GE(growth, 0);
  EXPECT_LT(growth, kPaintBudgetKb);
  // On a control this large it shows that quiet zones are laid out at most 2^22 pixels wide, and
  // that the picture is centred by the size its rendering holds in single precision.
  const int32_t margin = std::min(c.margin, int32_t{1} << 22);
  TPlacement place = PlaceSquare(Qr->ClientWidth(), Qr->ClientHeight(), 21, margin, c.scale);
  place.picture = static_cast<int64_t>(Qr->Symbol()->rendered->exact_width);
  place.left = (Qr->ClientWidth() - place.picture) / 2;
  place.top = (Qr->ClientHeight() - place.picture) / 2;
  const TRect shown =
      Rect(std::max(c.at, 0), std::max(c.at, 0),
           static_cast<int32_t>(std::min<int64_t>(kWindowSide, int64_t{c.at} + Qr->Width())),
           static_cast<int32_t>(std::min<int64_t>(kWindowSide, int64_t{c.at} + Qr->Height())));
  EXPECT_TRUE(ShowsPicture(picture, Qr->Symbol(), place, margin, Colours, shown, Point(c.at, c.at)));
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    ScaleAndMargin, HugeAutoSizedControl,
    // A control that reaches the end of the coordinate range sits in the window's corner, and once
    // away from it, so that its far edge passes that range.
    ::testing::Values(THugeCase{"Scale1000", 1000, 4},                   // 21,008 pixels square
                      THugeCase{"Scale1000FarCorner", 1000, 4, -20800},  // its last 208 pixels show
                      THugeCase{"Scale2To20Margin2To22", 1 << 20, 1 << 22}, THugeCase{"ScaleMax", kMax, 4, 0},
                      THugeCase{"ScaleMaxAwayFromTheCorner", kMax, 4, 10}, THugeCase{"MarginMax", 0, kMax, 0},
                      THugeCase{"ScaleMaxMarginMax", kMax, kMax, 0}),
    [](const ::testing::TestParamInfo<THugeCase>& info) { return std::string(info.param.name); });

// The message of a failed encoding is laid out in the whole client area and centred on it; the
// window shows its middle. AControlSide: the control's side, centred on the window's middle.
void ExpectMessageCentredInTheWindow(SmallWindow& AWindow, int32_t AControlSide) {
  TProbeQR& qr = *AWindow.Qr;
  const int32_t offset = kWindowSide / 2 - AControlSide / 2;
  qr.SetBounds(offset, offset, AControlSide, AControlSide);
  TBitmap picture;
  const int64_t growth = PeakGrowthKb([&] {
    qr.SetText(std::string(3000, 'a'));
    AWindow.PaintWindow(picture);
  });
  ASSERT_EQ(qr.ErrorCode(), ERROR_TOO_LONG);
  EXPECT_GE(growth, 0);
  EXPECT_LT(growth, kPaintBudgetKb);

  // The same text in the same rectangle, drawn straight into a picture of the window.
  TBitmap expected;
  expected.SetSize(kWindowSide, kWindowSide);
  TCanvas& canvas = expected.Canvas();
  canvas.Brush().SetColor(Rgb(AWindow.Colours.control));
  canvas.FillRect(0, 0, kWindowSide, kWindowSide);
  TTextStyle style = canvas.TextStyle();
  style.Alignment = taCenter;
  style.Layout = tlCenter;
  style.Wordbreak = true;
  canvas.Font().Assign(qr.Font());
  canvas.TextRect(Rect(offset, offset, offset + AControlSide, offset + AControlSide), 0, 0,
                  "Error: \r\n" + qr.ErrorString(), style);
  int32_t ink = 0;
  for (int32_t y = 0; y < kWindowSide; ++y)
    for (int32_t x = 0; x < kWindowSide; ++x) {
      const TColor seen = picture.Canvas().Pixels(x, y);
      ASSERT_EQ(seen, expected.Canvas().Pixels(x, y)) << "(" << x << ", " << y << ")";
      if (seen != Rgb(AWindow.Colours.control)) ++ink;
    }
  EXPECT_GT(ink, 0);
}

TEST_F(SmallWindow, MessageOnAHugeControlCostsTheWindowOnly) {
  // Odd and even sides; the largest whose middle the window system can still show.
  for (const int32_t side : {1000001, 16000000, 16777215}) {
    SCOPED_TRACE(side);
    ExpectMessageCentredInTheWindow(*this, side);
    Qr->SetText(TextForModules(21));
  }
}

}  // namespace
