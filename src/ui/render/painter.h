#pragma once

#include <vector>

#include "ui/render/display_list.h"

namespace ui {

// Collects an element tree's drawing into a display list, tracking the visible rectangle so
// elements can skip what lies outside every clip (scroll views rely on it).
class Painter {
 public:
  explicit Painter(DisplayList& list) : list_(list) { visible_.push_back({{}, list.size}); }

  void add(DisplayCommand command) { list_.commands.push_back(std::move(command)); }

  void pushClip(Rect rect);
  void popClip();
  const Rect& visible() const { return visible_.back(); }
  bool isVisible(const Rect& rect) const { return visible().intersects(rect); }

 private:
  DisplayList& list_;
  std::vector<Rect> visible_;
};

}  // namespace ui
