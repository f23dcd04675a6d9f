/*
 * Turns the laid-out layers of a frame into the flat AccessibleModel that readers are shown. Item
 * 0 is the window, and each layer not on its way out gets an item below it. A ModelBuilder then
 * walks that layer's nodes, giving scrolls, pickers, groups, controls and texts a role and passing
 * every other node through to its children. Items refer to their parent and children by index into
 * model.items, and indexOfKey maps each key to that index. Keys hash from node identity and role,
 * so a node keeps its key from frame to frame, which lets accessibleChanges pair items up.
 */
#include "ui/accessibility/accessible_model.h"

#include <algorithm>
#include <optional>

#include "ui/core/hash.h"

namespace ui {
namespace {

// What a named group hands down to the one control it wraps.
struct GroupTraits {
  // Empty when the group has no accessibility label; the three optionals pass on only what the
  // group itself was given.
  std::string label;
  std::optional<std::string> role;
  std::optional<bool> checked;
  std::optional<bool> selected;
};

bool isControl(const std::string& kind) {
  return kind == "button" || kind == "link" || kind == "shareLink" || kind == "segment" ||
         kind == "field";
}

class ModelBuilder {
 public:
  ModelBuilder(AccessibleModel& model, const TreeLayer& layer, Rect window)
      : model_(model), nodes_(layer.nodes), children_(layer.nodes.size()), window_(window) {
    // Children lists keep node order, which is the reading order; a node whose parent index is
    // negative or out of range is treated as a root.
    for (size_t i = 0; i < nodes_.size(); ++i) {
      const int parent = nodes_[i].parent;
      if (parent >= 0 && static_cast<size_t>(parent) < nodes_.size()) {
        children_[static_cast<size_t>(parent)].push_back(static_cast<int>(i));
      } else {
        roots_.push_back(static_cast<int>(i));
      }
    }
  }

  void build(int layerItem) {
    for (const int root : roots_) visit(root, layerItem, window_, nullptr);
  }

 private:
  // Traits reach a control only through nodes that add no item of their own; scrolls, pickers, tab
  // lists and panels pass none on.
  void visit(int index, int parentItem, Rect clip, const GroupTraits* traits) {
    const TreeNode& node = nodes_[static_cast<size_t>(index)];
    const std::string& kind = node.kind;
    if (kind == "scroll") {
      const int item = add(node, AccessibleRole::scrollPane, parentItem, clip);
      // Inside a scroll the clip narrows to its frame, so content scrolled out of it is marked not
      // showing; a picker keeps the outer clip.
      visitChildren(index, item, intersection(clip, node.frame), nullptr);
    } else if (kind == "picker") {
      const int item = add(node, AccessibleRole::radioGroup, parentItem, clip);
      visitChildren(index, item, clip, nullptr);
    } else if (kind == "group") {
      visitGroup(index, parentItem, clip);
    } else if (isControl(kind)) {
      addControl(index, parentItem, clip, traits);
    } else if (kind == "text") {
      if (node.text && !node.text->empty()) {
        const int item = add(node, AccessibleRole::label, parentItem, clip);
        itemAt(item).name = *node.text;
      }
    } else {
      // Shapes, icons and the layer's chrome are read only as part of what they label.
      visitChildren(index, parentItem, clip, traits);
    }
  }

  void visitChildren(int index, int parentItem, Rect clip, const GroupTraits* traits) {
    for (const int child : children_[static_cast<size_t>(index)]) {
      visit(child, parentItem, clip, traits);
    }
  }

  void visitGroup(int index, int parentItem, Rect clip) {
    const TreeNode& node = nodes_[static_cast<size_t>(index)];
    const std::string label = node.accessibilityLabel.value_or("");
    // A tab list always becomes its own item, however many controls it holds.
    if (node.role == "tabList") {
      const int item = add(node, AccessibleRole::pageTabList, parentItem, clip);
      itemAt(item).name = label;
      visitChildren(index, item, clip, nullptr);
      return;
    }
    const int controls = countControls(index);
    // With exactly one control below, the group adds no item, and its label, role hint and states
    // go down to that control for the whole descent.
    if (controls == 1) {
      // A label or role given to a control from outside it: the control carries it.
      const GroupTraits traits{label, node.role, node.checked, node.selected};
      visitChildren(index, parentItem, clip, &traits);
      return;
    }
    if (controls > 1) {
      const int item = add(node, AccessibleRole::panel, parentItem, clip);
      itemAt(item).name = label;
      visitChildren(index, item, clip, nullptr);
      return;
    }
    // A group without controls is read as one thing.
    const std::string texts = textsIn(index);
    AccessibleRole role = AccessibleRole::label;
    if (node.role == "heading") role = AccessibleRole::heading;
    // For example, a group with role "image", texts "4.2%" and label "Chart" becomes an image
    // named and described "Chart", while one with no role and the texts "Balance" and "$10"
    // becomes a label named "Balance $10".
    if (node.role == "image" || (!node.role && texts.empty())) role = AccessibleRole::image;
    const std::string name = texts.empty() || role == AccessibleRole::image ? label : texts;
    // Nothing is added when both the chosen name and the label are empty, as for an unlabelled
    // group without texts or an unlabelled image.
    if (name.empty() && label.empty()) return;
    const int item = add(node, role, parentItem, clip);
    itemAt(item).name = name.empty() ? label : name;
    if (role == AccessibleRole::image) itemAt(item).description = label;
  }

