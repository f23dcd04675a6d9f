#pragma once

#include <memory>

namespace ui::testing {

// The compositor's first output as an output manager sees it (wlr-output-management, which phoc
// offers to settings panels): its scale, read and changed at run time as a person changes it in
// the display settings. On a connection of this object's own.
class WaylandOutputConfiguration {
 public:
  // Null where the compositor offers no output management or has no output.
  static std::unique_ptr<WaylandOutputConfiguration> connect();
  ~WaylandOutputConfiguration();
  WaylandOutputConfiguration(const WaylandOutputConfiguration&) = delete;
  WaylandOutputConfiguration& operator=(const WaylandOutputConfiguration&) = delete;

  double scale() const;
  // Applies `scale` to the output, its mode and place kept. False when the compositor refused
  // or did not answer.
  bool setScale(double scale);

 private:
  WaylandOutputConfiguration() = default;
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace ui::testing
