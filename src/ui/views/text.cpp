#include "ui/views/text.h"

#include "ui/layout/text_element.h"
#include "ui/view/build_context.h"
#include "ui/views/stacks.h"

namespace ui {

namespace {

class TextNode final : public ViewNode {
 public:
  explicit TextNode(std::string text) : text_(std::move(text)) {}
  ElementPtr build(BuildContext& context) const override {
    return std::make_unique<TextElement>(context.id, context.environment, text_);
  }

 private:
  std::string text_;
};

class ImageNode final : public ViewNode {
 public:
  explicit ImageNode(std::string name) : name_(std::move(name)) {}
  ElementPtr build(BuildContext& context) const override {
    return std::make_unique<IconElement>(context.id, context.environment, name_);
  }

 private:
  std::string name_;
};

}  // namespace

View Text(std::string text) {
  return View(std::make_shared<TextNode>(std::move(text)));
}

View Image(std::string systemName) {
  return View(std::make_shared<ImageNode>(std::move(systemName)));
}

View Label(std::string title, std::string systemImage) {
  return HStack(VerticalAlignment::center, 6,
                {Image(std::move(systemImage)), Text(std::move(title))});
}

}  // namespace ui
