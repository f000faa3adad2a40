// An independent model of QR Code symbols for the tests: the ISO/IEC 18004 tables recomputed
// or restated from the standard, a Reed-Solomon check over GF(256), the function-module layout,
// the placement walk, and a reader that takes a finished module matrix apart again. It also
// models this encoder's own rules (mode choice, length estimate, level and version choice, mask
// scoring) so that random symbols can be checked against what those rules must give.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qrref {

// Levels as option_1 carries them.
inline constexpr int kL = 1;
inline constexpr int kM = 2;
inline constexpr int kQ = 3;
inline constexpr int kH = 4;
char LevelLetter(int level);

// ---- Capacities --------------------------------------------------------------------------

int SymbolSize(int version);
int RawDataModules(int version);  // modules left after every function pattern
int TotalCodewords(int version);
int RemainderBits(int version);
int EccPerBlock(int version, int level);
int BlockCount(int version, int level);
int DataCodewords(int version, int level);
std::vector<int> AlignmentCentres(int version);

// ---- Format and version information ------------------------------------------------------

int LevelIndicator(int level);                       // L 01, M 00, Q 11, H 10
uint32_t FormatWord(int level, int mask);            // BCH(15,5) code word, xor 101010000010010
uint32_t FormatWordOfIndex(int index);               // index = level indicator * 8 + mask
uint32_t VersionWord(int version);                   // BCH(18,6) code word
using Cell = std::pair<int, int>;                    // (row, column)
std::vector<Cell> FormatCells(int copy, int size);   // 15 cells, bit k at [k]; copy 0 or 1
std::vector<Cell> VersionCells(int copy, int size);  // 18 cells, bit k at [k]

// ---- Layout ------------------------------------------------------------------------------

enum class Kind : uint8_t { Data, Finder, Separator, Timing, Alignment, Format, Version, DarkModule };

struct Layout {
  int version = 0;
  int size = 0;
  std::vector<Kind> kind;     // size * size, row after row
  std::vector<uint8_t> dark;  // colour of function modules; format and version cells light
  Kind At(int r, int c) const { return kind[r * size + c]; }
  bool IsData(int r, int c) const { return At(r, c) == Kind::Data; }
};

Layout BuildLayout(int version);
// Every data module in placement order: codeword bits first, remainder modules last.
std::vector<Cell> PlacementOrder(const Layout& layout);
bool MaskCovers(int mask, int row, int column);

// ---- Reed-Solomon over GF(256), x^8 + x^4 + x^3 + x^2 + 1 ------------------------------------

uint8_t GfMul(uint8_t a, uint8_t b);
uint8_t GfPow2(int exponent);
std::vector<uint8_t> Generator(int nsym);  // coefficients, highest power first, leading 1
// Check codewords of a block in order of transmission.
std::vector<uint8_t> RsChecks(const std::vector<uint8_t>& data, int nsym);
// True when data followed by checks has zero syndromes at alpha^0 .. alpha^(nsym - 1).
bool RsValid(const std::vector<uint8_t>& data, const std::vector<uint8_t>& checks);

struct Blocks {
  std::vector<std::vector<uint8_t>> data;
  std::vector<std::vector<uint8_t>> checks;
};
Blocks Deinterleave(const std::vector<uint8_t>& stream, int version, int level);
std::vector<uint8_t> Interleave(const Blocks& blocks);

// ---- This encoder's data rules ---------------------------------------------------------------

std::string DefineModes(const std::vector<int32_t>& glyphs, bool gs1);
int Estimate(const std::string& modes, bool gs1);

// A string of '0' and '1' characters, first bit first.
class BitString {
 public:
  void Append(uint32_t value, int width);
  void AppendBits(const std::string& bits) { bits_ += bits; }
  size_t size() const { return bits_.size(); }
  const std::string& bits() const { return bits_; }
  // The data codewords of a symbol with target codewords: terminator, zero bits to a byte
  // boundary, pad codewords. Codewords past the target (at most one) are dropped.
  std::vector<uint8_t> Codewords(int target) const;

 private:
  std::string bits_;
};

// The stream of segments before the terminator, as this encoder writes it.
BitString Stream(const std::vector<int32_t>& glyphs, const std::string& modes, bool gs1, int version);

struct Choice {
  int status = 0;  // 0 or ERROR_TOO_LONG
  int version = 0;
  int level = 0;
};
// Level and version from the estimate and the options (the estimate in bits).
Choice Choose(int estimate_bits, int option_1, int option_2);

// Glyphs of a text: bytes as they are, or code points with those above 0xFF turned into their
// Shift JIS code; -1 for a code point without one.
std::vector<int32_t> GlyphsOfBytes(const std::string& bytes);
std::vector<int32_t> GlyphsOfCodePoints(const std::vector<uint32_t>& code_points);
int32_t SjisOf(uint32_t code_point);  // -1 when the table has no pair
std::string Utf8(const std::vector<uint32_t>& code_points);
// What a decoder returns as raw bytes: byte glyphs as they are, Shift JIS codes as two bytes.
std::string RawBytesOfGlyphs(const std::vector<int32_t>& glyphs);

// ---- This encoder's mask scoring ------------------------------------------------------------

// Penalty of a SIZE x SIZE grid of colours (1 dark).
int Penalty(const std::vector<uint8_t>& dark, int size);

// ---- Reading a finished symbol --------------------------------------------------------------

struct Reading {
  int version = 0;
  int level = 0;  // 0 when the format information is no valid word
  int mask = -1;
  bool format_copies_agree = false;
  bool version_info_ok = true;  // both copies right (versions 7 and up)
  int function_errors = 0;      // function modules of the wrong colour
  bool remainder_light = true;  // remainder modules light before masking
  std::vector<uint8_t> stream;  // every codeword, unmasked, in placement order
  Blocks blocks;
  std::vector<uint8_t> data;  // data codewords, de-interleaved
  bool blocks_valid = false;  // every block a Reed-Solomon code word
  int best_mask = -1;         // the mask the scoring rules choose for these codewords
};

Reading Read(const std::vector<uint8_t>& dark, int size);

}  // namespace qrref
