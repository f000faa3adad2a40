// Data encoding: mode letters, the length estimate and the segmented bit stream.
#include <cstring>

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

int32_t count_bits(char letter, int32_t version) {
  const int32_t scheme = version <= 9 ? 0 : version <= 26 ? 1 : 2;
  return segment_mode_of(letter).count_bits[scheme];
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

// Packs bits into codewords, most significant first; never stores past its capacity.
class bit_stream {
 public:
  bit_stream(int32_t* codewords, int32_t capacity) : codewords_(codewords), capacity_(capacity) {}

  void put(uint32_t value, int32_t bits) {
    for (int32_t bit = bits - 1; bit >= 0; bit--) {
      const int32_t at = length_ / 8;
      if (at < capacity_) codewords_[at] |= static_cast<int32_t>(((value >> bit) & 1u) << (7 - length_ % 8));
      length_++;
    }
  }

  int32_t length() const { return length_; }

 private:
  int32_t* codewords_;
  int32_t capacity_;
  int32_t length_ = 0;
};

void put_numeric(bit_stream& out, const int32_t* glyph, int32_t count) {
  for (int32_t i = 0; i < count; i += 3) {
    const int32_t digits = count - i < 3 ? count - i : 3;
    int32_t value = 0;
    for (int32_t d = 0; d < digits; d++) value = value * 10 + (glyph[i + d] & 0xFF) - '0';
    out.put(value, digits * 3 + 1);  // 10, 7 or 4 bits
  }
}

// In GS1 data the separator is written as '%' and a literal '%' as "%%".
int32_t alpha_sequence_length(const int32_t* glyph, int32_t count, bool gs1) {
  int32_t length = count;
  if (gs1)
    for (int32_t i = 0; i < count; i++) length += (glyph[i] & 0xFF) == '%';
  return length;
}

void put_alphanumeric(bit_stream& out, const int32_t* glyph, int32_t count, bool gs1) {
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

void put_bytes(bit_stream& out, const int32_t* glyph, int32_t count, bool gs1) {
  for (int32_t i = 0; i < count; i++)
    out.put(gs1 && glyph[i] == GS1_SEPARATOR ? FNC1_IN_BYTE_MODE : glyph[i] & 0xFF, 8);
}

void put_kanji(bit_stream& out, const int32_t* glyph, int32_t count) {
  for (int32_t i = 0; i < count; i++) {
    const int32_t offset = glyph[i] - (glyph[i] > 0x9FFF ? 0xC140 : 0x8140);
    out.put((offset >> 8) * 0xC0 + (offset & 0xFF), 13);
  }
}

void put_segment(bit_stream& out, char mode, const int32_t* glyph, int32_t count, int32_t version, bool gs1) {
  out.put(segment_mode_of(mode).indicator, 4);
  const int32_t characters = mode == 'A' ? alpha_sequence_length(glyph, count, gs1) : count;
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
// never falls short of the stream of any version.
int32_t ESTIMATE_BINARY_LENGTH(const char* MODE, int32_t LENGTH, bool GS1) {
  int32_t bits = GS1 ? 4 : 0;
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
  return bits;
}

void QR_BINARY(int32_t* DATASTREAM, int32_t VERSION, int32_t TARGET_BINLEN, const char* MODE,
               const int32_t* JISDATA, int32_t LENGTH, bool GS1, int32_t /*EST_BINLEN*/) {
  bit_stream out(DATASTREAM, TARGET_BINLEN + 1);
  if (GS1) out.put(0x5, 4);  // FNC1 in first position

  for (int32_t start = 0, end; start < LENGTH; start = end) {
    end = run_end(MODE, start, LENGTH);
    put_segment(out, MODE[start], JISDATA + start, end - start, VERSION, GS1);
  }

  out.put(0, 4);  // terminator, in full even past the capacity
  const int32_t codewords = (out.length() + 7) / 8;
  for (int32_t i = codewords; i < TARGET_BINLEN; i++) DATASTREAM[i] = (i - codewords) % 2 == 0 ? 0xEC : 0x11;
}

int32_t GS1_PERCENT_BITS(const char* MODE, const int32_t* JISDATA, int32_t LENGTH) {
  int32_t extra = 0;
  for (int32_t start = 0, end; start < LENGTH; start = end) {
    end = run_end(MODE, start, LENGTH);
    if (MODE[start] != 'A') continue;
    const int32_t characters = end - start;
    extra += alphanumeric_bits(alpha_sequence_length(JISDATA + start, characters, true)) -
             alphanumeric_bits(characters);
  }
  return extra;
}
