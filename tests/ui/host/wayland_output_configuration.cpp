/*
 * Reads and changes the scale of the compositor's first output over a Wayland connection of its
 * own, separate from any window's. The wlr output-management interfaces are written out here as
 * static wl_interface tables, so raw wl_proxy calls can build its requests and decode its events.
 * Connection owns the display, registry, manager and head proxies, and its callbacks record the
 * head's scale, the last `done` serial, whether a `done` came, and a configuration's outcome.
 * connect binds the manager and waits for its first `done`; setScale sends a configuration quoting
 * that serial, applies it, and waits for the answer and then for the new scale. All waiting goes
 * through waitFor, under a five-second deadline per call.
 */
#include "wayland_output_configuration.h"

#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string_view>

namespace ui::testing {
namespace {

// wlr-output-management-unstable-v1, version 1, as compositors announce it: the manager tells
// each output (head) with its modes and state, then `done` with the serial a configuration
// quotes; a configuration enables a head with the state to set and is applied as a whole.
const wl_interface* outputNoTypes[] = {nullptr, nullptr, nullptr};
// An event's opcode is its index in this array, so the order must stay as the protocol numbers the
// events; "ii" is two signed integers, and "" is no argument.
const wl_message modeEvents[] = {{"size", "ii", outputNoTypes},
                                 {"refresh", "i", outputNoTypes},
                                 {"preferred", "", outputNoTypes},
                                 {"finished", "", outputNoTypes}};
// Version 1, no requests, and four events.
const wl_interface modeInterface = {"zwlr_output_mode_v1", 1, 0, nullptr, 4, modeEvents};

// The `mode` and `current_mode` events carry a mode object ("n" new, "o" existing), and this entry
// tells libwayland its interface.
const wl_interface* headModeTypes[] = {&modeInterface};
const wl_message headEvents[] = {
    {"name", "s", outputNoTypes},           {"description", "s", outputNoTypes},
    {"physical_size", "ii", outputNoTypes}, {"mode", "n", headModeTypes},
    {"enabled", "i", outputNoTypes},        {"current_mode", "o", headModeTypes},
    {"position", "ii", outputNoTypes},      {"transform", "i", outputNoTypes},
    {"scale", "f", outputNoTypes},          {"finished", "", outputNoTypes}};
// HeadListener must list its ten callbacks in the same order as these events.
const wl_interface headInterface = {"zwlr_output_head_v1", 1, 0, nullptr, 10, headEvents};

const wl_message configurationHeadRequests[] = {{"set_mode", "o", headModeTypes},
                                                {"set_custom_mode", "iii", outputNoTypes},
                                                {"set_position", "ii", outputNoTypes},
                                                {"set_transform", "i", outputNoTypes},
                                                {"set_scale", "f", outputNoTypes}};
// Five requests and no events; set_scale sits at index 4, the value of setScaleRequest.
const wl_interface configurationHeadInterface = {"zwlr_output_configuration_head_v1", 1, 5,
                                                 configurationHeadRequests,           0, nullptr};

// Each entry types the argument at the same position: "no" is a new configuration head, then the
// existing head.
const wl_interface* enableHeadTypes[] = {&configurationHeadInterface, &headInterface};
const wl_interface* disableHeadTypes[] = {&headInterface};
// The indexes of enable_head, apply and destroy are the values in ConfigurationRequest.
const wl_message configurationRequests[] = {{"enable_head", "no", enableHeadTypes},
                                            {"disable_head", "o", disableHeadTypes},
                                            {"apply", "", outputNoTypes},
                                            {"test", "", outputNoTypes},
                                            {"destroy", "", outputNoTypes}};
// The listener treats `cancelled` like `failed`.
const wl_message configurationEvents[] = {{"succeeded", "", outputNoTypes},
                                          {"failed", "", outputNoTypes},
                                          {"cancelled", "", outputNoTypes}};
const wl_interface configurationInterface = {
    "zwlr_output_configuration_v1", 1, 5, configurationRequests, 3, configurationEvents};

// "nu" is the new configuration, then the serial, which needs no interface.
const wl_interface* createConfigurationTypes[] = {&configurationInterface, nullptr};
const wl_interface* managerHeadTypes[] = {&headInterface};
// create_configuration is opcode 0, as setScale sends it.
const wl_message managerRequests[] = {{"create_configuration", "nu", createConfigurationTypes},
                                      {"stop", "", outputNoTypes}};
const wl_message managerEvents[] = {
    {"head", "n", managerHeadTypes}, {"done", "u", outputNoTypes}, {"finished", "", outputNoTypes}};
const wl_interface managerInterface = {"zwlr_output_manager_v1", 1, 2,
                                       managerRequests,          3, managerEvents};

// Opcodes on a configuration, the indexes in configurationRequests.
enum ConfigurationRequest : std::uint32_t { enableHead = 0, apply = 2, configurationDestroy = 4 };
// An opcode on a configuration head, so it is kept apart from the configuration's opcodes.
constexpr std::uint32_t setScaleRequest = 4;

// Counted afresh on each waitFor call, so connect and setScale may each wait more than once.
constexpr auto answerTimeout = std::chrono::seconds(5);

}  // namespace

// All callbacks get a pointer to this object as their data.
struct WaylandOutputConfiguration::Connection {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_proxy* manager = nullptr;
  wl_proxy* head = nullptr;  // the first output's
  // Stays 0 until the head reports a scale; connect refuses a connection whose scale is not above
  // 0.
  double scale = 0;
  // The serial of the latest `done`; create_configuration quotes it.
  std::uint32_t serial = 0;
  bool told = false;  // a `done` came since the last change
  // Set by the configuration callbacks; setScale resets it to waiting before each request.
  enum class Outcome { waiting, succeeded, failed } outcome = Outcome::waiting;

