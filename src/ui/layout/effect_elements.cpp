#include "ui/layout/effect_elements.h"

#include "ui/layout/tree_writer.h"
#include "ui/render/painter.h"

namespace ui {

void ShadowElement::paint(Painter& painter) const {
  if (!painter.isVisible(frame().insetBy(-radius_ * 2 - std::abs(offset_.x),
                                         -radius_ * 2 - std::abs(offset_.y)))) {
    return;
  }
  painter.add(PushShadowCommand{frame(), color_, radius_, offset_});
  PassThroughElement::paint(painter);
  painter.add(PopShadowCommand{});
}

void OpacityElement::paint(Painter& painter) const {
  if (opacity_ <= 0) return;
  if (opacity_ >= 1) {
    PassThroughElement::paint(painter);
    return;
  }
  painter.add(PushOpacityCommand{opacity_});
  PassThroughElement::paint(painter);
  painter.add(PopOpacityCommand{});
}

void ClipElement::paint(Painter& painter) const {
  painter.pushClip(frame());
  PassThroughElement::paint(painter);
  painter.popClip();
}

void AccessibilityElement::describe(TreeWriter& writer) const {
  TreeNode node;
  node.kind = "group";
  node.frame = frame();
  node.identity = id().value;
  if (!traits_.label.empty()) node.accessibilityLabel = traits_.label;
  if (traits_.role) node.role = accessibilityRoleName(*traits_.role);
  node.checked = traits_.checked;
  node.selected = traits_.selected;
  node.privacySensitive = environment().privacySensitive;
  writer.add(std::move(node));
  writer.enter();
  PassThroughElement::describe(writer);
  writer.leave();
}

}  // namespace ui
