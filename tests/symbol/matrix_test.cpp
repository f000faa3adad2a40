// Matrix construction: function patterns, the placement walk, format and version information.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "qr_reference.h"
#include "symbol_qr.h"

namespace {

using qrref::Cell;
using qrref::Kind;

// Returns a row-major size-by-size grid for a 1-based version, zeroed before SETUP_GRID runs, so
// any cell it leaves alone reads 0x00, the byte the tests expect on data cells.
std::vector<uint8_t> SetupGrid(int version) {
  const int size = QR_SIZES[version - 1];
  std::vector<uint8_t> grid(static_cast<size_t>(size) * size, 0);
  SETUP_GRID(grid.data(), size, version);
  return grid;
}

// The cell byte SETUP_GRID leaves, from the independent layout.
uint8_t ExpectedSetupByte(const qrref::Layout& layout, int r, int c) {
  // Row-major index into the layout's arrays. In each expected byte the high nibble names the
  // cell's role and bit 0 its colour, so later tests can find function cells with & 0xF0.
  const int i = r * layout.size + c;
  const uint8_t dark = layout.dark[i];
  // The two cells where a timing line meets the format row or column get 0x41 whatever their
  // layout kind, so this check has to come before the switch.
  if ((r == 6 && c == 8) || (r == 8 && c == 6)) return 0x41;
  switch (layout.kind[i]) {
    case Kind::Data: return 0x00;
    case Kind::Finder:
    case Kind::Separator:
    // For example, a dark finder cell gives 0x11 and a light separator cell gives 0x10.
    case Kind::Alignment: return static_cast<uint8_t>(0x10 | dark);
    case Kind::Timing: return static_cast<uint8_t>(0x20 | dark);
    case Kind::DarkModule: return 0x21;
    default: return 0x20;  // reserved format and version cells
  }
}

// Checks the size table (version 1 gives 21, version 40 gives 177), the count of alignment
// centres, and QR_TABLE_E1. That table's seven-entry rows start at version 2, and unused slots
// hold 0.
TEST(MatrixTables, SizesAndAlignmentCentres) {
  for (int v = 1; v <= 40; ++v) {
    SCOPED_TRACE(testing::Message() << "version " << v);
    EXPECT_EQ(QR_SIZES[v - 1], 17 + 4 * v);
    const std::vector<int> centres = qrref::AlignmentCentres(v);
    EXPECT_EQ(QR_ALIGN_LOOPSIZE[v - 1], static_cast<int>(centres.size()));
    // Version 1 has no row in QR_TABLE_E1, so (v - 2) * 7 would index before the table.
    if (v == 1) continue;
    for (int k = 0; k < 7; ++k)
      EXPECT_EQ(QR_TABLE_E1[(v - 2) * 7 + k], k < static_cast<int>(centres.size()) ? centres[k] : 0)
          << "k " << k;
  }
  // Telling rows, as the standard lists them.
  EXPECT_EQ(qrref::AlignmentCentres(32), (std::vector<int>{6, 34, 60, 86, 112, 138}));
  EXPECT_EQ(qrref::AlignmentCentres(36), (std::vector<int>{6, 24, 50, 76, 102, 128, 154}));
  EXPECT_EQ(qrref::AlignmentCentres(40), (std::vector<int>{6, 30, 58, 86, 114, 142, 170}));
}

// Every version: every cell byte after SETUP_GRID, against the layout built independently.
TEST(SetupGrid, EveryCellOfEveryVersion) {
  for (int v = 1; v <= 40; ++v) {
    const auto grid = SetupGrid(v);
    const qrref::Layout layout = qrref::BuildLayout(v);
    const int size = layout.size;
    int wrong = 0;
    for (int r = 0; r < size; ++r)
      for (int c = 0; c < size; ++c)
        if (grid[r * size + c] != ExpectedSetupByte(layout, r, c) && ++wrong <= 5)
          ADD_FAILURE() << "version " << v << " cell (" << r << ", " << c << ") is 0x" << std::hex
                        << int{grid[r * size + c]} << ", expected 0x" << int{ExpectedSetupByte(layout, r, c)};
    EXPECT_EQ(wrong, 0) << "version " << v;
  }
}

TEST(SetupGrid, InvariantsOfEveryVersion) {
  for (int v = 1; v <= 40; ++v) {
    SCOPED_TRACE(testing::Message() << "version " << v);
    const auto grid = SetupGrid(v);
    const int s = QR_SIZES[v - 1];
    // There must be exactly two 0x41 cells, so SETUP_GRID may mark no other cell that way.
    EXPECT_EQ(std::count(grid.begin(), grid.end(), 0x41), 2);
    EXPECT_EQ(grid[6 * s + 8], 0x41);
    EXPECT_EQ(grid[8 * s + 6], 0x41);
    // The dark module sits at (size - 8, 8). For version 1 that is (13, 8), the same cell
    // FormatInfo.LevelLMask0 checks.
    EXPECT_EQ(grid[(s - 8) * s + 8], 0x21);
    EXPECT_EQ(grid[8 * s + 8], 0x20);
    // Data cells are those whose high nibble is zero.
    const auto data_cells =
        std::count_if(grid.begin(), grid.end(), [](uint8_t b) { return (b & 0xF0) == 0; });
    // Data cells beyond the codewords' bits are remainder modules. Version 2, for example, has 7,
    // the seven light cells in Version2RemainderModulesStayLight.
    const auto remainder = data_cells - QR_TOTAL_CODEWORDS[v - 1] * 8;
    EXPECT_TRUE(remainder == 0 || remainder == 3 || remainder == 4 || remainder == 7) << remainder;
    EXPECT_EQ(remainder, qrref::RemainderBits(v));
  }
  EXPECT_EQ(qrref::RemainderBits(1), 0);
  EXPECT_EQ(qrref::RemainderBits(2), 7);
  EXPECT_EQ(qrref::RemainderBits(7), 0);
  EXPECT_EQ(qrref::RemainderBits(14), 3);
  EXPECT_EQ(qrref::RemainderBits(21), 4);
}

TEST(SetupGrid, Version7AlignmentPatternsOnTheTimingLines) {
  const auto grid = SetupGrid(7);
  const int s = 45;
  // Centred at (6, 22) and (22, 6): five modules on the timing line, same colours as before.
  const uint8_t along[5] = {0x11, 0x10, 0x11, 0x10, 0x11};
  // Row 6 columns 20 to 24, and column 6 rows 20 to 24, alternate like the timing line. They carry
  // the alignment nibble 0x10 rather than timing's 0x20, so the alignment role wins where the two
  // overlap.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(grid[6 * s + 20 + k], along[k]);
    EXPECT_EQ(grid[(20 + k) * s + 6], along[k]);
  }
  // The centre (22, 22) is dark and the ring cell above it is light.
  EXPECT_EQ(grid[22 * s + 22], 0x11);
  EXPECT_EQ(grid[21 * s + 22], 0x10);
}

