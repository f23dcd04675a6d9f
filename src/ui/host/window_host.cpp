#include "ui/host/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/main_executor.h"
#include "ui/accessibility/accessibility_bridge.h"
#include "ui/host/desktop_text_scale.h"
#include "ui/host/key_mapping.h"
#include "ui/host/pointer_input.h"
#include "ui/host/sdl_canvas.h"
#include "ui/host/sdl_handles.h"
#include "ui/host/sdl_services.h"
#include "ui/host/sdl_video.h"
#include "ui/host/sdl_window_icon.h"
#include "ui/host/wayland_choice.h"
#include "ui/host/wayland_seat.h"
#include "ui/host/wayland_services.h"
#include "ui/host/wayland_window.h"

namespace ui {

// SDL user event types of this host: one wakes it for main-thread work, one for a new frame.
// (Outside the anonymous namespace because WindowHost::Native, which has external linkage,
// holds one.)
struct HostEvents {
  std::uint32_t wake;
  std::uint32_t frame;
};

namespace {

// One notch of a mouse wheel scrolls about three lines of body text.
constexpr double wheelStep = 40;
// While something animates the host wakes at least this often (about 60 frames a second).
constexpr int animationFrameMs = 16;

HostEvents registerHostEvents() {
  const std::uint32_t first = SDL_RegisterEvents(2);
  if (first == static_cast<std::uint32_t>(-1)) {
    throw std::runtime_error("SDL has no user event types left");
  }
  return {first, first + 1};
}

// Opens the window hidden: the canvas may have to recreate it, and it is shown once it can draw.
// Sizes are in the window's own coordinates, `pixelsPerPoint` of them to a point.
SdlWindowHandle openWindow(const WindowOptions& options, int pixelsPerPoint) {
  const auto coordinates = [pixelsPerPoint](double points) {
    return static_cast<int>(std::lround(points * pixelsPerPoint));
  };
  SdlWindowHandle window(
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       coordinates(options.size.width), coordinates(options.size.height),
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window.get(), coordinates(options.minimumSize.width),
                           coordinates(options.minimumSize.height));
  return window;
}

// Where the pointer was when the wheel turned: the event says so from SDL 2.26 on.
Point wheelPosition(const SDL_MouseWheelEvent& wheel) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
  return {static_cast<double>(wheel.mouseX), static_cast<double>(wheel.mouseY)};
#else
  (void)wheel;
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  return {static_cast<double>(x), static_cast<double>(y)};
#endif
}

Size windowPoints(SDL_Window* window, int pixelsPerPoint) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  return {static_cast<double>(width) / pixelsPerPoint,
          static_cast<double>(height) / pixelsPerPoint};
}

}  // namespace

// SDL's event queue without its video: what a native Wayland window needs of SDL. (Outside the
// anonymous namespace, as HostEvents is, because WindowHost::Native holds one.)
class SdlEventQueue {
 public:
  SdlEventQueue() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
      throw std::runtime_error(std::string("cannot start SDL's events: ") + SDL_GetError());
    }
  }
  ~SdlEventQueue() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
  SdlEventQueue(const SdlEventQueue&) = delete;
  SdlEventQueue& operator=(const SdlEventQueue&) = delete;
};

bool WindowHost::opensNativeWaylandWindows() {
  return nativeWaylandChosen();
}

