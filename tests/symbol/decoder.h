// The independent reader of whole symbols, zxing-cpp, where the build has it. The Windows
// cross-build has no zxing-cpp: its stand-in reads nothing, and the symbols are checked there by
// the tests' own reader (qr_reference.h) alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Decoded {
  bool valid = false;
  std::string bytes;
  std::string text;
  std::string level;
};

bool HaveDecoder();

// Reads a module matrix (one byte per module, 1 dark) drawn with 4 light modules of quiet zone
// and square modules of `pixels`.
Decoded Decode(const std::vector<uint8_t>& dark, int size, int pixels = 3);
