#include "ui/views/stacks.h"

#include "ui/layout/stack_element.h"
#include "ui/view/build_context.h"

namespace ui {

namespace {

class StackNode final : public ViewNode {
 public:
  StackNode(Axis axis, double crossAlignment, std::optional<double> spacing,
            std::vector<View> children)
      : axis_(axis),
        crossAlignment_(crossAlignment),
        spacing_(spacing),
        children_(std::move(children)) {}

  ElementPtr build(BuildContext& context) const override {
    std::vector<ElementPtr> built;
    built.reserve(children_.size());
    for (size_t i = 0; i < children_.size(); ++i) {
      BuildContext inner = context.withId(context.id.child(static_cast<uint64_t>(i)));
      built.push_back(children_[i].build(inner));
    }
    return std::make_unique<StackElement>(context.id, context.environment, axis_, crossAlignment_,
                                          spacing_, std::move(built));
  }

 private:
  Axis axis_;
  double crossAlignment_;
  std::optional<double> spacing_;
  std::vector<View> children_;
};

class ZStackNode final : public ViewNode {
 public:
  ZStackNode(std::vector<View> children, Alignment alignment)
      : children_(std::move(children)), alignment_(alignment) {}

  ElementPtr build(BuildContext& context) const override {
    std::vector<ElementPtr> built;
    for (size_t i = 0; i < children_.size(); ++i) {
      BuildContext inner = context.withId(context.id.child(static_cast<uint64_t>(i)));
      built.push_back(children_[i].build(inner));
    }
    return std::make_unique<ZStackElement>(context.id, context.environment, alignment_,
                                           std::move(built));
  }

 private:
  std::vector<View> children_;
  Alignment alignment_;
};

class SpacerNode final : public ViewNode {
 public:
  explicit SpacerNode(std::optional<double> minLength) : minLength_(minLength) {}
  ElementPtr build(BuildContext& context) const override {
    return std::make_unique<SpacerElement>(context.id, context.environment, minLength_);
  }

 private:
  std::optional<double> minLength_;
};

}  // namespace

View VStack(std::vector<View> children) {
  return VStack(HorizontalAlignment::center, std::nullopt, std::move(children));
}

View VStack(HorizontalAlignment alignment, std::optional<double> spacing,
            std::vector<View> children) {
  return View(std::make_shared<StackNode>(Axis::vertical, fraction(alignment), spacing,
                                          std::move(children)));
}

View HStack(std::vector<View> children) {
  return HStack(VerticalAlignment::center, std::nullopt, std::move(children));
}

View HStack(VerticalAlignment alignment, std::optional<double> spacing,
            std::vector<View> children) {
  return View(std::make_shared<StackNode>(Axis::horizontal, fraction(alignment), spacing,
                                          std::move(children)));
}

View ZStack(std::vector<View> children, Alignment alignment) {
  return View(std::make_shared<ZStackNode>(std::move(children), alignment));
}

View Spacer(std::optional<double> minLength) {
  return View(std::make_shared<SpacerNode>(minLength));
}

}  // namespace ui
