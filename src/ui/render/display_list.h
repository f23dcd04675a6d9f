#pragma once

#include <memory>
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
};

// The stroke is centred on the outline, half inside and half outside the frame.
struct StrokeCommand {
  Rect rect;
  ShapeOutline shape;
  Paint paint;
  double lineWidth = 1;
};

// `origin` is the top-left corner of the laid-out text.
struct TextCommand {
  Point origin;
  std::shared_ptr<const TextLayout> layout;
  Color color;
};

// A system icon by name drawn to fit `rect`, tinted `color`. Unknown names draw nothing.
struct IconCommand {
  Rect rect;
  std::string name;
  Color color;
};

// Everything up to the matching pop is clipped to `shape` drawn in `rect` (a plain rectangle
// unless given).
struct PushClipCommand {
  Rect rect;
  ShapeOutline shape;
};
struct PopClipCommand {};

// Everything up to the matching pop is composited at `opacity`.
struct PushOpacityCommand {
  double opacity = 1;
};
struct PopOpacityCommand {};

// Everything up to the matching pop is drawn scaled by `scale` about `anchor`. Ink bounds of the
// range are not scaled: an opacity group meant to hold scaled content goes inside the scale.
struct PushScaleCommand {
  Point anchor;
  double scale = 1;
};
struct PopScaleCommand {};

// Everything up to the matching pop casts a shadow: its alpha, blurred by `radius`, moved by
// `offset` and tinted `color`, drawn beneath it. `bounds` is the frame of the shadowed view.
struct PushShadowCommand {
  Rect bounds;
  Color color;
  double radius = 0;
  Point offset;
};
struct PopShadowCommand {};

using DisplayCommand =
    std::variant<FillCommand, StrokeCommand, TextCommand, IconCommand, PushClipCommand,
                 PopClipCommand, PushOpacityCommand, PopOpacityCommand, PushShadowCommand,
                 PopShadowCommand, PushScaleCommand, PopScaleCommand>;

struct DisplayList {
  Size size;  // window size in points
  Color background = Color::clear();
  std::vector<DisplayCommand> commands;
};

}  // namespace ui
