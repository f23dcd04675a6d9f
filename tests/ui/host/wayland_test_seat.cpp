#include "wayland_test_seat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace ui::testing {
namespace {

const wl_interface* noTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// wlr-virtual-pointer-unstable-v1 as compositors announce it: a pointer made with no seat named
// joins the compositor's default seat.
const wl_message virtualPointerRequests[] = {
    {"motion", "uff", noTypes},   {"motion_absolute", "uuuuu", noTypes},
    {"button", "uuu", noTypes},   {"axis", "uuf", noTypes},
    {"frame", "", noTypes},       {"axis_source", "u", noTypes},
    {"axis_stop", "uu", noTypes}, {"axis_discrete", "uufi", noTypes},
    {"destroy", "", noTypes}};
const wl_interface virtualPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9,
                                              virtualPointerRequests,    0, nullptr};
const wl_interface* createPointerTypes[] = {&wl_seat_interface, &virtualPointerInterface};
const wl_message pointerManagerRequests[] = {{"create_virtual_pointer", "?on", createPointerTypes},
                                             {"destroy", "", noTypes}};
const wl_interface pointerManagerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, pointerManagerRequests, 0, nullptr};
enum PointerRequest : std::uint32_t {
  motionAbsolute = 1,
  button = 2,
  frame = 4,
  axisSource = 5,
  axisDiscrete = 7,
  pointerDestroy = 8
};
// A wheel's notch, in the surface points Wayland measures scrolling in.
constexpr double pointsPerNotch = 10;

// virtual-keyboard-unstable-v1: a keyboard on a given seat, whose keymap the client uploads.
const wl_message virtualKeyboardRequests[] = {{"keymap", "uhu", noTypes},
                                              {"key", "uuu", noTypes},
                                              {"modifiers", "uuuu", noTypes},
                                              {"destroy", "", noTypes}};
const wl_interface virtualKeyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4,
                                               virtualKeyboardRequests,   0, nullptr};
const wl_interface* createKeyboardTypes[] = {&wl_seat_interface, &virtualKeyboardInterface};
const wl_message keyboardManagerRequests[] = {
    {"create_virtual_keyboard", "on", createKeyboardTypes}};
const wl_interface keyboardManagerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1,
                                               keyboardManagerRequests,           0, nullptr};
enum KeyboardRequest : std::uint32_t { keymap = 0, key = 1, modifiers = 2, keyboardDestroy = 3 };

// Absolute positions go as fractions of the layout with this many steps to a point.
constexpr std::uint32_t stepsPerPoint = 64;

std::uint32_t milliseconds() {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// The code points of UTF-8 text; nothing for text that is not UTF-8.
std::optional<std::vector<char32_t>> codePoints(std::string_view utf8) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
    if (i + static_cast<std::size_t>(length) > utf8.size()) return std::nullopt;
    char32_t point = length == 1 ? lead : lead & (0x7f >> length);
    for (int k = 1; k < length; ++k) {
      point =
          (point << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3f);
    }
    points.push_back(point);
    i += static_cast<std::size_t>(length);
  }
  return points;
}

}  // namespace

struct WaylandTestSeat::Connection {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_proxy* pointerManager = nullptr;
  wl_proxy* keyboardManager = nullptr;
  wl_proxy* pointer = nullptr;
  wl_proxy* keyboard = nullptr;
  wl_seat* seat = nullptr;
  std::uint32_t seatName = 0;
  wl_output* output = nullptr;
  int outputX = 0;
  int outputY = 0;
  int outputWidth = 0;  // pixels
  int outputHeight = 0;
  int outputScaleFactor = 1;

  xkb_context* xkb = nullptr;
  xkb_keymap* xkbKeymap = nullptr;
  std::optional<xkb_keycode_t> held;

  // The compositor's word on key repeat, through a keyboard of this connection's own.
  wl_keyboard* listening = nullptr;
  std::optional<Repeat> repeat;

