#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "ui/core/geometry.h"

namespace ui::testing {

// Modifiers by the keymap's names: Shift, Control, Mod1 (Alt) and Mod4 (the logo key).
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool logo = false;
};

// Input as a person gives it, through the compositor: a virtual pointer (wlr-virtual-pointer) and
// a virtual keyboard (virtual-keyboard-v1, with a US keymap made by xkbcommon) on a connection of
// this object's own, which the compositor hands on to the focused window as it does a real mouse
// and keyboard, through wl_pointer and wl_keyboard. phoc offers both; weston and X11 offer neither.
//
// The first virtual device also makes the compositor's seat exist where none did (phoc started
// without input devices announces none, and a window without one has no clipboard or input
// method); the devices go when this does.
class WaylandTestSeat {
 public:
  // Null where the compositor offers neither virtual device.
  static std::unique_ptr<WaylandTestSeat> connect();
  ~WaylandTestSeat();
  WaylandTestSeat(const WaylandTestSeat&) = delete;
  WaylandTestSeat& operator=(const WaylandTestSeat&) = delete;

  // Whether both devices are there, so that taps and keys can go through them.
  bool injects() const;
  // The output's size in points (its mode divided by its scale) and where it starts in the
  // compositor's layout: a window maximised to the only output lies over exactly that.
  Size outputPoints() const;
  Point outputOrigin() const;

  // Moves the pointer to `at`, in the output's points.
  void moveTo(Point at);
  // Presses and lets go of the left button at `at`.
  void tap(Point at);
  // Turns the wheel at `at` by `notches`, positive toward the person (revealing what lies below).
  void turnWheel(Point at, int notches);

  // Presses and lets go of the key that makes `keysym` (an xkb keysym), with `held` down; with
  // the Shift level's modifier too where the keymap has the keysym only there. False when no key
  // of the keymap makes it.
  bool press(std::uint32_t keysym, KeyModifiers held = {});
  // Types `utf8` key by key. False, typing nothing, when a character has no key in the keymap.
  bool type(std::string_view utf8);
  // Holds down the key that makes `keysym` (without modifiers) until release(). False when no
  // key makes it.
  bool hold(std::uint32_t keysym);
  void release();

  // How the compositor repeats a held key, as it tells every client's keyboard: nothing where it
  // does not repeat keys or said nothing.
  struct Repeat {
    int rate = 0;  // per second
    std::chrono::milliseconds delay{0};
  };
  std::optional<Repeat> repeat();

 private:
  WaylandTestSeat() = default;
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace ui::testing
