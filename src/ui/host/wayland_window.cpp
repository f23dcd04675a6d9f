#include "ui/host/wayland_window.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "text-input-unstable-v3-client-protocol.h"
#include "ui/core/cairo_handles.h"
#include "ui/host/shown_frame_png.h"
#include "ui/host/wayland_clipboard.h"
#include "ui/host/wayland_decor_frame.h"
#include "ui/host/wayland_seat.h"
#include "ui/host/wayland_shm_frames.h"
#include "ui/host/wayland_text_input.h"
#include "ui/host/window_host.h"
#include "ui/render/frame_compositor.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace ui {

namespace {

// The highest version of each global whose events this window handles.
constexpr std::uint32_t compositorVersion = 4;
constexpr std::uint32_t shmVersion = 1;
constexpr std::uint32_t wmBaseVersion = 4;
constexpr std::uint32_t outputVersion = 2;
constexpr std::uint32_t seatVersion = 5;
constexpr std::uint32_t dataDeviceVersion = 3;
// How many round trips the first configure may take.
constexpr int configureRoundTrips = 10;
// How long a frame waits for the compositor to take the last one: about one frame at 60 Hz, the
// pace the host animates at. A compositor that takes longer (busy, or not showing the window at
// all: hidden windows get no frame callbacks) still gets the newest frame at that pace, so motion
// keeps its steps and the window is current when it shows again.
constexpr auto framePatience = std::chrono::milliseconds(16);

void pushWindowEvent(std::uint8_t which) {
  SDL_Event event{};
  event.window.type = SDL_WINDOWEVENT;
  event.window.event = which;
  SDL_PushEvent(&event);
}

int pointsOf(double value) {
  return static_cast<int>(std::lround(value));
}

}  // namespace

struct WaylandWindow::State {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_seat* seatGlobal = nullptr;
  std::uint32_t seatName = 0;  // the seat's global, bound once there is a surface
  std::uint32_t seatOffered = 0;
  wl_data_device_manager* dataDeviceManager = nullptr;
  zxdg_decoration_manager_v1* decorationManager = nullptr;
  zwp_text_input_manager_v3* textInputManager = nullptr;
  std::map<wl_output*, int> outputs;  // each output and its scale
  std::set<wl_output*> entered;       // the outputs the window is on

  wl_surface* surface = nullptr;
  xdg_surface* shellSurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  zxdg_toplevel_decoration_v1* decoration = nullptr;
  // Where the compositor draws no frames: ours, which then owns the xdg-shell toplevel.
  std::unique_ptr<WaylandDecorFrame> decorFrame;
  wl_callback* frameCallback = nullptr;  // until the compositor takes the last frame
  std::chrono::steady_clock::time_point frameShownAt;
  bool frameWaiting = false;   // a frame was held back for the callback
  bool bufferWaiting = false;  // a frame was held back until the compositor gives a buffer back
  int wakeFd = -1;

  std::unique_ptr<WaylandSeat> seat;
  std::unique_ptr<WaylandClipboard> clipboard;
  std::unique_ptr<WaylandTextInput> textInput;
  std::unique_ptr<WaylandShmFrames> frames;
  FrameCompositor compositorOfFrames;

  Size minimum;
  Size wanted;              // what we ask for where the compositor leaves the size to us
  Size size;                // as configured
  int configuredWidth = 0;  // the compositor's last configure; 0 leaves it to us
  int configuredHeight = 0;
  bool configured = false;
  int knownScale = 1;
  int shownWidth = 0;
  int shownHeight = 0;
  bool broken = false;
  std::optional<KeyboardType> textInputWanted;  // while a field has focus

  ~State() {
    textInput.reset();
    clipboard.reset();
    seat.reset();
    frames.reset();
    if (frameCallback != nullptr) wl_callback_destroy(frameCallback);
    decorFrame.reset();
    if (decoration != nullptr) zxdg_toplevel_decoration_v1_destroy(decoration);
    if (toplevel != nullptr) xdg_toplevel_destroy(toplevel);
    if (shellSurface != nullptr) xdg_surface_destroy(shellSurface);
    if (surface != nullptr) wl_surface_destroy(surface);
    for (const auto& [output, scale] : outputs) wl_output_destroy(output);
    if (textInputManager != nullptr) zwp_text_input_manager_v3_destroy(textInputManager);
    if (decorationManager != nullptr) zxdg_decoration_manager_v1_destroy(decorationManager);
    if (dataDeviceManager != nullptr) wl_data_device_manager_destroy(dataDeviceManager);
    if (seatGlobal != nullptr) wl_seat_destroy(seatGlobal);
    if (wmBase != nullptr) xdg_wm_base_destroy(wmBase);
    if (shm != nullptr) wl_shm_destroy(shm);
    if (compositor != nullptr) wl_compositor_destroy(compositor);
    if (registry != nullptr) wl_registry_destroy(registry);
    if (display != nullptr) wl_display_disconnect(display);
    if (wakeFd >= 0) close(wakeFd);
  }

