#include "ui/controls/text_field_element.h"
#include "ui/view/build_context.h"
#include "ui/views/controls.h"

namespace ui {
namespace {

class TextFieldNode final : public ViewNode {
 public:
  TextFieldNode(std::string prompt, Binding<std::string> text)
      : prompt_(std::move(prompt)), text_(std::move(text)) {}
  ElementPtr build(BuildContext& context) const override {
    TextFieldState& state = context.scope.elementState<TextFieldState>(context.id);
    ElementPtr element =
        makeTextFieldElement(context.id, context.environment, context.scope, state, prompt_, text_);
    context.scope.registerInteractive(element.get());
    return element;
  }

 private:
  std::string prompt_;
  Binding<std::string> text_;
};

}  // namespace

View TextField(std::string prompt, Binding<std::string> text) {
  return View(std::make_shared<TextFieldNode>(std::move(prompt), std::move(text)));
}

}  // namespace ui
