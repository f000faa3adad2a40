// Font heights and sizes at the ends of the 32-bit range: kept as set, converted without overflow
// (the sanitizer build stops at the first signed overflow), drawn at the largest size the window
// system draws right.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms.h"
#include "stdctrls.h"

namespace {

constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kMax = INT32_MAX;

// The character height in pixels that a font really selects.
int32_t SelectedHeight(const TFont& AFont) { return GetFontData(AFont.Reference().Handle).Height; }

TEST(ExtremeFontHeights, SizesStopAtTheEndsOfTheRange) {
  const struct {
    int32_t PixelsPerInch;
    int32_t Height;
    int32_t Size;
  } heights[] = {
      {96, kMin, 1610612736}, {96, kMin + 1, 1610612735}, {96, kMax, 1610612735}, {96, 0, 0}, {96, -1, 1},
      {1, kMin, kMax},        {kMax, kMin, 72},           {kMax, -1, 0},
  };
  for (const auto& h : heights) {
    SCOPED_TRACE(std::to_string(h.Height) + " pixels at " + std::to_string(h.PixelsPerInch) + " per inch");
    TFont font;
    font.SetPixelsPerInch(h.PixelsPerInch);
    font.SetHeight(h.Height);
    EXPECT_EQ(font.Height(), h.Height);
    EXPECT_EQ(font.Size(), h.Size);
  }
  const struct {
    int32_t PixelsPerInch;
    int32_t Size;
    int32_t Height;
  } sizes[] = {
      {96, kMin, -kMax}, {96, kMin + 1, -kMax}, {96, kMax, -kMax},   {96, 1610612736, -kMax}, {96, -12, -16},
      {96, 0, 0},        {kMax, 1, -29826162},  {kMax, kMax, -kMax},
  };
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.Size) + " points at " + std::to_string(s.PixelsPerInch) + " per inch");
    TFont font;
    font.SetPixelsPerInch(s.PixelsPerInch);
    font.SetSize(s.Size);
    EXPECT_EQ(font.Height(), s.Height);
  }
}

// Heights beyond what the window system draws select its largest character height, 8192 pixels:
// negative heights that, positive (cell) heights the character height of an 8192-pixel cell.
TEST(ExtremeFontHeights, SelectTheLargestDrawableSize) {
  TFont largest;
  largest.SetHeight(-8192);
  ASSERT_EQ(SelectedHeight(largest), -8192);
  TFont largestCell;
  largestCell.SetHeight(8192);
  const int32_t cellCharacter = SelectedHeight(largestCell);
  EXPECT_LT(cellCharacter, 0);
  EXPECT_GT(cellCharacter, -8192);
  for (const int32_t height : {kMin, kMin + 1, -8193}) {
    TFont font;
    font.SetHeight(height);
    EXPECT_EQ(SelectedHeight(font), -8192) << height;
  }
  for (const int32_t height : {kMax, 8193}) {
    TFont font;
    font.SetHeight(height);
    EXPECT_EQ(SelectedHeight(font), cellCharacter) << height;
  }
  TFont huge;
  huge.SetPixelsPerInch(kMax);  // the default size at the highest density
  EXPECT_EQ(SelectedHeight(huge), -8192);
}

// A label paints an extreme height exactly as the largest drawable one.
TEST(ExtremeFontHeights, PaintALabelAsTheLargestDrawableSize) {
  const auto paint = [](const std::function<void(TFont&)>& ASetFont) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetBounds(0, 0, 400, 300);
    label->SetCaption("Tg");
    ASetFont(label->Font());
    form.Show();
    Application.ProcessMessages();
    TBitmap picture;
    PaintControlToBitmap(form, picture);
    form.Hide();
    std::vector<TColor> pixels;
    for (int32_t y = 0; y < picture.Height(); ++y)
      for (int32_t x = 0; x < picture.Width(); ++x) pixels.push_back(picture.Canvas().Pixels(x, y));
    return pixels;
  };
  const std::vector<TColor> largest = paint([](TFont& F) { F.SetHeight(-8192); });
  ASSERT_EQ(largest.size(), 400u * 300u);
  const std::function<void(TFont&)> extremes[] = {
      [](TFont& F) { F.SetHeight(kMin); },
      [](TFont& F) { F.SetHeight(kMin + 1); },
      [](TFont& F) { F.SetSize(kMax); },
      [](TFont& F) { F.SetSize(kMin); },
  };
  for (const auto& extreme : extremes) EXPECT_TRUE(paint(extreme) == largest);
}

// Stored heights and sizes, and a form scaled from a density twice the screen's (which doubles every
// stored height), reach the label as the layer's own setters leave them.
TEST(ExtremeFontHeights, FromADescriptionScaledToTheScreen) {
  Screen.SetPixelsPerInch(192);
  Application.SetScaled(true);
  const struct {
    const char* Stored;
    int32_t Height;
  } cases[] = {
      {"Font.Height = -2147483648", kMin},
      {"Font.Height = 2147483647", kMax},
      {"Font.Height = -2147483647", kMin},
      {"Font.Height = 1073741824", kMax},
      {"Font.Size = 2147483647", kMin},
      {"Font.Size = -2147483648", kMin},
      {"Font.Height = 0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stored);
    TForm form(nullptr);
    form.InitFromDescription(
        std::string("object Root: TForm\n  DesignTimePPI = 96\n  object Text: TLabel\n    ") + c.Stored +
            "\n    ParentFont = False\n  end\nend\n",
        "extremes");
    const auto* label = dynamic_cast<TLabel*>(form.FindComponent("Text"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Font().Height(), c.Height);
    EXPECT_GE(SelectedHeight(label->Font()), -8192);
  }
  Screen.SetPixelsPerInch(96);
}

}  // namespace
