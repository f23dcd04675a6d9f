#pragma once

#include <functional>
#include <string>

#include "ui/layout/effect_elements.h"
#include "ui/runtime/build_context.h"

namespace ui {

class Runtime;

// The element behind Button, Link, ShareLink and picker segments: a pressable label.
class ButtonElement : public PassThroughElement {
 public:
  ButtonElement(Identity id, EnvironmentPtr environment, Runtime& runtime, ElementPtr label,
                std::function<void()> action, std::string kind);

  bool interactive() const override { return true; }
  void activate(Point point) override;
  void paint(Painter& painter) const override;
  void describe(TreeWriter& writer) const override;
  Element* hitTest(Point point) override { return frame().contains(point) ? this : nullptr; }

  void setURL(std::string url) { url_ = std::move(url); }
  void setSelected(bool selected) { selected_ = selected; }

 private:
  Runtime& runtime_;
  std::function<void()> action_;
  std::string kind_;
  std::optional<std::string> url_;
  std::optional<bool> selected_;
};

// Builds a label under a button's environment: the automatic style tints a label that has no
// colour of its own.
BuildContext buttonLabelContext(const BuildContext& context);

}  // namespace ui
