// Mask choice: the eight candidate symbols are scored as bit layers of one evaluation grid.
#include <vector>

#include "symbol_qr.h"

namespace {

constexpr uint8_t FUNCTION_CELLS = 0xF0;
constexpr int32_t PATTERNS = 8;
constexpr int32_t FINDER_LIKE = 0x5D;  // dark, light, dark, dark, dark, light, dark

// The data mask patterns; i is the row and j the column.
bool inverts(int32_t pattern, int32_t i, int32_t j) {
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

// Runs of one colour and finder-like windows along one line of modules (0 light, 1 dark).
// The first run counts all its modules, a later one all but the module where the colour
// changed; a run scores when its count passes 5. Window starts run to SIZE - 8 only.
int32_t line_penalty(const uint8_t* line, int32_t size) {
  int32_t penalty = 0;
  uint8_t state = line[0];
  int32_t block = 0;
  uint32_t window = 0;
  for (int32_t k = 0; k < size; k++) {
    if (line[k] == state) {
      block++;
    } else {
      if (block > 5) penalty += block + 3;
      block = 0;
      state = line[k];
    }
    window = ((window << 1) | line[k]) & 0x7F;
    if (k >= 6 && k <= size - 2 && window == FINDER_LIKE) penalty += 40;
  }
  if (block > 5) penalty += block + 3;
  return penalty;
}

// 10 points for each whole step of 5 that the dark share lies away from 50 per cent.
int32_t dark_share_penalty(int32_t dark, int32_t size) {
  const int32_t percentage = (100 * dark) / (size * size);
  const int32_t k = percentage > 50 ? (percentage - 50) / 5 : ((100 - percentage) - 50) / 5;
  return 10 * k;
}

}  // namespace

int32_t EVALUATE(const uint8_t* GRID, int32_t SIZE, int32_t PATTERN) {
  // The layer, row by row and column by column, so that every line is read in one pass.
  std::vector<uint8_t> rows(static_cast<size_t>(SIZE) * SIZE);
  std::vector<uint8_t> columns(rows.size());
  int32_t dark = 0;
  for (int32_t i = 0; i < SIZE; i++)
    for (int32_t j = 0; j < SIZE; j++) {
      const uint8_t module = (GRID[i * SIZE + j] >> PATTERN) & 1;
      rows[i * SIZE + j] = module;
      columns[j * SIZE + i] = module;
      dark += module;
    }

  int32_t penalty = 0;
  for (int32_t line = 0; line < SIZE; line++) penalty += line_penalty(&columns[line * SIZE], SIZE);
  for (int32_t line = 0; line < SIZE; line++) penalty += line_penalty(&rows[line * SIZE], SIZE);
  return penalty + dark_share_penalty(dark, SIZE);
}

int32_t APPLY_BITMASK(uint8_t* GRID, int32_t SIZE) {
  const size_t cells = static_cast<size_t>(SIZE) * SIZE;
  std::vector<uint8_t> MASK(cells);
  std::vector<uint8_t> EVAL(cells);

  for (int32_t i = 0; i < SIZE; i++)
    for (int32_t j = 0; j < SIZE; j++) {
      const size_t at = static_cast<size_t>(i) * SIZE + j;
      uint8_t covered = 0;
      if ((GRID[at] & FUNCTION_CELLS) == 0)
        for (int32_t pattern = 0; pattern < PATTERNS; pattern++)
          if (inverts(pattern, i, j)) covered |= static_cast<uint8_t>(1u << pattern);
      MASK[at] = covered;
      EVAL[at] = covered ^ ((GRID[at] & 1) ? 0xFF : 0x00);
    }

  int32_t BEST_PATTERN = 0;
  int32_t BEST_VAL = EVALUATE(EVAL.data(), SIZE, 0);
  for (int32_t pattern = 1; pattern < PATTERNS; pattern++) {
    const int32_t penalty = EVALUATE(EVAL.data(), SIZE, pattern);
    if (penalty < BEST_VAL) {
      BEST_VAL = penalty;
      BEST_PATTERN = pattern;
    }
  }

  for (size_t at = 0; at < cells; at++)
    if (MASK[at] & (1u << BEST_PATTERN)) GRID[at] = (GRID[at] & 1) ? 0x00 : 0x01;
  return BEST_PATTERN;
}
