#pragma once

#include <memory_resource>
#include <optional>
#include <vector>

#include "ui/layout/element.h"

namespace ui {

// HStack and VStack, written once for both axes in main-axis / cross-axis terms.
class StackElement final : public Element {
 public:
  // `crossAlignment` is 0 (leading/top), 0.5 (centre) or 1 (trailing/bottom).
  StackElement(Identity id, EnvironmentPtr environment, Axis axis, double crossAlignment,
               std::optional<double> spacing, std::vector<ElementPtr> children);

  // Children overlap only where the spacing is negative.
  bool keepsChildrenInside() const override;
  std::string debugName() const override { return axis_ == Axis::vertical ? "VStack" : "HStack"; }

 protected:
  Size measure(Proposal proposal) override;
  void placeChildren(const Rect& frame, Proposal proposal) override;

 private:
  // How one proposal to the stack was shared out: what each visible child was offered and what
  // it chose.
  struct Allocation {
    std::pmr::vector<Proposal> proposals;
    std::pmr::vector<Size> sizes;
    double main = 0;
    double cross = 0;
  };
  // Working memory comes from `scratch`, which the caller keeps for as long as it reads the result.
  Allocation allocate(Proposal proposal, std::pmr::memory_resource& scratch);
  double spacingBefore(size_t visibleIndex) const;

  Axis axis_;
  double crossAlignment_;
  std::optional<double> spacing_;
  std::vector<Element*> visible_;  // children that are not empty
};

// A spacer stretches along its stack's axis and takes no room across it.
class SpacerElement final : public Element {
 public:
  SpacerElement(Identity id, EnvironmentPtr environment, std::optional<double> minLength)
      : Element(id, std::move(environment)), minLength_(minLength) {}
  bool isSpacer() const override { return true; }
  void setAxis(Axis axis) { axis_ = axis; }
  double minLength() const { return minLength_.value_or(8); }

 protected:
  Size measure(Proposal proposal) override;

 private:
  std::optional<double> minLength_;
  std::optional<Axis> axis_;
};

class ZStackElement final : public Element {
 public:
  ZStackElement(Identity id, EnvironmentPtr environment, Alignment alignment,
                std::vector<ElementPtr> children)
      : Element(id, std::move(environment)), alignment_(alignment) {
    for (auto& child : children) addChild(std::move(child));
  }
  bool keepsChildrenInside() const override { return true; }

 protected:
  Size measure(Proposal proposal) override;
  void placeChildren(const Rect& frame, Proposal proposal) override;

 private:
  Alignment alignment_;
};

}  // namespace ui
