/*
 * Reports no decoder; Decode returns a default Decoded, valid false.
 */
#include "decoder.h"

bool HaveDecoder() { return false; }

Decoded Decode(const std::vector<uint8_t>&, int, int) { return {}; }
