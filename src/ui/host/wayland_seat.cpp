/*
 * Turns a Wayland seat's pointer, keyboard and touch events on one surface into SDL events pushed
 * onto SDL's queue. Listeners holds the static C callbacks; each gets the WaylandSeat as data and
 * updates its state before pushing. That state covers pointer position, held buttons, wheel sums,
 * fingers, the xkb keymap and state, and repeat timing. capabilities creates or destroys the
 * pointer, keyboard and touch objects as the seat gains or loses them. Key repeat runs on a timer
 * rather than on events: the owner asks nextRepeat when to wake and then calls repeatKeys.
 * updateCursor sets the theme's cursor image, or hides it, whenever SDL's cursor visibility or the
 * scale changes.
 */
#include "ui/host/wayland_seat.h"

#include <SDL.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "ui/host/wayland_keys.h"

namespace ui {

namespace {

// Wayland's wheel values are in surface points, ten to a notch, where SDL counts notches.
constexpr double wheelPointsPerNotch = 10;
// The cursor theme's nominal size in points.
constexpr int cursorSize = 24;
// Any id but SDL's own for touches that it turns into mouse events.
constexpr SDL_TouchID touchScreenId = 1;

void push(SDL_Event& event) {
  SDL_PushEvent(&event);
}

// Returns 0 for every other button; button() then passes nothing on.
std::uint8_t sdlButton(std::uint32_t button) {
  switch (button) {
    case BTN_LEFT:
      return SDL_BUTTON_LEFT;
    case BTN_MIDDLE:
      return SDL_BUTTON_MIDDLE;
    case BTN_RIGHT:
      return SDL_BUTTON_RIGHT;
    case BTN_SIDE:
      return SDL_BUTTON_X1;
    case BTN_EXTRA:
      return SDL_BUTTON_X2;
    default:
      return 0;
  }
}

}  // namespace

// self turns the data pointer back into the WaylandSeat given to wl_seat_add_listener and to each
// device's add_listener call.
struct WaylandSeat::Listeners {
  static WaylandSeat& self(void* data) { return *static_cast<WaylandSeat*>(data); }

