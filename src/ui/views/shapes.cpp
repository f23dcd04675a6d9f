#include "ui/views/shapes.h"

#include "ui/layout/shape_element.h"
#include "ui/view/build_context.h"

namespace ui {

namespace {

class ShapeNode final : public ViewNode {
 public:
  ShapeNode(ShapeOutline outline, std::optional<Paint> fill, std::optional<Paint> stroke,
            double lineWidth, bool fillWithForeground)
      : outline_(outline),
        fill_(std::move(fill)),
        stroke_(std::move(stroke)),
        lineWidth_(lineWidth),
        fillWithForeground_(fillWithForeground) {}

  ElementPtr build(BuildContext& context) const override {
    std::optional<Paint> fill = fill_;
    if (fillWithForeground_) fill = Paint(context.environment->resolvedForeground());
    return std::make_unique<ShapeElement>(context.id, context.environment, outline_, fill, stroke_,
                                          lineWidth_);
  }

 private:
  ShapeOutline outline_;
  std::optional<Paint> fill_;
  std::optional<Paint> stroke_;
  double lineWidth_;
  bool fillWithForeground_;
};

}  // namespace

View Shape::fill(Paint paint) const {
  return View(std::make_shared<ShapeNode>(outline_, std::move(paint), std::nullopt, 0, false));
}

View Shape::stroke(Paint paint, double lineWidth) const {
  return View(
      std::make_shared<ShapeNode>(outline_, std::nullopt, std::move(paint), lineWidth, false));
}

Shape::operator View() const {
  return View(std::make_shared<ShapeNode>(outline_, std::nullopt, std::nullopt, 0, true));
}

Shape Rectangle() {
  return Shape({ShapeOutline::Kind::rectangle, 0, CornerStyle::circular});
}

Shape RoundedRectangle(double cornerRadius, CornerStyle style) {
  return Shape({ShapeOutline::Kind::roundedRectangle, cornerRadius, style});
}

Shape Capsule() {
  return Shape({ShapeOutline::Kind::capsule, 0, CornerStyle::continuous});
}

View Fill(Color color) {
  return Rectangle().fill(color);
}

}  // namespace ui
