#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/layout/element.h"
#include "ui/text/text_layout.h"

namespace ui {

class TextElement final : public Element {
 public:
  TextElement(Identity id, EnvironmentPtr environment, std::string text)
      : Element(id, std::move(environment)), text_(std::move(text)) {}

  void paint(Painter& painter) const override;
  void describe(TreeWriter& writer) const override;
  std::string debugName() const override;
  const std::string& text() const { return text_; }

 protected:
  Size measure(Proposal proposal) override;
  void placeChildren(const Rect& frame, Proposal proposal) override;

 private:
  // `lineLimit` 0 keeps the environment's limit; otherwise the tighter of the two applies.
  std::shared_ptr<const TextLayout> layoutFor(std::optional<double> width, int lineLimit = 0) const;
  // The layout at `width` that fits in `height`, dropping lines that do not fit.
  std::shared_ptr<const TextLayout> layoutWithin(std::optional<double> width,
                                                 std::optional<double> height) const;
  std::shared_ptr<const TextLayout> placedLayout() const;

  std::string text_;
  // The layout each proposal produced while sizing, so drawing uses the very layout whose size
  // the parent kept (the one for the proposal the text was placed with).
  std::vector<std::pair<Proposal, std::shared_ptr<const TextLayout>>> sized_;
  std::shared_ptr<const TextLayout> placed_;
};

class IconElement final : public Element {
 public:
  IconElement(Identity id, EnvironmentPtr environment, std::string name)
      : Element(id, std::move(environment)), name_(std::move(name)) {}

  void paint(Painter& painter) const override;
  void describe(TreeWriter& writer) const override;
  std::string debugName() const override { return "Image(\"" + name_ + "\")"; }

 protected:
  Size measure(Proposal proposal) override;

 private:
  std::string name_;
};

}  // namespace ui
