#include "ui/host/headless_host.h"

#include "platform/background_work.h"
#include "platform/main_executor.h"
#include "ui/render/renderer.h"
#include "ui/runtime/tree_json.h"

namespace ui {

HeadlessHost::HeadlessHost(View root, Size size) : runtime_(std::move(root), services_) {
  runtime_.setWindowSize(size);
}

bool HeadlessHost::frame() {
  platform::MainExecutor::shared().drain();
  runtime_.update();
  runtime_.advanceAnimations();
  if (!runtime_.needsFrame()) return false;
  runtime_.frameDrawn();
  ++framesDrawn_;
  return true;
}

void HeadlessHost::animate() {
  runtime_.setAnimationClock(&clock_);
}

void HeadlessHost::advance(std::chrono::nanoseconds by) {
  clock_.advance(by);
  frame();
}

bool HeadlessHost::settle(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  auto& background = platform::BackgroundWork::shared();
  auto& main = platform::MainExecutor::shared();
  for (;;) {
    frame();
    if (background.idle() && main.empty() && !runtime_.needsUpdate()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    background.waitUntilIdle(
        std::min(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now),
                 std::chrono::milliseconds(20)));
  }
}

DisplayList HeadlessHost::displayList() {
  frame();
  return runtime_.displayList();
}

bool HeadlessHost::writePng(const std::filesystem::path& file, double scale) {
  return ui::writePng(displayList(), scale, file);
}

bool HeadlessHost::writePng(int descriptor, double scale) {
  return ui::writePng(displayList(), scale, descriptor);
}

std::string HeadlessHost::treeJson(double scale) {
  frame();
  return ui::treeJson(runtime_.tree(), runtime_.windowSize(), scale, runtime_.colorScheme());
}

}  // namespace ui
