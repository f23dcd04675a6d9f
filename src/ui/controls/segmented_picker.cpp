#include "ui/controls/button_element.h"
#include "ui/controls/picker_element.h"
#include "ui/view/build_context.h"
#include "ui/views/controls.h"
#include "ui/views/shapes.h"
#include "ui/views/stacks.h"
#include "ui/views/text.h"

namespace ui {
namespace {

// The segmented control's own colours, which follow the colour scheme like the system's.
struct PickerColors {
  Color track;
  Color thumb;
};

PickerColors pickerColors(ColorScheme scheme) {
  if (scheme == ColorScheme::dark) return {{0.46, 0.46, 0.50, 0.24}, {0.39, 0.39, 0.40, 1}};
  return {{0.46, 0.46, 0.50, 0.12}, Color::white()};
}

class SegmentNode final : public ViewNode {
 public:
  SegmentNode(View label, bool selected, std::function<void()> action)
      : label_(std::move(label)), selected_(selected), action_(std::move(action)) {}
  ElementPtr build(BuildContext& context) const override {
    BuildContext inner = context.withId(context.id.child("label"));
    auto element = std::make_unique<ButtonElement>(context.id, context.environment, context.scope,
                                                   label_.build(inner), action_, "segment");
    context.scope.registerInteractive(element.get());
    element->setSelected(selected_);
    return element;
  }

 private:
  View label_;
  bool selected_;
  std::function<void()> action_;
};

class PickerNode final : public ViewNode {
 public:
  PickerNode(std::vector<std::string> segments, int selected, std::function<void(int)> select)
      : segments_(std::move(segments)), selected_(selected), select_(std::move(select)) {}

  ElementPtr build(BuildContext& context) const override {
    const PickerColors colors = pickerColors(context.environment->colorScheme);
    std::vector<View> segments;
    for (size_t i = 0; i < segments_.size(); ++i) {
      const bool selected = static_cast<int>(i) == selected_;
      View label = Text(segments_[i])
                       .font(Font::system(13, selected ? FontWeight::semibold : FontWeight::medium))
                       .lineLimit(1)
                       .frame(FrameLimits{.maxWidth = infinity, .minHeight = 28, .maxHeight = 28});
      if (selected) {
        label = label.background(RoundedRectangle(7, CornerStyle::continuous)
                                     .fill(colors.thumb)
                                     .shadow(Color::black().opacity(0.12), 4, 0, 2));
      }
      const int index = static_cast<int>(i);
      segments.push_back(View(std::make_shared<SegmentNode>(
          std::move(label), selected, [select = select_, index] { select(index); })));
    }
    View control = HStack(VerticalAlignment::center, 0, std::move(segments))
                       .padding(2)
                       .background(RoundedRectangle(9, CornerStyle::continuous).fill(colors.track));
    BuildContext inner = context.withId(context.id.child("segments"));
    return std::make_unique<PickerElement>(context.id, context.environment, control.build(inner));
  }

 private:
  std::vector<std::string> segments_;
  int selected_;
  std::function<void(int)> select_;
};

}  // namespace

View SegmentedPicker(std::vector<std::string> segments, int selected,
                     std::function<void(int)> select) {
  return View(std::make_shared<PickerNode>(std::move(segments), selected, std::move(select)));
}

}  // namespace ui
