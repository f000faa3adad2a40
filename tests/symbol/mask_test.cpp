// Mask scoring and choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "qr_reference.h"
#include "symbol_qr.h"

namespace {

constexpr int kSize = 21;

// A grid of colours with no scoring feature: 2 x 2 blocks in a checkerboard (runs of two, no
// finder-like sequence, 220 of 441 dark).
std::vector<uint8_t> Neutral() {
  std::vector<uint8_t> dark(kSize * kSize);
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) dark[i * kSize + j] = (i / 2 + j / 2) % 2;
  return dark;
}

std::vector<uint8_t> WithRow(const std::string& line, int row = 10) {
  auto dark = Neutral();
  for (int j = 0; j < kSize; ++j) dark[row * kSize + j] = line[j] == '1';
  return dark;
}

std::vector<uint8_t> WithColumn(const std::string& line, int column = 10) {
  auto dark = Neutral();
  for (int i = 0; i < kSize; ++i) dark[i * kSize + column] = line[i] == '1';
  return dark;
}

// An evaluation grid in which only bit `pattern` carries the colour; every other bit says the
// opposite, so reading the wrong bit shows.
std::vector<uint8_t> EvalGrid(const std::vector<uint8_t>& dark, int pattern) {
  std::vector<uint8_t> grid(dark.size());
  const uint8_t bit = static_cast<uint8_t>(1u << pattern);
  for (size_t i = 0; i < dark.size(); ++i) grid[i] = dark[i] ? bit : static_cast<uint8_t>(~bit);
  return grid;
}

int Score(const std::vector<uint8_t>& dark, int pattern = 0) {
  const int size = static_cast<int>(std::lround(std::sqrt(dark.size())));
  return EVALUATE(EvalGrid(dark, pattern).data(), size, pattern);
}

TEST(Evaluate, NeutralGridScoresNothing) {
  for (int pattern = 0; pattern < 8; ++pattern) EXPECT_EQ(Score(Neutral(), pattern), 0) << pattern;
}

TEST(Evaluate, GridOfOneColour) {
  for (uint8_t colour : {0, 1}) {
    const std::vector<uint8_t> dark(kSize * kSize, colour);
    EXPECT_EQ(Score(dark), 2 * kSize * (kSize + 3) + 100) << int{colour};
  }
}

