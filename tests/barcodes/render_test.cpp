// Rendering: module size, margin and picture size for an area, rows into rectangles, and the
// linear layout with text and bars.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "support.h"
#include "symbol_helper.h"

namespace {

// Copies the rendered rectangles into a vector in list order; the symbol must already be rendered.
std::vector<bc_render_line> Lines(const bc_symbol* ASymbol) {
  std::vector<bc_render_line> lines;
  for (const bc_render_line* l = ASymbol->rendered->lines; l != nullptr; l = l->next) lines.push_back(*l);
  return lines;
}

// Area size, wanted modules per side and Scale (0 lets the area choose), then the expected factor
// and picture side in pixels.
struct TSquareCase {
  int32_t width, height, modules, scale;
  int32_t factor, picture;
};

class SquareGeometry : public ::testing::TestWithParam<TSquareCase> {};

TEST_P(SquareGeometry, ModulesMarginAndPicture) {
  const TSquareCase c = GetParam();
  TProbeQR qr(nullptr);
  qr.SetBounds(0, 0, c.width, c.height);
  qr.SetText(TextForModules(c.modules));
  if (c.scale != 0) qr.SetScale(c.scale);
  bc_symbol* s = qr.Record();
  // Checks that the text really gave the wanted size before any geometry is judged.
  ASSERT_EQ(s->width, c.modules);
  qr.Render(c.width, c.height);
  ASSERT_NE(s->rendered, nullptr);
  // Picture side is factor times modules plus a 4-pixel margin on each side: 12 * 37 + 8 = 452.
  EXPECT_EQ(s->rendered->exact_width, static_cast<float>(c.picture));
  EXPECT_EQ(s->rendered->exact_height, static_cast<float>(c.picture));
  // With a Scale the case's factor is the Scale itself, so only area-derived factors are compared
  // with CalcFactor.
  if (c.scale == 0) {
    EXPECT_EQ(qr.CalcFactor(c.width, c.height), c.factor);
  }

  // Every rectangle is a run of dark modules, factor pixels high, starting at the margin.
  int32_t darkModules = 0;
  for (const bc_render_line& l : Lines(s)) {
    // Integer division finds the module a rectangle starts on; the checks that follow reject any
    // offset the division would hide.
    const int32_t column = (static_cast<int32_t>(l.x) - 4) / c.factor;
    const int32_t row = (static_cast<int32_t>(l.y) - 4) / c.factor;
    const int32_t run = static_cast<int32_t>(l.width) / c.factor;
    EXPECT_EQ(static_cast<int32_t>(l.x), 4 + column * c.factor);
    EXPECT_EQ(static_cast<int32_t>(l.y), 4 + row * c.factor);
    EXPECT_EQ(static_cast<int32_t>(l.width), run * c.factor);
    EXPECT_EQ(l.length, static_cast<float>(c.factor));
    for (int32_t i = 0; i < run; ++i) EXPECT_TRUE(MODULE_IS_SET(s, row, column + i));
    // A light module (or the row's end) must follow each run, so neighbouring dark modules are
    // merged into one rectangle.
    if (column + run < c.modules) {
      EXPECT_FALSE(MODULE_IS_SET(s, row, column + run));
    }
    darkModules += run;
  }
  // Comparing the total with the record's dark modules proves no module is missing or drawn twice.
  int32_t expectedDark = 0;
  for (int32_t r = 0; r < c.modules; ++r)
    for (int32_t x = 0; x < c.modules; ++x) expectedDark += MODULE_IS_SET(s, r, x) ? 1 : 0;
  EXPECT_EQ(darkModules, expectedDark);
}

// Factors are the shorter side over the modules, at least 1: 448 / 21 = 21 gives 449, 200 / 25 = 8
// gives 208, and 20 / 21 = 0 is raised to 1, giving 29.
INSTANTIATE_TEST_SUITE_P(Examples, SquareGeometry,
                         ::testing::Values(TSquareCase{448, 448, 37, 0, 12, 452},  // 4 larger than the area
                                           TSquareCase{447, 447, 37, 0, 12, 452},
                                           TSquareCase{448, 448, 21, 0, 21, 449},
                                           TSquareCase{448, 448, 25, 0, 17, 433},
                                           TSquareCase{300, 200, 25, 0, 8, 208},  // the shorter side
                                           TSquareCase{300, 200, 21, 0, 9, 197},
                                           TSquareCase{20, 20, 21, 0, 1, 29},     // smaller than the symbol
                                           TSquareCase{448, 448, 21, 5, 5, 113},  // Scale wins over the area
                                           TSquareCase{10, 10, 25, 5, 5, 133}),
                         [](const ::testing::TestParamInfo<TSquareCase>& info) {
                           const TSquareCase& c = info.param;
                           // Names such as 448x448_N37_Scale0.
                           return std::to_string(c.width) + "x" + std::to_string(c.height) + "_N" +
                                  std::to_string(c.modules) + "_Scale" + std::to_string(c.scale);
                         });

TEST(Rendering, SecondRenderWithAnotherSizeChangesNothing) {
  TProbeQR qr(nullptr);
  qr.SetText("hello");
  qr.Render(300, 300);
  const bc_render* first = qr.Symbol()->rendered;
  const float size = first->exact_width;
  // The record was rendered once; a smaller area afterwards keeps the same render and size.
  qr.Render(50, 50);
  EXPECT_EQ(qr.Symbol()->rendered, first);
  EXPECT_EQ(first->exact_width, size);
}

TEST(Rendering, RecommendedParametersComeBackAtEachRendering) {
  TProbeQR qr(nullptr);
  qr.SetText("hello");
  // A Scale written before rendering reads 0 once Render has run.
  qr.WriteScaleForTest(7);
  qr.Render(100, 100);
  EXPECT_EQ(qr.Scale(), 0);
}

TEST(Rendering, FailedGenerationRendersAnEmptyPicture) {
  TProbeQR qr(nullptr);
  qr.SetText(std::string(3000, 'z'));
  qr.Render(448, 448);
  // 8 is the two 4-pixel margins with no modules between them.
  EXPECT_EQ(qr.Symbol()->rendered->exact_width, 8.0f);
  EXPECT_EQ(qr.Symbol()->rendered->lines, nullptr);
}

// RenderSymbol on a hand-made record: rows into rectangles.
class RowRendering : public ::testing::Test {
 protected:
  // Gives the adopted record an empty render for RenderSymbol's rectangles to land in.
  void Use(bc_symbol* ASymbol) {
    qr.UseRecord(ASymbol);
    ASymbol->rendered = new bc_render{};
  }
  TProbeQR qr{nullptr};
};

TEST_F(RowRendering, RowPatterns) {
  bc_symbol* s = MakeRecord(3, 6);
  for (int x = 0; x < 6; ++x) SET_MODULE(s, 1, x);     // row 1 all dark
  for (int x = 0; x < 6; x += 2) SET_MODULE(s, 2, x);  // row 2 alternating, dark first
  Use(s);
  // Nine pixels over three rows gives 3 per row, and 18 pixels over six modules gives 3 per
  // module, so row 1 starts at 20 + 3 = 23.
  qr.RenderSymbol(10, 20, 18, 9, 0, 3);
  const std::vector<bc_render_line> lines = Lines(s);
  // One merged rectangle for row 1 and three separate ones for row 2.
  ASSERT_EQ(lines.size(), 4u);  // row 0 (all light) gives none
  EXPECT_EQ(lines[0].x, 10.0f);
  EXPECT_EQ(lines[0].y, 23.0f);
  EXPECT_EQ(lines[0].width, 18.0f);
  EXPECT_EQ(lines[0].length, 3.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[1 + i].x, 10.0f + 6 * i);
    EXPECT_EQ(lines[1 + i].y, 26.0f);
    EXPECT_EQ(lines[1 + i].width, 3.0f);
  }
}