  // The proxies are destroyed before the disconnect, which ends the display they belong to.
  ~Connection() {
    if (head != nullptr) wl_proxy_destroy(head);
    if (manager != nullptr) wl_proxy_destroy(manager);
    if (registry != nullptr) wl_registry_destroy(registry);
    if (display != nullptr) wl_display_disconnect(display);
  }

  static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t) {
    auto* self = static_cast<Connection*>(data);
    // Only the first manager announced is bound, at version 1.
    if (std::string_view(interface) == managerInterface.name && self->manager == nullptr) {
      self->manager =
          static_cast<wl_proxy*>(wl_registry_bind(registry, name, &managerInterface, 1));
      // The listener is a struct of function pointers that libwayland calls by event opcode, hence
      // the cast to an array of functions.
      wl_proxy_add_listener(
          self->manager,
          reinterpret_cast<void (**)()>(const_cast<ManagerListener*>(&managerListener)), self);
    }
  }
  static void globalRemove(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener registryListener{&global, &globalRemove};

  static Connection& self(void* data) { return *static_cast<Connection*>(data); }

  // --- the manager
  struct ManagerListener {
    void (*head)(void*, wl_proxy*, wl_proxy*);
    void (*done)(void*, wl_proxy*, std::uint32_t);
    void (*finished)(void*, wl_proxy*);
  };
  // libwayland has already made `head` for the event's new object; a second head is destroyed at
  // once.
  static void newHead(void* data, wl_proxy*, wl_proxy* head) {
    Connection& c = self(data);
    if (c.head != nullptr) {
      wl_proxy_destroy(head);  // only the first output is changed
      return;
    }
    c.head = head;
    wl_proxy_add_listener(
        head, reinterpret_cast<void (**)()>(const_cast<HeadListener*>(&headListener)), data);
  }
  // A `done` ends a batch of state, so the scale reported before it is current.
  static void done(void* data, wl_proxy*, std::uint32_t serial) {
    self(data).serial = serial;
    self(data).told = true;
  }
  static void finished(void*, wl_proxy*) {}
  static constexpr ManagerListener managerListener{&newHead, &done, &finished};

  // --- the head: only its scale matters here; its modes are left alone
  struct HeadListener {
    void (*name)(void*, wl_proxy*, const char*);
    void (*description)(void*, wl_proxy*, const char*);
    void (*physicalSize)(void*, wl_proxy*, std::int32_t, std::int32_t);
    void (*mode)(void*, wl_proxy*, wl_proxy*);
    void (*enabled)(void*, wl_proxy*, std::int32_t);
    void (*currentMode)(void*, wl_proxy*, wl_proxy*);
    void (*position)(void*, wl_proxy*, std::int32_t, std::int32_t);
    void (*transform)(void*, wl_proxy*, std::int32_t);
    void (*scale)(void*, wl_proxy*, wl_fixed_t);
    void (*finished)(void*, wl_proxy*);
  };
  static void text(void*, wl_proxy*, const char*) {}
  static void pair(void*, wl_proxy*, std::int32_t, std::int32_t) {}
  static void number(void*, wl_proxy*, std::int32_t) {}
  static void mode(void*, wl_proxy*, wl_proxy*) {}
  // wl_fixed_t is 24.8 fixed point: a scale of 2 arrives as 512 and becomes 2.0.
  static void headScale(void* data, wl_proxy*, wl_fixed_t scale) {
    self(data).scale = wl_fixed_to_double(scale);
  }
  // Clearing the pointer keeps the destructor from destroying the head again and makes setScale
  // return false.
  static void headFinished(void* data, wl_proxy* head) {
    Connection& c = self(data);
    if (c.head == head) c.head = nullptr;
    wl_proxy_destroy(head);
  }
  // The order follows headEvents: text for name and description, pair for physical_size and
  // position, number for enabled and transform.
  static constexpr HeadListener headListener{&text, &text, &pair,   &mode,      &number,
                                             &mode, &pair, &number, &headScale, &headFinished};

  // --- a configuration's outcome
  struct ConfigurationListener {
    void (*succeeded)(void*, wl_proxy*);
    void (*failed)(void*, wl_proxy*);
    void (*cancelled)(void*, wl_proxy*);
  };
  static void succeeded(void* data, wl_proxy*) { self(data).outcome = Outcome::succeeded; }
  static void failed(void* data, wl_proxy*) { self(data).outcome = Outcome::failed; }
  // A cancelled configuration counts as failed, so a waiting setScale stops waiting.
  static constexpr ConfigurationListener configurationListener{&succeeded, &failed, &failed};

  // Handles this connection's events until `finished` holds; false when the connection failed or
  // the compositor did not answer in time.
  template <typename Finished>
  bool waitFor(Finished finishedNow) {
    // Fixed once, so repeated wake-ups cannot extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + answerTimeout;
    while (!finishedNow()) {
      // Queued events are handled first, and requests are flushed so the compositor sees what it
      // is to answer.
      if (wl_display_dispatch_pending(display) < 0 || wl_display_flush(display) < 0) return false;
      // Checked again after dispatching, so no poll starts once the condition already holds.
      if (finishedNow()) break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) return false;
      // Fails while events are queued unread; the loop goes back to dispatch them.
      if (wl_display_prepare_read(display) != 0) continue;
      pollfd watched{wl_display_get_fd(display), POLLIN, 0};
      const int ready = poll(&watched, 1, static_cast<int>(left));
      if (ready <= 0) {
        // A prepared read must be cancelled when no read follows.
        wl_display_cancel_read(display);
        // A signal is only retried; a timeout or other poll error ends the wait with false.
        if (ready < 0 && errno == EINTR) continue;
        return false;
      }
      if (wl_display_read_events(display) < 0) return false;
    }
    return true;
  }
};

