// Counts the live blocks of the global operator new, so that a test can see that an operation
// gives back everything it took, and can make one allocation of an operation fail. Under
// AddressSanitizer the counter is off (the sanitizer's own leak check does the job there, and its
// operator new never throws) and Available() is false.
#pragma once

#include <cstdint>

namespace alloc_counter {
bool Available();
int64_t Live();
// From now on, the allocation after `allowed` successful ones throws std::bad_alloc, once;
// a negative `allowed` fails none.
void FailAfter(int64_t allowed);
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

// While it lives, the allocation after `allowed` successful ones fails (throwing operator new only).
class FailingAllocation {
 public:
  explicit FailingAllocation(int64_t allowed) { alloc_counter::FailAfter(allowed); }
  ~FailingAllocation() { alloc_counter::FailAfter(-1); }
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
};
