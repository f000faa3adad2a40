#include "symbol_reedsolomon.h"

namespace {

// The field and the generator of the coder, valid between the initialisations and RS_FREE. One
// copy per thread, so that encodings on different threads never share tables. Plain pointers keep
// the thread's copy free of an exit-time destructor, which some C++ run-times register with an
// allocation of their own for every thread.
thread_local int32_t LOGMOD = 0;
thread_local int32_t RLEN = 0;
thread_local int32_t* LOGT = nullptr;
thread_local int32_t* ALOG = nullptr;
thread_local int32_t* RSPOLY = nullptr;
thread_local int32_t* LOG_RSPOLY = nullptr;  // log of each generator coefficient, -1 for a zero one

// Gives a table back and forgets it. An initialisation starts with this too, so tables left by an
// interrupted block are not lost.
void give_back(int32_t*& table) {
  delete[] table;
  table = nullptr;
}

}  // namespace

void RS_INIT_GF(int32_t POLY) {
  int32_t top = 1;
  while (top <= POLY) top <<= 1;
  top >>= 1;
  LOGMOD = top - 1;
  give_back(LOGT);
  give_back(ALOG);
  LOGT = new int32_t[LOGMOD + 1]();
  ALOG = new int32_t[LOGMOD]();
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
  give_back(RSPOLY);
  give_back(LOG_RSPOLY);
  RSPOLY = new int32_t[NSYM + 1]();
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
  LOG_RSPOLY = new int32_t[NSYM + 1];
  for (int32_t k = 0; k <= NSYM; k++) LOG_RSPOLY[k] = RSPOLY[k] ? LOGT[RSPOLY[k]] : -1;
}

// A division register: each data byte feeds back through the generator's coefficients, taken
// in the log domain so that a product is one table look-up.
void RS_ENCODE(int32_t LEN, const uint8_t* DATA, uint8_t* RES) {
  for (int32_t k = 0; k < RLEN; k++) RES[k] = 0;
  for (int32_t i = 0; i < LEN; i++) {
    const int32_t feedback = DATA[i] ^ RES[RLEN - 1];
    if (feedback == 0) {
      for (int32_t k = RLEN - 1; k > 0; k--) RES[k] = RES[k - 1];
      RES[0] = 0;
      continue;
    }
    const int32_t log_feedback = LOGT[feedback];
    auto product = [&](int32_t k) {
      if (LOG_RSPOLY[k] < 0) return 0;
      const int32_t e = log_feedback + LOG_RSPOLY[k];
      return ALOG[e >= LOGMOD ? e - LOGMOD : e];
    };
    for (int32_t k = RLEN - 1; k > 0; k--) RES[k] = static_cast<uint8_t>(RES[k - 1] ^ product(k));
    RES[0] = static_cast<uint8_t>(product(0));
  }
}

void RS_FREE() {
  give_back(LOGT);
  give_back(ALOG);
  give_back(RSPOLY);
  give_back(LOG_RSPOLY);
}
