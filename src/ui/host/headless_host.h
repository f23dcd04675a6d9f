#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "ui/render/display_list.h"
#include "ui/runtime/animation_clock.h"
#include "ui/runtime/host_services.h"
#include "ui/runtime/runtime.h"

namespace ui {

// The runtime without a window: frames are produced on demand and drawn to images. Used by tests,
// benchmarks and the preview tool. Main thread only.
class HeadlessHost {
 public:
  explicit HeadlessHost(View root, Size size = {390, 844});

  Runtime& runtime() { return runtime_; }
  RecordingServices& services() { return services_; }

  // Runs queued main-thread work and brings the frame up to date, animations included, as the
  // window's loop does; when the window would draw now (something it shows changed since the
  // last frame), counts a frame drawn. Returns whether it did.
  bool frame();
  // How many frames the window would have drawn so far: a change that never reaches one is a
  // change the person does not see.
  int framesDrawn() const { return framesDrawn_; }
  // Animations complete at once unless this is called: from then on they run on a clock that
  // stands still until advance() moves it, so a test can look at any instant of one.
  void animate();
  // Moves the animation clock on by `by` and brings the frame up to date.
  void advance(std::chrono::nanoseconds by);
  // Repeats frame() until no background work is running, nothing is queued for the main thread
  // and nothing is left to rebuild, or until `timeout`. Returns whether it settled.
  bool settle(std::chrono::milliseconds timeout = std::chrono::seconds(10));

  DisplayList displayList();
  bool writePng(const std::filesystem::path& file, double scale);
  // Writes the frame as PNG to an open descriptor, from its current position.
  bool writePng(int descriptor, double scale);
  std::string treeJson(double scale);

 private:
  RecordingServices services_;
  ManualAnimationClock clock_;
  Runtime runtime_;
  int framesDrawn_ = 0;
};

}  // namespace ui
