// Reed-Solomon coder over GF(2^m). The field and generator live in module state of the calling
// thread: each thread has its own copy, so threads may code at once, but one thread codes one
// block at a time (RS_INIT_GF, RS_INIT_CODE, RS_ENCODE, RS_FREE in turn).
#pragma once

#include <cstdint>

void RS_INIT_GF(int32_t POLY);
void RS_INIT_CODE(int32_t NSYM, int32_t INDEX);
// RES[RLEN - 1] receives the first check symbol in order of transmission, RES[0] the last.
void RS_ENCODE(int32_t LEN, const uint8_t* DATA, uint8_t* RES);
void RS_FREE();
