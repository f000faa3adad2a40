/*
 * Replaces the global operator new and delete, outside AddressSanitizer builds, with malloc and
 * free wrappers that count the blocks handed out and not yet freed, which Live() reads. FailAfter
 * arms a countdown that only the throwing forms of new consume, so a test can make one chosen
 * allocation throw std::bad_alloc. Available() tells whether the replacements are compiled in;
 * without them Live() stays at zero.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SYMBOL_TESTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SYMBOL_TESTS_ASAN 1
#endif
#endif

namespace {
std::atomic<int64_t> live_blocks{0};
// Successful allocations left before the one that fails; negative when none is to fail.
std::atomic<int64_t> allowed_before_failure{-1};
}  // namespace

namespace alloc_counter {
#ifdef SYMBOL_TESTS_ASAN
bool Available() { return false; }
#else
bool Available() { return true; }
#endif
int64_t Live() { return live_blocks.load(); }
void FailAfter(int64_t allowed) { allowed_before_failure.store(allowed < 0 ? -1 : allowed); }
}  // namespace alloc_counter

#ifndef SYMBOL_TESTS_ASAN

namespace {
bool this_allocation_fails() {
  // FailAfter(2): the first two calls see 2 and 1 and succeed, the third sees 0 and throws,
  // leaving -1, so later calls skip the fetch_sub and succeed.
  return allowed_before_failure.load() >= 0 && allowed_before_failure.fetch_sub(1) == 0;
}
}  // namespace

void* operator new(std::size_t size) {
  if (this_allocation_fails()) throw std::bad_alloc();
  // A zero-byte request still gets a distinct non-null block.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  ++live_blocks;
  return block;
}

void* operator new[](std::size_t size) { return ::operator new(size); }

// The nothrow forms skip the countdown, so FailAfter never makes them fail.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) ++live_blocks;
  return block;
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return ::operator new(size, tag);
}

// Deleting null leaves the count untouched.
void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  --live_blocks;
  std::free(block);
}

void operator delete[](void* block) noexcept { ::operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { ::operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { ::operator delete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { ::operator delete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { ::operator delete(block); }

#endif
