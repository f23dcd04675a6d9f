#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/cancellation.h"
#include "ui/core/color.h"
#include "ui/core/font.h"
#include "ui/core/geometry.h"
#include "ui/layout/accessibility_traits.h"
#include "ui/layout/element.h"
#include "ui/layout/environment.h"
#include "ui/layout/frame_element.h"
#include "ui/layout/identity.h"
#include "ui/view/binding.h"

namespace ui {

class View;
struct BuildContext;
using ElementPtr = std::unique_ptr<Element>;

// A node of the view value tree. Immutable; turned into an Element (the laid-out, drawable form)
// once per frame by build().
class ViewNode {
 public:
  virtual ~ViewNode() = default;
  virtual ElementPtr build(BuildContext& context) const = 0;
};

// A composite view is any value with `ui::View body() const`.
template <class T>
concept CompositeView = requires(const T& view) {
  { view.body() } -> std::convertible_to<View>;
};

enum class SheetDetent { medium, large };

// An alert with one default button. `identity` keys it: a new identity is a new alert even when
// the texts are equal.
struct AlertContent {
  std::string identity;
  std::string title;
  std::string message;
  std::string button = "OK";
};

// Work started when a view appears. It runs on the main thread and may hand work to the
// background; the token is cancelled when the view disappears or the task's id changes.
using TaskWork = std::function<void(const platform::CancellationToken&)>;

// A cheap, immutable, type-erased handle to a view value. Modifiers return a new view.
class View {
 public:
  View();  // an empty view: no size, draws nothing
  explicit View(std::shared_ptr<const ViewNode> node) : node_(std::move(node)) {}
  template <CompositeView T>
  View(T composite);  // NOLINT: composites convert implicitly, as views do

  ElementPtr build(BuildContext& context) const;

  // Layout.
  View padding(double length = 16) const;
  View padding(Edge edges, double length = 16) const;
  View padding(EdgeInsets insets) const;
  View frame(FrameSize size) const;
  View frame(FrameLimits limits) const;
  View background(View decoration, Alignment alignment = Alignment::center()) const;
  View overlay(View decoration, Alignment alignment = Alignment::center()) const;
  View offset(double x, double y) const;  // moves the drawing, not the layout
  // Sizes the view at its ideal length on both axes, or along `axis` only, whatever it is offered:
  // `Text(copy).fixedSize(Axis::vertical)` keeps every line where a stack is short of room.
  View fixedSize() const;
  View fixedSize(Axis axis) const;
  View ignoresSafeArea() const;  // a desktop window has no safe areas: marks intent only

  // Drawing.
  View shadow(Color color, double radius, double x = 0, double y = 0) const;
  View opacity(double value) const;
  View clipped() const;

  // Environment.
  View font(Font font) const;
  View foreground(Color color) const;
  View lineLimit(int lines) const;
  View multilineTextAlignment(TextAlignment alignment) const;
  View buttonStyle(ButtonStyle style) const;
  View keyboardType(KeyboardType keyboard) const;
  View privacySensitive(bool sensitive = true) const;
  // Sets the colour scheme of this view, and of the window's presentations when set on the root.
  View preferredColorScheme(ColorScheme scheme) const;
  // Hands `value` to every view below, which reads it in its body with ui::environment<T>()
  // (ui/view/environment_value.h): how an app's own values (its palette, its services) flow down
  // the tree, and into the sheets that views below present.
  template <class T>
  View environment(T value) const {
    return environment(std::type_index(typeid(T)), std::make_shared<const T>(std::move(value)));
  }
  View environment(std::type_index type, std::shared_ptr<const void> value) const;

  // Identity and lifecycle.
  View id(std::string_view key) const;
  View onAppear(std::function<void()> action) const;
  View task(std::string id, TaskWork work) const;

  // Presentation.
  View sheet(Binding<bool> isPresented, std::function<View()> content) const;
  View presentationDetents(std::vector<SheetDetent> detents) const;  // on the sheet's content
  View interactiveDismissDisabled(bool disabled = true) const;       // on the sheet's content
  View alert(std::optional<AlertContent> alert, std::function<void()> onDismiss) const;

  // Accessibility.
  View accessibilityLabel(std::string label) const;
  View accessibility(AccessibilityTraits traits) const;

  const std::shared_ptr<const ViewNode>& node() const { return node_; }

 private:
  std::shared_ptr<const ViewNode> node_;
};

namespace detail {

// Unique per type for the life of the process.
template <class T>
uint64_t typeKey() {
  static const char tag = 0;
  return reinterpret_cast<uintptr_t>(&tag);
}

// Builds a composite: derives its identity from `type`, opens its state scope over the bytes of
// `value`, calls `body` and builds the result.
ElementPtr buildComposite(BuildContext& context, uint64_t type, const char* typeName,
                          const void* value, size_t size, const std::function<View()>& body);

template <class T>
class CompositeNode final : public ViewNode {
 public:
  explicit CompositeNode(T value) : value_(std::move(value)) {}
  ElementPtr build(BuildContext& context) const override {
    return buildComposite(context, typeKey<T>(), typeid(T).name(), &value_, sizeof(T),
                          [this] { return View(value_.body()); });
  }

 private:
  T value_;
};

}  // namespace detail

template <CompositeView T>
View::View(T composite) : node_(std::make_shared<detail::CompositeNode<T>>(std::move(composite))) {}

}  // namespace ui