  // The densest output the window is on; before it is on any, the densest there is.
  int scale() const {
    int densest = 0;
    for (wl_output* output : entered) {
      if (const auto found = outputs.find(output); found != outputs.end()) {
        densest = std::max(densest, found->second);
      }
    }
    if (densest == 0) {
      for (const auto& [output, scale] : outputs) densest = std::max(densest, scale);
    }
    return std::max(densest, 1);
  }

  void scaleMayHaveChanged() {
    const int now = scale();
    if (now == knownScale) return;
    knownScale = now;
    if (seat) seat->updateCursor();
    pushWindowEvent(SDL_WINDOWEVENT_DISPLAY_CHANGED);
  }

  // The frame's size in device pixels: the window's points at the scale it is drawn at.
  int pixelWidth() const { return pointsOf(size.width) * knownScale; }
  int pixelHeight() const { return pointsOf(size.height) * knownScale; }

  void setSize(Size next) {
    if (next == size) return;
    size = next;
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  }

  // Input, clipboard and input method through the seat, once there is one: a compositor may
  // announce it only when its first input device comes (phoc without devices).
  // The seat is bound only then: it tells its capabilities right after the bind, and an event
  // that comes before WaylandSeat listens is lost.
  void useSeat() {
    if (seatName == 0 || surface == nullptr || seat) return;
    seatGlobal = static_cast<wl_seat*>(wl_registry_bind(registry, seatName, &wl_seat_interface,
                                                        std::min(seatOffered, seatVersion)));
    State* state = this;
    seat = std::make_unique<WaylandSeat>(
        seatGlobal, surface, compositor, shm, [state] { return state->size; },
        [state] { return state->knownScale; });
    if (dataDeviceManager != nullptr) {
      clipboard = std::make_unique<WaylandClipboard>(display, dataDeviceManager, seatGlobal);
    }
    if (textInputManager != nullptr) {
      textInput = std::make_unique<WaylandTextInput>(textInputManager, seatGlobal, surface);
      if (textInputWanted) textInput->enable(*textInputWanted);
    }
  }

  Size sizeToUse() const {
    const double width = configuredWidth > 0 ? configuredWidth : wanted.width;
    const double height = configuredHeight > 0 ? configuredHeight : wanted.height;
    return {width, height};
  }

