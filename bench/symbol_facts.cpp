#include "symbol_facts.h"

namespace bench {

namespace {

// The two level bits as the format information carries them, indexed by option_1 - 1.
constexpr uint32_t kFormatLevelBits[4] = {1, 0, 3, 2};  // L, M, Q, H

// The 15-bit format word: 5 data bits, a (15, 5) BCH remainder, then the fixed mask.
uint32_t FormatWord(uint32_t data) {
  uint32_t remainder = data;
  for (int i = 0; i < 10; i++) remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
  return ((data << 10) | remainder) ^ 0x5412;
}

// Bit i of the word around the top-left finder: bits 0 to 7 down column 8 (skipping the
// timing row), bits 8 to 14 leftwards along row 8 (skipping the timing column).
uint32_t ReadTopLeftFormat(const ModuleReader& IsDark) {
  static constexpr int kCells[15][2] = {// {x, y}
                                        {8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
                                        {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};
  uint32_t word = 0;
  for (int i = 0; i < 15; i++)
    if (IsDark(kCells[i][0], kCells[i][1])) word |= 1u << i;
  return word;
}

}  // namespace

SymbolFacts ReadSymbolFacts(int32_t Size, const ModuleReader& IsDark) {
  SymbolFacts facts;
  if (Size < 21 || (Size - 17) % 4 != 0) return facts;
  facts.version = (Size - 17) / 4;
  const uint32_t word = ReadTopLeftFormat(IsDark);
  for (int32_t level = 1; level <= 4; level++)
    for (uint32_t mask = 0; mask < 8; mask++)
      if (FormatWord((kFormatLevelBits[level - 1] << 3) | mask) == word) facts.level = level;
  return facts;
}

const char* LevelName(int32_t level) {
  switch (level) {
    case 1: return "L";
    case 2: return "M";
    case 3: return "Q";
    case 4: return "H";
    default: return "?";
  }
}

}  // namespace bench
