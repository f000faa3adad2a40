// Counts the live blocks of the global operator new, so that a test can see that an operation
// gives back everything it took. Under AddressSanitizer the counter is off (the sanitizer's own
// leak check does the job there) and Available() is false.
#pragma once

#include <cstdint>

namespace alloc_counter {
bool Available();
int64_t Live();
}  // namespace alloc_counter

// Marks the live count; Balanced() is true when every block taken since has been given back
// (always true where the counter is off: the leak check at exit covers it there).
class AllocationMark {
 public:
  AllocationMark() : at_(alloc_counter::Live()) {}
  bool Balanced() const { return !alloc_counter::Available() || alloc_counter::Live() == at_; }

 private:
  int64_t at_;
};
