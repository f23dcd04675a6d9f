#include "ui/accessibility/accessibility_bridge.h"

#include <dlfcn.h>
#include <gio/gio.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "ui/accessibility/accessible_model.h"
#include "ui/accessibility/atk_accessibles.h"
#include "ui/accessibility/atk_object_types.h"
#include "ui/accessibility/glib_pump.h"

namespace ui {
namespace {

using BridgeInit = int (*)(int*, char***);

bool environmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The ATK bridge is opened only once an accessibility bus answered, so a program started without
// one never maps it (nor its D-Bus libraries). It stays loaded for the life of the process, as it
// registers exit handlers of its own.
BridgeInit openBridge() {
  static const BridgeInit init = []() -> BridgeInit {
    void* library = dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    return reinterpret_cast<BridgeInit>(dlsym(library, "atk_bridge_adaptor_init"));
  }();
  return init;
}

Point middleOf(Rect frame) {
  return {frame.midX(), frame.midY()};
}

}  // namespace

bool accessibilityBusMayBeThere() {
  const char* disabled = std::getenv("NO_AT_BRIDGE");
  if (disabled != nullptr && std::string_view(disabled) == "1") return false;
  if (environmentSet("AT_SPI_BUS_ADDRESS") || environmentSet("DBUS_SESSION_BUS_ADDRESS")) {
    return true;
  }
  const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
  if (runtimeFolder == nullptr || *runtimeFolder == '\0') return false;
  std::error_code error;
  return std::filesystem::is_socket(std::filesystem::path(runtimeFolder) / "bus", error);
}

// The connection to the bus once the look-up began: GLib's loop, the question to the session bus
// and, once the accessibility bus answered, the ATK objects readers reach.
struct AccessibilityBridge::Session final : AccessibleActions {
  Session(AccessibilityBridge& owner) : owner(owner), cancellable(g_cancellable_new()) {}

  ~Session() override {
    g_cancellable_cancel(cancellable);
    g_object_unref(cancellable);
    if (sessionBus != nullptr) g_object_unref(sessionBus);
  }

  void lookUp() {
    if (environmentSet("AT_SPI_BUS_ADDRESS")) {
      connect();
      return;
    }
    g_bus_get(G_BUS_TYPE_SESSION, cancellable, sessionBusFound, this);
  }

  // A cancelled look-up calls back after the session is gone: it must not touch it.
  static bool cancelled(GError* error) {
    return error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  }

  static void sessionBusFound(GObject*, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &error);
    if (cancelled(error)) {
      g_error_free(error);
      return;
    }
    auto* session = static_cast<Session*>(data);
    if (bus == nullptr) {
      // No session bus after all: nothing to tell anyone.
      g_clear_error(&error);
      session->failed = true;
      return;
    }
    // The window outlives a session bus that goes away.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    session->sessionBus = bus;
    g_dbus_connection_call(bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                           nullptr, G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, -1,
                           session->cancellable, accessibilityBusFound, session);
  }

  static void accessibilityBusFound(GObject* bus, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
    if (cancelled(error)) {
      g_error_free(error);
      return;
    }
    auto* session = static_cast<Session*>(data);
    if (reply == nullptr) {
      // The session has no accessibility bus: an ordinary desktop without assistive technology.
      g_clear_error(&error);
      session->failed = true;
      return;
    }
    const gchar* address = nullptr;
    g_variant_get(reply, "(&s)", &address);
    const bool found = address != nullptr && *address != '\0';
    g_variant_unref(reply);
    if (!found) {
      session->failed = true;
      return;
    }
    session->connect();
  }

  void connect() {
    const BridgeInit init = openBridge();
    if (init == nullptr) {
      failed = true;
      return;
    }
    static const bool rootInstalled = [] {
      installAtkRoot();
      return true;
    }();
    (void)rootInstalled;
    accessibles = std::make_unique<AtkAccessibles>(owner.applicationName_, *this);
    accessibles->update(currentModel());
    if (init(nullptr, nullptr) != 0) {
      accessibles.reset();
      failed = true;
    }
  }

