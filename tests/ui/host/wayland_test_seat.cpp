#include "wayland_test_seat.h"

#include <wayland-client.h>

#include <string_view>

namespace ui::testing {
namespace {

// wlr-virtual-pointer-unstable-v1's manager, as compositors announce it: a pointer made with no
// seat named joins the compositor's default seat.
const wl_interface* seatNoTypes[] = {nullptr};
const wl_message virtualPointerRequests[] = {{"destroy", "", seatNoTypes}};
const wl_interface virtualPointerInterface = {"zwlr_virtual_pointer_v1", 1, 1,
                                              virtualPointerRequests,    0, nullptr};
const wl_interface* createPointerTypes[] = {&wl_seat_interface, &virtualPointerInterface};
const wl_message pointerManagerRequests[] = {{"create_virtual_pointer", "?on", createPointerTypes},
                                             {"destroy", "", seatNoTypes}};
const wl_interface pointerManagerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, pointerManagerRequests, 0, nullptr};

}  // namespace

struct WaylandTestSeat::Connection {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_proxy* manager = nullptr;
  wl_proxy* pointer = nullptr;
  bool seat = false;

  ~Connection() {
    if (pointer != nullptr) wl_proxy_destroy(pointer);
    if (manager != nullptr) wl_proxy_destroy(manager);
    if (registry != nullptr) wl_registry_destroy(registry);
    if (display != nullptr) wl_display_disconnect(display);
  }

  static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t) {
    auto* self = static_cast<Connection*>(data);
    const std::string_view kind = interface;
    if (kind == wl_seat_interface.name) self->seat = true;
    if (kind == pointerManagerInterface.name && self->manager == nullptr) {
      self->manager =
          static_cast<wl_proxy*>(wl_registry_bind(registry, name, &pointerManagerInterface, 1));
    }
  }
  static void globalRemove(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener listener{&global, &globalRemove};
};

std::unique_ptr<WaylandTestSeat> WaylandTestSeat::ensure() {
  auto connection = std::make_unique<Connection>();
  connection->display = wl_display_connect(nullptr);
  if (connection->display == nullptr) return nullptr;
  connection->registry = wl_display_get_registry(connection->display);
  wl_registry_add_listener(connection->registry, &Connection::listener, connection.get());
  if (wl_display_roundtrip(connection->display) < 0 || connection->seat ||
      connection->manager == nullptr) {
    return nullptr;
  }
  connection->pointer = wl_proxy_marshal_flags(connection->manager, 0, &virtualPointerInterface, 1,
                                               0, nullptr, nullptr);
  if (wl_display_roundtrip(connection->display) < 0 || !connection->seat) return nullptr;
  std::unique_ptr<WaylandTestSeat> made(new WaylandTestSeat);
  made->connection_ = std::move(connection);
  return made;
}

WaylandTestSeat::~WaylandTestSeat() = default;

}  // namespace ui::testing
