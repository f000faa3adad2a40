// Matrix construction: function patterns, codeword placement, format and version information.
#include "symbol_qr.h"

namespace {

// Cell flags of the working grid.
constexpr uint8_t DARK = 0x01;
constexpr uint8_t PATTERN_CELL = 0x10;   // finder, separator, alignment
constexpr uint8_t RESERVED_CELL = 0x20;  // timing, format, version, the dark module
constexpr uint8_t FUNCTION_CELLS = 0xF0;

// clang-format off
constexpr int32_t FINDER[49] = {
    1, 1, 1, 1, 1, 1, 1,
    1, 0, 0, 0, 0, 0, 1,
    1, 0, 1, 1, 1, 0, 1,
    1, 0, 1, 1, 1, 0, 1,
    1, 0, 1, 1, 1, 0, 1,
    1, 0, 0, 0, 0, 0, 1,
    1, 1, 1, 1, 1, 1, 1,
};

constexpr int32_t ALIGNMENT[25] = {
    1, 1, 1, 1, 1,
    1, 0, 0, 0, 1,
    1, 0, 1, 0, 1,
    1, 0, 0, 0, 1,
    1, 1, 1, 1, 1,
};
// clang-format on

// Format value: the level indicator (L 01, M 00, Q 11, H 10) above the 3-bit mask number.
constexpr int32_t LEVEL_BITS[5] = {0, 0x08, 0x00, 0x18, 0x10};

struct grid_ref {
  uint8_t* cells;
  int32_t size;
  uint8_t& operator()(int32_t row, int32_t column) const { return cells[row * size + column]; }
};

void place_pattern(grid_ref grid, const int32_t* pattern, int32_t side, int32_t left, int32_t top) {
  for (int32_t r = 0; r < side; r++)
    for (int32_t c = 0; c < side; c++)
      grid(top + r, left + c) = PATTERN_CELL | (pattern[r * side + c] ? DARK : 0);
}

bool is_data(uint8_t cell) { return (cell & FUNCTION_CELLS) == 0; }

}  // namespace

void PLACE_FINDER(uint8_t* GRID, int32_t SIZE, int32_t x, int32_t y) {
  place_pattern({GRID, SIZE}, FINDER, 7, x, y);
}

void PLACE_ALIGN(uint8_t* GRID, int32_t SIZE, int32_t x, int32_t y) {
  place_pattern({GRID, SIZE}, ALIGNMENT, 5, x - 2, y - 2);
}

void SETUP_GRID(uint8_t* GRID, int32_t SIZE, int32_t VERSION) {
  const grid_ref grid{GRID, SIZE};
  const int32_t S = SIZE;

  for (int32_t i = 0; i < S; i++) {
    const uint8_t timing = RESERVED_CELL | (i % 2 == 0 ? DARK : 0);
    grid(6, i) = timing;
    grid(i, 6) = timing;
  }

  PLACE_FINDER(GRID, S, 0, 0);
  PLACE_FINDER(GRID, S, 0, S - 7);
  PLACE_FINDER(GRID, S, S - 7, 0);

  for (int32_t i = 0; i < 7; i++) {
    grid(7, i) = grid(i, 7) = PATTERN_CELL;
    grid(7, S - 1 - i) = grid(i, S - 8) = PATTERN_CELL;
    grid(S - 8, i) = grid(S - 1 - i, 7) = PATTERN_CELL;
  }
  grid(7, 7) = grid(7, S - 8) = grid(S - 8, 7) = PATTERN_CELL;

  // Centres inside a finder pattern already carry its flag and are skipped.
  if (VERSION > 1) {
    const int32_t n = QR_ALIGN_LOOPSIZE[VERSION - 1];
    const int32_t* centres = &QR_TABLE_E1[(VERSION - 2) * 7];
    for (int32_t a = 0; a < n; a++)
      for (int32_t b = 0; b < n; b++)
        if (!(grid(centres[b], centres[a]) & PATTERN_CELL)) PLACE_ALIGN(GRID, S, centres[a], centres[b]);
  }

  for (int32_t i = 0; i < 8; i++) {
    grid(8, i) += RESERVED_CELL;
    grid(i, 8) += RESERVED_CELL;
    grid(8, S - 1 - i) = RESERVED_CELL;
    grid(S - 1 - i, 8) = RESERVED_CELL;
  }
  grid(8, 8) += RESERVED_CELL;
  grid(S - 8, 8) = RESERVED_CELL | DARK;  // the dark module

  if (VERSION >= 7) {
    for (int32_t i = 0; i < 6; i++)
      for (int32_t j = S - 11; j <= S - 9; j++) grid(j, i) = grid(i, j) = RESERVED_CELL;
  }
}