  ~Connection() {
    if (listening != nullptr) wl_keyboard_destroy(listening);
    if (pointer != nullptr)
      wl_proxy_marshal_flags(pointer, pointerDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    if (keyboard != nullptr)
      wl_proxy_marshal_flags(keyboard, keyboardDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    if (pointerManager != nullptr) wl_proxy_destroy(pointerManager);
    if (keyboardManager != nullptr) wl_proxy_destroy(keyboardManager);
    if (output != nullptr) wl_output_destroy(output);
    if (seat != nullptr) wl_seat_destroy(seat);
    if (registry != nullptr) wl_registry_destroy(registry);
    if (display != nullptr) {
      wl_display_roundtrip(display);
      wl_display_disconnect(display);
    }
    if (xkbKeymap != nullptr) xkb_keymap_unref(xkbKeymap);
    if (xkb != nullptr) xkb_context_unref(xkb);
  }

  // Waits until the compositor has handled every request sent, and so has sent the focused
  // window what they made.
  void sync() { wl_display_roundtrip(display); }

  static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t) {
    auto* self = static_cast<Connection*>(data);
    const std::string_view kind = interface;
    if (kind == wl_seat_interface.name && self->seatName == 0) {
      self->seatName = name;
    } else if (kind == wl_output_interface.name && self->output == nullptr) {
      self->output =
          static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
      wl_output_add_listener(self->output, &outputListener, self);
    } else if (kind == pointerManagerInterface.name && self->pointerManager == nullptr) {
      self->pointerManager =
          static_cast<wl_proxy*>(wl_registry_bind(registry, name, &pointerManagerInterface, 1));
    } else if (kind == keyboardManagerInterface.name && self->keyboardManager == nullptr) {
      self->keyboardManager =
          static_cast<wl_proxy*>(wl_registry_bind(registry, name, &keyboardManagerInterface, 1));
    }
  }
  static void globalRemove(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener registryListener{&global, &globalRemove};

  static void geometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                       std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {
    auto* self = static_cast<Connection*>(data);
    self->outputX = x;
    self->outputY = y;
  }
  static void mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                   std::int32_t height, std::int32_t) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    auto* self = static_cast<Connection*>(data);
    self->outputWidth = width;
    self->outputHeight = height;
  }
  static void outputDone(void*, wl_output*) {}
  static void outputScale(void* data, wl_output*, std::int32_t factor) {
    static_cast<Connection*>(data)->outputScaleFactor = factor > 0 ? factor : 1;
  }
  static constexpr wl_output_listener outputListener{
      .geometry = geometry, .mode = mode, .done = outputDone, .scale = outputScale};

