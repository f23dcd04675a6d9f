#include "ui/layout/shape_element.h"

#include "ui/layout/tree_writer.h"
#include "ui/render/painter.h"

namespace ui {

void ShapeElement::paint(Painter& painter) const {
  const Rect bounds = frame().insetBy(-lineWidth_, -lineWidth_);
  if (!painter.isVisible(bounds)) return;
  if (fill_) painter.add(FillCommand{frame(), outline_, *fill_});
  if (stroke_) painter.add(StrokeCommand{frame(), outline_, *stroke_, lineWidth_});
}

void ShapeElement::describe(TreeWriter& writer) const {
  TreeNode node;
  node.kind = "shape";
  node.frame = frame();
  node.identity = id().value;
  node.fill = fill_;
  node.stroke = stroke_;
  if (stroke_) node.lineWidth = lineWidth_;
  node.shape = outline_;
  node.privacySensitive = environment().privacySensitive;
  writer.add(std::move(node));
}

}  // namespace ui
