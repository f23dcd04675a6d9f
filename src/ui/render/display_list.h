#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/core/color.h"
#include "ui/core/geometry.h"
#include "ui/render/paint.h"

namespace ui {

class TextLayout;

// Drawing commands in window points, produced by layout and turned into pixels by the Renderer at
// any scale. Push/Pop commands nest.
struct FillCommand {
  Rect rect;
  ShapeOutline shape;
  Paint paint;
  bool operator==(const FillCommand&) const = default;
};

// The stroke is centred on the outline, half inside and half outside the frame.
struct StrokeCommand {
  Rect rect;
  ShapeOutline shape;
  Paint paint;
  double lineWidth = 1;
  bool operator==(const StrokeCommand&) const = default;
};

// `origin` is the top-left corner of the laid-out text. Commands compare their layouts by object:
// a layout never changes, so the same object draws the same glyphs (an equal text in another
// object compares unequal, which costs a redraw, never a wrong pixel).
struct TextCommand {
  Point origin;
  std::shared_ptr<const TextLayout> layout;
  Color color;
  bool operator==(const TextCommand&) const = default;
};

// A system icon by name drawn to fit `rect`, tinted `color`. Unknown names draw nothing.
struct IconCommand {
  Rect rect;
  std::string name;
  Color color;
  bool operator==(const IconCommand&) const = default;
};

// Everything up to the matching pop is clipped to `shape` drawn in `rect` (a plain rectangle
// unless given).
struct PushClipCommand {
  Rect rect;
  ShapeOutline shape;
  bool operator==(const PushClipCommand&) const = default;
};
struct PopClipCommand {
  bool operator==(const PopClipCommand&) const = default;
};

// Everything up to the matching pop is composited at `opacity`.
struct PushOpacityCommand {
  double opacity = 1;
  bool operator==(const PushOpacityCommand&) const = default;
};
struct PopOpacityCommand {
  bool operator==(const PopOpacityCommand&) const = default;
};

// Everything up to the matching pop is drawn scaled by `scale` about `anchor`. Ink bounds of the
// range are not scaled: an opacity group meant to hold scaled content goes inside the scale.
struct PushScaleCommand {
  Point anchor;
  double scale = 1;
  bool operator==(const PushScaleCommand&) const = default;
};
struct PopScaleCommand {
  bool operator==(const PopScaleCommand&) const = default;
};

// Everything up to the matching pop casts a shadow: its alpha, blurred by `radius`, moved by
// `offset` and tinted `color`, drawn beneath it. `bounds` is the frame of the shadowed view.
struct PushShadowCommand {
  Rect bounds;
  Color color;
  double radius = 0;
  Point offset;
  bool operator==(const PushShadowCommand&) const = default;
};
struct PopShadowCommand {
  bool operator==(const PopShadowCommand&) const = default;
};

using DisplayCommand =
    std::variant<FillCommand, StrokeCommand, TextCommand, IconCommand, PushClipCommand,
                 PopClipCommand, PushOpacityCommand, PopOpacityCommand, PushShadowCommand,
                 PopShadowCommand, PushScaleCommand, PopScaleCommand>;

// A presented layer on its way in or out, or dragged: from frame to frame its commands
// [begin, end) draw the same picture moved with `origin` (the layer's top-left corner, window
// points), so a renderer may draw them from a bitmap it keeps while they stay so. Its pushes and
// pops balance within the range.
struct MovingLayer {
  std::size_t begin = 0;
  std::size_t end = 0;
  Point origin;
};

struct DisplayList {
  Size size;  // window size in points
  Color background = Color::clear();
  std::vector<DisplayCommand> commands;
  // Set while presentations move: the commands before `motionStart` draw everything beneath the
  // moving layers, with their pushes and pops in balance, and stay the same while nothing but
  // the motion changes.
  std::optional<std::size_t> motionStart;
  std::vector<MovingLayer> movingLayers;
};

}  // namespace ui
