// Small helpers shared by the symbol tests: an owning pointer for bc_symbol, one-call encoding
// and the module matrix of an encoded symbol.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "symbol_basic.h"
#include "symbol_helper.h"
#include "symbol_qr.h"
#include "symbol_types.h"

struct SymbolDeleter {
  void operator()(bc_symbol* symbol) const { SYMBOL_DELETE(symbol); }
};
using SymbolPtr = std::unique_ptr<bc_symbol, SymbolDeleter>;

inline SymbolPtr NewSymbol(int32_t option_1 = -1, int32_t option_2 = 0, int32_t input_mode = DATA_MODE) {
  SymbolPtr symbol(SYMBOL_CREATE());
  symbol->symbology = BARCODE_QRCODE;
  symbol->option_1 = option_1;
  symbol->option_2 = option_2;
  symbol->input_mode = input_mode;
  return symbol;
}

inline int32_t Encode(bc_symbol* symbol, const std::string& bytes) {
  return QR_CODE(symbol, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
}

// One byte per module (1 dark), row after row, rows x width.
inline std::vector<uint8_t> Matrix(const bc_symbol& symbol) {
  std::vector<uint8_t> dark(static_cast<size_t>(symbol.rows) * symbol.width);
  for (int r = 0; r < symbol.rows; ++r)
    for (int c = 0; c < symbol.width; ++c) dark[r * symbol.width + c] = MODULE_IS_SET(&symbol, r, c) ? 1 : 0;
  return dark;
}

inline bool MatrixIsClear(const bc_symbol& symbol) {
  for (const auto& row : symbol.encoded_data)
    for (uint8_t byte : row)
      if (byte != 0) return false;
  return true;
}

inline std::string Repeat(char c, size_t n) { return std::string(n, c); }
