#pragma once

#include "ui/layout/element.h"

namespace ui {

// Takes no space and draws nothing; stacks skip it entirely.
class EmptyElement final : public Element {
 public:
  using Element::Element;
  bool isEmpty() const override { return true; }

 protected:
  Size measure(Proposal) override { return {}; }
};

}  // namespace ui
