#include "symbol_reedsolomon.h"

#include <memory>

namespace {

// The field and the generator of the coder, valid between the initialisations and RS_FREE.
int32_t LOGMOD = 0;
int32_t RLEN = 0;
std::unique_ptr<int32_t[]> LOGT;
std::unique_ptr<int32_t[]> ALOG;
std::unique_ptr<int32_t[]> RSPOLY;

// Product of two field elements.
int32_t gf_multiply(int32_t a, int32_t b) {
  if (a == 0 || b == 0) return 0;
  return ALOG[(LOGT[a] + LOGT[b]) % LOGMOD];
}

}  // namespace

void RS_INIT_GF(int32_t POLY) {
  int32_t top = 1;
  while (top <= POLY) top <<= 1;
  top >>= 1;
  LOGMOD = top - 1;
  LOGT = std::make_unique<int32_t[]>(LOGMOD + 1);
  ALOG = std::make_unique<int32_t[]>(LOGMOD);
  int32_t p = 1;
  for (int32_t e = 0; e < LOGMOD; e++) {
    ALOG[e] = p;
    LOGT[p] = e;
    p <<= 1;
    if (p & top) p ^= POLY;
  }
}

// Multiplies (x + a^INDEX)(x + a^(INDEX+1))... up to NSYM factors.
void RS_INIT_CODE(int32_t NSYM, int32_t INDEX) {
  RSPOLY = std::make_unique<int32_t[]>(NSYM + 1);
  RLEN = NSYM;
  RSPOLY[0] = 1;
  for (int32_t i = 1; i <= NSYM; i++) {
    RSPOLY[i] = 1;
    for (int32_t j = i - 1; j > 0; j--) {
      if (RSPOLY[j] != 0) RSPOLY[j] = ALOG[(LOGT[RSPOLY[j]] + INDEX) % LOGMOD];
      RSPOLY[j] ^= RSPOLY[j - 1];
    }
    RSPOLY[0] = ALOG[(LOGT[RSPOLY[0]] + INDEX) % LOGMOD];
    INDEX++;
  }
}

// A division register: each data byte feeds back through the generator's coefficients.
void RS_ENCODE(int32_t LEN, const uint8_t* DATA, uint8_t* RES) {
  for (int32_t k = 0; k < RLEN; k++) RES[k] = 0;
  for (int32_t i = 0; i < LEN; i++) {
    const int32_t feedback = DATA[i] ^ RES[RLEN - 1];
    for (int32_t k = RLEN - 1; k > 0; k--)
      RES[k] = static_cast<uint8_t>(RES[k - 1] ^ gf_multiply(feedback, RSPOLY[k]));
    RES[0] = static_cast<uint8_t>(gf_multiply(feedback, RSPOLY[0]));
  }
}

void RS_FREE() {
  LOGT.reset();
  ALOG.reset();
  RSPOLY.reset();
}
