// The server side of the core protocol and xdg-shell, as little of it as a window needs to open,
// draw, be touched and change outputs. Every request a client may send has a handler, most of them
// doing nothing.
#include "wayland_test_compositor.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "xdg-decoration-unstable-v1-server-protocol.h"
#include "xdg-shell-server-protocol.h"

namespace ui::testing {
namespace {

std::uint32_t nowMs() {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

void destroyResource(wl_client*, wl_resource* resource) {
  wl_resource_destroy(resource);
}

}  // namespace

struct WaylandTestCompositor::Server {
  // One surface and the roles the window gives it. Kept until the server goes, so that the
  // handlers of resources destroyed in any order (a client leaving) never meet a freed one.
  struct Surface {
    Server* server = nullptr;
    wl_resource* resource = nullptr;
    wl_resource* pendingBuffer = nullptr;
    std::vector<wl_resource*> frameCallbacks;
    wl_resource* xdgSurface = nullptr;
    wl_resource* toplevel = nullptr;
    bool configured = false;
  };

  wl_display* display = nullptr;
  wl_event_loop* loop = nullptr;
  wl_event_source* wakeSource = nullptr;
  int wakeFd = -1;
  std::string socketName;
  std::string socketPath;
  Size windowPoints;
  std::thread thread;
  bool running = true;  // the server's thread only

  // An output and every client's handle on it.
  struct Output {
    Server* server = nullptr;
    int scale = 1;
    std::vector<wl_resource*> resources;
  };

  std::vector<std::unique_ptr<Surface>> surfaces;  // the server's thread only
  std::vector<wl_resource*> touches;
  std::vector<std::unique_ptr<Output>> outputs;

  // What the window's client holds, for touchable(): written on the server's thread.
  mutable std::mutex stateMutex;
  Surface* window = nullptr;
  bool touchReady = false;

  // Work handed to the server's thread, and how much of it is done.
  std::mutex tasksMutex;
  std::condition_variable tasksDone;
  std::vector<std::function<void()>> tasks;
  std::uint64_t queued = 0;
  std::uint64_t finished = 0;

  ~Server() {
    if (thread.joinable()) {
      run([this] { running = false; });
      thread.join();
    }
    if (wakeSource != nullptr) wl_event_source_remove(wakeSource);
    if (display != nullptr) {
      wl_display_destroy_clients(display);
      wl_display_destroy(display);
    }
    if (wakeFd >= 0) close(wakeFd);
    if (!socketPath.empty()) unlink(socketPath.c_str());
  }

  // Runs `task` on the server's thread and returns once it ran and what it sent went out.
  void run(std::function<void()> task) {
    std::unique_lock lock(tasksMutex);
    tasks.push_back(std::move(task));
    const std::uint64_t ticket = ++queued;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
    tasksDone.wait(lock, [&] { return finished >= ticket; });
  }

  static int wake(int fd, std::uint32_t, void* data) {
    auto* server = static_cast<Server*>(data);
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(fd, &count, sizeof count);
    std::vector<std::function<void()>> due;
    {
      const std::lock_guard lock(server->tasksMutex);
      due.swap(server->tasks);
    }
    for (const auto& task : due) task();
    wl_display_flush_clients(server->display);
    {
      const std::lock_guard lock(server->tasksMutex);
      server->finished += due.size();
    }
    server->tasksDone.notify_all();
    return 0;
  }

  void serve() {
    while (running) {
      if (wl_event_loop_dispatch(loop, -1) < 0 && errno != EINTR) break;
      wl_display_flush_clients(display);
    }
  }

  void noteTouchable() {
    bool ready = false;
    if (window != nullptr && window->configured && window->resource != nullptr) {
      wl_client* client = wl_resource_get_client(window->resource);
      for (wl_resource* touch : touches) ready = ready || wl_resource_get_client(touch) == client;
    }
    const std::lock_guard lock(stateMutex);
    touchReady = ready;
  }

  // Sends to the window's client's touch resources, each event group closed with a frame.
  template <typename Send>
  void toWindow(Send send, bool framed = true) {
    if (window == nullptr || window->resource == nullptr) return;
    wl_client* client = wl_resource_get_client(window->resource);
    for (wl_resource* touch : touches) {
      if (wl_resource_get_client(touch) != client) continue;
      send(touch);
      if (framed) wl_touch_send_frame(touch);
    }
  }

