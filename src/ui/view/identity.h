#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace ui {

// A view's identity: a hash of its structural position (child indices, composite types and
// explicit `.id(...)` values from the root down). State, focus, scroll offsets and tasks are kept
// per identity and dropped when the identity leaves the tree.
struct Identity {
  uint64_t value = 0x9E3779B97F4A7C15ull;

  // Mixes `salt` into this identity (splitmix64 finaliser over the combination).
  constexpr Identity child(uint64_t salt) const {
    uint64_t z = value ^ (salt + 0x9E3779B97F4A7C15ull + (value << 6) + (value >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return {z ^ (z >> 31)};
  }
  Identity child(std::string_view key) const { return child(std::hash<std::string_view>{}(key)); }

  constexpr bool operator==(const Identity&) const = default;
};

struct IdentityHash {
  size_t operator()(Identity id) const { return static_cast<size_t>(id.value); }
};

}  // namespace ui
