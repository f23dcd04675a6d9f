#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace ui {

// The desktop's text size, as GNOME keeps it: `text-scaling-factor` of the
// `org.gnome.desktop.interface` settings, read through GSettings and followed while this object
// lives. Where that schema is not installed (another desktop, a bare system) there is nothing to
// follow and the factor is 1.
//
// Changes arrive on a thread of this object's own, which runs the settings' main context: the
// window's loop need not run a GLib main loop. `onChange` runs there with the new factor; it must
// be quick and may only hand the value over (wake the window's loop, which then reads factor()).
class DesktopTextScale {
 public:
  explicit DesktopTextScale(std::function<void(double)> onChange = {});
  ~DesktopTextScale();
  DesktopTextScale(const DesktopTextScale&) = delete;
  DesktopTextScale& operator=(const DesktopTextScale&) = delete;

  // The factor now: 1 when the setting is not there, and for values that are not a usable
  // factor (not finite, not positive).
  double factor() const { return factor_.load(); }
  // Whether the setting exists here and is being followed.
  bool followed() const { return watcher_ != nullptr; }

  // The setting's value once, without following it; nothing when its schema is not installed.
  static std::optional<double> read();

 private:
  struct Watcher;
  std::atomic<double> factor_{1};
  std::function<void(double)> onChange_;
  std::unique_ptr<Watcher> watcher_;
};

// A usable text scale factor from a setting's value: positive and finite, else 1. Kept within
// what a layout can still hold (0.5 to 3).
double usableTextScale(double factor);

}  // namespace ui
