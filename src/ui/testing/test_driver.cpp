#include "ui/testing/test_driver.h"

#include <algorithm>
#include <cmath>

#include "ui/host/key_mapping.h"

namespace ui {
namespace {

bool matches(const TreeNode& node, std::string_view text) {
  // An empty field shows its placeholder as its visible text.
  if (node.kind == "field" && node.placeholder && *node.placeholder == text &&
      node.text.value_or("").empty()) {
    return true;
  }
  return (node.text && *node.text == text) ||
         (node.accessibilityLabel && *node.accessibilityLabel == text) ||
         (node.icon && *node.icon == text);
}

}  // namespace

bool readsBefore(const TreeNode& a, const TreeNode& b) {
  const double ay = std::round(a.frame.y() * 2) / 2;
  const double by = std::round(b.frame.y() * 2) / 2;
  if (ay != by) return ay < by;
  return a.frame.x() < b.frame.x();
}

TestDriver::TestDriver(View root, Size size) : host_(std::move(root), size) {
  host_.frame();
}

std::vector<TreeLayer> TestDriver::tree() {
  host_.frame();
  tree_ = runtime().tree();
  return tree_;
}

const TreeLayer& TestDriver::topLayer() {
  tree();
  // A layer on its way out is still drawn but takes no input.
  const auto top = std::find_if(tree_.rbegin(), tree_.rend(),
                                [](const TreeLayer& layer) { return !layer.leaving; });
  return top == tree_.rend() ? tree_.back() : *top;
}

std::vector<TreeNode> TestDriver::findAll(std::string_view text) {
  std::vector<TreeNode> found;
  for (const TreeNode& node : topLayer().nodes) {
    if (matches(node, text)) found.push_back(node);
  }
  std::stable_sort(found.begin(), found.end(), readsBefore);
  return found;
}

std::optional<TreeNode> TestDriver::find(std::string_view text, int nth) {
  const std::vector<TreeNode> found = findAll(text);
  if (nth < 1 || static_cast<size_t>(nth) > found.size()) return std::nullopt;
  return found[static_cast<size_t>(nth - 1)];
}

std::vector<TreeNode> TestDriver::findInLayer(Layer::Kind kind, std::string_view text) {
  std::vector<TreeNode> found;
  for (const TreeLayer& layer : tree()) {
    if (layer.kind != kind) continue;
    for (const TreeNode& node : layer.nodes) {
      if (matches(node, text)) found.push_back(node);
    }
  }
  return found;
}

void TestDriver::tapAt(Point point) {
  runtime().pointerDown(point);
  runtime().pointerUp(point);
  host_.frame();
}

bool TestDriver::tap(std::string_view text, int nth) {
  std::optional<TreeNode> node = find(text, nth);
  if (!node) return false;
  if (runtime().scrollIntoView(node->frame)) node = find(text, nth);
  if (!node) return false;
  tapAt({node->frame.midX(), node->frame.midY()});
  return true;
}

bool TestDriver::type(std::string_view placeholder, std::string_view text) {
  const auto findField = [&]() -> std::optional<TreeNode> {
    for (const TreeNode& node : topLayer().nodes) {
      if (node.kind == "field" && node.placeholder && *node.placeholder == placeholder) {
        return node;
      }
    }
    return std::nullopt;
  };
  std::optional<TreeNode> field = findField();
  if (!field) return false;
  if (runtime().scrollIntoView(field->frame)) field = findField();
  if (!field) return false;
  tapAt({field->frame.midX(), field->frame.midY()});
  runtime().key(Key::selectAll);
  if (text.empty()) {
    runtime().key(Key::backspace);
  } else {
    runtime().textInput(std::string(text));
  }
  host_.frame();
  return true;
}

bool TestDriver::dismiss() {
  const bool done = runtime().dismissTopPresentation();
  host_.frame();
  return done;
}

bool TestDriver::key(std::string_view name) {
  const std::optional<KeyPress> press = keyPressNamed(name);
  if (!press) return false;
  key(press->key, press->modifiers);
  return true;
}

void TestDriver::key(Key key, KeyModifiers modifiers) {
  runtime().key(key, modifiers);
  host_.frame();
}

bool TestDriver::settle(std::chrono::milliseconds timeout) {
  return host_.settle(timeout);
}

bool TestDriver::writePng(const std::filesystem::path& file, double scale) {
  return host_.writePng(file, scale);
}

}  // namespace ui
