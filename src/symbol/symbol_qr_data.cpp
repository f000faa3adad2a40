// Data encoding: mode letters, the length estimate and the segmented bit stream.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "symbol_qr.h"

namespace {

constexpr char ALPHANUMERIC[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
constexpr int32_t GS1_SEPARATOR = 0x5B;  // '[' marks an FNC1 field separator in GS1 data
constexpr int32_t FNC1_IN_BYTE_MODE = 0x1D;
constexpr int32_t RUN_THRESHOLD = 6;

bool is_digit(int32_t glyph) { return glyph >= '0' && glyph <= '9'; }

int32_t alpha_value(int32_t glyph) {
  const char* at = std::strchr(ALPHANUMERIC, static_cast<char>(glyph & 0xFF));
  return at ? static_cast<int32_t>(at - ALPHANUMERIC) : 0;
}

// Mode indicator and character-count width per count-indicator class
// (versions 1-9, 10-26, 27-40) of each mode letter.
struct segment_mode {
  char letter;
  int32_t indicator;
  int32_t count_bits[3];
};

constexpr segment_mode SEGMENT_MODES[] = {
    {'N', 0x1, {10, 12, 14}},
    {'A', 0x2, {9, 11, 13}},
    {'B', 0x4, {8, 16, 16}},
    {'K', 0x8, {8, 10, 12}},
};

const segment_mode& segment_mode_of(char letter) {
  for (const segment_mode& mode : SEGMENT_MODES)
    if (mode.letter == letter) return mode;
  return SEGMENT_MODES[3];
}

// Count-indicator class of a version: 0 for versions 1-9, 1 for 10-26, 2 for 27-40.
int32_t count_class(int32_t version) { return version <= 9 ? 0 : version <= 26 ? 1 : 2; }

int32_t count_bits(char letter, int32_t version) {
  return segment_mode_of(letter).count_bits[count_class(version)];
}

// The end of the maximal run of one mode letter that begins at `start`.
int32_t run_end(const char* mode, int32_t start, int32_t length) {
  int32_t end = start + 1;
  while (end < length && mode[end] == mode[start]) end++;
  return end;
}

// Every maximal run of `from` shorter than the threshold becomes `to`.
void merge_short_runs(char* mode, int32_t length, char from, char to) {
  for (int32_t start = 0, end; start < length; start = end) {
    end = run_end(mode, start, length);
    if (mode[start] == from && end - start < RUN_THRESHOLD) std::memset(mode + start, to, end - start);
  }
}

// Bits of an alphanumeric sequence: pairs in 11 bits, a last single character in 6.
int32_t alphanumeric_bits(int32_t characters) { return 11 * (characters / 2) + 6 * (characters % 2); }

// Room beyond the data bits: the terminator, at most 7 pad bits and the NUL.
constexpr int32_t TAIL_CHARACTERS = 12;

// The stream as one '0' or '1' character per bit, written through QR_BSCAN into a NUL-terminated
// buffer reserved for the bits it may take. Never writes past the reservation: bits that would not
// fit in front of the NUL are dropped.
class bit_buffer {
 public:
  explicit bit_buffer(int32_t bits) : chars_(static_cast<size_t>(bits) + TAIL_CHARACTERS) {}

  // Room for bits that the reservation did not count.
  void reserve_more(int32_t bits) { chars_.resize(chars_.size() + static_cast<size_t>(bits)); }

  void put(int32_t value, int32_t bits) {
    if (length_ + bits >= static_cast<int32_t>(chars_.size())) return;
    // Handed the buffer from its current end, QR_BSCAN finds the NUL at once instead of
    // scanning the whole stream for every field.
    QR_BSCAN(chars_.data() + length_, value, 1 << (bits - 1));
    length_ += bits;
  }

  int32_t length() const { return length_; }
  const char* chars() const { return chars_.data(); }

 private:
  std::vector<char> chars_;
  int32_t length_ = 0;
};

// Eight characters of the stream as one codeword, the first as its most significant bit.
int32_t codeword_at(const char* bits) {
  int32_t codeword = 0;
  for (int32_t k = 0; k < 8; k++) codeword = codeword << 1 | (bits[k] == '1');
  return codeword;
}

// A group of one, two or three digits takes 4, 7 or 10 bits.
int32_t digit_group_bits(int32_t digits) { return digits * 3 + 1; }

void put_numeric(bit_buffer& out, const int32_t* glyph, int32_t count) {
  for (int32_t i = 0; i < count; i += 3) {
    const int32_t digits = count - i < 3 ? count - i : 3;
    int32_t value = 0;
    for (int32_t d = 0; d < digits; d++) value = value * 10 + (glyph[i + d] & 0xFF) - '0';
    out.put(value, digit_group_bits(digits));
  }
}

// In GS1 data the separator is written as '%' and a literal '%' as "%%".
int32_t alpha_sequence_length(const int32_t* glyph, int32_t count, bool gs1) {
  int32_t length = count;
  if (gs1)
    for (int32_t i = 0; i < count; i++) length += (glyph[i] & 0xFF) == '%';
  return length;
}

void put_alphanumeric(bit_buffer& out, const int32_t* glyph, int32_t count, bool gs1) {
  int32_t pending = -1;
  auto emit = [&](int32_t value) {
    if (pending < 0) {
      pending = value;
    } else {
      out.put(pending * 45 + value, 11);
      pending = -1;
    }
  };
  const int32_t percent = alpha_value('%');
  for (int32_t i = 0; i < count; i++) {
    if (gs1 && glyph[i] == GS1_SEPARATOR) {
      emit(percent);
    } else if (gs1 && (glyph[i] & 0xFF) == '%') {
      emit(percent);
      emit(percent);
    } else {
      emit(alpha_value(glyph[i]));
    }
  }
  if (pending >= 0) out.put(pending, 6);
}

void put_bytes(bit_buffer& out, const int32_t* glyph, int32_t count, bool gs1) {
  for (int32_t i = 0; i < count; i++)
    out.put(gs1 && glyph[i] == GS1_SEPARATOR ? FNC1_IN_BYTE_MODE : glyph[i] & 0xFF, 8);
}

void put_kanji(bit_buffer& out, const int32_t* glyph, int32_t count) {
  for (int32_t i = 0; i < count; i++) {
    const int32_t offset = glyph[i] - (glyph[i] > 0x9FFF ? 0xC140 : 0x8140);
    out.put((offset >> 8) * 0xC0 + (offset & 0xFF), 13);
  }
}

// Bits of a segment's characters, without its header.
int32_t content_bits(char mode, const int32_t* glyph, int32_t count, bool gs1) {
  switch (mode) {
    case 'N': return digit_group_bits(3) * (count / 3) + (count % 3 != 0 ? digit_group_bits(count % 3) : 0);
    case 'A': return alphanumeric_bits(alpha_sequence_length(glyph, count, gs1));
    case 'B': return 8 * count;
    default: return 13 * count;
  }
}

void put_segment(bit_buffer& out, char mode, const int32_t* glyph, int32_t count, int32_t version, bool gs1) {
  out.put(segment_mode_of(mode).indicator, 4);
  const int32_t characters = mode == 'A' ? alpha_sequence_length(glyph, count, gs1) : count;
  // GS1 percent signs written twice take bits that the estimate, and so the reservation, lacks.
  if (characters > count) out.reserve_more(alphanumeric_bits(characters) - alphanumeric_bits(count));
  out.put(characters, count_bits(mode, version));
  switch (mode) {
    case 'N': put_numeric(out, glyph, count); break;
    case 'A': put_alphanumeric(out, glyph, count, gs1); break;
    case 'B': put_bytes(out, glyph, count, gs1); break;
    default: put_kanji(out, glyph, count); break;
  }
}

}  // namespace

bool IN_ALPHA(int32_t GLYPH) {
  const int32_t c = GLYPH & 0xFF;
  return c == 0x20 || c == 0x24 || c == 0x25 || c == 0x2A || c == 0x2B || (c >= 0x2D && c <= 0x3A) ||
         (c >= 0x41 && c <= 0x5A);
}

void DEFINE_MODE(char* MODE, const int32_t* JISDATA, int32_t LENGTH, bool GS1) {
  for (int32_t i = 0; i < LENGTH; i++) {
    const int32_t glyph = JISDATA[i];
    char mode = 'K';
    if (glyph <= 0xFF) {
      mode = 'B';
      if (IN_ALPHA(glyph) || (GS1 && glyph == GS1_SEPARATOR)) mode = 'A';
      if (is_digit(glyph)) mode = 'N';
    }
    MODE[i] = mode;
  }
  merge_short_runs(MODE, LENGTH, 'N', 'A');
  merge_short_runs(MODE, LENGTH, 'A', 'B');
}

// Headers are costed at the widest count fields (versions 27 to 40), so the estimate
// never falls short of the stream of any version. The sum is taken in 64 bits: tens of millions
// of glyphs pass what 32 bits hold, and a wrapped sum would seem to fit a small symbol. Past that
// it stays at the largest 32-bit value, far beyond every capacity.
int32_t ESTIMATE_BINARY_LENGTH(const char* MODE, int32_t LENGTH, bool GS1) {
  int64_t bits = GS1 ? 4 : 0;
  char current = '\0';
  int32_t in_run = 0;
  for (int32_t i = 0; i < LENGTH; i++) {
    const char mode = MODE[i];
    if (mode != current) {
      bits += 4 + count_bits(mode, 40);
      current = mode;
      in_run = 0;
    }
    switch (mode) {
      case 'N': bits += in_run % 3 == 0 ? 4 : 3; break;
      case 'A': bits += in_run % 2 == 0 ? 6 : 5; break;
      case 'B': bits += 8; break;
      default: bits += 13; break;
    }
    in_run++;
  }
  return static_cast<int32_t>(std::min<int64_t>(bits, INT32_MAX));
}

void QR_BSCAN(char* BINARY, int32_t DATA, int32_t H) {
  char* end = BINARY;
  while (*end != '\0') end++;
  const auto data = static_cast<uint32_t>(DATA);
  // Shifts each bit down rather than testing it against the mask: the compiler turns such a test
  // into a branch on the data, which the branch predictor cannot foresee.
  for (int32_t bit = std::bit_width(static_cast<uint32_t>(H)) - 1; bit >= 0; bit--)
    *end++ = static_cast<char>('0' + ((data >> bit) & 1u));
  *end = '\0';
}

void QR_BSCAN(char* BINARY, int32_t /*HIGH*/, int32_t DATA, int32_t H) { QR_BSCAN(BINARY, DATA, H); }

void QR_BINARY(int32_t* DATASTREAM, int32_t VERSION, int32_t TARGET_BINLEN, const char* MODE,
               const int32_t* JISDATA, int32_t LENGTH, bool GS1, int32_t EST_BINLEN) {
  bit_buffer binary(EST_BINLEN);
  if (GS1) binary.put(0x5, 4);  // FNC1 in first position

  for (int32_t start = 0, end; start < LENGTH; start = end) {
    end = run_end(MODE, start, LENGTH);
    put_segment(binary, MODE[start], JISDATA + start, end - start, VERSION, GS1);
  }

  binary.put(0, 4);  // terminator, in full even past the capacity
  if (const int32_t pad = (8 - binary.length() % 8) % 8) binary.put(0, pad);  // to a whole codeword

  // At most one codeword past the capacity, into the spare entry.
  const int32_t codewords = std::min(binary.length() / 8, TARGET_BINLEN + 1);
  for (int32_t i = 0; i < codewords; i++) DATASTREAM[i] = codeword_at(binary.chars() + 8 * i);
  for (int32_t i = codewords; i < TARGET_BINLEN; i++) DATASTREAM[i] = (i - codewords) % 2 == 0 ? 0xEC : 0x11;
}

void STREAM_BINLEN(const char* MODE, const int32_t* JISDATA, int32_t LENGTH, bool GS1, int32_t BINLEN[40]) {
  int32_t content = GS1 ? 4 : 0;
  int32_t segments[std::size(SEGMENT_MODES)] = {};
  for (int32_t start = 0, end; start < LENGTH; start = end) {
    end = run_end(MODE, start, LENGTH);
    const segment_mode& mode = segment_mode_of(MODE[start]);
    segments[&mode - SEGMENT_MODES]++;
    content += content_bits(mode.letter, JISDATA + start, end - start, GS1);
  }
  for (int32_t version = 1; version <= 40; version++) {
    int32_t bits = content;
    for (size_t m = 0; m < std::size(SEGMENT_MODES); m++)
      bits += segments[m] * (4 + SEGMENT_MODES[m].count_bits[count_class(version)]);
    BINLEN[version - 1] = bits;
  }
}
