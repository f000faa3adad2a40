// The QR Code encoder (ISO/IEC 18004, versions 1 to 40, levels L, M, Q and H).
// QR_CODE is the entry; the stages below it are public so that each can be checked alone.
#pragma once

#include <cstdint>

#include "symbol_types.h"

inline constexpr int32_t LEVEL_L = 1;
inline constexpr int32_t LEVEL_M = 2;
inline constexpr int32_t LEVEL_Q = 3;
inline constexpr int32_t LEVEL_H = 4;

// Encodes LENGTH bytes into a fresh record. Returns 0, ERROR_TOO_LONG, BC_ERROR_INVALID_DATA or,
// when the working arrays find no memory, ERROR_MEMORY (with the message in errtxt; a negative
// LENGTH is invalid data). Throws nothing.
// Threads: encodings of different records may run on different threads at once (the encoder
// shares no mutable state between threads); one record must not be used by two threads at once.
int32_t QR_CODE(bc_symbol* SYMBOL, const uint8_t* SOURCE, int32_t LENGTH);

// Capacity tables, indexed by version - 1.
extern const int32_t QR_TOTAL_CODEWORDS[40];
extern const int32_t QR_DATA_CODEWORDS_L[40];
extern const int32_t QR_DATA_CODEWORDS_M[40];
extern const int32_t QR_DATA_CODEWORDS_Q[40];
extern const int32_t QR_DATA_CODEWORDS_H[40];
extern const int32_t QR_BLOCKS_L[40];
extern const int32_t QR_BLOCKS_M[40];
extern const int32_t QR_BLOCKS_Q[40];
extern const int32_t QR_BLOCKS_H[40];

// Matrix tables.
extern const int32_t QR_SIZES[40];
extern const int32_t QR_ALIGN_LOOPSIZE[40];
extern const int32_t QR_TABLE_E1[273];  // (version - 2) * 7 + k: alignment centres
extern const uint32_t QR_ANNEX_C[32];   // level indicator * 8 + mask: format words
extern const int32_t QR_ANNEX_D[34];    // version - 7: version words

// Data encoding. MODE holds one letter per glyph ('N', 'A', 'B', 'K') and a NUL after them.
bool IN_ALPHA(int32_t GLYPH);
void DEFINE_MODE(char* MODE, const int32_t* JISDATA, int32_t LENGTH, bool GS1);
int32_t ESTIMATE_BINARY_LENGTH(const char* MODE, int32_t LENGTH, bool GS1);
// Appends to the NUL-terminated BINARY one '1' or '0' for each bit of DATA from the single-bit mask H
// down to 1, most significant first, and a NUL behind them: H = 2^n writes n + 1 bits, bits of DATA
// above H are not written, H = 0 writes nothing. The second form takes the buffer as a character
// array with its highest index, which it does not consult.
void QR_BSCAN(char* BINARY, int32_t DATA, int32_t H);
void QR_BSCAN(char* BINARY, int32_t HIGH, int32_t DATA, int32_t H);
// Writes the bit stream through QR_BSCAN into a buffer reserved for EST_BINLEN + 12 characters
// (more where GS1 percent signs need it), then cuts it into DATASTREAM[0 .. TARGET_BINLEN - 1] and
// adds the pad codewords. DATASTREAM has TARGET_BINLEN + 1 entries, the last a spare for a terminator
// past the capacity; EST_BINLEN must not fall short of the stream but for GS1 percent signs.
void QR_BINARY(int32_t* DATASTREAM, int32_t VERSION, int32_t TARGET_BINLEN, const char* MODE,
               const int32_t* JISDATA, int32_t LENGTH, bool GS1, int32_t EST_BINLEN);
// The bits QR_BINARY writes before the terminator, for each version 1 to 40 (BINLEN[version - 1]).
// Unlike the estimate it counts the count fields at each version's width and, in GS1 data, a
// literal percent sign in an alphanumeric segment twice, as it is written.
void STREAM_BINLEN(const char* MODE, const int32_t* JISDATA, int32_t LENGTH, bool GS1, int32_t BINLEN[40]);

// Error correction: splits the data codewords into blocks and interleaves data and checks.
void ADD_ECC(int32_t* FULLSTREAM, const int32_t* DATASTREAM, int32_t VERSION, int32_t DATA_CW,
             int32_t BLOCKS);

// Matrix construction on a SIZE x SIZE grid of one byte per module: bit 0x01 dark, a
// non-zero high nibble a function module.
void PLACE_FINDER(uint8_t* GRID, int32_t SIZE, int32_t x, int32_t y);
void PLACE_ALIGN(uint8_t* GRID, int32_t SIZE, int32_t x, int32_t y);
void SETUP_GRID(uint8_t* GRID, int32_t SIZE, int32_t VERSION);
int32_t CWBIT(const int32_t* DATASTREAM, int32_t i);
void POPULATE_GRID(uint8_t* GRID, int32_t SIZE, const int32_t* DATASTREAM, int32_t CW);
void ADD_FORMAT_INFO(uint8_t* GRID, int32_t SIZE, int32_t ECC_LEVEL, int32_t PATTERN);
void ADD_VERSION_INFO(uint8_t* GRID, int32_t SIZE, int32_t VERSION);

// Mask choice: scores the eight patterns and applies the best; returns its number.
int32_t APPLY_BITMASK(uint8_t* GRID, int32_t SIZE);
// Penalty of pattern PATTERN, read from bit PATTERN of each byte of an evaluation grid.
int32_t EVALUATE(const uint8_t* GRID, int32_t SIZE, int32_t PATTERN);