TEST(Cwbit, BitsOfEachCodewordMostSignificantFirst) {
  // CWBIT reads one codeword per int32 element, taking bit i from element i / 8. 0xA5 is 10100101,
  // read most significant bit first as bits 0 to 7, and 0x01 sets only bit 15.
  const int32_t stream[2] = {0xA5, 0x01};
  const int expected[16] = {1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(CWBIT(stream, i), expected[i]) << i;
}

// ---- Placement -------------------------------------------------------------------------------

TEST(PopulateGrid, FirstBitsGoUpTheRightmostColumnPair) {
  auto grid = SetupGrid(1);
  std::vector<int32_t> stream(26, 0);
  // Bits are numbered from the most significant end: bit 0 is 0x80 and bit 3 is 0x10.
  stream[0] = 0b10010000;  // bit 0 and bit 3 set
  POPULATE_GRID(grid.data(), 21, stream.data(), 26);
  // The walk starts at the bottom-right corner. It fills the right cell, then the left cell of a
  // row, before moving up: (20, 20), (20, 19), (19, 20), (19, 19).
  EXPECT_EQ(grid[20 * 21 + 20], 0x01);  // bit 0
  EXPECT_EQ(grid[20 * 21 + 19], 0x00);  // bit 1
  EXPECT_EQ(grid[19 * 21 + 20], 0x00);  // bit 2
  EXPECT_EQ(grid[19 * 21 + 19], 0x01);  // bit 3
  EXPECT_EQ(qrref::PlacementOrder(qrref::BuildLayout(1))[0], (Cell{20, 20}));
}

TEST(PopulateGrid, Version2RemainderModulesStayLight) {
  auto grid = SetupGrid(2);
  // Every stream bit is 1, so a cell left at 0x00 received no bit.
  const std::vector<int32_t> stream(QR_TOTAL_CODEWORDS[1], 0xFF);
  POPULATE_GRID(grid.data(), 25, stream.data(), QR_TOTAL_CODEWORDS[1]);
  std::set<Cell> light;
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 25; ++c)
      if (grid[r * 25 + c] == 0x00) light.insert({r, c});
  // The seven cells (RemainderBits(2)) lie in columns 0 and 1, rows 13 to 16, and (13, 1) is not
  // among them.
  EXPECT_EQ(light, (std::set<Cell>{{13, 0}, {14, 0}, {14, 1}, {15, 0}, {15, 1}, {16, 0}, {16, 1}}));
}