  // --- pointer
  static void enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                    wl_fixed_t x, wl_fixed_t y) {
    WaylandSeat& seat = self(data);
    // Enters on any other surface are ignored and leave pointerInside_ as it was.
    if (surface != seat.surface_) return;
    seat.pointerInside_ = true;
    // wl_pointer_set_cursor must cite the enter serial, so it is kept apart from serial_, which
    // later input overwrites.
    seat.enterSerial_ = serial;
    seat.pointerAt_ = {wl_fixed_to_double(x), wl_fixed_to_double(y)};
    // Clearing it forces updateCursor to set the cursor anew for this enter, whatever was shown
    // before.
    seat.cursorShown_.reset();
    seat.updateCursor();
  }
  static void leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    self(data).pointerInside_ = false;
  }
  static void motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    WaylandSeat& seat = self(data);
    if (!seat.pointerInside_) return;
    seat.pointerAt_ = {wl_fixed_to_double(x), wl_fixed_to_double(y)};
    seat.updateCursor();
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.state = seat.buttons_;
    // floor rather than truncation: -0.5 becomes -1, where a cast alone would give 0.
    event.motion.x = static_cast<int>(std::floor(seat.pointerAt_.x));
    event.motion.y = static_cast<int>(std::floor(seat.pointerAt_.y));
    push(event);
  }
  static void button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t,
                     std::uint32_t which, std::uint32_t state) {
    WaylandSeat& seat = self(data);
    // serial_ takes the latest input serial even when the button is not passed on.
    seat.serial_ = serial;
    const std::uint8_t button = sdlButton(which);
    if (button == 0 || !seat.pointerInside_) return;
    const bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
    if (pressed) {
      // buttons_ is a mask of SDL_BUTTON bits; motion events report it as their state.
      seat.buttons_ |= SDL_BUTTON(button);
    } else {
      seat.buttons_ &= ~SDL_BUTTON(button);
    }
    SDL_Event event{};
    event.button.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    // Every press counts as a single click.
    event.button.clicks = 1;
    event.button.x = static_cast<int>(std::floor(seat.pointerAt_.x));
    event.button.y = static_cast<int>(std::floor(seat.pointerAt_.y));
    push(event);
  }
  static void axis(void* data, wl_pointer* pointer, std::uint32_t, std::uint32_t which,
                   wl_fixed_t value) {
    WaylandSeat& seat = self(data);
    // A vertical value of 15 is 1.5 notches, which makes wheelY_ go down by 1.5.
    const double notches = wl_fixed_to_double(value) / wheelPointsPerNotch;
    // SDL's positive y reveals what lies above, where Wayland's positive value scrolls down.
    if (which == WL_POINTER_AXIS_VERTICAL_SCROLL) {
      seat.wheelY_ -= notches;
    } else {
      seat.wheelX_ += notches;
    }
    // Before version 5 no frame event gathers an axis event's parts: send it now.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(pointer)) <
        WL_POINTER_FRAME_SINCE_VERSION) {
      frame(data, pointer);
    }
  }
  static void frame(void* data, wl_pointer*) {
    WaylandSeat& seat = self(data);
    // A frame with nothing scrolled pushes nothing.
    if (seat.wheelX_ == 0 && seat.wheelY_ == 0) return;
    if (seat.pointerInside_) {
      SDL_Event event{};
      event.wheel.type = SDL_MOUSEWHEEL;
      event.wheel.preciseX = static_cast<float>(seat.wheelX_);
      event.wheel.preciseY = static_cast<float>(seat.wheelY_);
      // lround rounds halves away from zero, so 1.5 becomes 2 and -1.5 becomes -2; the precise
      // fields keep the fraction.
      event.wheel.x = static_cast<Sint32>(std::lround(seat.wheelX_));
      event.wheel.y = static_cast<Sint32>(std::lround(seat.wheelY_));
      event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      event.wheel.mouseX = static_cast<Sint32>(std::floor(seat.pointerAt_.x));
      event.wheel.mouseY = static_cast<Sint32>(std::floor(seat.pointerAt_.y));
      push(event);
    }
    // Cleared whether or not an event was pushed, so scrolling outside the surface never piles up
    // for later.
    seat.wheelX_ = seat.wheelY_ = 0;
  }
  static void axisSource(void*, wl_pointer*, std::uint32_t) {}
  static void axisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  static void axisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  static void axisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  // The entries are positional and must follow wl_pointer_listener's field order.
  static constexpr wl_pointer_listener pointer{&enter,        &leave,       &motion,     &button,
                                               &axis,         &frame,       &axisSource, &axisStop,
                                               &axisDiscrete, &axisValue120};

  // --- keyboard
  static void keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                     std::uint32_t size) {
    WaylandSeat& seat = self(data);
    // Only xkb v1 text keymaps are taken. The fd is closed on every path.
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0) {
      close(fd);
      return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap* keymap =
        xkb_keymap_new_from_buffer(seat.xkb_, static_cast<const char*>(text), size - 1,
                                   XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (keymap == nullptr) return;
    xkb_state* state = xkb_state_new(keymap);
    if (state == nullptr) {
      xkb_keymap_unref(keymap);
      return;
    }
    // The old keymap and state are released only after the new pair is built, so a failed keymap
    // keeps the previous layout.
    if (seat.state_ != nullptr) xkb_state_unref(seat.state_);
    if (seat.keymap_ != nullptr) xkb_keymap_unref(seat.keymap_);
    seat.keymap_ = keymap;
    seat.state_ = state;
  }
  static void keyboardEnter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface*,
                            wl_array*) {
    self(data).serial_ = serial;
  }
  static void keyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    self(data).stopRepeat();
  }
  static void key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t, std::uint32_t code,
                  std::uint32_t state) {
    WaylandSeat& seat = self(data);
    seat.serial_ = serial;
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
      // Releasing some other key leaves the held key repeating.
      if (seat.repeating_ == code) seat.stopRepeat();
      return;
    }
    seat.key(code, false);
    if (seat.keymap_ != nullptr && seat.repeatRate_ > 0 &&
        xkb_keymap_key_repeats(seat.keymap_, code + 8) != 0) {
      seat.repeating_ = code;
      // The first repeat comes after the delay; later ones follow at the rate's interval in
      // repeatKeys.
      seat.repeatAt_ =
          std::chrono::steady_clock::now() + std::chrono::milliseconds(seat.repeatDelayMs_);
    }
  }
  static void modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                        std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    WaylandSeat& seat = self(data);
    if (seat.state_ != nullptr) {
      // The base and latched groups are passed as 0, and the locked group carries the layout.
      xkb_state_update_mask(seat.state_, depressed, latched, locked, 0, 0, group);
    }
  }
  static void repeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    WaylandSeat& seat = self(data);
    seat.repeatRate_ = rate;
    // New values apply from the next press and any later repeat interval; a repeat already
    // scheduled keeps its time.
    seat.repeatDelayMs_ = delay;
  }
  static constexpr wl_keyboard_listener keyboard{&keymap, &keyboardEnter, &keyboardLeave,
                                                 &key,    &modifiers,     &repeatInfo};

  // --- touch
  static void touchDown(void* data, wl_touch*, std::uint32_t serial, std::uint32_t,
                        wl_surface* surface, std::int32_t id, wl_fixed_t x, wl_fixed_t y) {
    WaylandSeat& seat = self(data);
    seat.serial_ = serial;
    if (surface != seat.surface_) return;
    const Point at{wl_fixed_to_double(x), wl_fixed_to_double(y)};
    // The last position is kept per id, because touch up carries no coordinates.
    seat.fingers_[id] = at;
    seat.finger(SDL_FINGERDOWN, id, at);
  }
  static void touchUp(void* data, wl_touch*, std::uint32_t serial, std::uint32_t, std::int32_t id) {
    WaylandSeat& seat = self(data);
    seat.serial_ = serial;
    const auto found = seat.fingers_.find(id);
    // Ids not in fingers_ (for example, touches that began on another surface) are ignored.
    if (found == seat.fingers_.end()) return;
    const Point at = found->second;
    seat.fingers_.erase(found);
    seat.finger(SDL_FINGERUP, id, at);
  }
  static void touchMotion(void* data, wl_touch*, std::uint32_t, std::int32_t id, wl_fixed_t x,
                          wl_fixed_t y) {
    WaylandSeat& seat = self(data);
    const auto found = seat.fingers_.find(id);
    if (found == seat.fingers_.end()) return;
    found->second = {wl_fixed_to_double(x), wl_fixed_to_double(y)};
    seat.finger(SDL_FINGERMOTION, id, found->second);
  }
  static void touchFrame(void*, wl_touch*) {}
  static void touchCancel(void* data, wl_touch*) {
    // The compositor took the touches for a gesture of its own: they end where they are, and what
    // they were doing is not done (a finger resting on a button does not tap it).
    WaylandSeat& seat = self(data);
    // A cancel with no finger down pushes nothing.
    if (seat.fingers_.empty()) return;
    seat.fingers_.clear();
    SDL_Event event{};
    // The program's own event type, registered once through touchesCancelledEvent.
    event.type = touchesCancelledEvent();
    push(event);
  }
  static void touchShape(void*, wl_touch*, std::int32_t, wl_fixed_t, wl_fixed_t) {}
  static void touchOrientation(void*, wl_touch*, std::int32_t, wl_fixed_t) {}
  // The entries are positional and must follow wl_touch_listener's field order.
  static constexpr wl_touch_listener touch{&touchDown,   &touchUp,    &touchMotion,     &touchFrame,
                                           &touchCancel, &touchShape, &touchOrientation};

  // --- seat
  static void capabilities(void* data, wl_seat* wlSeat, std::uint32_t caps) {
    WaylandSeat& seat = self(data);
    const bool pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
    const bool keyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool touch = (caps & WL_SEAT_CAPABILITY_TOUCH) != 0;
    // Each device is created when its capability appears and destroyed when it goes; the null
    // checks keep repeated capability events from creating a device twice.
    if (pointer && seat.pointer_ == nullptr) {
      seat.pointer_ = wl_seat_get_pointer(wlSeat);
      wl_pointer_add_listener(seat.pointer_, &Listeners::pointer, data);
    } else if (!pointer && seat.pointer_ != nullptr) {
      wl_pointer_destroy(seat.pointer_);
      seat.pointer_ = nullptr;
      // With no pointer, later motion and button events cannot arrive, and updateCursor stops at
      // its first check.
      seat.pointerInside_ = false;
    }
    if (keyboard && seat.keyboard_ == nullptr) {
      seat.keyboard_ = wl_seat_get_keyboard(wlSeat);
      wl_keyboard_add_listener(seat.keyboard_, &Listeners::keyboard, data);
    } else if (!keyboard && seat.keyboard_ != nullptr) {
      wl_keyboard_destroy(seat.keyboard_);
      seat.keyboard_ = nullptr;
      // Stops any repeat, so no key keeps repeating once the keyboard is gone.
      seat.stopRepeat();
    }
    if (touch && seat.touch_ == nullptr) {
      seat.touch_ = wl_seat_get_touch(wlSeat);
      wl_touch_add_listener(seat.touch_, &Listeners::touch, data);
    } else if (!touch && seat.touch_ != nullptr) {
      wl_touch_destroy(seat.touch_);
      seat.touch_ = nullptr;
    }
  }
  static void name(void*, wl_seat*, const char*) {}
  static constexpr wl_seat_listener seat{&capabilities, &name};
};

