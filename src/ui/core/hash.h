#pragma once

#include <cstdint>

namespace ui {

// Mixes `value` into the running hash `seed`: the classic combination step followed by
// splitmix64's finaliser, so that inputs that differ in one bit, or only in their order, spread
// over all 64 bits. Not for anything that must resist a chosen input.
constexpr std::uint64_t hashCombine(std::uint64_t seed, std::uint64_t value) {
  std::uint64_t z = seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace ui
