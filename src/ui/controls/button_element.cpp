#include "ui/controls/button_element.h"

#include "ui/runtime/build_context.h"
#include "ui/render/painter.h"
#include "ui/runtime/runtime.h"
#include "ui/layout/tree_writer.h"
#include "ui/views/controls.h"
#include "ui/views/text.h"

namespace ui {
namespace {

// How far a pressed label fades.
constexpr double pressedOpacity = 0.4;

}  // namespace

ButtonElement::ButtonElement(Identity id, EnvironmentPtr environment, Runtime& runtime,
                             ElementPtr label, std::function<void()> action, std::string kind)
    : PassThroughElement(id, std::move(environment), std::move(label)),
      runtime_(runtime),
      action_(std::move(action)),
      kind_(std::move(kind)) {
  runtime_.registerInteractive(this);
}

void ButtonElement::activate(Point) {
  if (action_) action_();
}

void ButtonElement::paint(Painter& painter) const {
  if (!runtime_.isPressed(id())) {
    PassThroughElement::paint(painter);
    return;
  }
  painter.add(PushOpacityCommand{pressedOpacity});
  PassThroughElement::paint(painter);
  painter.add(PopOpacityCommand{});
}

void ButtonElement::describe(TreeWriter& writer) const {
  TreeNode node;
  node.kind = kind_;
  node.frame = frame();
  node.url = url_;
  node.selected = selected_;
  node.privacySensitive = environment().privacySensitive;
  writer.add(std::move(node));
  PassThroughElement::describe(writer);
}

BuildContext buttonLabelContext(const BuildContext& context) {
  BuildContext inner = context.withId(context.id.child("label"));
  if (context.environment->buttonStyle == ButtonStyle::automatic &&
      !context.environment->foreground) {
    auto environment = std::make_shared<Environment>(*context.environment);
    environment->foreground = environment->tint();
    inner.environment = std::move(environment);
  }
  return inner;
}

namespace {

class ButtonNode final : public ViewNode {
 public:
  ButtonNode(View label, std::function<void()> action, std::string kind, std::string url)
      : label_(std::move(label)),
        action_(std::move(action)),
        kind_(std::move(kind)),
        url_(std::move(url)) {}

  ElementPtr build(BuildContext& context) const override {
    BuildContext inner = buttonLabelContext(context);
    std::function<void()> action = action_;
    Runtime& runtime = context.runtime;
    if (kind_ == "link") {
      action = [&runtime, url = url_] { runtime.services().openURL(url); };
    } else if (kind_ == "shareLink") {
      action = [&runtime, url = url_, onTap = action_] {
        if (onTap) onTap();
        runtime.openShare(url);
      };
    }
    auto element = std::make_unique<ButtonElement>(context.id, context.environment, runtime,
                                                   label_.build(inner), std::move(action), kind_);
    if (!url_.empty()) element->setURL(url_);
    return element;
  }

 private:
  View label_;
  std::function<void()> action_;
  std::string kind_;
  std::string url_;
};

}  // namespace

View Button(View label, std::function<void()> action) {
  return View(std::make_shared<ButtonNode>(std::move(label), std::move(action), "button", ""));
}

View Button(std::string title, std::function<void()> action) {
  return Button(Text(std::move(title)), std::move(action));
}

View Link(View label, std::string url) {
  return View(std::make_shared<ButtonNode>(std::move(label), nullptr, "link", std::move(url)));
}

View ShareLink(std::string url, View label, std::function<void()> onTap) {
  return View(std::make_shared<ButtonNode>(std::move(label), std::move(onTap), "shareLink",
                                           std::move(url)));
}

}  // namespace ui
