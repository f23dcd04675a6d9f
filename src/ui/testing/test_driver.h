#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/host/headless_host.h"

namespace ui {

// Drives a root view in process, as a person would: find what is on screen, tap it, type, dismiss,
// wait for background work, read the laid-out tree, write a PNG. Everything acts on the topmost
// layer (what lies under a sheet or an alert cannot be reached), in reading order: top to bottom,
// then left to right.
class TestDriver {
 public:
  explicit TestDriver(View root, Size size = {390, 844});

  HeadlessHost& host() { return host_; }
  Runtime& runtime() { return host_.runtime(); }
  RecordingServices& services() { return host_.services(); }

  std::vector<TreeLayer> tree();
  const TreeLayer& topLayer();
  // The n-th node (from 1) of the top layer whose visible text, accessibility label or system
  // icon name is `text`.
  std::optional<TreeNode> find(std::string_view text, int nth = 1);
  std::vector<TreeNode> findAll(std::string_view text);
  // Every node of every layer, for checks that look beneath a presentation.
  std::vector<TreeNode> findInLayer(Layer::Kind kind, std::string_view text);

  // Taps the n-th match (scrolling it into view first). False when there is none.
  bool tap(std::string_view text, int nth = 1);
  void tapAt(Point point);
  // Replaces the contents of the field with this placeholder. False when there is none.
  bool type(std::string_view placeholder, std::string_view text);
  bool dismiss();
  // Presses a key on the top layer, written as SDL names it ("Tab", "Shift+Tab", "Return",
  // "Space", "Escape"). False for a name that is not a key the toolkit handles.
  bool key(std::string_view name);
  void key(Key key, KeyModifiers modifiers = {});
  bool settle(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  bool writePng(const std::filesystem::path& file, double scale = 3);
  std::string treeJson(double scale = 3) { return host_.treeJson(scale); }

 private:
  HeadlessHost host_;
  std::vector<TreeLayer> tree_;
};

// Reading order used by find(): top to bottom, then left to right.
bool readsBefore(const TreeNode& a, const TreeNode& b);

}  // namespace ui