// Registers the seat listener only; the devices come with the capabilities event in a later
// dispatch.
WaylandSeat::WaylandSeat(wl_seat* seat, wl_surface* surface, wl_compositor* compositor, wl_shm* shm,
                         std::function<Size()> windowPoints, std::function<int()> scale)
    : seat_(seat),
      surface_(surface),
      compositor_(compositor),
      shm_(shm),
      windowPoints_(std::move(windowPoints)),
      scale_(std::move(scale)),
      xkb_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  wl_seat_add_listener(seat_, &Listeners::seat, this);
}

// SDL_RegisterEvents runs once, on the first call, so every seat and every caller gets the same
// type.
std::uint32_t WaylandSeat::touchesCancelledEvent() {
  static const std::uint32_t type = SDL_RegisterEvents(1);
  return type;
}

// Releases the xkb state before the keymap it was made from, and both before the context.
WaylandSeat::~WaylandSeat() {
  if (pointer_ != nullptr) wl_pointer_destroy(pointer_);
  if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
  if (touch_ != nullptr) wl_touch_destroy(touch_);
  if (cursorSurface_ != nullptr) wl_surface_destroy(cursorSurface_);
  if (cursorTheme_ != nullptr) wl_cursor_theme_destroy(cursorTheme_);
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  if (xkb_ != nullptr) xkb_context_unref(xkb_);
}