TEST_F(RowRendering, HalfSharesRoundToEven) {
  bc_symbol* s = MakeRecord(2, 1);
  SET_MODULE(s, 0, 0);
  SET_MODULE(s, 1, 0);
  Use(s);
  // Both 2.5-pixel shares round down to 2 (half to even), so the second row starts at 2 and covers
  // only 4 of the 5 pixels.
  qr.RenderSymbol(0, 0, 1, 5, 0, 1);  // 2.5 pixels each
  const std::vector<bc_render_line> lines = Lines(s);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].y, 0.0f);
  EXPECT_EQ(lines[0].length, 2.0f);
  EXPECT_EQ(lines[1].y, 2.0f);
  EXPECT_EQ(lines[1].length, 2.0f);
}

TEST_F(RowRendering, ZeroRowHeightsShareTheHeightEqually) {
  bc_symbol* s = MakeRecord(3, 1);
  for (int r = 0; r < 3; ++r) {
    s->row_height[r] = 0;
    SET_MODULE(s, r, 0);
  }
  Use(s);
  // With every height 0 the rows share 100 pixels equally: 33.3 rounds to 33, at y 0, 33 and 66.
  qr.RenderSymbol(0, 0, 1, 100, 0, 1);
  const std::vector<bc_render_line> lines = Lines(s);
  ASSERT_EQ(lines.size(), 3u);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(lines[r].y, 33.0f * r);
    EXPECT_EQ(lines[r].length, 33.0f);
  }
}

TEST_F(RowRendering, UnevenRowHeights) {
  bc_symbol* s = MakeRecord(2, 1);
  s->row_height[0] = 3;
  s->row_height[1] = 1;
  SET_MODULE(s, 0, 0);
  SET_MODULE(s, 1, 0);
  Use(s);
  // Heights 3 : 1 share 10 pixels as 7.5 and 2.5, which round to 8 and 2.
  qr.RenderSymbol(0, 0, 1, 10, 0, 1);  // 7.5 -> 8, 2.5 -> 2
  const std::vector<bc_render_line> lines = Lines(s);
  EXPECT_EQ(lines[0].length, 8.0f);
  EXPECT_EQ(lines[1].y, 8.0f);
  EXPECT_EQ(lines[1].length, 2.0f);
}

