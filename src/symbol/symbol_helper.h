// Small text helpers shared by the encoder's routines, module bit access and the
// UTF-8 reader. None of the text helpers checks the room in its target.
#pragma once

#include <cstdint>

#include "symbol_types.h"

inline bool ISTRUE(bool value) { return value; }
inline bool ISTRUE(int32_t value) { return value != 0; }
inline char IIF(int32_t condition, char a, char b) { return condition != 0 ? a : b; }
inline uint16_t IIF(bool condition, uint16_t a, uint16_t b) { return condition ? a : b; }
inline bool NOTBOOLEAN(bool value) { return !value; }

void CONCAT(char* text, char c);
void CONCAT(char* text, const char* tail);
void CONCAT(char* array, int32_t high, const char* tail);
void STRCPY(char* target, const char* source);
void STRCPY(char* array, int32_t high, const char* source);
int32_t POSN(const char* text, char c);
int32_t STRLEN(const char* array, int32_t high);

inline bool MODULE_IS_SET(const bc_symbol* symbol, int32_t row, int32_t column) {
  return (symbol->encoded_data[row][column / 8] >> (column % 8)) & 1;
}

inline void SET_MODULE(bc_symbol* symbol, int32_t row, int32_t column) {
  symbol->encoded_data[row][column / 8] |= static_cast<uint8_t>(1u << (column % 8));
}

// Reads LENGTH bytes of UTF-8 (at most three bytes a character) into code points.
// On success LENGTH becomes the number of code points; VALS needs room for one per byte.
// Malformed data (a stray or missing following byte, an overlong form, a sequence of four
// bytes) fails with BC_ERROR_INVALID_DATA and its message in errtxt; LENGTH keeps the byte count.
int32_t UTF8TOUTF16(bc_symbol* SYMBOL, const uint8_t* SOURCE, int32_t* VALS, int32_t* LENGTH);