  AccessibleModel currentModel() const {
    Runtime& runtime = owner.runtime_;
    return accessibleModel(runtime.tree(), runtime.windowSize(), owner.applicationName_);
  }

  // Whether `key` belongs to the presentation that takes input: the topmost one.
  bool onTopLayer(const AccessibleModel& model, std::uint64_t key) const {
    const AccessibleItem* item = model.find(key);
    if (item == nullptr) return false;
    int layer = model.indexOfKey.at(key);
    while (layer > 0 && model.items[static_cast<size_t>(layer)].parent > 0) {
      layer = model.items[static_cast<size_t>(layer)].parent;
    }
    const auto& layers = model.items.front().children;
    return !layers.empty() && layers.back() == layer;
  }

  // Where the accessible is drawn now, scrolled into view first where it lies outside.
  std::optional<Rect> shownFrame(std::uint64_t key) {
    const AccessibleModel& model = accessibles->model();
    const AccessibleItem* item = model.find(key);
    if (item == nullptr || !onTopLayer(model, key)) return std::nullopt;
    if (item->states.showing) return item->frame;
    Runtime& runtime = owner.runtime_;
    runtime.scrollIntoView(item->frame);
    runtime.update();
    const AccessibleModel fresh = currentModel();
    const AccessibleItem* moved = fresh.find(key);
    if (moved == nullptr || !moved->states.showing) return std::nullopt;
    return moved->frame;
  }

  void tap(Rect frame) {
    Runtime& runtime = owner.runtime_;
    runtime.pointerDown(middleOf(frame));
    runtime.pointerUp(middleOf(frame));
  }

  bool activate(std::uint64_t key) override {
    const AccessibleItem* item = accessibles ? accessibles->model().find(key) : nullptr;
    if (item == nullptr || !item->actionable) return false;
    const std::optional<Rect> frame = shownFrame(key);
    if (!frame) return false;
    tap(*frame);
    return true;
  }

  bool grabFocus(std::uint64_t key) override {
    const AccessibleItem* item = accessibles ? accessibles->model().find(key) : nullptr;
    if (item == nullptr || item->role != AccessibleRole::entry) return false;
    if (item->states.focused) return true;
    const std::optional<Rect> frame = shownFrame(key);
    if (!frame) return false;
    tap(*frame);
    return true;
  }

  bool replaceText(std::uint64_t key, const std::string& text) override {
    if (!grabFocus(key)) return false;
    Runtime& runtime = owner.runtime_;
    runtime.key(Key::selectAll);
    if (text.empty()) {
      runtime.key(Key::backspace);
    } else {
      runtime.textInput(text);
    }
    return true;
  }

  Point windowOrigin() override { return owner.windowOrigin_ ? owner.windowOrigin_() : Point{}; }

  AccessibilityBridge& owner;
  GCancellable* cancellable;
  GDBusConnection* sessionBus = nullptr;
  GlibPump pump;
  std::unique_ptr<AtkAccessibles> accessibles;
  bool failed = false;
};

AccessibilityBridge::AccessibilityBridge(std::string applicationName, Runtime& runtime,
                                         std::function<Point()> windowOrigin)
    : applicationName_(std::move(applicationName)),
      runtime_(runtime),
      windowOrigin_(std::move(windowOrigin)),
      mayHaveBus_(accessibilityBusMayBeThere()) {}

AccessibilityBridge::~AccessibilityBridge() = default;

void AccessibilityBridge::frameDrawn() {
  if (!mayHaveBus_) return;
  if (!lookedUp_) {
    lookedUp_ = true;
    session_ = std::make_unique<Session>(*this);
    session_->lookUp();
  } else if (session_ != nullptr && session_->failed) {
    session_.reset();
  } else if (session_ != nullptr && session_->accessibles) {
    session_->accessibles->update(session_->currentModel());
  }
  // What was just started or told may wait on descriptors GLib has not been asked for yet (a new
  // connection, messages still queued to go out): the helper must learn of them before the host
  // goes back to sleep.
  pump();
}

void AccessibilityBridge::pump() {
  if (session_) session_->pump.dispatch();
}

bool AccessibilityBridge::connected() const {
  return session_ != nullptr && session_->accessibles != nullptr;
}

}  // namespace ui
