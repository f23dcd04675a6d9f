#include "ui/controls/button_element.h"

#include "ui/controls/focus_ring.h"

#include "ui/layout/tree_writer.h"
#include "ui/render/painter.h"

namespace ui {
namespace {

// How far a pressed label fades.
constexpr double pressedOpacity = 0.4;

}  // namespace

ButtonElement::ButtonElement(Identity id, EnvironmentPtr environment, ElementHost& host,
                             ElementPtr label, std::function<void()> action, std::string kind)
    : PassThroughElement(id, std::move(environment), std::move(label)),
      host_(host),
      action_(std::move(action)),
      kind_(std::move(kind)) {}

void ButtonElement::activate(Point) {
  if (action_) action_();
}

void ButtonElement::paint(Painter& painter) const {
  const double highlight = host_.pressHighlight(id());
  if (!(highlight > 0)) {
    PassThroughElement::paint(painter);
  } else {
    painter.add(PushOpacityCommand{1 - (1 - pressedOpacity) * highlight});
    PassThroughElement::paint(painter);
    painter.add(PopOpacityCommand{});
  }
  if (host_.showsFocusRing(id())) paintFocusRing(painter, *this);
}

void ButtonElement::describe(TreeWriter& writer) const {
  TreeNode node;
  node.kind = kind_;
  node.frame = frame();
  node.identity = id().value;
  node.url = url_;
  node.selected = selected_;
  node.focused = host_.isFocused(id());
  node.privacySensitive = environment().privacySensitive;
  writer.add(std::move(node));
  writer.enter();
  PassThroughElement::describe(writer);
  writer.leave();
}

}  // namespace ui