// Every version: bit k of the stream lands on the k-th data module of the standard's walk, the
// remainder modules stay 0x00, and no function module changes.
TEST(PopulateGrid, EveryVersionFollowsThePlacementWalk) {
  // The seed is fixed so a failure repeats, and the trace prints it.
  const unsigned seed = 99;
  std::mt19937 random(seed);
  for (int v = 1; v <= 40; ++v) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << " version " << v);
    const int size = QR_SIZES[v - 1], total = QR_TOTAL_CODEWORDS[v - 1];
    const auto before = SetupGrid(v);
    auto grid = before;
    std::vector<int32_t> stream(total);
    for (auto& cw : stream) cw = static_cast<int32_t>(random() % 256);
    POPULATE_GRID(grid.data(), size, stream.data(), total);
    const auto order = qrref::PlacementOrder(qrref::BuildLayout(v));
    // The walk must visit every codeword bit plus the remainder modules, no more and no fewer.
    ASSERT_EQ(order.size(), static_cast<size_t>(total * 8 + qrref::RemainderBits(v)));
    for (size_t k = 0; k < order.size(); ++k) {
      const auto [r, c] = order[k];
      // Bit k comes from codeword k / 8, most significant bit first; for example, k = 10 is bit 5
      // of stream[1]. Past total * 8 the cell is a remainder module and must read 0.
      const int bit = k < static_cast<size_t>(total) * 8 ? (stream[k / 8] >> (7 - k % 8)) & 1 : 0;
      // Data cells hold the bare bit, with no role nibble.
      ASSERT_EQ(grid[r * size + c], bit) << "bit " << k << " at (" << r << ", " << c << ")";
    }
    // Only cells with a nonzero high nibble are function cells, and POPULATE_GRID must leave each
    // of them as it was.
    for (int i = 0; i < size * size; ++i)
      if (before[i] & 0xF0) {
        ASSERT_EQ(grid[i], before[i]) << "function cell " << i;
      }
  }
}

// ---- Format and version information ------------------------------------------------------------

TEST(FormatInfo, AnnexCIsTheBchCodeOfLevelAndMask) {
  // All 32 table entries are compared with the word computed from their index.
  for (int index = 0; index < 32; ++index)
    EXPECT_EQ(QR_ANNEX_C[index], qrref::FormatWordOfIndex(index)) << "index " << index;
  // Known words of the standard, as a check on the computation itself.
  EXPECT_EQ(qrref::FormatWordOfIndex(0), 0x5412u);
  EXPECT_EQ(qrref::FormatWordOfIndex(8), 0x77C4u);
  EXPECT_EQ(qrref::FormatWordOfIndex(16), 0x1689u);
  EXPECT_EQ(qrref::FormatWordOfIndex(24), 0x355Fu);
  EXPECT_EQ(qrref::FormatWordOfIndex(31), 0x2BEDu);
}

TEST(VersionInfo, AnnexDIsTheBchCodeOfTheVersion) {
  for (int v = 7; v <= 40; ++v)
    EXPECT_EQ(QR_ANNEX_D[v - 7], static_cast<int32_t>(qrref::VersionWord(v))) << v;
  // The top six bits of each 18-bit word hold the version: 0x07C94 >> 12 is 7, 0x085BC >> 12 is 8,
  // and 0x28C69 >> 12 is 40.
  EXPECT_EQ(qrref::VersionWord(7), 0x07C94u);
  EXPECT_EQ(qrref::VersionWord(8), 0x085BCu);
  EXPECT_EQ(qrref::VersionWord(40), 0x28C69u);
}

