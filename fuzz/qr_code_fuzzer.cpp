// libFuzzer target of QR_CODE.
//
// Input layout: byte 0 chooses input_mode, byte 1 option_1, byte 2 option_2 (a missing byte
// counts as 0); the rest is the data. A choice byte below 0xC0 picks a value inside the
// option's range (for option_2: below 0x60 automatic, 0x60 + v - 1 version v), the others
// values around and far beyond it (see choose).
//
// Every run checks what holds for any input: the status is 0, ERROR_TOO_LONG or
// BC_ERROR_INVALID_DATA (never ERROR_MEMORY: an input of -max_len bytes needs little memory, and
// under the sanitizers a failed allocation ends the run as out of memory instead of throwing); a
// symbol has the size of a version with its fixed patterns, format and version information in
// place, nothing outside it, and (when built with zxing-cpp) reads back as the input; a failure
// carries its exact message and leaves the record otherwise as it was. A violated check names
// itself on stderr and traps.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "symbol_basic.h"
#include "symbol_qr.h"
#include "symbol_sjis.h"
#include "symbol_types.h"

#ifdef BROVIK_FUZZ_READ_BACK
#include <ZXing/ReadBarcode.h>
#endif

namespace {

constexpr const char* TOO_LONG = "Input too long for selected error correction level";
constexpr const char* CORRUPT = "Corrupt Unicode data";
constexpr const char* OVERLONG = "Overlong encoding not supported";
constexpr const char* FOUR_BYTES = "Unicode sequences of more than 3 bytes not supported";
constexpr const char* INVALID_CHARACTER = "Invalid character in input data";

// No input of this many bytes or fewer can exceed even level H at version 40: the costliest
// mix (a lone byte between two-byte UTF-8 Kanji, each with its own segment header) takes
// 19 bits a byte, 500 x 19 + 4 < 1276 x 8.
constexpr size_t NEVER_TOO_LONG = 500;

// Inputs this short fit version 1 at level H, so a requested version is taken as it is and the
// level is raised to H: the costliest three bytes, a byte and a two-byte UTF-8 Kanji in
// segments of their own, are estimated at 57 bits (61 with the GS1 indicator), under 9 x 8.
// Four bytes can already make byte, Kanji, byte: 85 bits.
constexpr size_t FITS_VERSION_1 = 3;

// Short inputs with small symbols are encoded twice to show that nothing of one call leaks
// into the next.
constexpr size_t ENCODED_TWICE = 32;
constexpr int32_t ENCODED_TWICE_WIDTH = 45;

[[noreturn]] void violated(const char* what) {
  std::fprintf(stderr, "qr_code_fuzzer: violated: %s\n", what);
  __builtin_trap();
}

void require(bool holds, const char* what) {
  if (!holds) violated(what);
}

// A value in lo..hi for most bytes; the rest go around and far beyond the range.
int32_t choose(uint8_t b, int32_t lo, int32_t hi) {
  static constexpr int32_t FAR[16] = {INT32_MIN, INT32_MIN + 1, -129, -128, -41, -5,    -2,       -1, 41,
                                      42,        100,           127,  128,  256, 65536, INT32_MAX};
  if (b < 0xC0) return lo + b % (hi - lo + 1);
  if (b < 0xD0) return FAR[b - 0xC0];
  if (b < 0xE0) return lo - 1 - (b - 0xD0);  // just below
  return hi + 1 + (b - 0xE0);                // just above
}

struct request {
  int32_t input_mode;
  int32_t option_1;
  int32_t option_2;
  const uint8_t* source;
  size_t length;
};

// Automatic for the lower half of the bytes: large requested versions are slow to encode, and
// the automatic choice is the road the window takes.
int32_t choose_version(uint8_t b) {
  if (b < 0x60) return 0;
  if (b < 0xC0) return 1 + (b - 0x60) % 40;
  return choose(b, 0, 40);
}

request split(const uint8_t* data, size_t size) {
  auto byte = [&](size_t i) -> uint8_t { return i < size ? data[i] : 0; };
  const size_t header = std::min<size_t>(size, 3);
  return {choose(byte(0), DATA_MODE, SJIS_MODE), choose(byte(1), 0, LEVEL_H), choose_version(byte(2)),
          data + header, size - header};
}

// What the encoder must make of the input: the message it must fail with (null when it can
// encode every character) and, when it can, the bytes a reader gives back from the symbol.
struct expectation {
  const char* invalid = nullptr;
  std::vector<uint8_t> content;
};

// Code points from UTF-8, read by their lead bytes; a sequence cut off by the end of the input
// is corrupt data, and so is a following byte outside 80..BF; E0 80..9F is an overlong form.
const char* read_utf8(const uint8_t* s, size_t n, std::vector<int32_t>& code_points) {
  auto following = [](uint8_t b) { return b >= 0x80 && b <= 0xBF; };
  for (size_t at = 0; at < n;) {
    const uint8_t lead = s[at];
    if (lead < 0x80) {
      code_points.push_back(lead);
      at += 1;
    } else if (lead < 0xC0) {
      return CORRUPT;
    } else if (lead < 0xC2) {
      return OVERLONG;
    } else if (lead < 0xE0) {
      if (at + 2 > n || !following(s[at + 1])) return CORRUPT;
      code_points.push_back((lead & 0x1F) << 6 | (s[at + 1] & 0x3F));
      at += 2;
    } else if (lead < 0xF0) {
      if (at + 3 > n || !following(s[at + 1])) return CORRUPT;
      if (lead == 0xE0 && s[at + 1] < 0xA0) return OVERLONG;
      if (!following(s[at + 2])) return CORRUPT;
      code_points.push_back((lead & 0x0F) << 12 | (s[at + 1] & 0x3F) << 6 | (s[at + 2] & 0x3F));
      at += 3;
    } else {
      return FOUR_BYTES;
    }
  }
  return nullptr;
}

// The bytes as they are in DATA_MODE. Otherwise a character up to 0xFF is its byte (in GS1 data
// '[' is the field separator, read back as GS), one above it its Shift JIS code, high byte first.
expectation expect(const request& in) {
  expectation e;
  if (in.input_mode == DATA_MODE) {
    e.content.assign(in.source, in.source + in.length);
    return e;
  }
  std::vector<int32_t> code_points;
  if ((e.invalid = read_utf8(in.source, in.length, code_points))) return e;
  for (int32_t cp : code_points) {
    if (cp <= 0xFF) {
      e.content.push_back(in.input_mode == GS1_MODE && cp == '[' ? 0x1D : static_cast<uint8_t>(cp));
      continue;
    }
    const sjis_pair* end = SJIS_LOOKUP + SJIS_LOOKUP_COUNT;
    const sjis_pair* pair =
        std::lower_bound(SJIS_LOOKUP, end, cp, [](const sjis_pair& p, int32_t v) { return p.unicode < v; });
    if (pair == end || pair->unicode != cp) {
      e.invalid = INVALID_CHARACTER;
      return e;
    }
    e.content.push_back(static_cast<uint8_t>(pair->sjis >> 8));
    e.content.push_back(static_cast<uint8_t>(pair->sjis & 0xFF));
  }
  return e;
}

bool level_in_range(int32_t option_1) { return option_1 >= LEVEL_L && option_1 <= LEVEL_H; }

// Digits are the densest data, so a DATA_MODE input longer than the digit capacity of version
// 40 at the requested level can never fit.
size_t digit_capacity(int32_t option_1) {
  static constexpr size_t DIGITS[4] = {7089, 5596, 3993, 3057};
  return DIGITS[(level_in_range(option_1) ? option_1 : LEVEL_L) - 1];
}

bool all_zero(const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  return std::all_of(b, b + n, [](uint8_t v) { return v == 0; });
}

bool module(const bc_symbol& s, int32_t row, int32_t column) {
  return (s.encoded_data[row][column / 8] >> (column % 8)) & 1;
}

// The finder pattern with its top left corner at (row, column), and its light separator.
bool finder_in_place(const bc_symbol& s, int32_t row, int32_t column) {
  for (int32_t r = -1; r <= 7; r++) {
    for (int32_t c = -1; c <= 7; c++) {
      const int32_t y = row + r;
      const int32_t x = column + c;
      if (y < 0 || x < 0 || y >= s.rows || x >= s.width) continue;
      const int32_t ring = std::max(std::abs(r - 3), std::abs(c - 3));
      const bool dark = ring != 2 && ring <= 3;
      if (module(s, y, x) != dark) return false;
    }
  }
  return true;
}

bool timing_in_place(const bc_symbol& s) {
  for (int32_t i = 8; i < s.width - 8; i++)
    if (module(s, 6, i) != (i % 2 == 0) || module(s, i, 6) != (i % 2 == 0)) return false;
  return true;
}

bool nothing_outside(const bc_symbol& s) {
  for (int32_t y = 0; y < BC_ROWS_MAX; y++)
    for (int32_t x = 0; x < BC_ROW_BYTES * 8; x++)
      if ((y >= s.rows || x >= s.width) && module(s, y, x)) return false;
  return true;
}

// The 15-bit format word of one of the two copies.
uint32_t format_word(const bc_symbol& s, bool second_copy) {
  const int32_t n = s.width;
  uint32_t word = 0;
  for (int32_t k = 0; k < 15; k++) {
    int32_t row, column;
    if (!second_copy) {
      if (k <= 5)
        row = k, column = 8;
      else if (k == 6)
        row = 7, column = 8;
      else if (k == 7)
        row = 8, column = 8;
      else if (k == 8)
        row = 8, column = 7;
      else
        row = 8, column = 14 - k;
    } else {
      if (k <= 7)
        row = 8, column = n - 1 - k;
      else
        row = n - 15 + k, column = 8;
    }
    word |= static_cast<uint32_t>(module(s, row, column)) << k;
  }
  return word;
}

// The level a format word carries (LEVEL_L to LEVEL_H), or 0 when it is no format word.
int32_t level_of(uint32_t word) {
  static constexpr int32_t BY_INDICATOR[4] = {LEVEL_M, LEVEL_L, LEVEL_H, LEVEL_Q};
  for (int32_t i = 0; i < 32; i++)
    if (QR_ANNEX_C[i] == word) return BY_INDICATOR[i / 8];
  return 0;
}

// The 18-bit version word of the block above the lower left finder, or of the block left of
// the upper right one.
int32_t version_word(const bc_symbol& s, bool right_block) {
  int32_t word = 0;
  for (int32_t i = 0; i < 6; i++)
    for (int32_t j = 0; j < 3; j++) {
      const bool dark = right_block ? module(s, i, s.width - 11 + j) : module(s, s.width - 11 + j, i);
      word |= static_cast<int32_t>(dark) << (3 * i + j);
    }
  return word;
}

void check_symbol(const bc_symbol& s, const request& in) {
  require(s.rows == s.width, "rows == width");
  require(s.width >= 21 && s.width <= 177 && (s.width - 17) % 4 == 0, "width is 17 + 4 x version");
  for (int32_t y = 0; y < BC_ROWS_MAX; y++)
    require(s.row_height[y] == (y < s.rows ? 1 : 0), "row_height 1 for the symbol's rows, 0 beyond");
  require(all_zero(s.errtxt, sizeof s.errtxt), "errtxt left empty on success");
  require(nothing_outside(s), "no module outside the symbol");
  require(
      finder_in_place(s, 0, 0) && finder_in_place(s, 0, s.width - 7) && finder_in_place(s, s.width - 7, 0),
      "finder patterns and separators");
  require(timing_in_place(s), "timing patterns");
  require(module(s, s.width - 8, 8), "dark module beside the lower left finder");

  const int32_t version = (s.width - 17) / 4;
  if (version >= 7)
    require(
        version_word(s, false) == QR_ANNEX_D[version - 7] && version_word(s, true) == QR_ANNEX_D[version - 7],
        "both copies of the version information");
  const uint32_t format = format_word(s, false);
  require(format == format_word(s, true), "the two copies of the format information agree");
  const int32_t level = level_of(format);
  require(level != 0, "a valid format word");
  if (level_in_range(in.option_1)) require(level >= in.option_1, "a requested level is a lower bound");

  const bool requested = in.option_2 >= 1 && in.option_2 <= 40;
  if (requested) require(version >= in.option_2, "a requested version is a lower bound");
  if (in.length <= FITS_VERSION_1) {
    require(version == (requested ? in.option_2 : 1), "a short input takes the requested version, or 1");
    require(level == LEVEL_H, "a short input is raised to level H");
  }
}

void check_failure(const bc_symbol& s, int32_t status, const request& in, const char* invalid) {
  require(s.rows == 0 && s.width == 0, "rows and width stay 0 on failure");
  require(all_zero(s.encoded_data, sizeof s.encoded_data), "matrix untouched on failure");
  require(all_zero(s.row_height, sizeof s.row_height), "row_height untouched on failure");
  const char* nul = static_cast<const char*>(std::memchr(s.errtxt, 0, sizeof s.errtxt));
  require(nul != nullptr, "errtxt terminated");
  if (status == ERROR_TOO_LONG) {
    require(std::strcmp(s.errtxt, TOO_LONG) == 0, "message of ERROR_TOO_LONG");
    require(in.length > NEVER_TOO_LONG, "a short input is never too long");
  } else {
    require(invalid != nullptr && std::strcmp(s.errtxt, invalid) == 0, "message of BC_ERROR_INVALID_DATA");
  }
  require(all_zero(nul, sizeof s.errtxt - (nul - s.errtxt)), "nothing behind the message");
}

// A copy of the record with the fields the encoder may write put back to what they were.
bool rest_unchanged(const bc_symbol& before, const bc_symbol& after, bool success) {
  bc_symbol other;
  std::memcpy(&other, &after, sizeof other);
  if (success) {
    other.rows = before.rows;
    other.width = before.width;
    std::memcpy(other.encoded_data, before.encoded_data, sizeof other.encoded_data);
    std::memcpy(other.row_height, before.row_height, sizeof other.row_height);
  } else {
    std::memcpy(other.errtxt, before.errtxt, sizeof other.errtxt);
  }
  return std::memcmp(&other, &before, sizeof other) == 0;
}

struct outcome {
  int32_t status;
  bc_symbol record;
};

outcome encode(const request& in) {
  bc_symbol* symbol = SYMBOL_CREATE();
  require(symbol != nullptr, "SYMBOL_CREATE");
  symbol->symbology = BARCODE_QRCODE;
  symbol->input_mode = in.input_mode;
  symbol->option_1 = in.option_1;
  symbol->option_2 = in.option_2;
  bc_symbol before;
  std::memcpy(&before, symbol, sizeof before);

  outcome out;
  out.status = QR_CODE(symbol, in.source, static_cast<int32_t>(in.length));
  std::memcpy(&out.record, symbol, sizeof out.record);
  SYMBOL_DELETE(symbol);
  require(rest_unchanged(before, out.record, out.status == 0), "no other field of the record changes");
  return out;
}

#ifdef BROVIK_FUZZ_READ_BACK
// The symbol drawn one pixel a module with a four-module quiet zone, read by zxing-cpp.
std::vector<uint8_t> read_back(const bc_symbol& s, bool& read) {
  constexpr int32_t QUIET = 4;
  const int32_t side = s.width + 2 * QUIET;
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * side, 0xFF);
  for (int32_t y = 0; y < s.rows; y++)
    for (int32_t x = 0; x < s.width; x++)
      if (module(s, y, x)) pixels[(y + QUIET) * side + x + QUIET] = 0;
  const ZXing::Result result =
      ZXing::ReadBarcode({pixels.data(), side, side, ZXing::ImageFormat::Lum},
                         ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setIsPure(true));
  read = result.isValid();
  return {result.bytes().begin(), result.bytes().end()};
}

