// Counts the live blocks of the global operator new, so that a test can see that an operation
// gives back everything it took. Under AddressSanitizer the counter is off (the sanitizer's own
// leak check does the job there) and Available() is false.
#pragma once

#include <cstdint>

namespace alloc_counter {
bool Available();
int64_t Live();
}  // namespace alloc_counter