  static void keymapEvent(void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) {
    close(fd);
  }
  static void enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
  static void leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
  static void keyEvent(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                       std::uint32_t) {}
  static void modifiersEvent(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                             std::uint32_t, std::uint32_t) {}
  static void repeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    auto* self = static_cast<Connection*>(data);
    if (rate > 0) {
      self->repeat = Repeat{rate, std::chrono::milliseconds(delay)};
    } else {
      self->repeat.reset();
    }
  }
  static constexpr wl_keyboard_listener keyboardListener{
      &keymapEvent, &enter, &leave, &keyEvent, &modifiersEvent, &repeatInfo};

  // The US layout, uploaded as the virtual keyboard's keymap.
  bool makeKeyboard() {
    xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (xkb == nullptr) return false;
    const xkb_rule_names names{
        .rules = "evdev", .model = "pc105", .layout = "us", .variant = "", .options = ""};
    xkbKeymap = xkb_keymap_new_from_names(xkb, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (xkbKeymap == nullptr) return false;
    char* text = xkb_keymap_get_as_string(xkbKeymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (text == nullptr) return false;
    const std::size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("test-keymap", MFD_CLOEXEC);
    const bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
    std::free(text);
    if (!written) {
      if (fd >= 0) close(fd);
      return false;
    }
    keyboard =
        wl_proxy_marshal_flags(keyboardManager, 0, &virtualKeyboardInterface, 1, 0, seat, nullptr);
    wl_proxy_marshal_flags(keyboard, keymap, nullptr, 1, 0, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                           static_cast<std::uint32_t>(size));
    close(fd);
    return true;
  }

  // A key of the keymap that makes `keysym`, and the modifiers its level needs.
  struct KeyLevel {
    xkb_keycode_t code;
    xkb_mod_mask_t mods;
  };
  std::optional<KeyLevel> find(xkb_keysym_t keysym) const {
    for (xkb_keycode_t code = xkb_keymap_min_keycode(xkbKeymap);
         code <= xkb_keymap_max_keycode(xkbKeymap); ++code) {
      const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(xkbKeymap, code, 0);
      for (xkb_level_index_t level = 0; level < levels; ++level) {
        const xkb_keysym_t* syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(xkbKeymap, code, 0, level, &syms) != 1 ||
            syms[0] != keysym) {
          continue;
        }
        xkb_mod_mask_t masks[4] = {};
        if (xkb_keymap_key_get_mods_for_level(xkbKeymap, code, 0, level, masks, 4) < 1) continue;
        return KeyLevel{code, masks[0]};
      }
    }
    return std::nullopt;
  }

  xkb_mod_mask_t mask(const char* name) const {
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(xkbKeymap, name);
    return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t{1} << index;
  }

  xkb_mod_mask_t mask(KeyModifiers held) const {
    xkb_mod_mask_t mods = 0;
    if (held.shift) mods |= mask(XKB_MOD_NAME_SHIFT);
    if (held.ctrl) mods |= mask(XKB_MOD_NAME_CTRL);
    if (held.alt) mods |= mask(XKB_MOD_NAME_ALT);
    if (held.logo) mods |= mask(XKB_MOD_NAME_LOGO);
    return mods;
  }

  // The compositor takes a virtual keyboard's modifiers as it is told them, not from its keys.
  void setModifiers(xkb_mod_mask_t depressed) {
    wl_proxy_marshal_flags(keyboard, modifiers, nullptr, 1, 0, depressed, 0u, 0u, 0u);
  }
  void sendKey(xkb_keycode_t code, bool pressed) {
    // xkb's keycodes are the kernel's plus 8.
    wl_proxy_marshal_flags(
        keyboard, key, nullptr, 1, 0, milliseconds(), code - 8,
        pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
  }
  void stroke(KeyLevel key, xkb_mod_mask_t held) {
    const xkb_mod_mask_t mods = held | key.mods;
    if (mods != 0) setModifiers(mods);
    sendKey(key.code, true);
    sendKey(key.code, false);
    if (mods != 0) setModifiers(0);
  }
};

std::unique_ptr<WaylandTestSeat> WaylandTestSeat::connect() {
  auto connection = std::make_unique<Connection>();
  connection->display = wl_display_connect(nullptr);
  if (connection->display == nullptr) return nullptr;
  connection->registry = wl_display_get_registry(connection->display);
  wl_registry_add_listener(connection->registry, &Connection::registryListener, connection.get());
  if (wl_display_roundtrip(connection->display) < 0 ||
      wl_display_roundtrip(connection->display) < 0 ||
      (connection->pointerManager == nullptr && connection->keyboardManager == nullptr)) {
    return nullptr;
  }
  if (connection->pointerManager != nullptr) {
    connection->pointer = wl_proxy_marshal_flags(connection->pointerManager, 0,
                                                 &virtualPointerInterface, 1, 0, nullptr, nullptr);
    // The seat appears now where there was none.
    if (wl_display_roundtrip(connection->display) < 0) return nullptr;
  }
  if (connection->seatName != 0) {
    connection->seat = static_cast<wl_seat*>(
        wl_registry_bind(connection->registry, connection->seatName, &wl_seat_interface, 5));
  }
  if (connection->keyboardManager != nullptr && connection->seat != nullptr &&
      !connection->makeKeyboard()) {
    return nullptr;
  }
  if (wl_display_roundtrip(connection->display) < 0) return nullptr;
  std::unique_ptr<WaylandTestSeat> made(new WaylandTestSeat);
  made->connection_ = std::move(connection);
  return made;
}

WaylandTestSeat::~WaylandTestSeat() = default;

bool WaylandTestSeat::injects() const {
  return connection_->pointer != nullptr && connection_->keyboard != nullptr &&
         connection_->outputWidth > 0;
}

Size WaylandTestSeat::outputPoints() const {
  const Connection& c = *connection_;
  return {static_cast<double>(c.outputWidth) / c.outputScaleFactor,
          static_cast<double>(c.outputHeight) / c.outputScaleFactor};
}

Point WaylandTestSeat::outputOrigin() const {
  return {static_cast<double>(connection_->outputX), static_cast<double>(connection_->outputY)};
}

void WaylandTestSeat::moveTo(Point at) {
  Connection& c = *connection_;
  // The one output is the whole layout: a fraction of its size is a point on it.
  const Size output = outputPoints();
  const auto steps = [](double points) {
    return static_cast<std::uint32_t>(std::lround(std::max(points, 0.0) * stepsPerPoint));
  };
  wl_proxy_marshal_flags(c.pointer, motionAbsolute, nullptr, 1, 0, milliseconds(), steps(at.x),
                         steps(at.y), steps(output.width), steps(output.height));
  wl_proxy_marshal_flags(c.pointer, frame, nullptr, 1, 0);
  c.sync();
}

void WaylandTestSeat::tap(Point at) {
  Connection& c = *connection_;
  moveTo(at);
  for (const auto state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
    wl_proxy_marshal_flags(c.pointer, button, nullptr, 1, 0, milliseconds(),
                           static_cast<std::uint32_t>(BTN_LEFT), static_cast<std::uint32_t>(state));
    wl_proxy_marshal_flags(c.pointer, frame, nullptr, 1, 0);
  }
  c.sync();
}

void WaylandTestSeat::turnWheel(Point at, int notches) {
  Connection& c = *connection_;
  moveTo(at);
  // Positive values scroll down, as a wheel turned toward the person does.
  wl_proxy_marshal_flags(c.pointer, axisSource, nullptr, 1, 0,
                         static_cast<std::uint32_t>(WL_POINTER_AXIS_SOURCE_WHEEL));
  wl_proxy_marshal_flags(c.pointer, axisDiscrete, nullptr, 1, 0, milliseconds(),
                         static_cast<std::uint32_t>(WL_POINTER_AXIS_VERTICAL_SCROLL),
                         wl_fixed_from_double(notches * pointsPerNotch), notches);
  wl_proxy_marshal_flags(c.pointer, frame, nullptr, 1, 0);
  c.sync();
}

bool WaylandTestSeat::press(std::uint32_t keysym, KeyModifiers held) {
  Connection& c = *connection_;
  const auto key = c.find(keysym);
  if (!key) return false;
  c.stroke(*key, c.mask(held));
  c.sync();
  return true;
}

bool WaylandTestSeat::type(std::string_view utf8) {
  Connection& c = *connection_;
  const auto points = codePoints(utf8);
  if (!points) return false;
  std::vector<Connection::KeyLevel> keys;
  for (const char32_t point : *points) {
    const auto key = c.find(xkb_utf32_to_keysym(point));
    if (!key) return false;
    keys.push_back(*key);
  }
  for (const Connection::KeyLevel& key : keys) c.stroke(key, 0);
  c.sync();
  return true;
}

bool WaylandTestSeat::hold(std::uint32_t keysym) {
  Connection& c = *connection_;
  const auto key = c.find(keysym);
  if (!key || key->mods != 0) return false;
  release();
  c.sendKey(key->code, true);
  c.held = key->code;
  c.sync();
  return true;
}

void WaylandTestSeat::release() {
  Connection& c = *connection_;
  if (!c.held) return;
  c.sendKey(*c.held, false);
  c.held.reset();
  c.sync();
}

std::optional<WaylandTestSeat::Repeat> WaylandTestSeat::repeat() {
  Connection& c = *connection_;
  if (c.seat == nullptr) return std::nullopt;
  if (c.listening == nullptr) {
    c.listening = wl_seat_get_keyboard(c.seat);
    wl_keyboard_add_listener(c.listening, &Connection::keyboardListener, &c);
    c.sync();
  }
  return c.repeat;
}

}  // namespace ui::testing
