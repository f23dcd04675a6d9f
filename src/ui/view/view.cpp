#include "ui/view/view.h"

#include "ui/layout/decoration_element.h"
#include "ui/layout/effect_elements.h"
#include "ui/layout/empty_element.h"
#include "ui/layout/fixed_size_element.h"
#include "ui/layout/frame_element.h"
#include "ui/layout/padding_element.h"
#include "ui/view/build_context.h"
#include "ui/view/environment_value.h"
#include "ui/view/modifier_node.h"

namespace ui {
namespace {

class EmptyNode final : public ViewNode {
 public:
  ElementPtr build(BuildContext& context) const override {
    return std::make_unique<EmptyElement>(context.id, context.environment);
  }
};

const std::shared_ptr<const ViewNode>& emptyNode() {
  static const std::shared_ptr<const ViewNode> node = std::make_shared<EmptyNode>();
  return node;
}

// Builds `content` with a changed environment; adds no element of its own.
View withEnvironment(const View& content, std::function<void(Environment&)> change) {
  return makeModifier(content,
                      [change = std::move(change)](BuildContext& context, const View& child) {
                        auto environment = std::make_shared<Environment>(*context.environment);
                        change(*environment);
                        BuildContext inner = context.withEnvironment(std::move(environment));
                        return child.build(inner);
                      });
}

// Wraps the built child in an element made by `wrap`.
template <class Make>
View wrapped(const View& content, Make wrap) {
  return makeModifier(content, [wrap = std::move(wrap)](BuildContext& context, const View& child) {
    ElementPtr built = child.build(context);
    return wrap(context, std::move(built));
  });
}

}  // namespace

View::View() : node_(emptyNode()) {}

ElementPtr View::build(BuildContext& context) const {
  return node_->build(context);
}

View View::padding(double length) const {
  return padding(EdgeInsets::all(length));
}

View View::padding(Edge edges, double length) const {
  return padding(EdgeInsets{
      hasEdge(edges, Edge::top) ? length : 0, hasEdge(edges, Edge::leading) ? length : 0,
      hasEdge(edges, Edge::bottom) ? length : 0, hasEdge(edges, Edge::trailing) ? length : 0});
}

View View::padding(EdgeInsets insets) const {
  return wrapped(*this, [insets](BuildContext& context, ElementPtr child) -> ElementPtr {
    return std::make_unique<PaddingElement>(context.id, context.environment, insets,
                                            std::move(child));
  });
}

View View::frame(FrameSize size) const {
  return wrapped(*this, [size](BuildContext& context, ElementPtr child) -> ElementPtr {
    return std::make_unique<FixedFrameElement>(context.id, context.environment, size,
                                               std::move(child));
  });
}

View View::frame(FrameLimits limits) const {
  return wrapped(*this, [limits](BuildContext& context, ElementPtr child) -> ElementPtr {
    return std::make_unique<FlexibleFrameElement>(context.id, context.environment, limits,
                                                  std::move(child));
  });
}

namespace {

// `.background` and `.overlay`: the primary child, and the decoration built under its own
// identity, drawn behind or above it.
View decorated(const View& content, View decoration, Alignment alignment,
               DecorationElement::Placement placement) {
  return makeModifier(
      content,
      [decoration = std::move(decoration), alignment, placement](BuildContext& context,
                                                                 const View& child) -> ElementPtr {
        ElementPtr primary = child.build(context);
        BuildContext inner = context.withId(context.id.child(
            placement == DecorationElement::Placement::behind ? "background" : "overlay"));
        ElementPtr built = decoration.build(inner);
        return std::make_unique<DecorationElement>(context.id, context.environment,
                                                   std::move(primary), std::move(built), alignment,
                                                   placement);
      });
}

}  // namespace

View View::background(View decoration, Alignment alignment) const {
  return decorated(*this, std::move(decoration), alignment, DecorationElement::Placement::behind);
}

View View::overlay(View decoration, Alignment alignment) const {
  return decorated(*this, std::move(decoration), alignment, DecorationElement::Placement::above);
}

View View::offset(double x, double y) const {
  return wrapped(*this, [x, y](BuildContext& context, ElementPtr child) -> ElementPtr {
    return std::make_unique<OffsetElement>(context.id, context.environment, Point{x, y},
                                           std::move(child));
  });
}

namespace {

View fixedAlong(const View& content, std::optional<Axis> axis) {
  return wrapped(content, [axis](BuildContext& context, ElementPtr child) -> ElementPtr {
    return std::make_unique<FixedSizeElement>(context.id, context.environment, axis,
                                              std::move(child));
  });
}

}  // namespace

View View::fixedSize() const {
  return fixedAlong(*this, std::nullopt);
}

View View::fixedSize(Axis axis) const {
  return fixedAlong(*this, axis);
}

View View::ignoresSafeArea() const {
  return *this;
}

View View::shadow(Color color, double radius, double x, double y) const {
  return wrapped(*this, [=](BuildContext& context, ElementPtr child) -> ElementPtr {
    return std::make_unique<ShadowElement>(context.id, context.environment, color, radius,
                                           Point{x, y}, std::move(child));
  });
}

View View::opacity(double value) const {
  return wrapped(*this, [value](BuildContext& context, ElementPtr child) -> ElementPtr {
    return std::make_unique<OpacityElement>(context.id, context.environment, value,
                                            std::move(child));
  });
}

View View::clipped() const {
  return wrapped(*this, [](BuildContext& context, ElementPtr child) -> ElementPtr {
    return std::make_unique<ClipElement>(context.id, context.environment, std::move(child));
  });
}

View View::font(Font font) const {
  return withEnvironment(*this, [font](Environment& e) { e.font = font.atTextScale(e.textScale); });
}

View View::foreground(Color color) const {
  return withEnvironment(*this, [color](Environment& e) { e.foreground = color; });
}

View View::lineLimit(int lines) const {
  return withEnvironment(*this, [lines](Environment& e) { e.lineLimit = lines; });
}

View View::multilineTextAlignment(TextAlignment alignment) const {
  return withEnvironment(*this, [alignment](Environment& e) { e.textAlignment = alignment; });
}

View View::buttonStyle(ButtonStyle style) const {
  return withEnvironment(*this, [style](Environment& e) { e.buttonStyle = style; });
}

View View::keyboardType(KeyboardType keyboard) const {
  return withEnvironment(*this, [keyboard](Environment& e) { e.keyboard = keyboard; });
}

View View::privacySensitive(bool sensitive) const {
  return withEnvironment(*this, [sensitive](Environment& e) { e.privacySensitive = sensitive; });
}

View View::preferredColorScheme(ColorScheme scheme) const {
  return makeModifier(*this, [scheme](BuildContext& context, const View& child) {
    context.scope.setPreferredColorScheme(scheme);
    auto environment = std::make_shared<Environment>(*context.environment);
    environment->colorScheme = scheme;
    BuildContext inner = context.withEnvironment(std::move(environment));
    return child.build(inner);
  });
}

View View::environment(std::type_index type, std::shared_ptr<const void> value) const {
  return withEnvironment(*this, [type, value = std::move(value)](Environment& e) {
    e.values = e.values.with(type, value);
  });
}

View View::id(std::string_view key) const {
  return makeModifier(*this, [key = std::string(key)](BuildContext& context, const View& child) {
    BuildContext inner = context.withId(context.id.child("id:" + key));
    return child.build(inner);
  });
}

View View::onAppear(std::function<void()> action) const {
  return makeModifier(*this,
                      [action = std::move(action)](BuildContext& context, const View& child) {
                        context.scope.registerAppear(context.id.child("appear"), action);
                        return child.build(context);
                      });
}

View View::task(std::string id, TaskWork work) const {
  return makeModifier(*this, [id = std::move(id), work = std::move(work)](BuildContext& context,
                                                                          const View& child) {
    context.scope.registerTask(context.id.child("task"), id, work);
    return child.build(context);
  });
}

View View::sheet(Binding<bool> isPresented, std::function<View()> content) const {
  return makeModifier(*this, [isPresented = std::move(isPresented), content = std::move(content)](
                                 BuildContext& context, const View& child) {
    // A sheet is built in a layer of its own; it sees the app's values its presenter sees.
    const EnvironmentValues& values = context.environment->values;
    if (values.empty()) {
      context.scope.registerSheet(context.id.child("sheet-presenter"), isPresented, content);
    } else {
      context.scope.registerSheet(
          context.id.child("sheet-presenter"), isPresented, [content, values] {
            return withEnvironment(content(), [values](Environment& e) { e.values = values; });
          });
    }
    return child.build(context);
  });
}

View View::presentationDetents(std::vector<SheetDetent> detents) const {
  return makeModifier(*this,
                      [detents = std::move(detents)](BuildContext& context, const View& child) {
                        if (context.presentation != nullptr && !detents.empty()) {
                          context.presentation->detents = detents;
                        }
                        return child.build(context);
                      });
}

View View::interactiveDismissDisabled(bool disabled) const {
  return makeModifier(*this, [disabled](BuildContext& context, const View& child) {
    if (context.presentation != nullptr) {
      context.presentation->interactiveDismissDisabled = disabled;
    }
    return child.build(context);
  });
}

View View::alert(std::optional<AlertContent> alert, std::function<void()> onDismiss) const {
  return makeModifier(*this, [alert = std::move(alert), onDismiss = std::move(onDismiss)](
                                 BuildContext& context, const View& child) {
    if (alert) context.scope.registerAlert(context.id, *alert, onDismiss);
    return child.build(context);
  });
}

View View::accessibilityLabel(std::string label) const {
  return accessibility({.label = std::move(label)});
}

View View::accessibility(AccessibilityTraits traits) const {
  return wrapped(
      *this, [traits = std::move(traits)](BuildContext& context, ElementPtr child) -> ElementPtr {
        return std::make_unique<AccessibilityElement>(context.id, context.environment, traits,
                                                      std::move(child));
      });
}

ElementPtr detail::buildComposite(BuildContext& context, uint64_t type, const char* typeName,
                                  const void* value, size_t size,
                                  const std::function<View()>& body) {
  const Identity id = context.id.child(type);
  context.scope.enterComposite(id, value, size, typeName);
  View content;
  try {
    const BodyEnvironment environment(*context.environment);
    content = body();
  } catch (...) {
    context.scope.leaveComposite();
    throw;
  }
  context.scope.leaveComposite();
  context.scope.retain(content);
  BuildContext inner = context.withId(id);
  return content.build(inner);
}

}  // namespace ui