TEST(FormatInfo, LevelLMask0) {
  auto grid = SetupGrid(1);
  ADD_FORMAT_INFO(grid.data(), 21, LEVEL_L, 0);
  // Format cells become 0x20 | bit. 0x77C4 is 0111 0111 1100 0100, so bit 14 is 1 and bit 0 is 0.
  EXPECT_EQ(grid[8 * 21 + 0], 0x21);  // bit 14 of 0x77C4
  EXPECT_EQ(grid[0 * 21 + 8], 0x20);  // bit 0
  EXPECT_EQ(grid[6 * 21 + 8], 0x41);  // timing modules carry no format bit
  EXPECT_EQ(grid[8 * 21 + 6], 0x41);
  EXPECT_EQ(grid[13 * 21 + 8], 0x21);  // the dark module
}

// Every level and mask, in a small and a large symbol: both copies carry the word bit by bit,
// and nothing else changes.
TEST(FormatInfo, BothCopiesOfEveryLevelAndMask) {
  // Three sizes, four levels and eight masks make 96 writes, each on a fresh copy of the same
  // setup grid.
  const int levels[4] = {LEVEL_L, LEVEL_M, LEVEL_Q, LEVEL_H};
  for (int v : {1, 7, 40}) {
    const int size = QR_SIZES[v - 1];
    const auto before = SetupGrid(v);
    for (int level : levels)
      for (int mask = 0; mask < 8; ++mask) {
        SCOPED_TRACE(testing::Message()
                     << "version " << v << " level " << qrref::LevelLetter(level) << " mask " << mask);
        auto grid = before;
        ADD_FORMAT_INFO(grid.data(), size, level, mask);
        const uint32_t word = qrref::FormatWord(level, mask);
        std::set<int> format_cells;
        for (int copy = 0; copy < 2; ++copy) {
          const auto cells = qrref::FormatCells(copy, size);
          for (int k = 0; k < 15; ++k) {
            const int i = cells[k].first * size + cells[k].second;
            format_cells.insert(i);
            // Bit k of the 15-bit word goes to the k-th cell of each copy, in FormatCells order.
            EXPECT_EQ(grid[i], 0x20 | ((word >> k) & 1)) << "copy " << copy << " bit " << k;
          }
        }
        // Every cell outside both copies must keep its setup byte.
        for (int i = 0; i < size * size; ++i)
          if (!format_cells.count(i)) {
            ASSERT_EQ(grid[i], before[i]) << "cell " << i;
          }
      }
  }
}

TEST(VersionInfo, Version7Example) {
  auto grid = SetupGrid(7);
  const int s = 45;
  ADD_VERSION_INFO(grid.data(), s, 7);
  // The word for version 7 ends in binary 0100, so bit 0 is 0 and bit 2 is 1. Each bit appears at
  // (r, c) and at its transpose (c, r).
  EXPECT_EQ(grid[(s - 11) * s + 0], 0x20);  // bit 0 is 0
  EXPECT_EQ(grid[0 * s + (s - 11)], 0x20);
  EXPECT_EQ(grid[(s - 9) * s + 0], 0x21);  // bit 2 is 1
  EXPECT_EQ(grid[0 * s + (s - 9)], 0x21);
}

TEST(VersionInfo, BothCopiesOfEveryVersion) {
  for (int v = 7; v <= 40; ++v) {
    SCOPED_TRACE(testing::Message() << "version " << v);
    const int size = QR_SIZES[v - 1];
    const auto before = SetupGrid(v);
    auto grid = before;
    ADD_VERSION_INFO(grid.data(), size, v);
    const uint32_t word = qrref::VersionWord(v);
    std::set<int> version_cells;
    for (int copy = 0; copy < 2; ++copy) {
      const auto cells = qrref::VersionCells(copy, size);
      for (int k = 0; k < 18; ++k) {
        const int i = cells[k].first * size + cells[k].second;
        version_cells.insert(i);
        // Bit k of the 18-bit word goes to the k-th cell of each copy, in VersionCells order, as
        // 0x20 | bit. Every other cell must stay unchanged.
        EXPECT_EQ(grid[i], 0x20 | ((word >> k) & 1)) << "copy " << copy << " bit " << k;
      }
    }
    for (int i = 0; i < size * size; ++i)
      if (!version_cells.count(i)) {
        ASSERT_EQ(grid[i], before[i]) << "cell " << i;
      }
  }
}

}  // namespace
