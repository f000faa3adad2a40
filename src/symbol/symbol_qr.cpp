// The QR Code encoder driver: input conversion, level and version choice, then the stages
// from codewords to the module matrix.
#include "symbol_qr.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "symbol_helper.h"
#include "symbol_reedsolomon.h"
#include "symbol_sjis.h"

namespace {

constexpr int32_t MAX_VERSION = 40;
constexpr int32_t MAX_DIGITS = 7089;  // the numeric capacity of version 40 at level L
constexpr char TOO_LONG[] = "Input too long for selected error correction level";
constexpr char OUT_OF_MEMORY[] = "Insufficient memory";

const int32_t* data_codewords(int32_t level) {
  switch (level) {
    case LEVEL_M: return QR_DATA_CODEWORDS_M;
    case LEVEL_Q: return QR_DATA_CODEWORDS_Q;
    case LEVEL_H: return QR_DATA_CODEWORDS_H;
    default: return QR_DATA_CODEWORDS_L;
  }
}

const int32_t* blocks(int32_t level) {
  switch (level) {
    case LEVEL_M: return QR_BLOCKS_M;
    case LEVEL_Q: return QR_BLOCKS_Q;
    case LEVEL_H: return QR_BLOCKS_H;
    default: return QR_BLOCKS_L;
  }
}

int32_t fail(bc_symbol* symbol, int32_t status, const char* message) {
  STRCPY(symbol->errtxt, message);
  return status;
}

// The Shift JIS code of a code point above 0xFF, or 0 when the table has no pair for it.
int32_t sjis_code(int32_t code_point) {
  const sjis_pair* end = SJIS_LOOKUP + SJIS_LOOKUP_COUNT;
  const sjis_pair* pair = std::lower_bound(SJIS_LOOKUP, end, code_point,
                                           [](const sjis_pair& p, int32_t cp) { return p.unicode < cp; });
  return (pair != end && pair->unicode == code_point) ? pair->sjis : 0;
}

// Glyphs from the input: the bytes as they are, or UTF-8 read into code points with those
// above 0xFF turned into Shift JIS codes. Returns a status; length becomes the glyph count.
// Counts the percent signs on the way, which GS1 data may write twice.
int32_t convert_input(bc_symbol* symbol, const uint8_t* source, int32_t& length, int32_t* jisdata,
                      int32_t& percent_signs) {
  if (symbol->input_mode == DATA_MODE) {
    std::copy(source, source + length, jisdata);
    return 0;
  }
  std::vector<int32_t> UTFDATA(static_cast<size_t>(length) + 1);
  if (const int32_t status = UTF8TOUTF16(symbol, source, UTFDATA.data(), &length)) return status;
  for (int32_t i = 0; i < length; i++) {
    const int32_t code_point = UTFDATA[i];
    if (code_point <= 0xFF) {
      jisdata[i] = code_point;
      percent_signs += code_point == '%';
    } else if (const int32_t code = sjis_code(code_point)) {
      jisdata[i] = code;
    } else {
      return fail(symbol, BC_ERROR_INVALID_DATA, "Invalid character in input data");
    }
  }
  return 0;
}

// option_1 asks for a level when it is 1 to 4; anything else means automatic, which starts at L.
int32_t requested_level(int32_t option_1) {
  return (option_1 >= LEVEL_L && option_1 <= LEVEL_H) ? option_1 : LEVEL_L;
}

struct symbol_choice {
  int32_t version;
  int32_t level;
};

// The smallest version that holds the stream at the requested level (a larger requested
// version wins), then the highest level of M, Q and H that still holds it at that version.
// stream_bits(version) is the length of the stream in bits at a version.
template <typename StreamBits>
symbol_choice choose_version_and_level(int32_t option_1, int32_t option_2, StreamBits stream_bits) {
  const int32_t requested = requested_level(option_1);
  int32_t version = MAX_VERSION;
  for (int32_t v = MAX_VERSION; v >= 1; v--)
    if (data_codewords(requested)[v - 1] * 8 >= stream_bits(v)) version = v;
  if (option_2 >= 1 && option_2 <= MAX_VERSION && option_2 > version) version = option_2;

  int32_t level = requested;
  for (int32_t raised : {LEVEL_M, LEVEL_Q, LEVEL_H})
    if (data_codewords(raised)[version - 1] * 8 >= stream_bits(version)) level = raised;
  return {version, level};
}

// GS1 data writes a literal percent sign in an alphanumeric segment twice while the estimate counts
// it once. The choice made from the estimate stands whenever the real stream fits it; otherwise
// version and level are chosen again from the real stream. False when not even version 40 at the
// requested level holds it.
bool fit_real_gs1_stream(symbol_choice& choice, const bc_symbol* symbol, const char* mode,
                         const int32_t* jisdata, int32_t length) {
  int32_t binlen[MAX_VERSION];
  STREAM_BINLEN(mode, jisdata, length, true, binlen);
  if (binlen[choice.version - 1] <= data_codewords(choice.level)[choice.version - 1] * 8) return true;
  const int32_t requested = requested_level(symbol->option_1);
  if (binlen[MAX_VERSION - 1] > data_codewords(requested)[MAX_VERSION - 1] * 8) return false;
  choice = choose_version_and_level(symbol->option_1, symbol->option_2,
                                    [&binlen](int32_t version) { return binlen[version - 1]; });
  return true;
}

void copy_to_matrix(bc_symbol* symbol, const std::vector<uint8_t>& grid, int32_t size) {
  symbol->width = size;
  symbol->rows = size;
  // Eight cells at a time into one matrix byte, without a branch on the module's colour.
  for (int32_t y = 0; y < size; y++) {
    for (int32_t x = 0; x < size; x += 8) {
      const size_t at = static_cast<size_t>(y) * size + x;
      const int32_t n = size - x < 8 ? size - x : 8;
      uint64_t eight = 0;
      std::memcpy(&eight, grid.data() + at, n);
      symbol->encoded_data[y][x / 8] |=
          static_cast<uint8_t>(((eight & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56);
    }
    symbol->row_height[y] = 1;
  }
}

// QR_CODE's stages; they may throw std::bad_alloc, and only that.
int32_t encode(bc_symbol* SYMBOL, const uint8_t* SOURCE, int32_t LENGTH) {
  // A negative count is the caller's fault; it is refused before anything is read or sized.
  if (LENGTH < 0) return fail(SYMBOL, BC_ERROR_INVALID_DATA, "Negative length of input data");
  // No glyph costs less than a digit's 10/3 bits, and 7,089 digits fill version 40 at L: a longer
  // byte string is too long whatever it holds, so it is refused before any working array is sized.
  if (SYMBOL->input_mode == DATA_MODE && LENGTH > MAX_DIGITS) return fail(SYMBOL, ERROR_TOO_LONG, TOO_LONG);
  const bool GS1 = SYMBOL->input_mode == GS1_MODE;
  // Sized in size_t: LENGTH may be INT32_MAX.
  std::vector<int32_t> JISDATA(static_cast<size_t>(LENGTH) + 1);
  std::vector<char> MODE(static_cast<size_t>(LENGTH) + 1);

  int32_t length = LENGTH;
  int32_t percent_signs = 0;
  if (const int32_t status = convert_input(SYMBOL, SOURCE, length, JISDATA.data(), percent_signs))
    return status;

  DEFINE_MODE(MODE.data(), JISDATA.data(), length, GS1);
  const int32_t EST_BINLEN = ESTIMATE_BINARY_LENGTH(MODE.data(), length, GS1);

  const int32_t MAX_CW = data_codewords(requested_level(SYMBOL->option_1))[MAX_VERSION - 1];
  if (EST_BINLEN > MAX_CW * 8) return fail(SYMBOL, ERROR_TOO_LONG, TOO_LONG);

  symbol_choice choice = choose_version_and_level(SYMBOL->option_1, SYMBOL->option_2,
                                                  [EST_BINLEN](int32_t) { return EST_BINLEN; });
  if (GS1 && percent_signs > 0 && !fit_real_gs1_stream(choice, SYMBOL, MODE.data(), JISDATA.data(), length))
    return fail(SYMBOL, ERROR_TOO_LONG, TOO_LONG);
  const auto [VERSION, ECC_LEVEL] = choice;
  const int32_t TARGET_BINLEN = data_codewords(ECC_LEVEL)[VERSION - 1];
  const int32_t BLOCKS = blocks(ECC_LEVEL)[VERSION - 1];
  const int32_t total_codewords = QR_TOTAL_CODEWORDS[VERSION - 1];

  // Sized from level L, so there is always room for the one codeword past the capacity.
  std::vector<int32_t> DATASTREAM(QR_DATA_CODEWORDS_L[VERSION - 1] + 1);
  std::vector<int32_t> FULLSTREAM(total_codewords + 1);
  QR_BINARY(DATASTREAM.data(), VERSION, TARGET_BINLEN, MODE.data(), JISDATA.data(), length, GS1, EST_BINLEN);
  ADD_ECC(FULLSTREAM.data(), DATASTREAM.data(), VERSION, TARGET_BINLEN, BLOCKS);

  const int32_t SIZE = QR_SIZES[VERSION - 1];
  std::vector<uint8_t> GRID(static_cast<size_t>(SIZE) * SIZE);
  SETUP_GRID(GRID.data(), SIZE, VERSION);
  POPULATE_GRID(GRID.data(), SIZE, FULLSTREAM.data(), total_codewords);
  const int32_t BITMASK = APPLY_BITMASK(GRID.data(), SIZE);
  ADD_FORMAT_INFO(GRID.data(), SIZE, ECC_LEVEL, BITMASK);
  if (VERSION >= 7) ADD_VERSION_INFO(GRID.data(), SIZE, VERSION);

  copy_to_matrix(SYMBOL, GRID, SIZE);
  return 0;
}

}  // namespace

// The working arrays grow with the input, so a long one may find no memory; the caller is promised
// a status, never an exception. Nothing is written into the record before the last allocation.
int32_t QR_CODE(bc_symbol* SYMBOL, const uint8_t* SOURCE, int32_t LENGTH) {
  try {
    return encode(SYMBOL, SOURCE, LENGTH);
  } catch (const std::bad_alloc&) {
    RS_FREE();  // the tables of a block that was cut short
    return fail(SYMBOL, ERROR_MEMORY, OUT_OF_MEMORY);
  }
}
