#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ui/core/geometry.h"
#include "ui/layout/element.h"
#include "ui/layout/tree_writer.h"
#include "ui/view/view.h"

namespace ui {

enum class LayerKind { content, sheet, share, alert };

// The window's content: the root view, filling the window.
struct ContentLayer {};

// A sheet: presented by a view, resting at one of its detents.
struct SheetLayer {
  Identity presenter;
  std::vector<SheetDetent> detents;
  SheetDetent detent = SheetDetent::large;
  bool interactiveDismissDisabled = false;
  std::function<void()> dismiss;
};

// The share panel for an address.
struct ShareLayer {
  std::string url;
};

// An alert and what its button does.
struct AlertLayer {
  AlertContent alert;
  std::function<void()> dismiss;
};

// One presentation layer of the window, back to front: the content, then sheets, then the share
// panel, then an alert. Only the topmost layer takes input.
struct Layer {
  using Kind = LayerKind;
  // What this kind of layer carries; its index is the kind.
  std::variant<ContentLayer, SheetLayer, ShareLayer, AlertLayer> presentation;
  ElementPtr root;
  Rect frame;  // where root is placed, in window points
  // Motion. `key` names the presentation across rebuilds. `presented` runs from 0 (off screen
  // or transparent) to 1 (at rest); `entering` tells a presentation on its way in from one on its
  // way out. A leaving layer is drawn until its exit ends but takes no input; `keptAlive` holds
  // the views and element state its elements still refer to.
  Identity key;
  double presented = 1;
  bool entering = false;
  bool leaving = false;
  std::shared_ptr<const void> keptAlive;

  Kind kind() const { return static_cast<Kind>(presentation.index()); }
  SheetLayer* sheet() { return std::get_if<SheetLayer>(&presentation); }
  const SheetLayer* sheet() const { return std::get_if<SheetLayer>(&presentation); }
  const ShareLayer* share() const { return std::get_if<ShareLayer>(&presentation); }
  const AlertLayer* alert() const { return std::get_if<AlertLayer>(&presentation); }
};

// A layer of the laid-out tree as tests and tools read it.
struct TreeLayer {
  Layer::Kind kind;
  Rect frame;
  std::vector<TreeNode> nodes;
  std::vector<SheetDetent> detents;
  SheetDetent detent = SheetDetent::large;
  bool interactiveDismissDisabled = false;
  AlertContent alert;
  std::string url;
  // How the layer is composited while it moves (an alert fades and scales about its centre), and
  // whether it is on its way out.
  double opacity = 1;
  double scale = 1;
  bool leaving = false;
};

}  // namespace ui
