#pragma once

#include <functional>
#include <memory>

#include "ui/view/build_context.h"
#include "ui/view/view.h"

namespace ui {

// A view made of another view plus one modifier, applied when the tree is built.
class ModifierNode final : public ViewNode {
 public:
  using Apply = std::function<ElementPtr(BuildContext&, const View&)>;
  ModifierNode(View child, Apply apply) : child_(std::move(child)), apply_(std::move(apply)) {}
  ElementPtr build(BuildContext& context) const override { return apply_(context, child_); }

 private:
  View child_;
  Apply apply_;
};

inline View makeModifier(const View& child, ModifierNode::Apply apply) {
  return View(std::make_shared<ModifierNode>(child, std::move(apply)));
}

}  // namespace ui
