// The symbol record shared by the encoder and the barcode control, its rendering
// lists, and the constants that go with them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int32_t BC_ROWS_MAX = 178;
inline constexpr int32_t BC_COLS_MAX = 178;
inline constexpr int32_t BC_ROW_BYTES = (BC_COLS_MAX + 7) / 8;  // 23: one bit per module

// Status codes of an encoding; 2 or less means the symbol was made. Invalid data has the BC_
// prefix because <windows.h> defines ERROR_INVALID_DATA (Win32 error 13) as a macro.
inline constexpr int32_t WARN_INVALID_OPTION = 2;
inline constexpr int32_t ERROR_TOO_LONG = 5;
inline constexpr int32_t BC_ERROR_INVALID_DATA = 6;
inline constexpr int32_t ERROR_INVALID_CHECK = 7;
inline constexpr int32_t ERROR_INVALID_OPTION = 8;
inline constexpr int32_t ERROR_ENCODING_PROBLEM = 9;
inline constexpr int32_t ERROR_FILE_ACCESS = 10;
inline constexpr int32_t ERROR_MEMORY = 11;

// How QR_CODE reads its input bytes.
inline constexpr int32_t DATA_MODE = 0;
inline constexpr int32_t UNICODE_MODE = 1;
inline constexpr int32_t GS1_MODE = 2;
inline constexpr int32_t KANJI_MODE = 3;
inline constexpr int32_t SJIS_MODE = 4;

// Bits of output_options.
inline constexpr int32_t BARCODE_NO_ASCII = 1;
inline constexpr int32_t BARCODE_BIND = 2;
inline constexpr int32_t BARCODE_BOX = 4;
inline constexpr int32_t BARCODE_STDOUT = 8;
inline constexpr int32_t READER_INIT = 16;
inline constexpr int32_t SMALL_TEXT = 32;

// Symbology numbers.
inline constexpr int32_t BARCODE_CODE11 = 1;
inline constexpr int32_t BARCODE_C25MATRIX = 2;
inline constexpr int32_t BARCODE_C25INTER = 3;
inline constexpr int32_t BARCODE_C25IATA = 4;
inline constexpr int32_t BARCODE_C25LOGIC = 6;
inline constexpr int32_t BARCODE_C25IND = 7;
inline constexpr int32_t BARCODE_CODE39 = 8;
inline constexpr int32_t BARCODE_EXCODE39 = 9;
inline constexpr int32_t BARCODE_EANX = 13;
inline constexpr int32_t BARCODE_EAN128 = 16;
inline constexpr int32_t BARCODE_CODABAR = 18;
inline constexpr int32_t BARCODE_CODE128 = 20;
inline constexpr int32_t BARCODE_DPLEIT = 21;
inline constexpr int32_t BARCODE_DPIDENT = 22;
inline constexpr int32_t BARCODE_CODE16K = 23;
inline constexpr int32_t BARCODE_CODE49 = 24;
inline constexpr int32_t BARCODE_CODE93 = 25;
inline constexpr int32_t BARCODE_FLAT = 28;
inline constexpr int32_t BARCODE_RSS14 = 29;
inline constexpr int32_t BARCODE_RSS_LTD = 30;
inline constexpr int32_t BARCODE_RSS_EXP = 31;
inline constexpr int32_t BARCODE_TELEPEN = 32;
inline constexpr int32_t BARCODE_UPCA = 34;
inline constexpr int32_t BARCODE_UPCE = 37;
inline constexpr int32_t BARCODE_POSTNET = 40;
inline constexpr int32_t BARCODE_MSI_PLESSEY = 47;
inline constexpr int32_t BARCODE_FIM = 49;
inline constexpr int32_t BARCODE_LOGMARS = 50;
inline constexpr int32_t BARCODE_PHARMA = 51;
inline constexpr int32_t BARCODE_PZN = 52;
inline constexpr int32_t BARCODE_PHARMA_TWO = 53;
inline constexpr int32_t BARCODE_PDF417 = 55;
inline constexpr int32_t BARCODE_PDF417TRUNC = 56;
inline constexpr int32_t BARCODE_MAXICODE = 57;
inline constexpr int32_t BARCODE_QRCODE = 58;
inline constexpr int32_t BARCODE_CODE128B = 60;
inline constexpr int32_t BARCODE_AUSPOST = 63;
inline constexpr int32_t BARCODE_AUSREPLY = 66;
inline constexpr int32_t BARCODE_AUSROUTE = 67;
inline constexpr int32_t BARCODE_AUSREDIRECT = 68;
inline constexpr int32_t BARCODE_ISBNX = 69;
inline constexpr int32_t BARCODE_RM4SCC = 70;
inline constexpr int32_t BARCODE_DATAMATRIX = 71;
inline constexpr int32_t BARCODE_EAN14 = 72;
inline constexpr int32_t BARCODE_CODABLOCKF = 74;
inline constexpr int32_t BARCODE_NVE18 = 75;
inline constexpr int32_t BARCODE_JAPANPOST = 76;
inline constexpr int32_t BARCODE_KOREAPOST = 77;
inline constexpr int32_t BARCODE_RSS14STACK = 79;
inline constexpr int32_t BARCODE_RSS14STACK_OMNI = 80;
inline constexpr int32_t BARCODE_RSS_EXPSTACK = 81;
inline constexpr int32_t BARCODE_PLANET = 82;
inline constexpr int32_t BARCODE_MICROPDF417 = 84;
inline constexpr int32_t BARCODE_ONECODE = 85;
inline constexpr int32_t BARCODE_PLESSEY = 86;
inline constexpr int32_t BARCODE_TELEPEN_NUM = 87;
inline constexpr int32_t BARCODE_ITF14 = 89;
inline constexpr int32_t BARCODE_KIX = 90;
inline constexpr int32_t BARCODE_AZTEC = 92;
inline constexpr int32_t BARCODE_DAFT = 93;
inline constexpr int32_t BARCODE_MICROQR = 97;
inline constexpr int32_t BARCODE_HIBC_128 = 98;
inline constexpr int32_t BARCODE_HIBC_39 = 99;
inline constexpr int32_t BARCODE_HIBC_DM = 102;
inline constexpr int32_t BARCODE_HIBC_QR = 104;
inline constexpr int32_t BARCODE_HIBC_PDF = 106;
inline constexpr int32_t BARCODE_HIBC_MICPDF = 108;
inline constexpr int32_t BARCODE_HIBC_BLOCKF = 110;
inline constexpr int32_t BARCODE_HIBC_AZTEC = 112;
inline constexpr int32_t BARCODE_AZRUNE = 128;
inline constexpr int32_t BARCODE_CODE32 = 129;
inline constexpr int32_t BARCODE_EANX_CC = 130;
inline constexpr int32_t BARCODE_EAN128_CC = 131;
inline constexpr int32_t BARCODE_RSS14_CC = 132;
inline constexpr int32_t BARCODE_RSS_LTD_CC = 133;
inline constexpr int32_t BARCODE_RSS_EXP_CC = 134;
inline constexpr int32_t BARCODE_UPCA_CC = 135;
inline constexpr int32_t BARCODE_UPCE_CC = 136;
inline constexpr int32_t BARCODE_RSS14STACK_CC = 137;
inline constexpr int32_t BARCODE_RSS14_OMNI_CC = 138;
inline constexpr int32_t BARCODE_RSS_EXPSTACK_CC = 139;
inline constexpr int32_t BARCODE_CHANNEL = 140;
inline constexpr int32_t BARCODE_CODEONE = 141;
inline constexpr int32_t BARCODE_GRIDMATRIX = 142;

