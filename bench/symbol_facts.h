// Version and error-correction level read back from a finished QR Code matrix, so that each
// encoder in a comparison is judged by the symbol it made, not by what it was asked for.
#pragma once

#include <cstdint>
#include <functional>

namespace bench {

// Levels as the encoder's option_1 numbers them: 1 = L, 2 = M, 3 = Q, 4 = H; 0 = unreadable.
struct SymbolFacts {
  int32_t version = 0;
  int32_t level = 0;
};

// IsDark(x, y): column x, row y of a square symbol of Size modules (no quiet zone).
using ModuleReader = std::function<bool(int32_t x, int32_t y)>;

// The version from the size, the level from the format information next to the top-left
// finder (the one whose BCH word matches exactly; 0 when none does).
SymbolFacts ReadSymbolFacts(int32_t Size, const ModuleReader& IsDark);

const char* LevelName(int32_t level);

}  // namespace bench
