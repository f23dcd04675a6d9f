#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "ui/core/geometry.h"

struct wl_compositor;
struct wl_cursor_theme;
struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct wl_touch;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace ui {

// A Wayland seat's pointer, keyboard and touch screen as they act on one window, turned into the
// SDL events the window host handles from every display server: mouse buttons, motion and wheel
// in window points, fingers as shares of the window's size, key presses with SDL's keycodes and
// modifiers (through the compositor's keymap, repeating as the compositor says), and typed text
// while text input is on. Main thread only.
class WaylandSeat {
 public:
  // `windowPoints` and `scale` tell the window's size in points and its buffer scale now.
  WaylandSeat(wl_seat* seat, wl_surface* surface, wl_compositor* compositor, wl_shm* shm,
              std::function<Size()> windowPoints, std::function<int()> scale);
  ~WaylandSeat();
  WaylandSeat(const WaylandSeat&) = delete;
  WaylandSeat& operator=(const WaylandSeat&) = delete;

  // The SDL event type the seat queues when the compositor takes every touch on the window for a
  // gesture of its own (wl_touch.cancel), for which SDL has none: the touches end without acting.
  static std::uint32_t touchesCancelledEvent();

  // The serial of the last input event, which requests such as setting the selection quote.
  std::uint32_t lastSerial() const { return serial_; }
  // When a held key repeats next, if one does.
  std::optional<std::chrono::steady_clock::time_point> nextRepeat() const;
  // Repeats the held key as often as came due.
  void repeatKeys();
  // Shows the pointer's image, or hides it where SDL_ShowCursor turned it off.
  void updateCursor();

 private:
  struct Listeners;
  void key(std::uint32_t code, bool repeated);
  void finger(std::uint32_t type, std::int32_t id, Point at);
  void stopRepeat() { repeating_.reset(); }

  wl_seat* seat_;
  wl_surface* surface_;
  wl_compositor* compositor_;
  wl_shm* shm_;
  std::function<Size()> windowPoints_;
  std::function<int()> scale_;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_touch* touch_ = nullptr;
  std::uint32_t serial_ = 0;

  // The pointer over our surface: where, which buttons, and its image.
  bool pointerInside_ = false;
  std::uint32_t enterSerial_ = 0;
  Point pointerAt_;
  std::uint32_t buttons_ = 0;  // SDL_BUTTON masks
  double wheelX_ = 0;
  double wheelY_ = 0;
  wl_surface* cursorSurface_ = nullptr;
  wl_cursor_theme* cursorTheme_ = nullptr;
  int cursorScale_ = 0;
  std::optional<bool> cursorShown_;
  std::map<std::int32_t, Point> fingers_;  // down now, and where each last was in points

  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  int repeatRate_ = 25;  // per second; 0 for none
  int repeatDelayMs_ = 600;
  std::optional<std::uint32_t> repeating_;
  std::chrono::steady_clock::time_point repeatAt_;
};

}  // namespace ui