struct LineCase {
  const char* name;
  const char* line;  // 21 modules, 1 dark
  int score;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineRules : public testing::TestWithParam<LineCase> {};

// The same line scores the same along a row and down a column, under any pattern bit.
TEST_P(LineRules, AlongARowAndDownAColumn) {
  const LineCase& c = GetParam();
  ASSERT_EQ(std::string(c.line).size(), 21u);
  EXPECT_EQ(Score(WithRow(c.line), 0), c.score) << "row";
  EXPECT_EQ(Score(WithColumn(c.line), 0), c.score) << "column";
  EXPECT_EQ(Score(WithRow(c.line), 5), c.score) << "row, pattern 5";
  EXPECT_EQ(Score(WithColumn(c.line), 7), c.score) << "column, pattern 7";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineRules,
    testing::Values(LineCase{"AllDark", "111111111111111111111", 24},
                    LineCase{"AllLight", "000000000000000000000", 24},
                    LineCase{"StartRunOfSixDark", "111111011001100110011", 9},
                    LineCase{"StartRunOfSixLight", "000000100110011001100", 9},
                    LineCase{"StartRunOfFive", "111110110011001100110", 0},
                    LineCase{"InnerRunOfSix", "001111110011001100110", 0},
                    LineCase{"InnerRunOfSeven", "001111111001100110011", 9},
                    LineCase{"EndRunOfSeven", "011001100110110000000", 9},
                    LineCase{"FinderLikeTouchingTheEndIsNotExamined", "011001100110011011101", 0},
                    LineCase{"FinderLikeOneBeforeTheEnd", "011001100110010111010", 40},
                    LineCase{"OverlappingFinderLikeTwice", "011011101110100110011", 80}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// Runs of two along rows and columns, no three dark in a line: flipping dark modules to light
// in this order keeps every run and finder rule silent.
std::vector<uint8_t> WithDarkCount(int count) {
  std::vector<uint8_t> dark(kSize * kSize);
  int n = 0;
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) n += dark[i * kSize + j] = (i + j) % 3 != 0;
  for (int i = 0; i < kSize && n > count; ++i)
    for (int j = 0; j < kSize && n > count; ++j)
      if ((i + j) % 3 == 1) dark[i * kSize + j] = 0, --n;
  return dark;
}

TEST(Evaluate, DarkShare) {
  struct Case {
    int dark, score;
  };
  for (const Case& c : {Case{198, 10}, Case{200, 10}, Case{203, 0}, Case{220, 0}, Case{221, 0}, Case{242, 0},
                        Case{243, 10}, Case{265, 20}}) {
    const auto dark = WithDarkCount(c.dark);
    ASSERT_EQ(std::count(dark.begin(), dark.end(), 1), c.dark);
    EXPECT_EQ(Score(dark, 3), c.score) << c.dark << " dark modules";
  }
}

TEST(Evaluate, SmallGridsExamineNoFinderWindow) {
  // 7 modules a side: the only window start would be 0 = SIZE - 7, which is not examined.
  std::vector<uint8_t> dark(49, 0);
  const char* line = "1011101";
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j) dark[i * 7 + j] = line[j] == '1';
  // Columns: each one colour, 7 modules: 7 x 10; rows: none; 35 of 49 dark (71 %): 40.
  EXPECT_EQ(Score(dark), 7 * 10 + 40);
}

// Seeded evaluation grids for the differential tests below. Every bit of a byte is one layer;
// each layer is drawn by its own kind so that all eight patterns see different shapes.
std::vector<uint8_t> RandomEvalGrid(std::mt19937& random, int size) {
  static const std::vector<std::string> motifs = {"1011101",
                                                  "0000000",
                                                  "1111111",
                                                  "10",
                                                  "1100",
                                                  "0",
                                                  "1",
                                                  "11111111110000000000",
                                                  "10111010000",
                                                  std::string(70, '1') + "000",
                                                  std::string(63, '0') + "1011101"};
  std::vector<uint8_t> grid(static_cast<size_t>(size) * size, 0);
  for (int layer = 0; layer < 8; ++layer) {
    const int kind = static_cast<int>(random() % 5);
    const double density = std::array{0.02, 0.2, 0.5, 0.8, 0.98}[random() % 5];
    std::bernoulli_distribution coin(density), rare(0.02);
    std::vector<uint8_t> dark(grid.size());
    if (kind == 0) {  // independent modules of one density
      for (auto& d : dark) d = coin(random);
    } else if (kind <= 2) {  // motifs along rows (1) or down columns (2), a little noise
      for (int line = 0; line < size; ++line) {
        const std::string& motif = motifs[random() % motifs.size()];
        const size_t shift = random() % motif.size();
        for (int k = 0; k < size; ++k)
          dark[kind == 1 ? line * size + k : k * size + line] =
              (motif[(k + shift) % motif.size()] == '1') != rare(random);
      }
    } else {  // stripes: bands of random width across rows (3) or columns (4)
      for (int line = 0; line < size;) {
        const int width = 1 + static_cast<int>(random() % 12);
        const uint8_t colour = coin(random);
        for (int l = line; l < std::min(size, line + width); ++l)
          for (int k = 0; k < size; ++k) dark[kind == 3 ? l * size + k : k * size + l] = colour;
        line += width;
      }
    }
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = static_cast<uint8_t>(grid[i] | dark[i] << layer);
  }
  return grid;
}

void ExpectEvaluateMatchesTheModel(const std::vector<uint8_t>& grid, int size, const std::string& trace) {
  for (int pattern = 0; pattern < 8; ++pattern) {
    std::vector<uint8_t> dark(grid.size());
    for (size_t k = 0; k < grid.size(); ++k) dark[k] = (grid[k] >> pattern) & 1;
    ASSERT_EQ(EVALUATE(grid.data(), size, pattern), qrref::Penalty(dark, size))
        << trace << " pattern " << pattern;
  }
}

// Differential: EVALUATE against the plain transcription of the scoring rules in qr_reference
// (columns then rows, the STATE/BLOCK run counter, window starts 0 .. SIZE - 8, dark share),
// on every size from 1 to 192 and many grids of the sizes where packed lines change words.
TEST(Evaluate, EverySizeMatchesTheModel) {
  const unsigned seed = 31337;
  std::mt19937 random(seed);
  for (int size = 1; size <= 192; ++size) {
    const auto grid = RandomEvalGrid(random, size);
    ExpectEvaluateMatchesTheModel(grid, size,
                                  "seed " + std::to_string(seed) + " size " + std::to_string(size));
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(Evaluate, WordBoundarySizesMatchTheModel) {
  const unsigned seed = 4711;
  std::mt19937 random(seed);
  for (int size : {21, 25, 63, 64, 65, 127, 128, 129, 177, 191, 192}) {
    for (int round = 0; round < 8; ++round) {
      const auto grid = RandomEvalGrid(random, size);
      ExpectEvaluateMatchesTheModel(grid, size,
                                    "seed " + std::to_string(seed) + " size " + std::to_string(size) +
                                        " round " + std::to_string(round));
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

// ---- Choice ----------------------------------------------------------------------------------

// '.' light and '#' dark function modules, '0' light and '1' dark data modules.
std::vector<uint8_t> Grid(const std::vector<std::string>& rows) {
  std::vector<uint8_t> grid;
  for (const auto& row : rows)
    for (char c : row) grid.push_back(c == '.' ? 0x10 : c == '#' ? 0x11 : c == '1' ? 0x01 : 0x00);
  EXPECT_EQ(grid.size(), static_cast<size_t>(kSize * kSize));
  return grid;
}

TEST(ApplyBitmask, AllPenaltiesEqualChoosesPattern0) {
  std::vector<uint8_t> grid(kSize * kSize, 0x10);  // function modules only
  for (int i = 0; i < kSize * kSize; i += 3) grid[i] = 0x11;
  const auto before = grid;
  EXPECT_EQ(APPLY_BITMASK(grid.data(), kSize), 0);
  EXPECT_EQ(grid, before);
}

// Data modules only where patterns 3 and 5 agree, so their candidates are the same; both score
// 230 and every other pattern scores more.
TEST(ApplyBitmask, TieOfPatterns3And5ChoosesPattern3) {
  const auto grid_rows = std::vector<std::string>{
      "1.#1###...##0..1#.0..", "#.##....##1..###.#.1.", ".##..1.#0..1.#1.#1##1", "01....#0....1#..#11.#",
      "#.###.#...1#.1#.#.#0#", ".##....###.1..#.#0#.#", "0##0##0##1..1####..#.", "#0#0.###.#0###.0.##1#",
      "##1..0##1#####....#.#", "##..#00#..#..1.#..###", "#.#.##.###.#.1.......", "#.11.1.#0.#0.#1####.#",
      "1##.##1..#.####1##1.#", "#.#11...##1.#0.0.##1#", "##1..###0..###.##1#.1", "10.##0.###.0.#.#.0.0#",
      "#1..##.##.0##1##.###.", "..00...#...1#..1.0##1", "1#..##0#......###.1##", ".##..##..###...#..#1.",
      "###.#.........1..#..#"};
  auto grid = Grid(grid_rows);
  const auto before = grid;
  EXPECT_EQ(APPLY_BITMASK(grid.data(), kSize), 3);
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) {
      const int k = i * kSize + j;
      const bool flip = (before[k] & 0xF0) == 0 && qrref::MaskCovers(3, i, j);
      EXPECT_EQ(grid[k], flip ? before[k] ^ 1 : before[k]) << i << "," << j;
    }
}

// A real symbol's grid: function cells untouched, exactly the covered data cells flipped, and
// the pattern is the one with the lowest penalty by the model.
TEST(ApplyBitmask, FlipsExactlyTheCoveredDataModulesOfTheBestPattern) {
  const unsigned seed = 555;
  std::mt19937 random(seed);
  for (int v : {1, 2, 6, 7, 10, 23}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << " version " << v);
    const int size = QR_SIZES[v - 1], total = QR_TOTAL_CODEWORDS[v - 1];
    std::vector<uint8_t> grid(static_cast<size_t>(size) * size, 0);
    SETUP_GRID(grid.data(), size, v);
    std::vector<int32_t> stream(total);
    for (auto& cw : stream) cw = static_cast<int32_t>(random() % 256);
    POPULATE_GRID(grid.data(), size, stream.data(), total);
    const auto before = grid;
    const int chosen = APPLY_BITMASK(grid.data(), size);
    ASSERT_GE(chosen, 0);
    ASSERT_LE(chosen, 7);
    int best = -1, best_value = 0;
    for (int pattern = 0; pattern < 8; ++pattern) {
      std::vector<uint8_t> dark(before.size());
      for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) {
          const uint8_t cell = before[i * size + j];
          dark[i * size + j] = (cell & 1) ^ ((cell & 0xF0) == 0 && qrref::MaskCovers(pattern, i, j));
        }
      const int value = qrref::Penalty(dark, size);
      if (best < 0 || value < best_value) best = pattern, best_value = value;
    }
    EXPECT_EQ(chosen, best);
    for (int i = 0; i < size; ++i)
      for (int j = 0; j < size; ++j) {
        const int k = i * size + j;
        const bool flip = (before[k] & 0xF0) == 0 && qrref::MaskCovers(chosen, i, j);
        ASSERT_EQ(grid[k], flip ? before[k] ^ 1 : before[k]) << i << "," << j;
      }
  }
}

}  // namespace
