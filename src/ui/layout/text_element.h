#pragma once

#include <memory>
#include <string>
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

 private:
  // `lineLimit` 0 keeps the environment's limit; otherwise the tighter of the two applies.
  std::shared_ptr<const TextLayout> layoutFor(std::optional<double> width, int lineLimit = 0) const;
  // The layout at `width` that fits in `height`, dropping lines that do not fit.
  std::shared_ptr<const TextLayout> layoutWithin(std::optional<double> width,
                                                 std::optional<double> height) const;
  std::shared_ptr<const TextLayout> placedLayout() const;

  std::string text_;
  // Layouts made while sizing, so drawing reuses the one that produced the chosen size.
  mutable std::vector<std::shared_ptr<const TextLayout>> layouts_;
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