// Positions become fractions of the window's size in points: 200 across a 400-point window gives
// 0.5. A window with no size skips the event instead of dividing by zero.
void WaylandSeat::finger(std::uint32_t type, std::int32_t id, Point at) {
  const Size window = windowPoints_();
  if (window.width <= 0 || window.height <= 0) return;
  SDL_Event event{};
  event.tfinger.type = type;
  event.tfinger.touchId = touchScreenId;
  event.tfinger.fingerId = id;
  event.tfinger.x = static_cast<float>(at.x / window.width);
  event.tfinger.y = static_cast<float>(at.y / window.height);
  // Lifting a finger reports no pressure; every other touch event reports full pressure.
  event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
  push(event);
}

// Used both for presses and, with repeated set, from repeatKeys. Only SDL_KEYDOWN is ever pushed;
// releases produce no SDL event.
void WaylandSeat::key(std::uint32_t code, bool repeated) {
  if (state_ == nullptr) return;
  const xkb_keycode_t keycode = code + 8;
  const WaylandModifiers held{
      .shift =
          xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0,
      .ctrl = xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0,
      .alt = xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0,
      .logo = xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_LOGO, XKB_STATE_MODS_EFFECTIVE) > 0,
  };
  // Keys without an SDL keycode push no key event but may still type text below.
  if (const auto sym = sdlKeycodeForKeysym(xkb_state_key_get_one_sym(state_, keycode))) {
    SDL_Event event{};
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeated ? 1 : 0;
    event.key.keysym.sym = *sym;
    event.key.keysym.mod = sdlModifiers(held);
    push(event);
  }
  // Text as typed, where a field takes it; shortcuts type nothing.
  if (SDL_IsTextInputActive() != SDL_TRUE || held.ctrl || held.logo) return;
  char text[SDL_TEXTINPUTEVENT_TEXT_SIZE] = {};
  // The buffer is sized to SDL's text field, so the whole array can be copied into the event.
  xkb_state_key_get_utf8(state_, keycode, text, sizeof text);
  if (!isTypedText(text)) return;
  SDL_Event event{};
  event.text.type = SDL_TEXTINPUT;
  std::memcpy(event.text.text, text, sizeof text);
  push(event);
}