  // --- registry
  static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    State& s = *static_cast<State*>(data);
    const std::string_view kind = interface;
    const auto bind = [&](const wl_interface* type, std::uint32_t highest) {
      return wl_registry_bind(registry, name, type, std::min(version, highest));
    };
    if (kind == wl_compositor_interface.name && s.compositor == nullptr) {
      s.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, compositorVersion));
    } else if (kind == wl_shm_interface.name && s.shm == nullptr) {
      s.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, shmVersion));
    } else if (kind == xdg_wm_base_interface.name && s.wmBase == nullptr) {
      s.wmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, wmBaseVersion));
      xdg_wm_base_add_listener(s.wmBase, &wmBaseListener, data);
    } else if (kind == wl_seat_interface.name && s.seatName == 0) {
      s.seatName = name;
      s.seatOffered = version;
      s.useSeat();
    } else if (kind == wl_data_device_manager_interface.name && s.dataDeviceManager == nullptr) {
      s.dataDeviceManager = static_cast<wl_data_device_manager*>(
          bind(&wl_data_device_manager_interface, dataDeviceVersion));
    } else if (kind == zxdg_decoration_manager_v1_interface.name &&
               s.decorationManager == nullptr) {
      s.decorationManager =
          static_cast<zxdg_decoration_manager_v1*>(bind(&zxdg_decoration_manager_v1_interface, 1));
    } else if (kind == zwp_text_input_manager_v3_interface.name && s.textInputManager == nullptr) {
      s.textInputManager =
          static_cast<zwp_text_input_manager_v3*>(bind(&zwp_text_input_manager_v3_interface, 1));
    } else if (kind == wl_output_interface.name && version >= 2) {
      auto* output = static_cast<wl_output*>(bind(&wl_output_interface, outputVersion));
      s.outputs[output] = 1;
      wl_output_add_listener(output, &outputListener, data);
    }
  }
  static void globalRemove(void* data, wl_registry*, std::uint32_t) {
    // Outputs come and go (a monitor unplugged): an output's own events say nothing of it, but
    // the surface's leave does, which is what the scale follows.
    (void)data;
  }
  static constexpr wl_registry_listener registryListener{&global, &globalRemove};

  static void ping(void*, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
  }
  static constexpr xdg_wm_base_listener wmBaseListener{&ping};

  // --- outputs
  static void geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, const char*, const char*, std::int32_t) {}
  static void mode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
  static void outputDone(void* data, wl_output*) {
    static_cast<State*>(data)->scaleMayHaveChanged();
  }
  static void outputScale(void* data, wl_output* output, std::int32_t factor) {
    static_cast<State*>(data)->outputs[output] = std::max(1, factor);
  }
  static void outputName(void*, wl_output*, const char*) {}
  static void outputDescription(void*, wl_output*, const char*) {}
  static constexpr wl_output_listener outputListener{&geometry,    &mode,       &outputDone,
                                                     &outputScale, &outputName, &outputDescription};

  // --- the surface and its window
  static void surfaceEnter(void* data, wl_surface*, wl_output* output) {
    State& s = *static_cast<State*>(data);
    s.entered.insert(output);
    s.scaleMayHaveChanged();
  }
  static void surfaceLeave(void* data, wl_surface*, wl_output* output) {
    State& s = *static_cast<State*>(data);
    s.entered.erase(output);
    s.scaleMayHaveChanged();
  }
  static constexpr wl_surface_listener surfaceListener{&surfaceEnter, &surfaceLeave};

  static void shellConfigure(void* data, xdg_surface* shellSurface, std::uint32_t serial) {
    State& s = *static_cast<State*>(data);
    xdg_surface_ack_configure(shellSurface, serial);
    s.configured = true;
    s.setSize(s.sizeToUse());
  }
  static constexpr xdg_surface_listener shellSurfaceListener{&shellConfigure};

  static void toplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                                wl_array*) {
    State& s = *static_cast<State*>(data);
    s.configuredWidth = std::max(0, width);
    s.configuredHeight = std::max(0, height);
  }
  static void toplevelClose(void*, xdg_toplevel*) { pushWindowEvent(SDL_WINDOWEVENT_CLOSE); }
  static void toplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
  static void toplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
  static constexpr xdg_toplevel_listener toplevelListener{&toplevelConfigure, &toplevelClose,
                                                          &toplevelBounds, &toplevelCapabilities};

  static void decorationConfigure(void*, zxdg_toplevel_decoration_v1*, std::uint32_t) {}
  static constexpr zxdg_toplevel_decoration_v1_listener decorationListener{&decorationConfigure};

  static void frameDone(void* data, wl_callback* callback, std::uint32_t) {
    State& s = *static_cast<State*>(data);
    if (callback == s.frameCallback) s.frameCallback = nullptr;

    wl_callback_destroy(callback);
  }
  static constexpr wl_callback_listener frameListener{&frameDone};
};

