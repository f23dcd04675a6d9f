#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/testing/test_driver.h"

namespace orvix::testing {

// What a screen shows, read from the laid-out tree of the topmost layer.

// The text in the field with this placeholder (empty when it shows only the placeholder), or
// nothing when no such field is on screen.
inline std::optional<std::string> fieldText(ui::TestDriver& driver, std::string_view placeholder) {
  for (const ui::TreeNode& node : driver.topLayer().nodes) {
    if (node.kind == "field" && node.placeholder == placeholder) return node.text.value_or("");
  }
  return std::nullopt;
}

// The alert on top, or nothing when the top layer is not an alert.
inline std::optional<ui::AlertContent> shownAlert(ui::TestDriver& driver) {
  const ui::TreeLayer& top = driver.topLayer();
  if (top.kind != ui::Layer::Kind::alert) return std::nullopt;
  return top.alert;
}

// A message split at its blank lines.
inline std::vector<std::string> paragraphs(std::string_view message) {
  std::vector<std::string> parts;
  for (;;) {
    const size_t end = message.find("\n\n");
    parts.emplace_back(message.substr(0, end));
    if (end == std::string_view::npos) return parts;
    message.remove_prefix(end + 2);
  }
}

// The selected segment's title of the one segmented picker on screen.
inline std::string selectedSegment(ui::TestDriver& driver) {
  const std::vector<ui::TreeNode>& nodes = driver.topLayer().nodes;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].kind != "segment" || !nodes[i].selected.value_or(false)) continue;
    for (size_t j = i + 1; j < nodes.size(); ++j) {
      if (nodes[j].kind == "text") return nodes[j].text.value_or("");
    }
  }
  return "";
}

}  // namespace orvix::testing