  // --- wl_surface
  static Surface& surfaceOf(wl_resource* resource) {
    return *static_cast<Surface*>(wl_resource_get_user_data(resource));
  }
  static void attach(wl_client*, wl_resource* resource, wl_resource* buffer, std::int32_t,
                     std::int32_t) {
    surfaceOf(resource).pendingBuffer = buffer;
  }
  static void frame(wl_client* client, wl_resource* resource, std::uint32_t id) {
    wl_resource* callback = wl_resource_create(client, &wl_callback_interface, 1, id);
    wl_resource_set_implementation(callback, nullptr, nullptr, nullptr);
    surfaceOf(resource).frameCallbacks.push_back(callback);
  }
  static void commit(wl_client*, wl_resource* resource) {
    Surface& surface = surfaceOf(resource);
    // Every frame is taken at once: its buffer is free again and the next may come.
    if (surface.pendingBuffer != nullptr) wl_buffer_send_release(surface.pendingBuffer);
    surface.pendingBuffer = nullptr;
    for (wl_resource* callback : surface.frameCallbacks) {
      wl_callback_send_done(callback, nowMs());
      wl_resource_destroy(callback);
    }
    surface.frameCallbacks.clear();
    if (surface.toplevel != nullptr && surface.xdgSurface != nullptr && !surface.configured) {
      wl_array states;
      wl_array_init(&states);
      xdg_toplevel_send_configure(
          surface.toplevel, static_cast<std::int32_t>(surface.server->windowPoints.width),
          static_cast<std::int32_t>(surface.server->windowPoints.height), &states);
      wl_array_release(&states);
      xdg_surface_send_configure(surface.xdgSurface,
                                 wl_display_next_serial(surface.server->display));
      surface.configured = true;
      surface.server->noteTouchable();
    }
  }
  static void surfaceGone(wl_resource* resource) {
    Surface& surface = surfaceOf(resource);
    surface.resource = nullptr;
    if (surface.server->window == &surface) {
      {
        const std::lock_guard lock(surface.server->stateMutex);
        surface.server->window = nullptr;
      }
      surface.server->noteTouchable();
    }
  }
  static constexpr struct wl_surface_interface surfaceRequests {
    .destroy = &destroyResource, .attach = &attach,
    .damage = [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t,
                 std::int32_t) {},
    .frame = &frame, .set_opaque_region = [](wl_client*, wl_resource*, wl_resource*) {},
    .set_input_region = [](wl_client*, wl_resource*, wl_resource*) {}, .commit = &commit,
    .set_buffer_transform = [](wl_client*, wl_resource*, std::int32_t) {},
    .set_buffer_scale = [](wl_client*, wl_resource*, std::int32_t) {},
    .damage_buffer = [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t) {},
    .offset = [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
  };

  // --- wl_region: taken and ignored
  static constexpr struct wl_region_interface regionRequests {
    .destroy = &destroyResource,
    .add = [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {},
    .subtract = [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t) {},
  };

  // --- wl_compositor
  static void createSurface(wl_client* client, wl_resource* resource, std::uint32_t id) {
    auto* server = static_cast<Server*>(wl_resource_get_user_data(resource));
    auto surface = std::make_unique<Surface>();
    surface->server = server;
    surface->resource =
        wl_resource_create(client, &wl_surface_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(surface->resource, &surfaceRequests, surface.get(),
                                   &surfaceGone);
    server->surfaces.push_back(std::move(surface));
  }
  static void createRegion(wl_client* client, wl_resource*, std::uint32_t id) {
    wl_resource* region = wl_resource_create(client, &wl_region_interface, 1, id);
    wl_resource_set_implementation(region, &regionRequests, nullptr, nullptr);
  }
  static constexpr struct wl_compositor_interface compositorRequests {
    .create_surface = &createSurface, .create_region = &createRegion,
  };
  static void bindCompositor(wl_client* client, void* data, std::uint32_t version,
                             std::uint32_t id) {
    wl_resource* resource =
        wl_resource_create(client, &wl_compositor_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(resource, &compositorRequests, data, nullptr);
  }

  // --- xdg-shell
  static constexpr struct xdg_toplevel_interface toplevelRequests {
    .destroy = &destroyResource, .set_parent = [](wl_client*, wl_resource*, wl_resource*) {},
    .set_title = [](wl_client*, wl_resource*, const char*) {},
    .set_app_id = [](wl_client*, wl_resource*, const char*) {},
    .show_window_menu = [](wl_client*, wl_resource*, wl_resource*, std::uint32_t, std::int32_t,
                           std::int32_t) {},
    .move = [](wl_client*, wl_resource*, wl_resource*, std::uint32_t) {},
    .resize = [](wl_client*, wl_resource*, wl_resource*, std::uint32_t, std::uint32_t) {},
    .set_max_size = [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
    .set_min_size = [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
    .set_maximized = [](wl_client*, wl_resource*) {},
    .unset_maximized = [](wl_client*, wl_resource*) {},
    .set_fullscreen = [](wl_client*, wl_resource*, wl_resource*) {},
    .unset_fullscreen = [](wl_client*, wl_resource*) {},
    .set_minimized = [](wl_client*, wl_resource*) {},
  };
  static void toplevelGone(wl_resource* resource) { surfaceOf(resource).toplevel = nullptr; }
  static void getToplevel(wl_client* client, wl_resource* resource, std::uint32_t id) {
    Surface& surface = surfaceOf(resource);
    surface.toplevel =
        wl_resource_create(client, &xdg_toplevel_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(surface.toplevel, &toplevelRequests, &surface, &toplevelGone);
    {
      const std::lock_guard lock(surface.server->stateMutex);
      surface.server->window = &surface;
    }
  }
  static constexpr struct xdg_surface_interface xdgSurfaceRequests {
    .destroy = &destroyResource, .get_toplevel = &getToplevel,
    .get_popup = [](wl_client*, wl_resource*, std::uint32_t, wl_resource*, wl_resource*) {},
    .set_window_geometry = [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t,
                              std::int32_t) {},
    .ack_configure = [](wl_client*, wl_resource*, std::uint32_t) {},
  };
  static void xdgSurfaceGone(wl_resource* resource) { surfaceOf(resource).xdgSurface = nullptr; }
  static void getXdgSurface(wl_client* client, wl_resource* resource, std::uint32_t id,
                            wl_resource* surfaceResource) {
    Surface& surface = surfaceOf(surfaceResource);
    surface.xdgSurface =
        wl_resource_create(client, &xdg_surface_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(surface.xdgSurface, &xdgSurfaceRequests, &surface,
                                   &xdgSurfaceGone);
  }
  static constexpr struct xdg_positioner_interface positionerRequests {
    .destroy = &destroyResource,
    .set_size = [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
    .set_anchor_rect = [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t,
                          std::int32_t) {},
    .set_anchor = [](wl_client*, wl_resource*, std::uint32_t) {},
    .set_gravity = [](wl_client*, wl_resource*, std::uint32_t) {},
    .set_constraint_adjustment = [](wl_client*, wl_resource*, std::uint32_t) {},
    .set_offset = [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
    .set_reactive = [](wl_client*, wl_resource*) {},
    .set_parent_size = [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
    .set_parent_configure = [](wl_client*, wl_resource*, std::uint32_t) {},
  };
  static void createPositioner(wl_client* client, wl_resource* resource, std::uint32_t id) {
    wl_resource* positioner = wl_resource_create(client, &xdg_positioner_interface,
                                                 wl_resource_get_version(resource), id);
    wl_resource_set_implementation(positioner, &positionerRequests, nullptr, nullptr);
  }
  static constexpr struct xdg_wm_base_interface wmBaseRequests {
    .destroy = &destroyResource, .create_positioner = &createPositioner,
    .get_xdg_surface = &getXdgSurface, .pong = [](wl_client*, wl_resource*, std::uint32_t) {},
  };
  static void bindWmBase(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    wl_resource* resource =
        wl_resource_create(client, &xdg_wm_base_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(resource, &wmBaseRequests, data, nullptr);
  }

  // --- decorations: the compositor's own, as phoc's and weston's are, so the window draws none
  static constexpr struct zxdg_toplevel_decoration_v1_interface decorationRequests {
    .destroy = &destroyResource, .set_mode = [](wl_client*, wl_resource*, std::uint32_t) {},
    .unset_mode = [](wl_client*, wl_resource*) {},
  };
  static void getDecoration(wl_client* client, wl_resource* resource, std::uint32_t id,
                            wl_resource*) {
    wl_resource* decoration = wl_resource_create(client, &zxdg_toplevel_decoration_v1_interface,
                                                 wl_resource_get_version(resource), id);
    wl_resource_set_implementation(decoration, &decorationRequests, nullptr, nullptr);
    zxdg_toplevel_decoration_v1_send_configure(decoration,
                                               ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
  static constexpr struct zxdg_decoration_manager_v1_interface decorationManagerRequests {
    .destroy = &destroyResource, .get_toplevel_decoration = &getDecoration,
  };
  static void bindDecorationManager(wl_client* client, void* data, std::uint32_t version,
                                    std::uint32_t id) {
    wl_resource* resource = wl_resource_create(client, &zxdg_decoration_manager_v1_interface,
                                               static_cast<int>(version), id);
    wl_resource_set_implementation(resource, &decorationManagerRequests, data, nullptr);
  }

  // --- outputs: side by side, each as large as the window in its own pixels
  static void outputGone(wl_resource* resource) {
    auto* output = static_cast<Output*>(wl_resource_get_user_data(resource));
    std::erase(output->resources, resource);
  }
  static constexpr struct wl_output_interface outputRequests { .release = &destroyResource, };
  static void bindOutput(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    auto* output = static_cast<Output*>(data);
    wl_resource* resource =
        wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(resource, &outputRequests, output, &outputGone);
    output->resources.push_back(resource);
    const Size points = output->server->windowPoints;
    wl_output_send_geometry(resource, 0, 0, 0, 0, WL_OUTPUT_SUBPIXEL_UNKNOWN, "test", "test",
                            WL_OUTPUT_TRANSFORM_NORMAL);
    wl_output_send_mode(resource, WL_OUTPUT_MODE_CURRENT,
                        static_cast<std::int32_t>(points.width) * output->scale,
                        static_cast<std::int32_t>(points.height) * output->scale, 60000);
    if (version >= WL_OUTPUT_SCALE_SINCE_VERSION) wl_output_send_scale(resource, output->scale);
    if (version >= WL_OUTPUT_DONE_SINCE_VERSION) wl_output_send_done(resource);
  }

  // The window's client's handle on output `index`.
  wl_resource* windowsOutput(std::size_t index) {
    if (window == nullptr || window->resource == nullptr || index >= outputs.size()) return nullptr;
    wl_client* client = wl_resource_get_client(window->resource);
    for (wl_resource* resource : outputs[index]->resources) {
      if (wl_resource_get_client(resource) == client) return resource;
    }
    return nullptr;
  }

  // --- the seat: a touch screen, and inert pointers and keyboards for clients that ask anyway
  static void touchGone(wl_resource* resource) {
    auto* server = static_cast<Server*>(wl_resource_get_user_data(resource));
    std::erase(server->touches, resource);
    server->noteTouchable();
  }
  static constexpr struct wl_touch_interface touchRequests { .release = &destroyResource, };
  static constexpr struct wl_pointer_interface pointerRequests {
    .set_cursor = [](wl_client*, wl_resource*, std::uint32_t, wl_resource*, std::int32_t,
                     std::int32_t) {},
    .release = &destroyResource,
  };
  static constexpr struct wl_keyboard_interface keyboardRequests { .release = &destroyResource, };
  static void getTouch(wl_client* client, wl_resource* resource, std::uint32_t id) {
    auto* server = static_cast<Server*>(wl_resource_get_user_data(resource));
    wl_resource* touch =
        wl_resource_create(client, &wl_touch_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(touch, &touchRequests, server, &touchGone);
    server->touches.push_back(touch);
    server->noteTouchable();
  }
  static void getPointer(wl_client* client, wl_resource* resource, std::uint32_t id) {
    wl_resource* pointer =
        wl_resource_create(client, &wl_pointer_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(pointer, &pointerRequests, nullptr, nullptr);
  }
  static void getKeyboard(wl_client* client, wl_resource* resource, std::uint32_t id) {
    wl_resource* keyboard =
        wl_resource_create(client, &wl_keyboard_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(keyboard, &keyboardRequests, nullptr, nullptr);
  }
  static constexpr struct wl_seat_interface seatRequests {
    .get_pointer = &getPointer, .get_keyboard = &getKeyboard, .get_touch = &getTouch,
    .release = &destroyResource,
  };
  static void bindSeat(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    wl_resource* resource =
        wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(resource, &seatRequests, data, nullptr);
    wl_seat_send_capabilities(resource, WL_SEAT_CAPABILITY_TOUCH);
    if (version >= WL_SEAT_NAME_SINCE_VERSION) wl_seat_send_name(resource, "touch");
  }
};

std::unique_ptr<WaylandTestCompositor> WaylandTestCompositor::start(
    const std::string& runtimeFolder, Size windowPoints, const std::vector<int>& outputScales,
    std::string& whyNot) {
  auto server = std::make_unique<Server>();
  server->windowPoints = windowPoints;
  server->display = wl_display_create();
  if (server->display == nullptr) {
    whyNot = "cannot make a Wayland display";
    return nullptr;
  }
  // A listening socket of our own, where a client looks for WAYLAND_DISPLAY.
  server->socketName = "orvix-touch-" + std::to_string(getpid());
  server->socketPath = runtimeFolder + "/" + server->socketName;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (server->socketPath.size() >= sizeof address.sun_path) {
    whyNot = "the socket's path is too long";
    server->socketPath.clear();
    return nullptr;
  }
  std::memcpy(address.sun_path, server->socketPath.c_str(), server->socketPath.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, 8) != 0 || wl_display_add_socket_fd(server->display, fd) != 0) {
    if (fd >= 0) close(fd);
    whyNot = std::string("cannot listen on ") + server->socketPath + ": " + std::strerror(errno);
    return nullptr;
  }
  wl_display_init_shm(server->display);
  wl_global_create(server->display, &wl_compositor_interface, 4, server.get(),
                   &Server::bindCompositor);
  wl_global_create(server->display, &xdg_wm_base_interface, 2, server.get(), &Server::bindWmBase);
  wl_global_create(server->display, &zxdg_decoration_manager_v1_interface, 1, server.get(),
                   &Server::bindDecorationManager);
  wl_global_create(server->display, &wl_seat_interface, 5, server.get(), &Server::bindSeat);
  for (const int scale : outputScales) {
    auto output = std::make_unique<Server::Output>();
    output->server = server.get();
    output->scale = scale;
    wl_global_create(server->display, &wl_output_interface, 2, output.get(), &Server::bindOutput);
    server->outputs.push_back(std::move(output));
  }
  server->loop = wl_display_get_event_loop(server->display);
  server->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (server->wakeFd < 0) {
    whyNot = "cannot make the server's wake-up descriptor";
    return nullptr;
  }
  server->wakeSource = wl_event_loop_add_fd(server->loop, server->wakeFd, WL_EVENT_READABLE,
                                            &Server::wake, server.get());
  Server* serving = server.get();
  server->thread = std::thread([serving] { serving->serve(); });
  std::unique_ptr<WaylandTestCompositor> made(new WaylandTestCompositor);
  made->server_ = std::move(server);
  return made;
}

WaylandTestCompositor::~WaylandTestCompositor() = default;

const std::string& WaylandTestCompositor::socketName() const {
  return server_->socketName;
}

bool WaylandTestCompositor::touchable() const {
  const std::lock_guard lock(server_->stateMutex);
  return server_->touchReady;
}

void WaylandTestCompositor::down(std::int32_t id, Point at) {
  Server& s = *server_;
  s.run([&s, id, at] {
    if (s.window == nullptr) return;
    wl_resource* surface = s.window->resource;
    s.toWindow([&](wl_resource* touch) {
      wl_touch_send_down(touch, wl_display_next_serial(s.display), nowMs(), surface, id,
                         wl_fixed_from_double(at.x), wl_fixed_from_double(at.y));
    });
  });
}

void WaylandTestCompositor::motion(std::int32_t id, Point at) {
  Server& s = *server_;
  s.run([&s, id, at] {
    s.toWindow([&](wl_resource* touch) {
      wl_touch_send_motion(touch, nowMs(), id, wl_fixed_from_double(at.x),
                           wl_fixed_from_double(at.y));
    });
  });
}

void WaylandTestCompositor::up(std::int32_t id) {
  Server& s = *server_;
  s.run([&s, id] {
    s.toWindow([&](wl_resource* touch) {
      wl_touch_send_up(touch, wl_display_next_serial(s.display), nowMs(), id);
    });
  });
}

void WaylandTestCompositor::cancel() {
  Server& s = *server_;
  s.run([&s] { s.toWindow([](wl_resource* touch) { wl_touch_send_cancel(touch); }, false); });
}

void WaylandTestCompositor::enter(std::size_t index) {
  Server& s = *server_;
  s.run([&s, index] {
    if (wl_resource* output = s.windowsOutput(index)) {
      wl_surface_send_enter(s.window->resource, output);
    }
  });
}

void WaylandTestCompositor::leave(std::size_t index) {
  Server& s = *server_;
  s.run([&s, index] {
    if (wl_resource* output = s.windowsOutput(index)) {
      wl_surface_send_leave(s.window->resource, output);
    }
  });
}

}  // namespace ui::testing