int32_t CWBIT(const int32_t* DATASTREAM, int32_t i) { return (DATASTREAM[i / 8] >> (7 - i % 8)) & 1; }

// Two-column zigzag from the bottom-right corner: column pairs from the right edge, upward and
// downward in turn, the right module before the left; function modules are skipped one by one,
// and left of the vertical timing pattern the pairs shift one column so that column 6 is never used.
void POPULATE_GRID(uint8_t* GRID, int32_t SIZE, const int32_t* DATASTREAM, int32_t CW) {
  const int32_t n = CW * 8;
  int32_t i = 0;
  const int32_t* codeword = DATASTREAM;
  int32_t shift = 7;
  auto next_bit = [&] {
    const auto bit = static_cast<uint8_t>((*codeword >> shift) & 1);
    if (--shift < 0) {
      shift = 7;
      codeword++;
    }
    i++;
    return bit;
  };
  bool upward = true;
  for (int32_t right = SIZE - 1; right >= 1 && i < n; right -= 2, upward = !upward) {
    if (right == 6) right = 5;
    for (int32_t k = 0; k < SIZE && i < n; k++) {  // k counts rows in the walk's direction
      uint8_t* row = GRID + (upward ? SIZE - 1 - k : k) * SIZE;
      if (is_data(row[right])) row[right] = next_bit();
      if (i < n && is_data(row[right - 1])) row[right - 1] = next_bit();
    }
  }
}

void ADD_FORMAT_INFO(uint8_t* GRID, int32_t SIZE, int32_t ECC_LEVEL, int32_t PATTERN) {
  const grid_ref grid{GRID, SIZE};
  const int32_t S = SIZE;
  const uint32_t SEQ = QR_ANNEX_C[LEVEL_BITS[ECC_LEVEL] + PATTERN];
  auto bit = [SEQ](int32_t k) { return static_cast<uint8_t>((SEQ >> k) & 1); };

  for (int32_t k = 0; k <= 5; k++) {
    grid(k, 8) += bit(k);
    grid(8, S - 1 - k) += bit(k);
  }
  grid(7, 8) += bit(6);
  grid(8, S - 7) += bit(6);
  grid(8, 8) += bit(7);
  grid(8, S - 8) += bit(7);
  grid(8, 7) += bit(8);
  grid(S - 7, 8) += bit(8);
  for (int32_t k = 9; k <= 14; k++) {
    grid(8, 14 - k) += bit(k);
    grid(S - 15 + k, 8) += bit(k);
  }
}

void ADD_VERSION_INFO(uint8_t* GRID, int32_t SIZE, int32_t VERSION) {
  const grid_ref grid{GRID, SIZE};
  const int32_t VERSION_DATA = QR_ANNEX_D[VERSION - 7];
  for (int32_t i = 0; i < 6; i++)
    for (int32_t j = 0; j < 3; j++) {
      const auto bit = static_cast<uint8_t>((VERSION_DATA >> (3 * i + j)) & 1);
      grid(SIZE - 11 + j, i) += bit;
      grid(i, SIZE - 11 + j) += bit;
    }
}