// Empty while no key repeats; otherwise the time the next repeat is due.
std::optional<std::chrono::steady_clock::time_point> WaylandSeat::nextRepeat() const {
  if (!repeating_) return std::nullopt;
  return repeatAt_;
}

void WaylandSeat::repeatKeys() {
  const auto now = std::chrono::steady_clock::now();
  // A rate of 25 per second gives 40000 microseconds; max guards against a rate of 0.
  const auto interval = std::chrono::microseconds(1'000'000 / std::max(repeatRate_, 1));
  // Catches up on missed repeats: running 100 ms late at 40 ms intervals sends the ones due at 0,
  // 40 and 80 ms.
  while (repeating_ && repeatAt_ <= now) {
    key(*repeating_, true);
    repeatAt_ += interval;
  }
}

// Does nothing while no pointer is inside the surface.
void WaylandSeat::updateCursor() {
  if (pointer_ == nullptr || !pointerInside_) return;
  const bool show = SDL_ShowCursor(SDL_QUERY) != SDL_DISABLE;
  const int scale = std::max(1, scale_());
  // Returns early when visibility is unchanged and the cursor is either hidden or already drawn at
  // this scale.
  if (cursorShown_ == show && (!show || cursorScale_ == scale)) return;
  cursorShown_ = show;
  if (!show) {
    // A null surface hides the cursor.
    wl_pointer_set_cursor(pointer_, enterSerial_, nullptr, 0, 0);
    return;
  }
  if (cursorTheme_ == nullptr || cursorScale_ != scale) {
    if (cursorTheme_ != nullptr) wl_cursor_theme_destroy(cursorTheme_);
    const char* size = std::getenv("XCURSOR_SIZE");
    // A positive XCURSOR_SIZE overrides the default of 24; 32 at scale 2 loads a 64-pixel theme.
    const int points = size != nullptr && std::atoi(size) > 0 ? std::atoi(size) : cursorSize;
    cursorTheme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), points * scale, shm_);
    cursorScale_ = scale;
  }
  wl_cursor* cursor = nullptr;
  if (cursorTheme_ != nullptr) {
    // Tries "default" and falls back to "left_ptr".
    cursor = wl_cursor_theme_get_cursor(cursorTheme_, "default");
    if (cursor == nullptr) cursor = wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr");
  }
  if (cursor == nullptr || cursor->image_count == 0) return;
  wl_cursor_image* image = cursor->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (buffer == nullptr) return;
  if (cursorSurface_ == nullptr) cursorSurface_ = wl_compositor_create_surface(compositor_);
  // The buffer scale makes the 64-pixel image show at 32 points; the hotspot is divided by the
  // same scale into surface points.
  wl_surface_set_buffer_scale(cursorSurface_, scale);
  wl_surface_attach(cursorSurface_, buffer, 0, 0);
  wl_surface_damage(cursorSurface_, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(cursorSurface_);
  wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_,
                        static_cast<std::int32_t>(image->hotspot_x) / scale,
                        static_cast<std::int32_t>(image->hotspot_y) / scale);
}

}  // namespace ui