// GS1 data that no reader can give back as it was is not compared. In an alphanumeric segment
// a separator is written as '%' and a literal percent sign as "%%", so two separators in a row
// read as one percent sign (valid GS1 data never has them: a separator is followed by an
// application identifier). And zxing-cpp 1.4.0 drops everything after a "%%".
bool reader_handles(const request& in) {
  if (in.input_mode != GS1_MODE) return true;
  const uint8_t* end = in.source + in.length;
  const uint8_t separators[2] = {'[', '['};
  return std::find(in.source, end, '%') == end &&
         std::search(in.source, end, separators, separators + 2) == end;
}

void check_read_back(const bc_symbol& s, const request& in, const expectation& e) {
  if (!reader_handles(in)) return;
  bool read = false;
  const std::vector<uint8_t> content = read_back(s, read);
  require(read, "the symbol reads");
  require(content == e.content, "the symbol reads back as the input");
}
#else
void check_read_back(const bc_symbol&, const request&, const expectation&) {}
#endif

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
#ifdef BROVIK_FUZZ_READ_BACK
  std::fprintf(stderr, "qr_code_fuzzer: symbols are read back through zxing-cpp\n");
#else
  std::fprintf(stderr, "qr_code_fuzzer: zxing-cpp not found at build time, symbols are not read back\n");
#endif
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const request in = split(data, size);
  const outcome out = encode(in);
  const int32_t status = out.status;
  require(status == 0 || status == ERROR_TOO_LONG || status == BC_ERROR_INVALID_DATA, "status 0, 5 or 6");

  const expectation e = expect(in);
  if (e.invalid != nullptr)
    require(status == BC_ERROR_INVALID_DATA, "unreadable or unencodable input fails as invalid data");
  if (status == BC_ERROR_INVALID_DATA)
    require(e.invalid != nullptr, "invalid data only for unreadable or unencodable input");
  if (in.input_mode == DATA_MODE && in.length > digit_capacity(in.option_1))
    require(status == ERROR_TOO_LONG, "more than the digit capacity is too long");

  if (status == 0) {
    check_symbol(out.record, in);
    check_read_back(out.record, in, e);
  } else {
    check_failure(out.record, status, in, e.invalid);
  }

  if (in.length <= ENCODED_TWICE && out.record.width <= ENCODED_TWICE_WIDTH) {
    const outcome again = encode(in);
    require(again.status == status && std::memcmp(&again.record, &out.record, sizeof out.record) == 0,
            "the same input gives the same record");
  }
  return 0;
}
