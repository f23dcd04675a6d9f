#pragma once

#include <cstddef>

namespace orvix::testing {

// The largest single request made of the global operator new, on any thread, while an object of
// this class lives. This test program replaces operator new to see it; sanitizer builds keep their
// own allocator, and there `supported()` is false.
class LargestAllocation {
 public:
  LargestAllocation();
  ~LargestAllocation();
  LargestAllocation(const LargestAllocation&) = delete;
  LargestAllocation& operator=(const LargestAllocation&) = delete;

  static bool supported();
  std::size_t bytes() const;
};

}  // namespace orvix::testing
