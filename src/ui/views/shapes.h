#pragma once

#include "ui/render/paint.h"
#include "ui/view/view.h"

namespace ui {

// A shape fills whatever frame it is given (10 x 10 when asked for its ideal size).
class Shape {
 public:
  explicit Shape(ShapeOutline outline) : outline_(outline) {}

  View fill(Paint paint) const;
  // Strokes the outline at `lineWidth`, centred on it: half the line lies outside the frame.
  View stroke(Paint paint, double lineWidth = 1) const;
  // Filled with the environment's foreground colour.
  operator View() const;  // NOLINT: a shape is a view, as on the phone toolkit

  const ShapeOutline& outline() const { return outline_; }

 private:
  ShapeOutline outline_;
};

Shape Rectangle();
Shape RoundedRectangle(double cornerRadius, CornerStyle style);
Shape Capsule();

// A colour as a view: a rectangle filled with it.
View Fill(Color color);

}  // namespace ui
