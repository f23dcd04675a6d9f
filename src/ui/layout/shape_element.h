#pragma once

#include <optional>

#include "ui/layout/element.h"
#include "ui/render/paint.h"

namespace ui {

class ShapeElement final : public Element {
 public:
  ShapeElement(Identity id, EnvironmentPtr environment, ShapeOutline outline,
               std::optional<Paint> fill, std::optional<Paint> stroke, double lineWidth)
      : Element(id, std::move(environment)),
        outline_(outline),
        fill_(std::move(fill)),
        stroke_(std::move(stroke)),
        lineWidth_(lineWidth) {}

  const ShapeOutline& outline() const { return outline_; }
  void paint(Painter& painter) const override;
  void describe(TreeWriter& writer) const override;
  std::string debugName() const override {
    switch (outline_.kind) {
      case ShapeOutline::Kind::roundedRectangle:
        return "RoundedRectangle";
      case ShapeOutline::Kind::capsule:
        return "Capsule";
      case ShapeOutline::Kind::rectangle:
        break;
    }
    return "Rectangle";
  }

 protected:
  Size measure(Proposal proposal) override { return proposal.replacingUnspecified({10, 10}); }

 private:
  ShapeOutline outline_;
  std::optional<Paint> fill_;
  std::optional<Paint> stroke_;
  double lineWidth_;
};

}  // namespace ui
