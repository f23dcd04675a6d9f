/*
 * Replaces the global operator new so that, while a LargestAllocation object lives, it records the
 * largest single request on any thread. Sanitizer builds define ORVIX_OWN_ALLOCATOR, keep their
 * own allocator, and report supported() as false.
 */
#include "largest_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVIX_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define ORVIX_OWN_ALLOCATOR 1
#endif
#endif

namespace {

std::atomic<bool> allocationWatchOn{false};
std::atomic<std::size_t> largestAllocationSeen{0};

}  // namespace

#ifndef ORVIX_OWN_ALLOCATOR

void* operator new(std::size_t size) {
  if (allocationWatchOn.load(std::memory_order_relaxed)) {
    std::size_t seen = largestAllocationSeen.load(std::memory_order_relaxed);
    // On failure, compare_exchange_weak reloads seen, so the loop ends once another thread has
    // stored something at least as large.
    while (size > seen &&
           !largestAllocationSeen.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
  }
  // A zero-byte request still asks malloc for one byte, so the call returns a distinct block.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

#endif

namespace orvix::testing {

LargestAllocation::LargestAllocation() {
  // The counter is reset before watching starts, so each object sees only its own allocations.
  largestAllocationSeen.store(0);
  allocationWatchOn.store(true);
}

LargestAllocation::~LargestAllocation() {
  allocationWatchOn.store(false);
}

bool LargestAllocation::supported() {
#ifdef ORVIX_OWN_ALLOCATOR
  return false;
#else
  return true;
#endif
}

std::size_t LargestAllocation::bytes() const {
  return largestAllocationSeen.load();
}

}  // namespace orvix::testing
