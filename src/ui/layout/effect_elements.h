#pragma once

#include <string>

#include "ui/layout/accessibility_traits.h"
#include "ui/layout/element.h"

namespace ui {

// Base of the modifiers that change how a child is drawn but not how it is sized.
class PassThroughElement : public Element {
 public:
  PassThroughElement(Identity id, EnvironmentPtr environment, ElementPtr child)
      : Element(id, std::move(environment)) {
    addChild(std::move(child));
  }
  bool isEmpty() const override { return children_.front()->isEmpty(); }
  bool isSpacer() const override { return children_.front()->isSpacer(); }

 protected:
  Size measure(Proposal proposal) override { return children_.front()->sizeThatFits(proposal); }
  void placeChildren(const Rect& frame, Proposal proposal) override {
    children_.front()->place(frame.origin, proposal);
  }
};

// Moves the child's drawing (and where it is hit) without changing the layout around it.
class OffsetElement final : public PassThroughElement {
 public:
  OffsetElement(Identity id, EnvironmentPtr environment, Point offset, ElementPtr child)
      : PassThroughElement(id, std::move(environment), std::move(child)), offset_(offset) {}

 protected:
  void placeChildren(const Rect& frame, Proposal proposal) override {
    children_.front()->place(frame.origin + offset_, proposal);
  }

 private:
  Point offset_;
};

class ShadowElement final : public PassThroughElement {
 public:
  ShadowElement(Identity id, EnvironmentPtr environment, Color color, double radius, Point offset,
                ElementPtr child)
      : PassThroughElement(id, std::move(environment), std::move(child)),
        color_(color),
        radius_(radius),
        offset_(offset) {}
  void paint(Painter& painter) const override;

 private:
  Color color_;
  double radius_;
  Point offset_;
};

class OpacityElement final : public PassThroughElement {
 public:
  OpacityElement(Identity id, EnvironmentPtr environment, double opacity, ElementPtr child)
      : PassThroughElement(id, std::move(environment), std::move(child)), opacity_(opacity) {}
  void paint(Painter& painter) const override;

 private:
  double opacity_;
};

class ClipElement final : public PassThroughElement {
 public:
  using PassThroughElement::PassThroughElement;
  void paint(Painter& painter) const override;
  Element* hitTest(Point point) override {
    return frame().contains(point) ? PassThroughElement::hitTest(point) : nullptr;
  }
};

// Names a subtree for assistive technology and for tests, or tells what it is read as; a named
// subtree's own texts are not read out separately.
class AccessibilityElement final : public PassThroughElement {
 public:
  AccessibilityElement(Identity id, EnvironmentPtr environment, AccessibilityTraits traits,
                       ElementPtr child)
      : PassThroughElement(id, std::move(environment), std::move(child)),
        traits_(std::move(traits)) {}
  void describe(TreeWriter& writer) const override;
  const std::string& label() const { return traits_.label; }
  const AccessibilityTraits& traits() const { return traits_; }

 private:
  AccessibilityTraits traits_;
};

}  // namespace ui
