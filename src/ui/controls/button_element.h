#pragma once

#include <functional>
#include <string>

#include "ui/layout/effect_elements.h"
#include "ui/layout/element_host.h"

namespace ui {

// The element behind Button, Link, ShareLink and picker segments: a pressable label. `host` says
// whether it is pressed; whoever builds it registers it as interactive.
class ButtonElement : public PassThroughElement {
 public:
  ButtonElement(Identity id, EnvironmentPtr environment, ElementHost& host, ElementPtr label,
                std::function<void()> action, std::string kind);

  bool interactive() const override { return true; }
  void activate(Point point) override;
  void paint(Painter& painter) const override;
  void describe(TreeWriter& writer) const override;
  Element* hitTest(Point point) override { return frame().contains(point) ? this : nullptr; }

  void setURL(std::string url) { url_ = std::move(url); }
  void setSelected(bool selected) { selected_ = selected; }

 private:
  ElementHost& host_;
  std::function<void()> action_;
  std::string kind_;
  std::optional<std::string> url_;
  std::optional<bool> selected_;
};

}  // namespace ui
