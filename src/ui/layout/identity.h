#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/core/hash.h"

namespace ui {

// A view's identity: a hash of its structural position (child indices, composite types and
// explicit `.id(...)` values from the root down). State, focus, scroll offsets and tasks are kept
// per identity and dropped when the identity leaves the tree.
struct Identity {
  uint64_t value = 0x9E3779B97F4A7C15ull;

  // Mixes `salt` into this identity.
  constexpr Identity child(uint64_t salt) const { return {hashCombine(value, salt)}; }
  Identity child(std::string_view key) const { return child(std::hash<std::string_view>{}(key)); }

  constexpr bool operator==(const Identity&) const = default;
};

struct IdentityHash {
  size_t operator()(Identity id) const { return static_cast<size_t>(id.value); }
};

}  // namespace ui
