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
  // Until the matching endDetached(), elements cull against `area` alone, not against what the
  // window shows: a layer on the move records all of itself, the same from frame to frame.
  void beginDetached(Rect area) { visible_.push_back(area); }
  void endDetached() { visible_.pop_back(); }
  std::size_t commandCount() const { return list_.commands.size(); }
  const Rect& visible() const { return visible_.back(); }
  bool isVisible(const Rect& rect) const { return visible().intersects(rect); }

 private:
  DisplayList& list_;
  std::vector<Rect> visible_;
};

}  // namespace ui
