#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "design/palette.h"
#include "design/screen.h"
#include "ui/testing/test_driver.h"
#include "ui/ui.h"

// Readable failure messages for the toolkit's value types.
namespace ui {
inline void PrintTo(const Color& color, std::ostream* os) {
  *os << color.hex();
}
inline void PrintTo(const Size& size, std::ostream* os) {
  *os << size.width << " x " << size.height;
}
inline void PrintTo(const Rect& rect, std::ostream* os) {
  *os << "(" << rect.x() << ", " << rect.y() << ") " << rect.width() << " x " << rect.height();
}
}  // namespace ui

namespace orvix::testing {

// The phone window every layout case is drawn in, and the width between the screen's margins.
inline constexpr ui::Size window{390, 844};
inline constexpr double margin = 16;
inline constexpr double contentWidth = 390 - 2 * margin;

// The light appearance's colours, which most cases are drawn in.
inline const Palette light = palette(false);

// The nodes of the content layer of `driver`'s window, in drawing order.
inline std::vector<ui::TreeNode> contentNodes(ui::TestDriver& driver) {
  return driver.tree().front().nodes;
}

// Lays `content` out inside the screen scaffold in a phone window and returns what was drawn.
inline std::vector<ui::TreeNode> onScreen(ui::View content, ui::Size size = window) {
  ui::TestDriver driver(screen(std::move(content)), size);
  return contentNodes(driver);
}

inline std::vector<ui::TreeNode> ofKind(const std::vector<ui::TreeNode>& nodes,
                                        std::string_view kind) {
  std::vector<ui::TreeNode> found;
  std::copy_if(nodes.begin(), nodes.end(), std::back_inserter(found),
               [&](const ui::TreeNode& node) { return node.kind == kind; });
  return found;
}

// The one text node showing `text`; fails the test when there is not exactly one.
inline ui::TreeNode textNode(const std::vector<ui::TreeNode>& nodes, std::string_view text) {
  std::vector<ui::TreeNode> found;
  for (const ui::TreeNode& node : nodes) {
    if (node.kind == "text" && node.text == text) found.push_back(node);
  }
  EXPECT_EQ(found.size(), 1u) << "text \"" << text << "\"";
  return found.empty() ? ui::TreeNode{} : found.front();
}

// The colour of a shape filled with a plain colour (clear when it has another paint or none).
inline ui::Color fillColor(const ui::TreeNode& node) {
  if (!node.fill) return ui::Color::clear();
  const ui::Color* color = std::get_if<ui::Color>(&*node.fill);
  return color != nullptr ? *color : ui::Color::clear();
}

inline ui::Color strokeColor(const ui::TreeNode& node) {
  if (!node.stroke) return ui::Color::clear();
  const ui::Color* color = std::get_if<ui::Color>(&*node.stroke);
  return color != nullptr ? *color : ui::Color::clear();
}

inline ui::ShapeOutline continuousCorners(double radius) {
  return {ui::ShapeOutline::Kind::roundedRectangle, radius, ui::CornerStyle::continuous};
}

// The height of one line of `text` in `font`, as the toolkit lays it out.
inline double lineHeight(ui::Font font) {
  return ui::TextEngine::shared()
      .layout("Ag", font, std::nullopt, 1, ui::TextAlignment::leading)
      ->size()
      .height;
}

inline double textWidth(std::string_view text, ui::Font font) {
  return ui::TextEngine::shared()
      .layout(text, font, std::nullopt, 0, ui::TextAlignment::leading)
      ->size()
      .width;
}

}  // namespace orvix::testing