WaylandWindow::WaylandWindow(const WindowOptions& options) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.minimum = options.minimumSize;
  s.wanted = {std::max(options.size.width, s.minimum.width),
              std::max(options.size.height, s.minimum.height)};
  s.display = wl_display_connect(nullptr);
  if (s.display == nullptr) throw std::runtime_error("cannot connect to the Wayland compositor");
  s.wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (s.wakeFd < 0) throw std::runtime_error("cannot make the window's wake-up descriptor");
  s.registry = wl_display_get_registry(s.display);
  wl_registry_add_listener(s.registry, &State::registryListener, &s);
  // The globals, then what the bound ones say of themselves (output scales, seat capabilities).
  if (wl_display_roundtrip(s.display) < 0 || wl_display_roundtrip(s.display) < 0) {
    throw std::runtime_error("the Wayland compositor's connection failed");
  }
  if (s.compositor == nullptr || s.shm == nullptr || s.wmBase == nullptr) {
    throw std::runtime_error("the Wayland compositor offers no xdg-shell windows or shared memory");
  }
  s.knownScale = s.scale();

  s.surface = wl_compositor_create_surface(s.compositor);
  wl_surface_add_listener(s.surface, &State::surfaceListener, &s);
  // The application id as SDL's windows take it (sdl_video.h), by which the shell finds the
  // desktop entry.
  const char* idSet = std::getenv("SDL_VIDEO_WAYLAND_WMCLASS");
  const std::string appId = idSet != nullptr ? idSet : "";
  if (s.decorationManager == nullptr) {
    State* state = &s;
    s.decorFrame = WaylandDecorFrame::decorate(
        s.display, s.surface, options.title, appId, s.minimum,
        {.configure =
             [state](std::optional<Size> asked) {
               state->configuredWidth = asked ? pointsOf(asked->width) : 0;
               state->configuredHeight = asked ? pointsOf(asked->height) : 0;
               state->configured = true;
               state->setSize(state->sizeToUse());
               return state->size;
             },
         .close = [] { pushWindowEvent(SDL_WINDOWEVENT_CLOSE); },
         .commit = [state] { wl_surface_commit(state->surface); }});
  }
  if (!s.decorFrame) {
    s.shellSurface = xdg_wm_base_get_xdg_surface(s.wmBase, s.surface);
    xdg_surface_add_listener(s.shellSurface, &State::shellSurfaceListener, &s);
    s.toplevel = xdg_surface_get_toplevel(s.shellSurface);
    xdg_toplevel_add_listener(s.toplevel, &State::toplevelListener, &s);
    xdg_toplevel_set_title(s.toplevel, options.title.c_str());
    if (!appId.empty()) xdg_toplevel_set_app_id(s.toplevel, appId.c_str());
    xdg_toplevel_set_min_size(s.toplevel, pointsOf(s.minimum.width), pointsOf(s.minimum.height));
    if (s.decorationManager != nullptr) {
      s.decoration =
          zxdg_decoration_manager_v1_get_toplevel_decoration(s.decorationManager, s.toplevel);
      zxdg_toplevel_decoration_v1_add_listener(s.decoration, &State::decorationListener, &s);
      zxdg_toplevel_decoration_v1_set_mode(s.decoration,
                                           ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
  }
  s.useSeat();
  s.frames = WaylandShmFrames::forSurface(s.display, s.surface);
  if (!s.frames) throw std::runtime_error("the Wayland compositor's shared memory failed");

  // The first commit carries no buffer; the compositor answers with the first configure. The frame
  // makes its own once libdecor has met the compositor.
  if (!s.decorFrame) wl_surface_commit(s.surface);
  for (int i = 0; i < configureRoundTrips && !s.configured; ++i) {
    if (wl_display_roundtrip(s.display) < 0) break;
  }
  if (!s.configured) throw std::runtime_error("the Wayland compositor never configured the window");
  // The size the first configure brought is the window's first, not a change.
  SDL_FlushEvent(SDL_WINDOWEVENT);
}

WaylandWindow::~WaylandWindow() = default;

bool WaylandWindow::wait(int timeoutMs) {
  State& s = *state_;
  if (s.broken) return false;
  // The pointer's image follows SDL_ShowCursor even while the pointer rests.
  if (s.seat) s.seat->updateCursor();
  while (wl_display_prepare_read(s.display) != 0) {
    if (wl_display_dispatch_pending(s.display) < 0) return !(s.broken = true);
  }
  if (wl_display_flush(s.display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(s.display);
    return !(s.broken = true);
  }
  int timeout = timeoutMs;
  const auto wakeAt = [&](std::chrono::steady_clock::time_point at) {
    const auto until =
        std::chrono::ceil<std::chrono::milliseconds>(at - std::chrono::steady_clock::now()).count();
    const int due = static_cast<int>(std::clamp<long long>(until, 0, 60'000));
    timeout = timeout < 0 ? due : std::min(timeout, due);
  };
  // A buffer given back arrives on the connection: no clock wakes the window for it.
  if (s.frameWaiting && !s.bufferWaiting && s.frameCallback != nullptr) {
    wakeAt(s.frameShownAt + framePatience);
  }
  if (s.seat) {
    if (const auto repeat = s.seat->nextRepeat()) wakeAt(*repeat);
  }
  pollfd ready[2] = {{wl_display_get_fd(s.display), POLLIN, 0}, {s.wakeFd, POLLIN, 0}};
  const int polled = poll(ready, 2, timeout);
  if (polled > 0 && (ready[0].revents & POLLIN) != 0) {
    if (wl_display_read_events(s.display) < 0) return !(s.broken = true);
  } else {
    wl_display_cancel_read(s.display);
    if (polled > 0 && (ready[0].revents & (POLLERR | POLLHUP)) != 0) return !(s.broken = true);
  }
  if (polled > 0 && (ready[1].revents & POLLIN) != 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(s.wakeFd, &count, sizeof count);
  }
  if (wl_display_dispatch_pending(s.display) < 0) return !(s.broken = true);
  if (s.decorFrame && s.decorFrame->failed()) return !(s.broken = true);
  if (s.seat) s.seat->repeatKeys();
  return true;
}

void WaylandWindow::wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(state_->wakeFd, &one, sizeof one);
}

Size WaylandWindow::points() const {
  return state_->size;
}

int WaylandWindow::scale() const {
  return state_->knownScale;
}

bool WaylandWindow::readyForFrame() {
  State& s = *state_;
  if (!s.configured || s.broken) return false;
  const bool due = s.frameCallback == nullptr ||
                   std::chrono::steady_clock::now() - s.frameShownAt >= framePatience;
  s.bufferWaiting = due && !s.frames->hasFreeBuffer(s.pixelWidth(), s.pixelHeight());
  s.frameWaiting = !due || s.bufferWaiting;
  return !s.frameWaiting;
}

bool WaylandWindow::draw(const DisplayList& list) {
  State& s = *state_;
  if (!readyForFrame()) return false;
  const int scale = s.knownScale;
  const int width = s.pixelWidth();
  const int height = s.pixelHeight();
  bool holdsLastFrame = false;
  cairo_surface_t* const target = s.frames->nextFrame(width, height, holdsLastFrame);
  if (target == nullptr) return false;
  if (!holdsLastFrame) s.compositorOfFrames.forget();
  const std::vector<Rect> changed = s.compositorOfFrames.draw(target, list, scale);
  if (changed.empty()) return true;
  wl_surface_set_buffer_scale(s.surface, scale);
  if (s.frameCallback != nullptr) wl_callback_destroy(s.frameCallback);
  s.frameCallback = wl_surface_frame(s.surface);
  s.frameShownAt = std::chrono::steady_clock::now();
  s.frameWaiting = false;

  wl_callback_add_listener(s.frameCallback, &State::frameListener, &s);
  if (!s.frames->show(changed)) {
    s.compositorOfFrames.forget();
    s.broken = true;
    return false;
  }
  s.shownWidth = width;
  s.shownHeight = height;
  return true;
}

bool WaylandWindow::writeScreenshot(const std::filesystem::path& file) const {
  const State& s = *state_;
  return writeShownFramePng(s.frames->shownFrame(), s.shownWidth, s.shownHeight, file);
}

void WaylandWindow::resize(Size points) {
  State& s = *state_;
  s.wanted = {std::max(points.width, s.minimum.width), std::max(points.height, s.minimum.height)};
  s.setSize(s.sizeToUse());
  if (s.decorFrame) s.decorFrame->resize(s.size);
}

void WaylandWindow::setClipboardText(const std::string& text) {
  if (state_->clipboard) state_->clipboard->setText(text, state_->seat->lastSerial());
}

std::string WaylandWindow::clipboardText() {
  return state_->clipboard ? state_->clipboard->text() : std::string();
}

void WaylandWindow::startTextInput(KeyboardType keyboard) {
  state_->textInputWanted = keyboard;
  if (state_->textInput) state_->textInput->enable(keyboard);
}

void WaylandWindow::stopTextInput() {
  state_->textInputWanted.reset();
  if (state_->textInput) state_->textInput->disable();
}

void WaylandWindow::setTextInputRectangle(Rect area) {
  if (state_->textInput) state_->textInput->setCursorRectangle(area);
}

wl_display* WaylandWindow::display() const {
  return state_->display;
}

}  // namespace ui