TEST(PreferredSize, SquareControl) {
  TProbeQR qr(nullptr);
  int32_t w = 0, h = 0;
  qr.CalculatePreferredSize(w, h, true);
  EXPECT_EQ(w, 88);  // no symbol yet: the class default
  EXPECT_EQ(h, 88);
  qr.SetBounds(0, 0, 100, 60);
  qr.SetText(TextForModules(25));
  qr.CalculatePreferredSize(w, h, true);
  // Client 100 x 60 and 25 modules: 60 / 25 = 2, so 2 * 25 + 8 = 58.
  EXPECT_EQ(w, 2 * 25 + 8);  // factor from the shorter client side
  EXPECT_EQ(h, 2 * 25 + 8);
  qr.SetScale(4);
  qr.CalculatePreferredSize(w, h, true);
  EXPECT_EQ(w, 4 * 25 + 8);
  // Larger than 32 bits can hold: the largest size there is.
  qr.SetScale(std::numeric_limits<int32_t>::max());
  // The product overflows 32 bits and the size saturates at the largest int32_t.
  qr.CalculatePreferredSize(w, h, true);
  EXPECT_EQ(w, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(h, std::numeric_limits<int32_t>::max());
}

// The linear layout, on a record with a human-readable text.
class LinearLayout : public ::testing::Test {
 protected:
  // A 300 x 100 client, shorter than the minimum symbol height used below.
  void SetUp() override { linear.SetBounds(0, 0, 300, 100); }
  // A record of one row of 20 modules, dark and light in turn, with a human-readable text.
  bc_symbol* UseTextRecord() {
    bc_symbol* s = MakeRecord(1, 20);
    for (int x = 0; x < 20; x += 2) SET_MODULE(s, 0, x);
    // "12345" becomes the record's human-readable text.
    std::strcpy(reinterpret_cast<char*>(s->text), "12345");
    linear.UseRecord(s);
    return s;
  }
  TProbeLinear linear{nullptr};
};

TEST_F(LinearLayout, MinimumSymbolHeightWinsOverAShortClient) {
  linear.SetSymbolHeight(0);
  linear.SetMinSymbolHeight(150);
  UseTextRecord();
  int64_t tw, th, sw, sh, textW, textH, border, ws;
  // Factor 1, so every size below is in modules.
  linear.CalcSize(1, tw, th, sw, sh, textW, textH, border, ws);
  EXPECT_GT(textH, 0);
  EXPECT_EQ(sh, 150);
  EXPECT_EQ(th, 2 * 4 + 150 + textH);
  // Across: the 20 modules plus 4 on each side; down: 150 plus the text plus 4 above and below.
  EXPECT_EQ(tw, 20 + 2 * 4);
}

TEST_F(LinearLayout, BoxAddsFourBars) {
  linear.SetBearerBarMode(bbmBox);
  bc_symbol* s = UseTextRecord();
  linear.Render(300, 100);  // Scale 2 from the recommended parameters
  const std::vector<bc_render_line> lines = Lines(s);
  // Ten dark modules give ten rectangles; the box adds four bars after them.
  ASSERT_EQ(lines.size(), 10u + 4u);
  const int32_t border = 2 * 4, symbolHeight = 60;
  const float picture = s->rendered->exact_width;
  // At factor 2: 40 for the modules, 16 of whitespace and 16 of border make 72.
  EXPECT_EQ(picture, 2 * 20 + 2 * 2 * 4 + 2 * border);
  // Symbol starts after whitespace and border.
  EXPECT_EQ(lines[0].x, static_cast<float>(2 * 4 + border));
  EXPECT_EQ(lines[0].y, static_cast<float>(border));
  const bc_render_line& top = lines[10];
  const bc_render_line& bottom = lines[11];
  const bc_render_line& left = lines[12];
  const bc_render_line& right = lines[13];
  EXPECT_EQ(top.y, 0.0f);
  EXPECT_EQ(top.width, picture);
  EXPECT_EQ(top.length, static_cast<float>(border));
  // The bottom bar sits below the 60-pixel symbol and the top border, at 68.
  EXPECT_EQ(bottom.y, static_cast<float>(symbolHeight + border));
  EXPECT_EQ(left.x, 0.0f);
  EXPECT_EQ(left.width, static_cast<float>(border));
  EXPECT_EQ(left.length, static_cast<float>(symbolHeight + 2 * border));
  EXPECT_EQ(right.x + right.width, picture);
  // The text sits centred under the symbol.
  ASSERT_NE(s->rendered->strings, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(s->rendered->strings->text), "12345");
  // The text centres on the 40-pixel symbol: 40 / 2 + 16 = 36.
  EXPECT_EQ(s->rendered->strings->x, static_cast<float>(40 / 2 + lines[0].x));
}

}  // namespace
