#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

#include "ui/host/window_host.h"
#include "ui/ui.h"

namespace ui::testing {

// Runs `host` until `done` holds, for at most a few seconds.
inline bool pumpHostUntil(WindowHost& host, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    host.runFor(std::chrono::milliseconds(10));
  }
  return true;
}

// The first element of the window whose text or placeholder is `text`, topmost layer last.
inline std::optional<TreeNode> findNode(WindowHost& host, std::string_view text) {
  for (const TreeLayer& layer : host.runtime().tree()) {
    for (const TreeNode& n : layer.nodes) {
      if (n.text == text || n.placeholder == text) return n;
    }
  }
  return std::nullopt;
}

}  // namespace ui::testing
