#include "ui/views/environment_reader.h"

#include "ui/layout/element.h"
#include "ui/view/build_context.h"

namespace ui {
namespace {

class EnvironmentReaderNode final : public ViewNode {
 public:
  explicit EnvironmentReaderNode(std::function<View(const Environment&)> content)
      : content_(std::move(content)) {}
  ElementPtr build(BuildContext& context) const override {
    return content_(*context.environment).build(context);
  }

 private:
  std::function<View(const Environment&)> content_;
};

}  // namespace

View EnvironmentReader(std::function<View(const Environment&)> content) {
  return View(std::make_shared<EnvironmentReaderNode>(std::move(content)));
}

}  // namespace ui
