// Mask choice. The eight candidate symbols are held as bit layers of one evaluation grid
// (bit k of a cell is its colour under pattern k); each layer is scored line by line, with a
// line packed into machine words so that the run and finder rules are a few word operations.
#include <bit>
#include <cstring>
#include <vector>

#include "symbol_qr.h"

namespace {

constexpr uint8_t FUNCTION_CELLS = 0xF0;
constexpr int32_t PATTERNS = 8;

// The data mask patterns of ISO/IEC 18004; i is the row and j the column.
constexpr bool inverts(int32_t pattern, int32_t i, int32_t j) {
  switch (pattern) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  }
}

// Every pattern repeats every 12 rows and 12 columns: bit k of an entry is pattern k's verdict.
struct pattern_tile {
  uint8_t bits[12][12] = {};
  constexpr pattern_tile() {
    for (int32_t i = 0; i < 12; i++)
      for (int32_t j = 0; j < 12; j++)
        for (int32_t k = 0; k < PATTERNS; k++)
          if (inverts(k, i, j)) bits[i][j] |= static_cast<uint8_t>(1u << k);
  }
};
constexpr pattern_tile PATTERN_TILE;

// A line of up to 64 x W modules; bit k of the line is module k, 1 for dark. W is 1, 2 or 3,
// the fewest words that hold a line of the symbol.
template <int W>
struct line_bits {
  uint64_t w[W] = {};

  line_bits operator&(const line_bits& b) const {
    return each(b, [](uint64_t x, uint64_t y) { return x & y; });
  }
  line_bits operator^(const line_bits& b) const {
    return each(b, [](uint64_t x, uint64_t y) { return x ^ y; });
  }
  line_bits operator~() const {
    return each(*this, [](uint64_t x, uint64_t) { return ~x; });
  }

  // Module k + s moves to k (0 < s < 64).
  line_bits down(int32_t s) const {
    line_bits r;
    for (int i = 0; i < W; i++) r.w[i] = (w[i] >> s) | (i + 1 < W ? w[i + 1] << (64 - s) : 0);
    return r;
  }

  // Module k - 1 moves to k.
  line_bits up() const {
    line_bits r;
    for (int i = 0; i < W; i++) r.w[i] = (w[i] << 1) | (i > 0 ? w[i - 1] >> 63 : 0);
    return r;
  }

  int32_t count() const {
    int32_t n = 0;
    for (uint64_t x : w) n += std::popcount(x);
    return n;
  }

  static line_bits first(int32_t n) {  // bits 0 .. n - 1
    line_bits r;
    for (int i = 0; i < W; i++) {
      const int32_t in_word = n - 64 * i;
      r.w[i] = in_word >= 64 ? ~0ull : in_word <= 0 ? 0 : (1ull << in_word) - 1;
    }
    return r;
  }

 private:
  template <typename Op>
  line_bits each(const line_bits& b, Op op) const {
    line_bits r;
    for (int i = 0; i < W; i++) r.w[i] = op(w[i], b.w[i]);
    return r;
  }
};

// Runs of one colour. Scanning a line, the first run counts all its n modules and a later run
// n - 1 (the module where the colour changed is not counted); a count above 5 adds count + 3.
// Bit k of `six` marks modules k .. k + 5 of one colour, so a run of n >= 6 holds n - 5 of
// them in one stretch: a first run adds (n - 5) + 8, a later one (n - 5) + 7 once n - 5 >= 2.
template <int W>
int32_t run_penalty(const line_bits<W>& line, int32_t size) {
  using line_t = line_bits<W>;
  const line_t same_as_next = ~(line ^ line.down(1)) & line_t::first(size - 1);
  line_t six = same_as_next;
  for (int32_t s = 1; s <= 4; s++) six = six & same_as_next.down(s);

  const line_t starts = six & ~six.up();
  const line_t singles = starts & ~six.down(1);
  int32_t penalty = six.count() + 7 * starts.count() - 8 * singles.count();
  if (six.w[0] & 1) penalty += (six.w[0] & 2) ? 1 : 9;  // the first run: + 8 instead of + 7
  return penalty;
}

// Dark, light, dark, dark, dark, light, dark at every window start 0 .. size - 8.
template <int W>
int32_t finder_penalty(const line_bits<W>& line, int32_t size) {
  const auto match = line & ~line.down(1) & line.down(2) & line.down(3) & line.down(4) & ~line.down(5) &
                     line.down(6) & line_bits<W>::first(size - 7);
  return 40 * match.count();
}

// 10 points for each whole step of 5 that the dark share lies away from 50 per cent.
int32_t dark_share_penalty(int32_t dark, int32_t size) {
  const int32_t percentage = (100 * dark) / (size * size);
  const int32_t k = percentage > 50 ? (percentage - 50) / 5 : ((100 - percentage) - 50) / 5;
  return 10 * k;
}

