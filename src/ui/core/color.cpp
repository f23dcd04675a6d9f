#include "ui/core/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui {

std::string Color::hex() const {
  auto byte = [](double v) {
    return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
  };
  char text[10];
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(red), byte(green), byte(blue),
                byte(alpha));
  return text;
}

}  // namespace ui