// A colour as six hexadecimal digits, NUL-terminated.
using TColorChars = std::array<char, 10>;

// One filled rectangle of a rendering: a run of dark modules or a bar.
struct bc_render_line {
  float x;
  float y;
  float length;  // vertical extent
  float width;   // horizontal extent
  bc_render_line* next;
};

struct bc_render_string {
  float x;  // horizontal centre
  float y;  // top edge
  float fsize;
  float width;
  int32_t length;  // bytes of text, without the NUL
  uint8_t* text;   // the node's own NUL-terminated copy
  bc_render_string* next;
};

struct bc_render_ring {
  float x;
  float y;
  float radius;
  float line_width;
  bc_render_ring* next;
};

struct bc_render_hexagon {
  float x;
  float y;
  bc_render_hexagon* next;
};

// The vector rendering of a symbol, in pixels of the picture.
struct bc_render {
  float width;
  float height;
  bc_render_line* lines;
  bc_render_string* strings;
  bc_render_ring* rings;
  bc_render_hexagon* hexagons;
  float exact_width;
  float exact_height;
  float scale;
};

using PBcRender = bc_render*;
using PBcRenderLine = bc_render_line*;
using PBcRenderString = bc_render_string*;

// One barcode symbol: the options the control writes, the matrix the encoder writes.
struct bc_symbol {
  int32_t symbology;
  int32_t height;
  int32_t whitespace_width;
  int32_t border_width;
  int32_t output_options;
  TColorChars fgcolour;
  TColorChars bgcolour;
  char outfile[256];
  float scale;
  int32_t option_1;  // QR: error-correction level 1..4, anything else automatic
  int32_t option_2;  // QR: requested version 1..40, anything else automatic
  int32_t option_3;
  int32_t option;
  int32_t show_hrt;
  int32_t input_mode;
  uint8_t text[128];
  int32_t rows;
  int32_t width;
  char primary[128];
  uint8_t encoded_data[BC_ROWS_MAX][BC_ROW_BYTES];  // bit (x mod 8) of byte (x div 8) of row y
  int32_t row_height[BC_ROWS_MAX];
  char errtxt[100];
  uint8_t* bitmap;
  int32_t bitmap_width;
  int32_t bitmap_height;
  bc_render* rendered;
  int32_t font_height;

  // The human-readable text: the bytes before the first NUL, or all 128.
  std::string GetText() const;
};

using PBcSymbol = bc_symbol*;
