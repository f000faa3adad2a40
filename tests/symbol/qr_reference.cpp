/*
 * Builds an independent reference model of QR Code symbols and uses it to encode and check test
 * data. Capacity queries go through a per-version cache of BuildLayout grids, where every module
 * not claimed by a function pattern counts as data. Encoding runs DefineModes, Estimate and Choose
 * to pick modes, version and level, then Stream and BitString::Codewords to produce padded data,
 * and RsChecks and Interleave to add Reed-Solomon checks. Read reverses this on a finished grid:
 * it decodes the format and version words, unmasks the data modules in PlacementOrder and
 * deinterleaves and verifies the blocks. It then re-scores all eight masks with Penalty so a test
 * can compare the encoder's mask choice.
 */
#include "qr_reference.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>

#include "symbol_sjis.h"

namespace qrref {

// Levels 1 to 4 index the letters after the '?'; any other value, including 0 or a negative, picks
// index 0 and yields '?'.
char LevelLetter(int level) { return "?LMQH"[level >= 1 && level <= 4 ? level : 0]; }

// ---- Capacities --------------------------------------------------------------------------

namespace {

// ISO/IEC 18004, error correction characteristics: check codewords per block and number of
// blocks, per version, for levels L, M, Q and H.
constexpr std::array<std::array<int, 40>, 4> kEccPerBlock = {{
    {7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
}};

// Block counts are stored in the same row and column order as kEccPerBlock, so both tables are
// read with [level - 1][version - 1].
constexpr std::array<std::array<int, 40>, 4> kBlocks = {{
    {1, 1, 1, 1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7,  8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
}};

// Builds each version's layout on first request and keeps it in a static array indexed by version
// 1 to 40, leaving slot 0 unused. The unique_ptr stays alive, so the returned reference lasts for
// the rest of the program.
const Layout& CachedLayout(int version) {
  static std::array<std::unique_ptr<Layout>, 41> cache;
  if (!cache[version]) cache[version] = std::make_unique<Layout>(BuildLayout(version));
  return *cache[version];
}

}  // namespace

// Version 1 gives 21 modules per side, and each later version adds 4, so version 40 gives 177.
int SymbolSize(int version) { return 17 + 4 * version; }

// Counts the cells that BuildLayout leaves as Data after placing every function pattern. For
// version 1 this is 441 minus 192 finder and separator cells, 10 timing cells, 30 format cells and
// the dark module, which leaves 208.
int RawDataModules(int version) {
  const Layout& layout = CachedLayout(version);
  return static_cast<int>(std::count(layout.kind.begin(), layout.kind.end(), Kind::Data));
}

// For version 1, the 208 data modules give 26 codewords with no remainder bits.
int TotalCodewords(int version) { return RawDataModules(version) / 8; }
int RemainderBits(int version) { return RawDataModules(version) % 8; }
// Both lookups expect a version from 1 to 40 and a level from 1 to 4; the arrays are not
// bounds-checked.
int EccPerBlock(int version, int level) { return kEccPerBlock[level - 1][version - 1]; }
int BlockCount(int version, int level) { return kBlocks[level - 1][version - 1]; }

// Subtracts the check codewords of every block from the total, leaving the codewords available for
// the data stream.
int DataCodewords(int version, int level) {
  return TotalCodewords(version) - EccPerBlock(version, level) * BlockCount(version, level);
}

// For version 2 there are 2 centres, the step is 13 / 2 * 2 = 12 and the last centre is 25 - 7 =
// 18, which gives {6, 18}. For version 7 there are 3 centres with a step of 16, which gives {6,
// 22, 38}.
std::vector<int> AlignmentCentres(int version) {
  if (version == 1) return {};
  // Evenly spaced from the last one (7 modules in from the far edge) back towards 6, with an
  // even step; version 32 is the one exception to the rounding.
  const int count = version / 7 + 2;
  const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
  std::vector<int> centres(count);
  centres[0] = 6;
  // Fills the centres from the last one backwards, so only index 0 is pinned to 6 and the gap
  // between 6 and centres[1] absorbs any rounding.
  for (int i = count - 1, pos = SymbolSize(version) - 7; i >= 1; --i, pos -= step) centres[i] = pos;
  return centres;
}

// ---- Format and version information ------------------------------------------------------

int LevelIndicator(int level) {
  // Returns the two-bit level code used in the format word; Read inverts this mapping with its
  // {kM, kL, kH, kQ} table.
  switch (level) {
    case kL: return 1;
    case kM: return 0;
    case kQ: return 3;
    default: return 2;
  }
}

namespace {

// Remainder of value divided by the generator polynomial (both as bit masks).
uint32_t PolyRemainder(uint32_t value, uint32_t generator) {
  // Finds the generator's highest set bit. The generator must be nonzero for this loop to stop.
  int degree = 31;
  while (!(generator >> degree & 1)) --degree;
  // Long division over GF(2): each set bit at or above the degree cancels with a shifted
  // generator, which leaves only the bits below the degree.
  for (int bit = 31; bit >= degree; --bit)
    if (value >> bit & 1) value ^= generator << (bit - degree);
  return value;
}

}  // namespace

// Takes 5 data bits, level code times 8 plus mask, appends the 10-bit BCH remainder and XORs the
// fixed 15-bit pattern. The result is the bit pattern Read compares against directly.
uint32_t FormatWordOfIndex(int index) {
  const uint32_t data = static_cast<uint32_t>(index) & 0x1F;
  const uint32_t generator = 0b10100110111;  // x^10 + x^8 + x^5 + x^4 + x^2 + x + 1
  return ((data << 10) | PolyRemainder(data << 10, generator)) ^ 0b101010000010010;
}

// Level M with mask 5 gives index 0 * 8 + 5 = 5.
uint32_t FormatWord(int level, int mask) { return FormatWordOfIndex(LevelIndicator(level) * 8 + mask); }

// Places the 6-bit version above a 12-bit remainder, giving the 18-bit word that VersionCells lays
// out and Read compares exactly.
uint32_t VersionWord(int version) {
  const uint32_t data = static_cast<uint32_t>(version);
  const uint32_t generator = 0b1111100100101;  // x^12 + x^11 + x^10 + x^9 + x^8 + x^5 + x^2 + 1
  return (data << 12) | PolyRemainder(data << 12, generator);
}

// Gives the grid position of each format bit k, counting from 0, for one of the two copies.
std::vector<Cell> FormatCells(int copy, int size) {
  std::vector<Cell> cells(15);
  for (int k = 0; k < 15; ++k) {
    if (copy == 0) {
      // Copy 0 runs down column 8 beside the top-left finder and then left along row 8. It steps
      // over the timing cells at (6, 8) and (8, 6), so bit 6 sits at row 7 and bits 9 to 14 sit at
      // columns 5 to 0.
      if (k <= 5)
        cells[k] = {k, 8};
      else if (k == 6)
        cells[k] = {7, 8};
      else if (k == 7)
        cells[k] = {8, 8};
      else if (k == 8)
        cells[k] = {8, 7};
      else
        cells[k] = {8, 14 - k};
    } else {
      // Copy 1 puts bits 0 to 7 along row 8 from the right edge leftwards, and bits 8 to 14 down
      // column 8 from row size - 7 to the bottom edge, just below the dark module at size - 8.
      if (k <= 7)
        cells[k] = {8, size - 1 - k};
      else
        cells[k] = {size - 15 + k, 8};
    }
  }
  return cells;
}

// Gives the grid position of each of the 18 version bits; copy 0 lies below the top-right finder's
// partner at bottom left, and copy 1 is its transpose at top right.
std::vector<Cell> VersionCells(int copy, int size) {
  std::vector<Cell> cells(18);
  for (int k = 0; k < 18; ++k) {
    // Bit k sits in strip k / 3, one of 0 to 5, at offset k % 3 within the three-module band that
    // starts at size - 11.
    const int across = k / 3, along = size - 11 + k % 3;
    cells[k] = copy == 0 ? Cell{along, across} : Cell{across, along};
  }
  return cells;
}

// ---- Layout ------------------------------------------------------------------------------

Layout BuildLayout(int version) {
  // Every cell starts as light Data, and each later pass overwrites what it covers, so the order
  // of the passes decides which pattern wins where they overlap.
  Layout layout;
  layout.version = version;
  const int s = layout.size = SymbolSize(version);
  layout.kind.assign(s * s, Kind::Data);
  layout.dark.assign(s * s, 0);
  auto set = [&](int r, int c, Kind kind, bool dark) {
    layout.kind[r * s + c] = kind;
    layout.dark[r * s + c] = dark ? 1 : 0;
  };
  // Timing lines go right across the grid first, so that the finder, separator and alignment
  // passes replace the parts they cover.
  for (int i = 0; i < s; ++i) {
    set(6, i, Kind::Timing, i % 2 == 0);
    set(i, 6, Kind::Timing, i % 2 == 0);
  }
  // The 9x9 box around each finder is clipped to the grid, so separators appear only on the sides
  // facing the symbol.
  const Cell corners[3] = {{0, 0}, {0, s - 7}, {s - 7, 0}};
  for (const auto& [r0, c0] : corners) {
    for (int dr = -1; dr <= 7; ++dr)
      for (int dc = -1; dc <= 7; ++dc) {
        const int r = r0 + dr, c = c0 + dc;
        if (r < 0 || r >= s || c < 0 || c >= s) continue;
        // The outer ring of the box is the light separator. Inside it, Chebyshev distance from the
        // finder centre picks dark for rings 0, 1 and 3 and light for ring 2.
        if (dr == -1 || dr == 7 || dc == -1 || dc == 7) {
          set(r, c, Kind::Separator, false);
        } else {
          const int ring = std::max(std::abs(dr - 3), std::abs(dc - 3));
          set(r, c, Kind::Finder, ring != 2);
        }
      }
  }
  // Version 1 has no centres, so last stays 0 and the loops do nothing.
  const std::vector<int> centres = AlignmentCentres(version);
  const int last = centres.empty() ? 0 : centres.back();
  for (int r : centres)
    for (int c : centres) {
      // Skips the three centre pairs that would collide with the finders; other centres on row or
      // column 6 are still drawn over the timing line.
      if ((r == 6 && c == 6) || (r == 6 && c == last) || (r == last && c == 6)) continue;
      for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc)
          set(r + dr, c + dc, Kind::Alignment, std::max(std::abs(dr), std::abs(dc)) != 1);
    }
  // Format cells and version cells are marked light; Read excludes them from the function-pattern
  // comparison, and Penalty scores them light.
  for (int copy = 0; copy < 2; ++copy)
    for (const auto& [r, c] : FormatCells(copy, s)) set(r, c, Kind::Format, false);
  set(s - 8, 8, Kind::DarkModule, true);
  if (version >= 7)
    for (int copy = 0; copy < 2; ++copy)
      for (const auto& [r, c] : VersionCells(copy, s)) set(r, c, Kind::Version, false);
  return layout;
}

// Walks the data cells in the order codeword bits are placed, which Read follows bit by bit.
std::vector<Cell> PlacementOrder(const Layout& layout) {
  // Two-module wide columns from the right edge, alternately upwards and downwards, the right
  // module of each pair first; column 6 (the vertical timing pattern) is skipped.
  std::vector<Cell> order;
  const int s = layout.size;
  bool upward = true;
  // For size 21, the right-hand columns are 20, 18 and so on down to 8, then 5, 3 and 1, so column
  // 0 is reached as the left half of the last pair.
  for (int right = s - 1; right >= 1; right -= 2) {
    // Shifting to 5 keeps the later pairs on odd right-hand columns, so the walk never enters
    // timing column 6.
    if (right == 6) right = 5;
    for (int step = 0; step < s; ++step) {
      const int r = upward ? s - 1 - step : step;
      for (int c : {right, right - 1})
        if (layout.IsData(r, c)) order.emplace_back(r, c);
    }
    upward = !upward;
  }
  return order;
}

// i is the row and j the column. A true result means the mask flips that data module.
bool MaskCovers(int mask, int i, int j) {
  switch (mask) {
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

// ---- Reed-Solomon ------------------------------------------------------------------------

uint8_t GfMul(uint8_t a, uint8_t b) {
  // Multiplies by shift and add in GF(256): each set bit of b XORs in the current multiple of a,
  // which is doubled on each step.
  unsigned product = 0, x = a;
  for (unsigned y = b; y != 0; y >>= 1) {
    if (y & 1) product ^= x;
    x <<= 1;
    // Reduces by 0x11D whenever doubling overflows 8 bits, which keeps x inside the field.
    if (x & 0x100) x ^= 0x11D;
  }
  return static_cast<uint8_t>(product);
}

// Raises 2 to a power by repeated multiplication; since 2 has order 255, taking the exponent mod
// 255 gives the same value.
uint8_t GfPow2(int exponent) {
  uint8_t value = 1;
  for (int i = 0; i < exponent % 255; ++i) value = GfMul(value, 2);
  return value;
}

// Multiplies together (x + 2^i) for i from 0 to nsym - 1, with coefficients highest degree first.
// The result has nsym + 1 entries and a leading 1.
std::vector<uint8_t> Generator(int nsym) {
  std::vector<uint8_t> poly = {1};
  for (int i = 0; i < nsym; ++i) {
    const uint8_t root = GfPow2(i);
    std::vector<uint8_t> next(poly.size() + 1, 0);
    // Multiplying by (x + root) shifts each coefficient one place for x, and XORs root times it
    // into the next place.
    for (size_t k = 0; k < poly.size(); ++k) {
      next[k] ^= poly[k];
      next[k + 1] ^= GfMul(poly[k], root);
    }
    poly = std::move(next);
  }
  return poly;
}

// Divides the data polynomial, times x^nsym, by the generator in shift-register form and returns
// the nsym remainder bytes as the check codewords.
std::vector<uint8_t> RsChecks(const std::vector<uint8_t>& data, int nsym) {
  const std::vector<uint8_t> generator = Generator(nsym);
  std::vector<uint8_t> remainder(nsym, 0);
  for (uint8_t d : data) {
    // The byte shifted out combines the next data byte with the top of the register; it scales the
    // generator's lower terms, while the leading 1 is implied.
    const uint8_t factor = d ^ remainder[0];
    remainder.erase(remainder.begin());
    remainder.push_back(0);
    for (int k = 0; k < nsym; ++k) remainder[k] ^= GfMul(generator[k + 1], factor);
  }
  return remainder;
}

// Evaluates data followed by checks, as a single polynomial, at 2^0 up to 2^(n-1) by Horner's
// rule. Each of the n syndromes must be zero, and an empty check list always passes.
bool RsValid(const std::vector<uint8_t>& data, const std::vector<uint8_t>& checks) {
  for (size_t i = 0; i < checks.size(); ++i) {
    const uint8_t root = GfPow2(static_cast<int>(i));
    uint8_t syndrome = 0;
    for (uint8_t d : data) syndrome = GfMul(syndrome, root) ^ d;
    for (uint8_t c : checks) syndrome = GfMul(syndrome, root) ^ c;
    if (syndrome != 0) return false;
  }
  return true;
}

Blocks Deinterleave(const std::vector<uint8_t>& stream, int version, int level) {
  const int blocks = BlockCount(version, level);
  const int ecc = EccPerBlock(version, level);
  const int data_cw = DataCodewords(version, level);
  // Short blocks come first and later blocks hold one more data codeword. For 86 data codewords in
  // 4 blocks, short_length is 21 and short_blocks is 2, so blocks 2 and 3 hold 22.
  const int short_length = data_cw / blocks;
  const int short_blocks = blocks - data_cw % blocks;
  Blocks out;
  out.data.resize(blocks);
  out.checks.resize(blocks);
  size_t at = 0;
  // The extra pass j == short_length takes one more byte only from the long blocks.
  for (int j = 0; j <= short_length; ++j)
    for (int b = 0; b < blocks; ++b)
      if (j < short_length || b >= short_blocks) out.data[b].push_back(stream.at(at++));
  for (int j = 0; j < ecc; ++j)
    for (int b = 0; b < blocks; ++b) out.checks[b].push_back(stream.at(at++));
  return out;
}

// Inverse of Deinterleave: takes column j of every block that is long enough, then the check
// columns. It expects at least one block and check lists of equal length.
std::vector<uint8_t> Interleave(const Blocks& blocks) {
  std::vector<uint8_t> stream;
  size_t longest = 0;
  for (const auto& d : blocks.data) longest = std::max(longest, d.size());
  for (size_t j = 0; j < longest; ++j)
    for (const auto& d : blocks.data)
      if (j < d.size()) stream.push_back(d[j]);
  // Every block's check list is taken to have the length of the first one.
  for (size_t j = 0; j < blocks.checks.front().size(); ++j)
    for (const auto& c : blocks.checks) stream.push_back(c[j]);
  return stream;
}

// ---- Data rules --------------------------------------------------------------------------

namespace {

constexpr char kAlphanumeric[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

// Looks up only the low byte, giving the character's index from 0 to 44 or -1 when it is not in
// the set.
int AlphaValue(int32_t glyph) {
  const char c = static_cast<char>(glyph & 0xFF);
  for (int i = 0; i < 45; ++i)
    if (kAlphanumeric[i] == c) return i;
  return -1;
}

bool IsDigit(int32_t glyph) { return glyph >= '0' && glyph <= '9'; }

// Letters of runs shorter than six glyphs become the more general letter.
void MergeShortRuns(std::string& modes, char from, char to) {
  // Scans maximal runs of equal letters. A run converted here can join its neighbours, and the
  // next call then sees them as a single run.
  for (size_t start = 0; start < modes.size();) {
    size_t end = start;
    while (end < modes.size() && modes[end] == modes[start]) ++end;
    if (modes[start] == from && end - start < 6)
      for (size_t i = start; i < end; ++i) modes[i] = to;
    start = end;
  }
}

// Character count field widths for versions 1 to 9, 10 to 26 and 27 to 40; any mode other than N,
// A or B falls back to the K widths.
int CountWidth(char mode, int version) {
  const int scheme = version <= 9 ? 0 : version <= 26 ? 1 : 2;
  switch (mode) {
    case 'N': return std::array{10, 12, 14}[scheme];
    case 'A': return std::array{9, 11, 13}[scheme];
    case 'B': return std::array{8, 16, 16}[scheme];
    default: return std::array{8, 10, 12}[scheme];
  }
}

}  // namespace

// Assigns one mode letter per glyph. Values above 0xFF are treated as double-byte kanji codes, and
// in GS1 mode 0x5B is accepted as alphanumeric.
std::string DefineModes(const std::vector<int32_t>& glyphs, bool gs1) {
  std::string modes;
  for (int32_t g : glyphs) {
    if (g > 0xFF)
      modes += 'K';
    else if (IsDigit(g))
      modes += 'N';
    else if (AlphaValue(g) >= 0 || (gs1 && g == 0x5B))
      modes += 'A';
    else
      modes += 'B';
  }
  // The order matters: numeric runs are folded into A first, so that B, A, A, A, A, A, B becomes a
  // five-glyph A run and then all B. Running the two passes the other way round would leave it as
  // alphanumeric.
  MergeShortRuns(modes, 'N', 'A');
  MergeShortRuns(modes, 'A', 'B');
  return modes;
}

// Counts bits for a mode string, charging each run its 4-bit mode indicator plus the widest count
// field for its mode (14, 13, 16 or 12 bits).
int Estimate(const std::string& modes, bool gs1) {
  // Four bits for the GS1 mode indicator that Stream writes first.
  int bits = gs1 ? 4 : 0;
  char current = 0;
  int in_run = 0;
  for (char m : modes) {
    if (m != current) {
      bits += m == 'N' ? 18 : m == 'A' ? 17 : m == 'B' ? 20 : 16;
      current = m;
      in_run = 0;
    }
    switch (m) {
      // Digits cost 4, 3 and 3 bits in each group of three, which adds up to the 10 bits Stream
      // writes for a full group. Alphanumerics cost 6 and then 5 bits, matching 11 bits per pair.
      case 'N': bits += in_run % 3 == 0 ? 4 : 3; break;
      case 'A': bits += in_run % 2 == 0 ? 6 : 5; break;
      case 'B': bits += 8; break;
      default: bits += 13; break;
    }
    ++in_run;
  }
  return bits;
}

// Writes the lowest width bits of value, most significant first, as '0' and '1' characters.
void BitString::Append(uint32_t value, int width) {
  for (int bit = width - 1; bit >= 0; --bit) bits_ += (value >> bit & 1) ? '1' : '0';
}

// Adds up to four terminator zeros and zero-fills to a byte boundary, then takes at most target
// bytes and pads with alternating 0xEC and 0x11. For 20 bits and a target of 4, this gives 3 bytes
// followed by one 0xEC.
std::vector<uint8_t> BitString::Codewords(int target) const {
  std::string bits = bits_ + "0000";
  while (bits.size() % 8 != 0) bits += '0';
  std::vector<uint8_t> codewords;
  for (size_t i = 0; i < bits.size() && codewords.size() < static_cast<size_t>(target); i += 8)
    codewords.push_back(static_cast<uint8_t>(std::stoi(bits.substr(i, 8), nullptr, 2)));
  for (bool ec = true; codewords.size() < static_cast<size_t>(target); ec = !ec)
    codewords.push_back(ec ? 0xEC : 0x11);
  return codewords;
}

// Writes each maximal run as a mode indicator, a character count of CountWidth bits and the
// payload. modes must have at least as many letters as glyphs.
BitString Stream(const std::vector<int32_t>& glyphs, const std::string& modes, bool gs1, int version) {
  BitString out;
  if (gs1) out.AppendBits("0101");
  for (size_t start = 0; start < glyphs.size();) {
    size_t end = start;
    while (end < glyphs.size() && modes[end] == modes[start]) ++end;
    const char mode = modes[start];
    const size_t count = end - start;
    switch (mode) {
      case 'N': {
        out.AppendBits("0001");
        out.Append(static_cast<uint32_t>(count), CountWidth(mode, version));
        // Digits are packed three at a time: 12345 becomes 123 in 10 bits and 45 in 7 bits.
        for (size_t i = start; i < end; i += 3) {
          const size_t group = std::min<size_t>(3, end - i);
          uint32_t value = 0;
          for (size_t k = 0; k < group; ++k) value = value * 10 + (glyphs[i + k] - '0');
          out.Append(value, group == 3 ? 10 : group == 2 ? 7 : 4);
        }
        break;
      }
      case 'A': {
        std::vector<int> values;
        for (size_t i = start; i < end; ++i) {
          // In GS1 mode the 0x5B separator is written as the '%' value and a literal '%' is
          // doubled. The count below therefore uses values.size(), not the run length.
          if (gs1 && glyphs[i] == 0x5B) {
            values.push_back(AlphaValue('%'));
          } else {
            values.push_back(AlphaValue(glyphs[i]));
            if (gs1 && glyphs[i] == '%') values.push_back(AlphaValue('%'));
          }
        }
        out.AppendBits("0010");
        out.Append(static_cast<uint32_t>(values.size()), CountWidth(mode, version));
        for (size_t i = 0; i < values.size(); i += 2) {
          if (i + 1 < values.size())
            out.Append(values[i] * 45 + values[i + 1], 11);
          else
            out.Append(values[i], 6);
        }
        break;
      }
      case 'B':
        out.AppendBits("0100");
        out.Append(static_cast<uint32_t>(count), CountWidth(mode, version));
        for (size_t i = start; i < end; ++i)
          out.Append(gs1 && glyphs[i] == 0x5B ? 0x1D : glyphs[i] & 0xFF, 8);
        break;
      default:
        out.AppendBits("1000");
        out.Append(static_cast<uint32_t>(count), CountWidth(mode, version));
        for (size_t i = start; i < end; ++i) {
          // Subtracts 0x8140 or 0xC140 from the double-byte code, then packs it as high byte times
          // 0xC0 plus low byte. For example, 0x935F becomes 0x121F and then 18 * 192 + 31 = 3487,
          // in 13 bits.
          const int32_t shifted = glyphs[i] - (glyphs[i] > 0x9FFF ? 0xC140 : 0x8140);
          out.Append(static_cast<uint32_t>((shifted >> 8) * 0xC0 + (shifted & 0xFF)), 13);
        }
        break;
    }
    start = end;
  }
  return out;
}

// Uses option_1 as the level if it lies in 1 to 4, otherwise L. Fails with status 5 when even
// version 40 cannot hold the estimate, and otherwise takes the smallest version that fits.
Choice Choose(int estimate_bits, int option_1, int option_2) {
  Choice choice;
  int level = option_1 >= 1 && option_1 <= 4 ? option_1 : kL;
  if (estimate_bits > DataCodewords(40, level) * 8) {
    choice.status = 5;
    return choice;
  }
  int autosize = 1;
  while (DataCodewords(autosize, level) * 8 < estimate_bits) ++autosize;
  // A requested version is honoured only when it is larger than the smallest fitting one; smaller
  // or out-of-range requests are ignored.
  const int version = option_2 >= 1 && option_2 <= 40 && option_2 > autosize ? option_2 : autosize;
  // Tries M, Q and H in order, and each one that still fits overwrites the level, so the last
  // fitting level among them is kept.
  for (int raise : {kM, kQ, kH})
    if (DataCodewords(version, raise) * 8 >= estimate_bits) level = raise;
  choice.version = version;
  choice.level = level;
  return choice;
}

// Each byte becomes a glyph from 0 to 255, because it is read as unsigned char.
std::vector<int32_t> GlyphsOfBytes(const std::string& bytes) {
  std::vector<int32_t> glyphs;
  for (unsigned char b : bytes) glyphs.push_back(b);
  return glyphs;
}

// Linear search of SJIS_LOOKUP that returns the first match, or -1 when the code point is absent.
int32_t SjisOf(uint32_t code_point) {
  for (const sjis_pair& pair : SJIS_LOOKUP)
    if (static_cast<uint32_t>(pair.unicode) == code_point) return pair.sjis;
  return -1;
}

std::vector<int32_t> GlyphsOfCodePoints(const std::vector<uint32_t>& code_points) {
  // The map is filled once from the same table on first use. emplace keeps the first entry for a
  // repeated key, so it agrees with SjisOf.
  static std::map<uint32_t, int32_t> sjis;
  if (sjis.empty())
    for (const sjis_pair& pair : SJIS_LOOKUP) sjis.emplace(pair.unicode, pair.sjis);
  std::vector<int32_t> glyphs;
  for (uint32_t cp : code_points) {
    // Code points up to 0xFF pass through as single-byte glyphs; others become their Shift JIS
    // code, or -1 when they are not in the table.
    if (cp <= 0xFF) {
      glyphs.push_back(static_cast<int32_t>(cp));
    } else {
      const auto it = sjis.find(cp);
      glyphs.push_back(it == sjis.end() ? -1 : it->second);
    }
  }
  return glyphs;
}

// Encodes code points as one-, two- or three-byte UTF-8; for example, 0xE9 becomes 0xC3 0xA9.
std::string Utf8(const std::vector<uint32_t>& code_points) {
  std::string out;
  for (uint32_t cp : code_points) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | cp >> 6);
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | cp >> 12);
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::string RawBytesOfGlyphs(const std::vector<int32_t>& glyphs) {
  std::string out;
  for (int32_t g : glyphs) {
    // A double-byte glyph contributes its high byte followed by its low byte; any other glyph
    // contributes only its low byte.
    if (g > 0xFF) out += static_cast<char>(g >> 8);
    out += static_cast<char>(g & 0xFF);
  }
  return out;
}

// ---- Mask scoring ------------------------------------------------------------------------

namespace {

// at(k) returns module k of a row or column with values 0 or 1; the function adds run and
// finder-pattern penalties for that one line.
template <typename At>
int LinePenalty(int size, At at) {
  int total = 0;
  // Runs: the first run of a line counts all its modules, later runs one fewer.
  uint8_t state = at(0);
  int block = 0;
  for (int k = 0; k < size; ++k) {
    if (at(k) == state) {
      ++block;
    } else {
      if (block > 5) total += block + 3;
      // The module that ends a run resets the count to 0 without being counted, which is why every
      // run after the first counts one fewer module.
      block = 0;
      state = at(k);
    }
  }
  // Scores the run that reaches the end of the line. A first run of 7 light modules, for example,
  // adds 7 + 3 = 10.
  if (block > 5) total += block + 3;
  // Finder-like 1011101, window starts 0 .. size - 8.
  for (int start = 0; start < size - 7; ++start) {
    int value = 0;
    for (int k = 0; k < 7; ++k) value = value * 2 + at(start + k);
    if (value == 0b1011101) total += 40;
  }
  return total;
}

}  // namespace

// Adds the line penalties of every column and every row, then 10 points for each whole 5 percent
// the dark share lies away from 50 percent.
int Penalty(const std::vector<uint8_t>& dark, int size) {
  int total = 0;
  for (int j = 0; j < size; ++j) total += LinePenalty(size, [&](int i) { return dark[i * size + j]; });
  for (int i = 0; i < size; ++i) total += LinePenalty(size, [&](int j) { return dark[i * size + j]; });
  const int dark_count = static_cast<int>(std::count(dark.begin(), dark.end(), 1));
  // Integer division truncates: 232 dark modules out of 441 give 52 percent, which is 2 / 5 = 0
  // steps.
  const int percentage = 100 * dark_count / (size * size);
  const int k = percentage > 50 ? (percentage - 50) / 5 : (100 - percentage - 50) / 5;
  return total + 10 * k;
}

// ---- Reading -----------------------------------------------------------------------------

Reading Read(const std::vector<uint8_t>& dark, int size) {
  Reading out;
  out.version = (size - 17) / 4;
  const Layout& layout = CachedLayout(out.version);
  auto at = [&](const Cell& cell) { return dark[cell.first * size + cell.second]; };

  // Compares every function-pattern cell, including timing, finders, alignment and the dark
  // module, against its ideal value. Format and version cells are excluded because their values
  // depend on the level, the mask and the version.
  for (int i = 0; i < size * size; ++i) {
    const Kind kind = layout.kind[i];
    if (kind != Kind::Data && kind != Kind::Format && kind != Kind::Version && dark[i] != layout.dark[i])
      ++out.function_errors;
  }

  uint32_t copies[2] = {0, 0};
  for (int copy = 0; copy < 2; ++copy) {
    const auto cells = FormatCells(copy, size);
    // Bit k of each copy comes from FormatCells position k, so an ideal symbol reproduces
    // FormatWordOfIndex exactly.
    for (int k = 0; k < 15; ++k) copies[copy] |= static_cast<uint32_t>(at(cells[k])) << k;
  }
  out.format_copies_agree = copies[0] == copies[1];
  // Only copy 0 is matched, and only exactly; a damaged first copy leaves the level and mask unset
  // even if copy 1 is intact.
  for (int index = 0; index < 32; ++index)
    if (FormatWordOfIndex(index) == copies[0]) {
      out.level = std::array{kM, kL, kH, kQ}[index >> 3];
      out.mask = index & 7;
    }
  if (out.version >= 7)
    for (int copy = 0; copy < 2; ++copy) {
      const auto cells = VersionCells(copy, size);
      uint32_t word = 0;
      for (int k = 0; k < 18; ++k) word |= static_cast<uint32_t>(at(cells[k])) << k;
      // Any mismatch in either 18-bit copy marks the version information as bad.
      if (word != VersionWord(out.version)) out.version_info_ok = false;
    }
  // With level 0, the table lookups in Deinterleave would index at -1, so decoding stops here.
  if (out.level == 0) return out;

  // Unmask the data modules and read the codewords in placement order.
  std::vector<uint8_t> unmasked = layout.dark;
  // Starting from layout.dark leaves the format and version cells light, as the mask choice scored
  // them.
  const std::vector<Cell> order = PlacementOrder(layout);
  const size_t codeword_bits = static_cast<size_t>(TotalCodewords(out.version)) * 8;
  out.stream.assign(codeword_bits / 8, 0);
  for (size_t k = 0; k < order.size(); ++k) {
    const auto [r, c] = order[k];
    // Removes the decoded mask from each data module and packs the first TotalCodewords * 8 bits
    // most significant first. Any remainder bits after them must all be light.
    const uint8_t bit = at(order[k]) ^ (MaskCovers(out.mask, r, c) ? 1 : 0);
    unmasked[r * size + c] = bit;
    if (k < codeword_bits)
      out.stream[k / 8] |= static_cast<uint8_t>(bit << (7 - k % 8));
    else if (bit)
      out.remainder_light = false;
  }
  // Data codewords are joined in block order, without interleaving. Any failed syndrome check
  // clears blocks_valid.
  out.blocks = Deinterleave(out.stream, out.version, out.level);
  out.blocks_valid = true;
  for (size_t b = 0; b < out.blocks.data.size(); ++b) {
    out.data.insert(out.data.end(), out.blocks.data[b].begin(), out.blocks.data[b].end());
    if (!RsValid(out.blocks.data[b], out.blocks.checks[b])) out.blocks_valid = false;
  }

  // Score the eight candidates as the mask choice saw them: format and version cells light.
  int best_value = 0;
  for (int mask = 0; mask < 8; ++mask) {
    std::vector<uint8_t> candidate = unmasked;
    for (const auto& [r, c] : order)
      if (MaskCovers(mask, r, c)) candidate[r * size + c] ^= 1;
    const int value = Penalty(candidate, size);
    // The strict less-than keeps the lowest-numbered mask when two masks tie on penalty.
    if (out.best_mask < 0 || value < best_value) {
      out.best_mask = mask;
      best_value = value;
    }
  }
  return out;
}

}  // namespace qrref