// Eight modules of one layer: bit m of the result is bit `pattern` of byte m.
uint8_t gather_layer(uint64_t eight_cells, int32_t pattern) {
  return static_cast<uint8_t>((((eight_cells >> pattern) & 0x0101010101010101ull) * 0x0102040810204080ull) >>
                              56);
}

// Transposes an 8 x 8 bit block held as eight bytes (byte r, bit c).
uint64_t transpose8(uint64_t x) {
  uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
  x ^= t ^ (t << 28);
  return x;
}

// The rows of one layer as packed lines.
template <int W>
void pack_rows(const uint8_t* grid, int32_t size, int32_t pattern, line_bits<W>* rows) {
  const size_t cells = static_cast<size_t>(size) * size;
  for (int32_t i = 0; i < size; i++) {
    line_bits<W> row;
    for (int32_t j = 0; j < size; j += 8) {
      const size_t at = static_cast<size_t>(i) * size + j;
      uint64_t eight = 0;
      if (at + 8 <= cells)
        std::memcpy(&eight, grid + at, 8);
      else
        std::memcpy(&eight, grid + at, cells - at);  // never past the grid
      row.w[j / 64] |= static_cast<uint64_t>(gather_layer(eight, pattern)) << (j % 64);
    }
    rows[i] = row & line_bits<W>::first(size);
  }
}

// The columns of one layer from its rows, eight by eight bits.
template <int W>
void transpose_lines(const line_bits<W>* rows, int32_t size, line_bits<W>* columns) {
  for (int32_t i0 = 0; i0 < size; i0 += 8)
    for (int32_t j0 = 0; j0 < size; j0 += 8) {
      uint64_t block = 0;
      for (int32_t r = 0; r < 8 && i0 + r < size; r++)
        block |= ((rows[i0 + r].w[j0 / 64] >> (j0 % 64)) & 0xFF) << (8 * r);
      block = transpose8(block);
      for (int32_t c = 0; c < 8 && j0 + c < size; c++)
        columns[j0 + c].w[i0 / 64] |= ((block >> (8 * c)) & 0xFF) << (i0 % 64);
    }
}

template <int W>
int32_t evaluate_layer(const uint8_t* grid, int32_t size, int32_t pattern) {
  std::vector<line_bits<W>> rows(size), columns(size);
  pack_rows(grid, size, pattern, rows.data());
  transpose_lines(rows.data(), size, columns.data());

  int32_t penalty = 0;
  int32_t dark = 0;
  for (int32_t line = 0; line < size; line++) {
    penalty += run_penalty(columns[line], size) + run_penalty(rows[line], size);
    penalty += finder_penalty(columns[line], size) + finder_penalty(rows[line], size);
    dark += rows[line].count();
  }
  return penalty + dark_share_penalty(dark, size);
}

}  // namespace

int32_t EVALUATE(const uint8_t* GRID, int32_t SIZE, int32_t PATTERN) {
  if (SIZE <= 64) return evaluate_layer<1>(GRID, SIZE, PATTERN);
  if (SIZE <= 128) return evaluate_layer<2>(GRID, SIZE, PATTERN);
  return evaluate_layer<3>(GRID, SIZE, PATTERN);
}

int32_t APPLY_BITMASK(uint8_t* GRID, int32_t SIZE) {
  const size_t cells = static_cast<size_t>(SIZE) * SIZE;
  std::vector<uint8_t> MASK(cells);
  std::vector<uint8_t> EVAL(cells);

  for (int32_t i = 0; i < SIZE; i++)
    for (int32_t j = 0; j < SIZE; j++) {
      const size_t at = static_cast<size_t>(i) * SIZE + j;
      MASK[at] = (GRID[at] & FUNCTION_CELLS) ? 0 : PATTERN_TILE.bits[i % 12][j % 12];
      EVAL[at] = MASK[at] ^ ((GRID[at] & 1) ? 0xFF : 0x00);
    }

  // The lowest penalty wins; among equal ones the lowest pattern number.
  int32_t BEST_PATTERN = 0;
  int32_t BEST_VAL = EVALUATE(EVAL.data(), SIZE, 0);
  for (int32_t pattern = 1; pattern < PATTERNS; pattern++) {
    const int32_t penalty = EVALUATE(EVAL.data(), SIZE, pattern);
    if (penalty < BEST_VAL) {
      BEST_VAL = penalty;
      BEST_PATTERN = pattern;
    }
  }

  // Only data modules carry mask bits, and they hold 0x00 or 0x01.
  for (size_t at = 0; at < cells; at++) GRID[at] ^= static_cast<uint8_t>((MASK[at] >> BEST_PATTERN) & 1);
  return BEST_PATTERN;
}