  void addControl(int index, int parentItem, Rect clip, const GroupTraits* traits) {
    const TreeNode& node = nodes_[static_cast<size_t>(index)];
    const std::string& kind = node.kind;
    const std::optional<std::string> hint = traits ? traits->role : std::nullopt;
    AccessibleRole role = AccessibleRole::pushButton;
    if (kind == "link") role = AccessibleRole::link;
    if (kind == "segment") role = AccessibleRole::radioButton;
    if (kind == "field") role = AccessibleRole::entry;
    // A group's "tab" or "toggle" hint is applied last, so it overrides the role the node's own
    // kind gave.
    if (hint == "tab") role = AccessibleRole::pageTab;
    if (hint == "toggle") role = AccessibleRole::toggleButton;

    const int item = add(node, role, parentItem, clip);
    AccessibleItem& it = itemAt(item);
    it.states.focusable = true;
    it.states.focused = node.focused;
    const std::string outside = traits ? traits->label : std::string();
    // Entries take their value and placeholder, are named by the outside label or else the
    // placeholder, and are not marked actionable.
    if (role == AccessibleRole::entry) {
      it.text = node.text.value_or("");
      it.placeholder = node.placeholder.value_or("");
      it.name = !outside.empty() ? outside : it.placeholder;
      it.states.editable = true;
      return;
    }
    it.actionable = true;
    // Name precedence is the control's own texts, then the first accessibility label inside it,
    // then the wrapping group's label, so an icon-only button labelled "Close" is read as "Close".
    std::string name = textsIn(index);
    if (name.empty()) name = labelIn(index);
    if (name.empty()) name = outside;
    it.name = std::move(name);
    if (role == AccessibleRole::pageTab) {
      it.states.selectable = true;
      it.states.selected = (traits && traits->selected.value_or(false)) || node.selected == true;
    }
    if (role == AccessibleRole::radioButton) {
      it.states.checkable = true;
      it.states.checked = node.selected == true;
    }
    if (role == AccessibleRole::toggleButton) {
      it.states.checkable = true;
      it.states.checked = traits && traits->checked.value_or(false);
    }
  }

  // Counts controls anywhere below `index` without looking inside a control, so a button nested in
  // a button counts once.
  int countControls(int index) const {
    int count = 0;
    for (const int child : children_[static_cast<size_t>(index)]) {
      if (isControl(nodes_[static_cast<size_t>(child)].kind)) {
        ++count;
      } else {
        count += countControls(child);
      }
    }
    return count;
  }

  // The visible texts of a subtree, in reading order.
  std::string textsIn(int index) const {
    std::string joined;
    for (const int child : children_[static_cast<size_t>(index)]) {
      const TreeNode& node = nodes_[static_cast<size_t>(child)];
      // Text nodes give their own text and are not searched further; any other node contributes
      // the texts below it, joined by single spaces with empty parts skipped.
      std::string part = node.kind == "text" ? node.text.value_or("") : textsIn(child);
      if (part.empty()) continue;
      if (!joined.empty()) joined += ' ';
      joined += part;
    }
    return joined;
  }

  // Depth-first: a child's own non-empty label wins over anything inside it, and an earlier child
  // wins over a later one.
  std::string labelIn(int index) const {
    for (const int child : children_[static_cast<size_t>(index)]) {
      const TreeNode& node = nodes_[static_cast<size_t>(child)];
      if (node.accessibilityLabel && !node.accessibilityLabel->empty()) {
        return *node.accessibilityLabel;
      }
      std::string inner = labelIn(child);
      if (!inner.empty()) return inner;
    }
    return {};
  }

  static Rect intersection(Rect a, Rect b) {
    const double x = std::max(a.x(), b.x());
    const double y = std::max(a.y(), b.y());
    const double right = std::min(a.maxX(), b.maxX());
    const double bottom = std::min(a.maxY(), b.maxY());
    // Widths and heights are clamped at zero: (0,0,100,100) and (150,0,50,50) give x 150 and a
    // right edge of 100, so width 0, which add() reads as not showing.
    return {{x, y}, {std::max(0.0, right - x), std::max(0.0, bottom - y)}};
  }

