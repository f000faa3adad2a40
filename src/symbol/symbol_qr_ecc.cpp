// Error-correction blocks: split, Reed-Solomon check codewords, interleave.
#include <cstdint>

#include "symbol_qr.h"
#include "symbol_reedsolomon.h"

namespace {

constexpr int32_t QR_FIELD_POLYNOMIAL = 0x11D;  // x^8 + x^4 + x^3 + x^2 + 1
constexpr int32_t MAX_BLOCK_DATA = 123;         // longest data block of any version and level
constexpr int32_t MAX_BLOCK_ECC = 30;

}  // namespace

// Short blocks come first; the final stream takes codeword j of every block in turn, then the
// extra codeword of each long block, then check codeword j of every block in turn.
void ADD_ECC(int32_t* FULLSTREAM, const int32_t* DATASTREAM, int32_t VERSION, int32_t DATA_CW,
             int32_t BLOCKS) {
  const int32_t ECC_CW = QR_TOTAL_CODEWORDS[VERSION - 1] - DATA_CW;
  const int32_t SHORT_DATA_BLOCK_LENGTH = DATA_CW / BLOCKS;
  const int32_t QTY_LONG_BLOCKS = DATA_CW % BLOCKS;
  const int32_t QTY_SHORT_BLOCKS = BLOCKS - QTY_LONG_BLOCKS;
  const int32_t ECC_BLOCK_LENGTH = ECC_CW / BLOCKS;

  int32_t* INTERLEAVED_DATA = FULLSTREAM;
  int32_t* INTERLEAVED_ECC = FULLSTREAM + DATA_CW;
  uint8_t DATA_BLOCK[MAX_BLOCK_DATA];
  uint8_t ECC_BLOCK[MAX_BLOCK_ECC];

  const int32_t* block = DATASTREAM;
  for (int32_t i = 0; i < BLOCKS; i++) {
    const bool is_long = i >= QTY_SHORT_BLOCKS;
    const int32_t LENGTH_THIS_BLOCK = SHORT_DATA_BLOCK_LENGTH + (is_long ? 1 : 0);
    for (int32_t j = 0; j < LENGTH_THIS_BLOCK; j++) DATA_BLOCK[j] = static_cast<uint8_t>(block[j]);

    RS_INIT_GF(QR_FIELD_POLYNOMIAL);
    RS_INIT_CODE(ECC_BLOCK_LENGTH, 0);
    RS_ENCODE(LENGTH_THIS_BLOCK, DATA_BLOCK, ECC_BLOCK);
    RS_FREE();

    for (int32_t j = 0; j < SHORT_DATA_BLOCK_LENGTH; j++) INTERLEAVED_DATA[j * BLOCKS + i] = block[j];
    if (is_long)
      INTERLEAVED_DATA[SHORT_DATA_BLOCK_LENGTH * BLOCKS + (i - QTY_SHORT_BLOCKS)] =
          block[SHORT_DATA_BLOCK_LENGTH];
    for (int32_t j = 0; j < ECC_BLOCK_LENGTH; j++)
      INTERLEAVED_ECC[j * BLOCKS + i] = ECC_BLOCK[ECC_BLOCK_LENGTH - 1 - j];
    block += LENGTH_THIS_BLOCK;
  }
}