std::unique_ptr<WindowDisplay> WindowDisplay::start(std::string_view applicationId) {
  std::unique_ptr<WindowDisplay> display(new WindowDisplay);
  if (!nativeWaylandChosen()) {
    display->video_ = startVisibleVideo(applicationId);
    return display->video_ ? std::move(display) : nullptr;
  }
  if (!waylandCompositorAnswers()) return nullptr;
  // Where SDL's Wayland windows take their app id from, unless the user set it.
  if (!applicationId.empty()) {
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", std::string(applicationId).c_str(), 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return nullptr;
  display->events_ = true;
  return display;
}

WindowDisplay::~WindowDisplay() {
  if (events_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

struct WindowHost::Native {
  Native(View root, const WindowOptions& options)
      : video(nativeWaylandChosen() ? std::nullopt : std::make_optional<SdlVideo>()),
        eventQueue(video ? std::nullopt : std::make_optional<SdlEventQueue>()),
        events(registerHostEvents()),
        wayland(video ? nullptr : std::make_unique<WaylandWindow>(options)),
        pixelsPerPoint(video ? windowPixelsPerPoint() : 1),
        window(wayland ? nullptr : openWindow(options, pixelsPerPoint)),
        canvas(wayland ? nullptr : std::make_unique<SdlCanvas>(window.get())),
        services(events.frame),
        waylandServices(wayland ? std::make_unique<WaylandServices>(services, *wayland) : nullptr),
        runtime(std::move(root), waylandServices ? static_cast<HostServices&>(*waylandServices)
                                                 : static_cast<HostServices&>(services)),
        accessibility(options.title, runtime, [this] { return windowOrigin(); }),
        icon(options.icon),
        iconSide(options.iconSide),
        closeAfterFirstFrame(options.closeAfterFirstFrame) {
    if (window) SDL_ShowWindow(window.get());
    runtime.setAnimationClock(&clock);
    runtime.setMotionPreference(options.motion);
    pointer.setPixelsPerPoint(pixelsPerPoint);
    if (canvas) canvas->setPixelsPerPoint(pixelsPerPoint);
    if (options.textScale) {
      runtime.setTextScale(*options.textScale);
    } else {
      // A change only wakes the loop: drawIfNeeded() reads the factor before every frame.
      desktopText = std::make_unique<DesktopTextScale>(
          [](double) { platform::MainExecutor::shared().post([] {}); });
      runtime.setTextScale(desktopText->factor());
    }
    // SDL starts with text input on; the input method belongs to focused fields only.
    SDL_StopTextInput();
    runtime.setWindowSize(points());
    platform::MainExecutor::shared().setWakeHandler(
        [pending = wakePending, type = events.wake, native = wayland.get()] {
          if (pending->exchange(true)) return;
          SDL_Event event{};
          event.type = type;
          // A full queue drops the event; let the next post try again.
          if (SDL_PushEvent(&event) != 1) pending->store(false);
          // A native Wayland window sleeps on the compositor's connection, not on SDL's queue.
          if (native != nullptr) native->wake();
        });
    // Work posted before the host existed had nobody to wake.
    platform::MainExecutor::shared().drain();
  }

  ~Native() {
    platform::MainExecutor::shared().setWakeHandler({});
    SDL_StopTextInput();
  }

  Native(const Native&) = delete;
  Native& operator=(const Native&) = delete;

  // Waits up to `timeoutMs` (forever when negative) for events, handles all that are queued, then
  // draws what changed. False once the window was closed.
  bool step(int timeoutMs);
  // Waits as SDL_WaitEvent(Timeout) does: 1 with an event, 0 without one.
  int waitEvent(SDL_Event& event, int timeoutMs);
  bool dispatch(const SDL_Event& event);
  Size points() const {
    return wayland ? wayland->points() : windowPoints(window.get(), pixelsPerPoint);
  }
  Point inPoints(Point windowCoordinates) const {
    return {windowCoordinates.x / pixelsPerPoint, windowCoordinates.y / pixelsPerPoint};
  }
  void windowEvent(const SDL_WindowEvent& event);
  void drawIfNeeded();
  void placeTextInput();
  // Where the window lies on the screen; a Wayland client is never told, so there it is the
  // origin.
  Point windowOrigin() const {
    int x = 0;
    int y = 0;
    if (window) SDL_GetWindowPosition(window.get(), &x, &y);
    return {static_cast<double>(x), static_cast<double>(y)};
  }

  // Members in the order they must come up; they go down in reverse.
  // SDL's video for SDL's windows; only its event queue for a native Wayland window.
  std::optional<SdlVideo> video;
  std::optional<SdlEventQueue> eventQueue;
  HostEvents events;
  std::unique_ptr<WaylandWindow> wayland;  // set for a native Wayland window, else
  // SDL window coordinates per point: more than 1 on a scaled X11 desktop (windowPixelsPerPoint).
  int pixelsPerPoint;
  SdlWindowHandle window;             // SDL's window
  std::unique_ptr<SdlCanvas> canvas;  // and what draws into it
  SdlServices services;
  std::unique_ptr<WaylandServices> waylandServices;
  SystemAnimationClock clock;
  Runtime runtime;
  AccessibilityBridge accessibility;
  PointerInput pointer;
  std::unique_ptr<DesktopTextScale> desktopText;  // null while a fixed text scale is set
  std::shared_ptr<std::atomic<bool>> wakePending = std::make_shared<std::atomic<bool>>(false);
  std::optional<View> icon;  // until it is set, after the first frame
  double iconSide;
  bool closeAfterFirstFrame;
  bool needsDraw = true;
  bool needsPresent = false;
  bool closed = false;
  bool queueFailed = false;
  int frames = 0;
};

bool WindowHost::Native::step(int timeoutMs) {
  accessibility.pump();
  drawIfNeeded();
  if (closeAfterFirstFrame && frames > 0) closed = true;
  if (closed) return false;
  // Only a running animation (or a blinking caret) keeps the host from sleeping until the next
  // event; a frame comes no sooner than one frame interval after the last.
  int wait = timeoutMs;
  if (const auto next = runtime.nextFrameTime()) {
    const auto until = std::chrono::ceil<std::chrono::milliseconds>(*next - clock.now()).count();
    const int due = static_cast<int>(std::clamp<long long>(until, animationFrameMs, 60'000));
    wait = wait < 0 ? due : std::min(wait, due);
  }
  SDL_Event event;
  const int got = waitEvent(event, wait);
  if (got == 0) {
    if (wayland) {
      // The compositor said something that made no SDL event (a frame callback, a configure
      // without a change), or its connection failed.
      if (!wayland->wait(0)) queueFailed = closed = true;
      drawIfNeeded();
      return !closed;
    }
    // A timeout, or (when waiting forever) a broken queue that would otherwise spin.
    if (wait < 0) queueFailed = closed = true;
    return !closed;
  }
  do {
    if (!dispatch(event)) {
      closed = true;
      return false;
    }
  } while (SDL_PollEvent(&event) == 1);
  drawIfNeeded();
  return true;
}

int WindowHost::Native::waitEvent(SDL_Event& event, int timeoutMs) {
  if (!wayland)
    return timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
  // What was queued already (posted from this thread, or made from the compositor's input) comes
  // first; else the host sleeps on the compositor's connection and its wake-up descriptor.
  if (SDL_PollEvent(&event) == 1) return 1;
  if (!wayland->wait(timeoutMs)) return 0;
  return SDL_PollEvent(&event);
}

bool WindowHost::Native::dispatch(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
      windowEvent(event.window);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      pointer.deliver(event, points(), runtime, clock.now(), SDL_GetTicks());
      break;
    case SDL_MOUSEWHEEL:
      // The values arrive in the direction the platform's settings chose (natural scrolling
      // included): positive y reveals what lies above, positive x what lies to the right.
      runtime.scrollWheel(inPoints(wheelPosition(event.wheel)), event.wheel.preciseX * wheelStep,
                          -event.wheel.preciseY * wheelStep);
      break;
    case SDL_KEYDOWN:
      if (const auto press = keyPressFromSDL(event.key.keysym.sym, event.key.keysym.mod)) {
        runtime.key(press->key, press->modifiers);
      }
      break;
    case SDL_TEXTINPUT:
      runtime.textInput(event.text.text);
      break;
    case SDL_TEXTEDITING:
      runtime.textComposition(event.edit.text, event.edit.start);
      break;
    case SDL_TEXTEDITING_EXT: {
      const SdlTextHandle text(event.editExt.text);  // ours to free
      runtime.textComposition(text ? text.get() : "", event.editExt.start);
      break;
    }
    default:
      if (event.type == events.wake) {
        wakePending->store(false);
        platform::MainExecutor::shared().drain();
      } else if (event.type == events.frame) {
        services.frameEventHandled();
      } else if (wayland && event.type == WaylandSeat::touchesCancelledEvent()) {
        pointer.cancelTouches(runtime);
      }
      break;
  }
  return true;
}

void WindowHost::Native::windowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (canvas) canvas->windowResized();
      runtime.setWindowSize(points());
      needsDraw = true;
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // the density may differ on the new display
      needsDraw = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      needsPresent = true;
      break;
    default:
      break;
  }
}

void WindowHost::Native::drawIfNeeded() {
  // The one place that builds, lays out and draws: handlers only mark what they changed, so
  // whatever changed since the last frame (even where a handler brought the tree up to date to
  // act on it) is owed to the window.
  runtime.update();
  // A Wayland compositor says when it has taken the last frame; until then motion and the next
  // frame wait, so that each frame drawn shows the motion's latest step.
  if (wayland && !wayland->readyForFrame()) return;
  runtime.advanceAnimations();
  if (runtime.needsFrame()) needsDraw = true;
  if (needsDraw) {
    if (wayland ? wayland->draw(runtime.displayList()) : canvas->draw(runtime.displayList())) {
      ++frames;
    }
    runtime.frameDrawn();
    needsDraw = needsPresent = false;
    if (icon && frames > 0) {
      // Wayland shells take the icon from the desktop entry.
      if (window) setWindowIcon(window.get(), *icon, iconSide);
      icon.reset();
    }
    if (services.takeTextInputPlacement()) placeTextInput();
    accessibility.frameDrawn();
  } else if (needsPresent) {
    if (canvas) canvas->present();
    needsPresent = false;
  }
}

void WindowHost::Native::placeTextInput() {
  for (const TreeLayer& layer : runtime.tree()) {
    for (const TreeNode& node : layer.nodes) {
      if (!node.focused) continue;
      if (wayland) {
        wayland->setTextInputRectangle(node.frame);
        return;
      }
      const double scale = pixelsPerPoint;
      SDL_Rect rect{static_cast<int>(node.frame.x() * scale),
                    static_cast<int>(node.frame.y() * scale),
                    static_cast<int>(std::ceil(node.frame.width() * scale)),
                    static_cast<int>(std::ceil(node.frame.height() * scale))};
      SDL_SetTextInputRect(&rect);
      return;
    }
  }
}

WindowHost::WindowHost(View root, WindowOptions options)
    : native_(std::make_unique<Native>(std::move(root), options)) {}

WindowHost::~WindowHost() = default;

int WindowHost::run() {
  while (!native_->closed && native_->step(-1)) {
  }
  return native_->queueFailed ? 1 : 0;
}

bool WindowHost::runFor(std::chrono::milliseconds duration) {
  const auto deadline = std::chrono::steady_clock::now() + duration;
  while (!native_->closed) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    native_->step(static_cast<int>(left.count()));
  }
  if (!native_->closed) native_->drawIfNeeded();
  return !native_->closed;
}

Runtime& WindowHost::runtime() {
  return native_->runtime;
}
int WindowHost::frameCount() const {
  return native_->frames;
}
double WindowHost::scale() const {
  return native_->wayland ? native_->wayland->scale() : native_->canvas->scale();
}
std::string WindowHost::rendererName() const {
  return native_->wayland ? "wayland-shm" : native_->canvas->rendererName();
}
std::uint32_t WindowHost::windowID() const {
  return native_->window ? SDL_GetWindowID(native_->window.get()) : 0;
}
WindowHost::NativeWindow WindowHost::nativeWindow() const {
  return {native_->window.get(), native_->wayland ? native_->wayland->display() : nullptr};
}

void WindowHost::resize(Size points) {
  if (native_->wayland) {
    native_->wayland->resize(points);
  } else {
    SDL_SetWindowSize(native_->window.get(), static_cast<int>(std::lround(points.width)),
                      static_cast<int>(std::lround(points.height)));
  }
}

bool WindowHost::writeScreenshot(const std::filesystem::path& file) {
  native_->drawIfNeeded();
  return native_->wayland ? native_->wayland->writeScreenshot(file)
                          : native_->canvas->writeScreenshot(file);
}

}  // namespace ui