// Null on any failure: no display, no manager, no `done` in time, no head, or no positive scale.
std::unique_ptr<WaylandOutputConfiguration> WaylandOutputConfiguration::connect() {
  auto connection = std::make_unique<Connection>();
  connection->display = wl_display_connect(nullptr);
  if (connection->display == nullptr) return nullptr;
  connection->registry = wl_display_get_registry(connection->display);
  wl_registry_add_listener(connection->registry, &Connection::registryListener, connection.get());
  // The roundtrip makes sure the registry has announced its globals and `global` has bound the
  // manager.
  if (wl_display_roundtrip(connection->display) < 0 || connection->manager == nullptr) {
    return nullptr;
  }
  Connection* c = connection.get();
  // The first `done` follows the head's state, its scale included.
  if (!c->waitFor([c] { return c->told; }) || c->head == nullptr || c->scale <= 0) return nullptr;
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<WaylandOutputConfiguration> made(new WaylandOutputConfiguration);
  made->connection_ = std::move(connection);
  return made;
}

WaylandOutputConfiguration::~WaylandOutputConfiguration() = default;

double WaylandOutputConfiguration::scale() const {
  return connection_->scale;
}

bool WaylandOutputConfiguration::setScale(double scale) {
  Connection& c = *connection_;
  if (c.head == nullptr) return false;
  // Reset before sending, so an earlier outcome or `done` cannot count as this request's answer.
  c.outcome = Connection::Outcome::waiting;
  c.told = false;
  // Opcode 0 is create_configuration; the null stands for the new object's slot, and the serial is
  // the one from the last `done`.
  wl_proxy* configuration =
      wl_proxy_marshal_flags(c.manager, 0, &configurationInterface, 1, 0, nullptr, c.serial);
  wl_proxy_add_listener(
      configuration,
      reinterpret_cast<void (**)()>(
          const_cast<Connection::ConfigurationListener*>(&Connection::configurationListener)),
      &c);
  // The configuration's head starts from the head's present state: only the scale changes.
  wl_proxy* head = wl_proxy_marshal_flags(configuration, enableHead, &configurationHeadInterface, 1,
                                          0, nullptr, c.head);
  // The scale goes out as fixed point, so 1.5 is sent as 384.
  wl_proxy_marshal_flags(head, setScaleRequest, nullptr, 1, 0, wl_fixed_from_double(scale));
  wl_proxy_marshal_flags(configuration, apply, nullptr, 1, 0);
  // False here means the compositor did not answer in time or the connection failed.
  const bool answered = c.waitFor([&c] { return c.outcome != Connection::Outcome::waiting; });
  // The configuration head has no destroy request, so only its client proxy is freed.
  wl_proxy_destroy(head);
  // WL_MARSHAL_FLAG_DESTROY sends `destroy` and frees the proxy in one call.
  wl_proxy_marshal_flags(configuration, configurationDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
  // The manager tells the new state, scale included, once it is in force.
  return answered && c.outcome == Connection::Outcome::succeeded &&
         c.waitFor([&c, scale] { return c.told && c.scale == scale; });
}

}  // namespace ui::testing
