#pragma once

#include <optional>
#include <string>

namespace ui {

// What assistive technology reads a view as, where the view's kind alone does not tell: a title
// read as a heading, a row of buttons read as tabs, a button that turns something on and off, a
// picture with a description.
enum class AccessibilityRole { heading, tabList, tab, toggle, image };

constexpr const char* accessibilityRoleName(AccessibilityRole role) {
  switch (role) {
    case AccessibilityRole::heading:
      return "heading";
    case AccessibilityRole::tabList:
      return "tabList";
    case AccessibilityRole::tab:
      return "tab";
    case AccessibilityRole::toggle:
      return "toggle";
    case AccessibilityRole::image:
      return "image";
  }
  return "";
}

// How a view presents itself to assistive technology. Nothing here is drawn.
struct AccessibilityTraits {
  // The name read out; empty keeps the name the view's own texts give it.
  std::string label;
  std::optional<AccessibilityRole> role;
  // For toggles: whether the thing it controls is on.
  std::optional<bool> checked;
  // For tabs: whether it is the one shown.
  std::optional<bool> selected;
};

}  // namespace ui
