#pragma once

#include <string>

#include "ui/layout/input.h"

namespace ui {

// An element that edits text while it has focus.
class TextInputTarget {
 public:
  virtual ~TextInputTarget() = default;
  virtual void key(Key key, KeyModifiers modifiers) = 0;
  virtual void insert(const std::string& text) = 0;
  virtual void compose(const std::string& text, int cursor) = 0;
};

}  // namespace ui
