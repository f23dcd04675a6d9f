#include "ui/controls/button_element.h"
#include "ui/view/build_context.h"
#include "ui/views/controls.h"
#include "ui/views/text.h"

namespace ui {
namespace {

// Builds a label under a button's environment: the automatic style tints a label that has no
// colour of its own.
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
    BuildScope& scope = context.scope;
    if (kind_ == "link") {
      action = [&scope, url = url_] { scope.openURL(url); };
    } else if (kind_ == "shareLink") {
      action = [&scope, url = url_, onTap = action_] {
        if (onTap) onTap();
        scope.openShare(url);
      };
    }
    auto element = std::make_unique<ButtonElement>(context.id, context.environment, scope,
                                                   label_.build(inner), std::move(action), kind_);
    scope.registerInteractive(element.get());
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