  int add(const TreeNode& node, AccessibleRole role, int parentItem, Rect clip) {
    AccessibleItem item;
    // The key depends on node identity and role, not on position, so it stays put while siblings
    // come and go; a key already in this model is rehashed until it is free.
    item.key = hashCombine(node.identity, static_cast<std::uint64_t>(role) + 0x51);
    while (model_.indexOfKey.count(item.key) != 0) item.key = hashCombine(item.key, 0x2b);
    item.role = role;
    item.frame = node.frame;
    const Rect seen = intersection(clip, node.frame);
    // Showing means the node's frame overlaps the clip with positive area; the item still keeps
    // its full frame.
    item.states.showing = seen.width() > 0 && seen.height() > 0;
    item.privacySensitive = node.privacySensitive;
    item.parent = parentItem;
    const int index = static_cast<int>(model_.items.size());
    model_.indexOfKey.emplace(item.key, index);
    model_.items.push_back(std::move(item));
    model_.items[static_cast<size_t>(parentItem)].children.push_back(index);
    return index;
  }

  AccessibleItem& itemAt(int index) { return model_.items[static_cast<size_t>(index)]; }

  AccessibleModel& model_;
  const std::vector<TreeNode>& nodes_;
  std::vector<std::vector<int>> children_;
  std::vector<int> roots_;
  Rect window_;
};

// The first text of a presentation, which is its title.
std::string firstText(const AccessibleModel& model, int index) {
  // Searches depth-first for the first label or heading, checking a child's own role before its
  // descendants; empty when there is none.
  for (const int child : model.items[static_cast<size_t>(index)].children) {
    const AccessibleItem& item = model.items[static_cast<size_t>(child)];
    if (item.role == AccessibleRole::label || item.role == AccessibleRole::heading) {
      return item.name;
    }
    std::string inner = firstText(model, child);
    if (!inner.empty()) return inner;
  }
  return {};
}

}  // namespace

const char* accessibleRoleName(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::frame:
      return "frame";
    case AccessibleRole::panel:
      return "panel";
    case AccessibleRole::scrollPane:
      return "scroll pane";
    case AccessibleRole::label:
      return "label";
    case AccessibleRole::heading:
      return "heading";
    case AccessibleRole::image:
      return "image";
    case AccessibleRole::pushButton:
      return "push button";
    case AccessibleRole::toggleButton:
      return "toggle button";
    case AccessibleRole::link:
      return "link";
    case AccessibleRole::pageTabList:
      return "page tab list";
    case AccessibleRole::pageTab:
      return "page tab";
    case AccessibleRole::entry:
      return "entry";
    case AccessibleRole::radioGroup:
      return "radio group";
    case AccessibleRole::radioButton:
      return "radio button";
    case AccessibleRole::dialog:
      return "dialog";
    case AccessibleRole::alert:
      return "alert";
  }
  return "";
}

AccessibleModel accessibleModel(const std::vector<TreeLayer>& layers, Size window,
                                const std::string& title) {
  AccessibleModel model;
  const Rect windowRect{{0, 0}, window};
  AccessibleItem frame;
  frame.key = accessibleWindowKey;
  frame.role = AccessibleRole::frame;
  frame.name = title;
  frame.frame = windowRect;
  frame.states.showing = true;
  model.items.push_back(frame);
  model.indexOfKey.emplace(frame.key, 0);

  // A presentation is keyed by its kind and how many of that kind lie below it; layers on their
  // way out count for nothing, so an alert keeps its key when the sheet below it finishes leaving.
  std::unordered_map<int, std::uint64_t> shownOfKind;
  for (const TreeLayer& layer : layers) {
    if (layer.leaving) continue;
    // With a content layer, a sheet and an alert shown, each has ordinal 0, and a second sheet
    // would get 1; an alert's key depends only on the alerts below it.
    const std::uint64_t ordinal = shownOfKind[static_cast<int>(layer.kind)]++;
    AccessibleItem item;
    item.key = hashCombine(0x1a7e5, static_cast<std::uint64_t>(layer.kind) * 64 + ordinal);
    item.frame = layer.frame;
    item.states.showing = true;
    item.parent = 0;
    switch (layer.kind) {
      case Layer::Kind::content:
        item.role = AccessibleRole::panel;
        break;
      case Layer::Kind::sheet:
      case Layer::Kind::share:
        item.role = AccessibleRole::dialog;
        item.states.modal = true;
        break;
      case Layer::Kind::alert:
        item.role = AccessibleRole::alert;
        item.states.modal = true;
        item.name = layer.alert.title;
        item.description = layer.alert.message;
        break;
    }
    const int index = static_cast<int>(model.items.size());
    model.indexOfKey.emplace(item.key, index);
    model.items.push_back(std::move(item));
    model.items[0].children.push_back(index);
    // The layer's item is pushed before its nodes are built so they can name its index as their
    // parent.
    ModelBuilder(model, layer, windowRect).build(index);
    AccessibleItem& built = model.items[static_cast<size_t>(index)];
    // Sheets and share layers take as their name the first label or heading found below them once
    // built, or an empty name when there is none.
    if (built.role == AccessibleRole::dialog) built.name = firstText(model, index);
  }
  return model;
}

}  // namespace ui
