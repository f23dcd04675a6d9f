#pragma once

#include "ui/layout/effect_elements.h"
#include "ui/layout/tree_writer.h"

namespace ui {

// The element around a segmented control's segments: it adds the picker to the tree dump and
// otherwise lays out and draws as its content.
class PickerElement final : public PassThroughElement {
 public:
  using PassThroughElement::PassThroughElement;
  void describe(TreeWriter& writer) const override {
    TreeNode node;
    node.kind = "picker";
    node.frame = frame();
    node.identity = id().value;
    node.privacySensitive = environment().privacySensitive;
    writer.add(std::move(node));
    writer.enter();
    PassThroughElement::describe(writer);
    writer.leave();
  }
};

}  // namespace ui
