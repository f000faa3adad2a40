// The control's font at the ends of the 32-bit range: the encoder's message paints exactly as in the
// largest font the window system draws (8192 pixels), and a symbol still paints and reads back.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support.h"

namespace {

constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kMax = INT32_MAX;

// Holds every pixel of the painted control in row order, plus the font height the encoder's record
// received.
struct TPainted {
  std::vector<TColor> Pixels;
  int32_t FontHeight = 0;  // what generation measured
};

// The font is set before the text, so generation measures the font under test. FontHeight is 0
// when no record exists.
TPainted PaintWithFont(const std::string& AText, const std::function<void(TFont&)>& ASetFont) {
  TProbeQR qr(nullptr);
  qr.SetBounds(0, 0, 300, 200);
  ASetFont(qr.Font());
  qr.SetText(AText);
  TBitmap screen;
  PaintToBitmap(qr, screen);
  TPainted painted;
  for (int32_t y = 0; y < screen.Height(); ++y)
    for (int32_t x = 0; x < screen.Width(); ++x) painted.Pixels.push_back(screen.Canvas().Pixels(x, y));
  painted.FontHeight = qr.Symbol() != nullptr ? qr.Symbol()->font_height : 0;
  return painted;
}

TEST(ExtremeFont, PaintsTheEncodersMessageAsTheLargestDrawableFont) {
  const std::string tooLong(3000, 'a');
  // A negative height sets the character height and a positive one the cell height, so these two
  // baselines differ.
  const TPainted character = PaintWithFont(tooLong, [](TFont& F) { F.SetHeight(-8192); });
  const TPainted cell = PaintWithFont(tooLong, [](TFont& F) { F.SetHeight(8192); });
  // 300 × 200 = 60000 pixels; a shorter capture would make the comparisons below meaningless.
  ASSERT_EQ(character.Pixels.size(), 300u * 200u);
  const struct {
    const char* Name;
    std::function<void(TFont&)> SetFont;
    const TPainted& Expected;
  } cases[] = {
      {"height INT32_MIN", [](TFont& F) { F.SetHeight(kMin); }, character},
      {"height INT32_MIN + 1", [](TFont& F) { F.SetHeight(kMin + 1); }, character},
      {"height INT32_MAX", [](TFont& F) { F.SetHeight(kMax); }, cell},
      {"size INT32_MAX", [](TFont& F) { F.SetSize(kMax); }, character},
      {"size INT32_MIN", [](TFont& F) { F.SetSize(kMin); }, character},
      {"density INT32_MAX", [](TFont& F) { F.SetPixelsPerInch(kMax); }, character},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPainted painted = PaintWithFont(tooLong, c.SetFont);
    EXPECT_EQ(painted.FontHeight, c.Expected.FontHeight);
    EXPECT_TRUE(painted.Pixels == c.Expected.Pixels);
  }
}

// At both ends of the height range, the symbol must still decode to its text.
TEST(ExtremeFont, LeavesTheSymbolReadable) {
  for (const int32_t height : {kMin, kMax}) {
    TProbeQR qr(nullptr);
    qr.SetBounds(0, 0, 200, 200);
    qr.Font().SetHeight(height);
    qr.SetText("extreme font");
    TBitmap screen;
    PaintToBitmap(qr, screen);
    EXPECT_EQ(DecodeQr(screen), "extreme font") << height;
  }
}

}  // namespace
