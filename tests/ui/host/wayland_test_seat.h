#pragma once

#include <memory>

namespace ui::testing {

// Makes sure the compositor has a seat while window tests run: a compositor started without input
// devices (phoc headless) announces none, and a window without one has no clipboard or input
// method. A virtual pointer (wlr-virtual-pointer) made on a connection of this object's own joins
// the compositor's default seat, creating it; it goes when this does. Null where the compositor
// has a seat already or cannot make one.
class WaylandTestSeat {
 public:
  static std::unique_ptr<WaylandTestSeat> ensure();
  ~WaylandTestSeat();
  WaylandTestSeat(const WaylandTestSeat&) = delete;
  WaylandTestSeat& operator=(const WaylandTestSeat&) = delete;

 private:
  WaylandTestSeat() = default;
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace ui::testing
