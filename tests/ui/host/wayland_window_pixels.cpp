// Reading a Wayland window's pixels back from the compositor: weston draws its whole output into
// a shared-memory buffer we lend it (its screenshooter), and the window is cut out of that.
#include <SDL2/SDL_syswm.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "window_pixels.h"

namespace ui::testing {
namespace {

// weston's screenshooter as its compositor announces it: one request, take_shot(output, buffer),
// answered by `done` once the output's next frame is in the buffer.
const wl_interface* takeShotTypes[] = {&wl_output_interface, &wl_buffer_interface};
// take_shot is request 0 of this table, the opcode shoot() marshals; "oo" is two object arguments,
// typed by takeShotTypes as the output and then the buffer.
const wl_message screenshooterRequests[] = {{"take_shot", "oo", takeShotTypes}};
const wl_message screenshooterEvents[] = {{"done", "", nullptr}};
// The fields are the name, version 1, one request and one event; libwayland calls listeners by
// event index, so `done` at index 0 must match the single slot of ScreenshooterListener.
const wl_interface screenshooterInterface = {"weston_screenshooter", 1, 1,
                                             screenshooterRequests,  1, screenshooterEvents};
// The field order must match screenshooterEvents, because wl_proxy_add_listener treats the
// listener as an array of function pointers indexed by event.
struct ScreenshooterListener {
  void (*done)(void* data, wl_proxy* shooter);
};

// wlroots' screencopy (version 1), as phoc announces it: capture_output(frame, overlay_cursor,
// output) makes a frame that says which buffer it wants (`buffer`), takes it (`copy`) and answers
// `ready` once the output's next frame is in it, or `failed`.
const wl_interface* screencopyNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
// copy (opcode 0) takes the wl_buffer; destroy is opcode 1. copyOutput marshals both by these
// indices.
const wl_interface* copyTypes[] = {&wl_buffer_interface};
const wl_message screencopyFrameRequests[] = {{"copy", "o", copyTypes},
                                              {"destroy", "", screencopyNoTypes}};
// Events arrive by index as buffer, flags, ready, failed, which ScreencopyFrameListener mirrors
// slot for slot.
const wl_message screencopyFrameEvents[] = {{"buffer", "uuuu", screencopyNoTypes},
                                            {"flags", "u", screencopyNoTypes},
                                            {"ready", "uuu", screencopyNoTypes},
                                            {"failed", "", screencopyNoTypes}};
// Version 1 with two requests and four events.
const wl_interface screencopyFrameInterface = {
    "zwlr_screencopy_frame_v1", 1, 2, screencopyFrameRequests, 4, screencopyFrameEvents};
// "nio" for capture_output is a new frame id, an integer (no object type, hence nullptr) and the
// output.
const wl_interface* captureTypes[] = {&screencopyFrameInterface, nullptr, &wl_output_interface};
const wl_message screencopyManagerRequests[] = {{"capture_output", "nio", captureTypes},
                                                {"destroy", "", screencopyNoTypes}};
// The manager declares no events, so no listener is ever added to it.
const wl_interface screencopyManagerInterface = {"zwlr_screencopy_manager_v1", 1, 2,
                                                 screencopyManagerRequests,    0, nullptr};
// Same order as screencopyFrameEvents; a reordered field would call the wrong handler.
struct ScreencopyFrameListener {
  void (*buffer)(void*, wl_proxy*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t);
  void (*flags)(void*, wl_proxy*, std::uint32_t);
  void (*ready)(void*, wl_proxy*, std::uint32_t, std::uint32_t, std::uint32_t);
  void (*failed)(void*, wl_proxy*);
};
// Bit 0 of the frame's flags: the rows arrive bottom-up, which shown() undoes.
constexpr std::uint32_t screencopyYInverted = 1;

// Bounds each waitFor call as a whole, not each poll: five seconds from when the wait starts.
constexpr auto answerTimeout = std::chrono::seconds(5);

class WaylandWindowPixels final : public WindowPixels {
 public:
  // Never fails loudly: every failure leaves usable_ false with the reason in whyNot, and the
  // factory then returns null.
  WaylandWindowPixels(wl_display* appDisplay, std::string& whyNot) : appDisplay_(appDisplay) {
    // A connection of our own: the window's belongs to the window and to the frames it shows.
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr) {
      whyNot = "cannot connect to the compositor";
      return;
    }
    // global() binds what it wants as the registry announces it during the first round trip.
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &registryListener, this);
    // The globals, then the events of what was bound (the output's modes).
    if (wl_display_roundtrip(display_) < 0 || wl_display_roundtrip(display_) < 0) {
      // weston announces its screenshooter to every client but refuses it, closing the
      // connection, unless it was started with --debug.
      whyNot = shooter_ != nullptr
                   ? "the compositor refused its screenshooter (weston lends it with --debug)"
                   : "the compositor's connection failed";
      return;
    }
    // Either capture method will do; shoot() prefers the screenshooter when both exist.
    if (shooter_ == nullptr && screencopy_ == nullptr) {
      whyNot =
          "the compositor offers no screenshooter (weston offers it with --debug) and no "
          "screencopy";
    } else if (shm_ == nullptr || output_ == nullptr || outputWidth_ <= 0 || outputHeight_ <= 0) {
      whyNot = "the compositor offers no shared memory or no output";
    } else {
      usable_ = true;
    }
  }

  // Proxies and the mapping go before the disconnect, which ends the connection they belong to.
  ~WaylandWindowPixels() override {
    if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
    if (memory_ != nullptr) munmap(memory_, memorySize_);
    if (shooter_ != nullptr) wl_proxy_destroy(shooter_);
    if (screencopy_ != nullptr) wl_proxy_destroy(screencopy_);
    if (output_ != nullptr) wl_output_destroy(output_);
    if (shm_ != nullptr) wl_shm_destroy(shm_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    if (display_ != nullptr) wl_display_disconnect(display_);
  }

  WaylandWindowPixels(const WaylandWindowPixels&) = delete;
  WaylandWindowPixels& operator=(const WaylandWindowPixels&) = delete;

  bool usable() const { return usable_; }

  // The window's surface sits wherever the shell placed it: look for the place on the output
  // where `drawn` shows. First a few hundred of its edge pixels (where a pixel differs from the
  // one beside or below it, so that a place off by one pixel does not pass), then all of it. A
  // few pixels may differ (a pointer's sprite over the window).
  bool find(const WindowImage& drawn) override {
    // Cleared first so that a failed search also makes read() and readScreen() answer nothing.
    found_ = false;
    if (!shoot()) return false;
    // A window larger than the output cannot lie in it, and under 2 pixels wide or tall there is
    // no neighbour pair to call an edge.
    if (drawn.width > outputWidth_ || drawn.height > outputHeight_ || drawn.width < 2 ||
        drawn.height < 2) {
      return false;
    }
    struct Sample {
      int x, y;
      std::uint32_t rgb;
    };
    std::vector<Sample> edges;
    // The last row and column have no neighbour to the right or below, so a 100x50 image tests
    // 99x49 pixels.
    for (int y = 0; y + 1 < drawn.height; ++y) {
      for (int x = 0; x + 1 < drawn.width; ++x) {
        const std::uint32_t here = drawn.at(x, y);
        if (here != drawn.at(x + 1, y) || here != drawn.at(x, y + 1)) edges.push_back({x, y, here});
      }
    }
    // Under 16 edge pixels, a nearly uniform image would match in many places, so no place is
    // chosen.
    if (edges.size() < 16) return false;  // a blank frame could be anywhere
    std::vector<Sample> samples;
    // Spreads about 400 samples over the edges: 2000 edges gives a step of 5 and 400 samples, 900
    // gives a step of 2 and 450, and fewer than 800 keeps them all.
    const size_t step = std::max<size_t>(1, edges.size() / 400);
    for (size_t i = 0; i < edges.size(); i += step) samples.push_back(edges[i]);
    // Tolerances: 2% of samples (8 of 400) and 0.5% of the whole image (100 of a 200x100 window).
    const size_t allowedMisses = samples.size() / 50;
    const size_t allowedWholeMisses =
        static_cast<size_t>(drawn.width) * static_cast<size_t>(drawn.height) / 200;
    // Scans top-left placements row by row and takes the first one that passes both checks.
    for (int top = 0; top + drawn.height <= outputHeight_; ++top) {
      for (int left = 0; left + drawn.width <= outputWidth_; ++left) {
        size_t misses = 0;
        for (const Sample& s : samples) {
          // Stops sampling once the misses exceed the allowance, which keeps the scan of every
          // placement cheap.
          if (shown(left + s.x, top + s.y) != s.rgb && ++misses > allowedMisses) break;
        }
        if (misses > allowedMisses) continue;
        size_t wholeMisses = 0;
        // The full comparison stops at the end of a row once misses exceed the allowance.
        for (int y = 0; y < drawn.height && wholeMisses <= allowedWholeMisses; ++y) {
          for (int x = 0; x < drawn.width; ++x) {
            if (shown(left + x, top + y) != drawn.at(x, y)) ++wholeMisses;
          }
        }
        if (wholeMisses > allowedWholeMisses) continue;
        // The placement in output pixels that read() and readScreen() cut from later shots.
        left_ = left;
        top_ = top;
        width_ = drawn.width;
        height_ = drawn.height;
        found_ = true;
        return true;
      }
    }
    return false;
  }

  std::optional<WindowImage> read() override {
    // Takes a fresh shot each call but does not search again: the cut stays at the place find()
    // recorded.
    if (!found_ || !shoot()) return std::nullopt;
    WindowImage image;
    image.width = width_;
    image.height = height_;
    image.pixels.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) image.pixels.push_back(shown(left_ + x, top_ + y));
    }
    return image;
  }

  // The whole output, together with the window's rectangle in it as find() placed it.
  std::optional<Screen> readScreen() override {
    if (!found_ || !shoot()) return std::nullopt;
    Screen screen;
    screen.window = {left_, top_, width_, height_};
    screen.image.width = outputWidth_;
    screen.image.height = outputHeight_;
    screen.image.pixels.reserve(static_cast<size_t>(outputWidth_) *
                                static_cast<size_t>(outputHeight_));
    for (int y = 0; y < outputHeight_; ++y) {
      for (int x = 0; x < outputWidth_; ++x) screen.image.pixels.push_back(shown(x, y));
    }
    return screen;
  }

 private:
  // Binds only the first global of each interface, each at version 1.
  static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t) {
    auto* self = static_cast<WaylandWindowPixels*>(data);
    const std::string_view kind = interface;
    if (kind == wl_shm_interface.name && self->shm_ == nullptr) {
      self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (kind == wl_output_interface.name && self->output_ == nullptr) {
      self->output_ =
          static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
      // The listener goes on at once so the second round trip in the constructor delivers the
      // output's modes to mode().
      wl_output_add_listener(self->output_, &outputListener, self);
    } else if (kind == screencopyManagerInterface.name && self->screencopy_ == nullptr) {
      self->screencopy_ =
          static_cast<wl_proxy*>(wl_registry_bind(registry, name, &screencopyManagerInterface, 1));
    } else if (kind == screenshooterInterface.name && self->shooter_ == nullptr) {
      self->shooter_ =
          static_cast<wl_proxy*>(wl_registry_bind(registry, name, &screenshooterInterface, 1));
      // libwayland takes a listener as an array of function pointers, hence the casts.
      wl_proxy_add_listener(
          self->shooter_,
          reinterpret_cast<void (**)()>(const_cast<ScreenshooterListener*>(&screenshooterListener)),
          self);
    }
  }
  // Removals are ignored; the bound proxies are kept until destruction.
  static void globalRemoved(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener registryListener{global, globalRemoved};

  static void geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, const char*, const char*, std::int32_t) {}
  // Only the mode flagged current sets the size; the others listed are skipped.
  static void mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                   std::int32_t height, std::int32_t) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    auto* self = static_cast<WaylandWindowPixels*>(data);
    self->outputWidth_ = width;
    self->outputHeight_ = height;
  }
  static void outputDone(void*, wl_output*) {}
  static void outputScale(void*, wl_output*, std::int32_t) {}
  static constexpr wl_output_listener outputListener{
      .geometry = geometry, .mode = mode, .done = outputDone, .scale = outputScale};

  // Sets the flag waitForShot() waits on.
  static void shotDone(void* data, wl_proxy*) {
    static_cast<WaylandWindowPixels*>(data)->shot_ = true;
  }
  static constexpr ScreenshooterListener screenshooterListener{shotDone};

  // Accepted only when the frame wants exactly what makeBuffer() builds: the output's size at 4
  // bytes per pixel with no padding, e.g. 1920x1080 with stride 7680. Anything else counts as
  // failure; the format is kept so the buffer can be made in it.
  static void copyBuffer(void* data, wl_proxy*, std::uint32_t format, std::uint32_t width,
                         std::uint32_t height, std::uint32_t stride) {
    auto* self = static_cast<WaylandWindowPixels*>(data);
    self->copyFormat_ = format;
    self->copyAsked_ = static_cast<std::int32_t>(width) == self->outputWidth_ &&
                       static_cast<std::int32_t>(height) == self->outputHeight_ &&
                       stride == width * 4;
    if (!self->copyAsked_) self->copyFailed_ = true;
  }
  // Read by shown() to flip rows; reset for each capture.
  static void copyFlags(void* data, wl_proxy*, std::uint32_t flags) {
    static_cast<WaylandWindowPixels*>(data)->yInverted_ = (flags & screencopyYInverted) != 0;
  }
  // The frame is in the buffer; copyOutput() waits on shot_ for this.
  static void copyReady(void* data, wl_proxy*, std::uint32_t, std::uint32_t, std::uint32_t) {
    static_cast<WaylandWindowPixels*>(data)->shot_ = true;
  }
  // Ends either wait in copyOutput().
  static void copyFailed(void* data, wl_proxy*) {
    static_cast<WaylandWindowPixels*>(data)->copyFailed_ = true;
  }
  static constexpr ScreencopyFrameListener screencopyFrameListener{copyBuffer, copyFlags, copyReady,
                                                                   copyFailed};

  // The output's next frame through screencopy: the frame says which buffer it takes, gets it,
  // and answers once it is filled.
  bool copyOutput() {
    // Per-capture state, cleared so a previous frame's answers cannot satisfy this one's waits.
    shot_ = copyAsked_ = copyFailed_ = yInverted_ = false;
    // capture_output (opcode 0) with a new frame proxy, overlay_cursor 0 (cursor left out) and the
    // output.
    wl_proxy* frame = wl_proxy_marshal_flags(screencopy_, 0, &screencopyFrameInterface, 1, 0,
                                             nullptr, 0, output_);
    wl_proxy_add_listener(frame,
                          reinterpret_cast<void (**)()>(
                              const_cast<ScreencopyFrameListener*>(&screencopyFrameListener)),
                          this);
    // First waits for the buffer event, then makes (or reuses) a buffer in the format the frame
    // asked for.
    bool copied = waitFor([&] { return copyAsked_ || copyFailed_; }) && !copyFailed_ &&
                  makeBuffer(copyFormat_);
    if (copied) {
      // copy (opcode 0) hands the buffer over; ready or failed then ends the wait.
      wl_proxy_marshal_flags(frame, 0, nullptr, 1, 0, buffer_);
      copied = waitFor([&] { return shot_ || copyFailed_; }) && shot_;
    }
    // destroy (opcode 1) with the destroy flag frees the frame proxy whatever the outcome.
    wl_proxy_marshal_flags(frame, 1, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    return copied;
  }

  // Rows are outputWidth_ pixels apart, matching makeBuffer's stride; with inversion row 0 is read
  // from the last row. The top byte is masked off, leaving 24 bits per pixel.
  std::uint32_t shown(int x, int y) const {
    if (yInverted_) y = outputHeight_ - 1 - y;
    return static_cast<const std::uint32_t*>(
               memory_)[static_cast<size_t>(y) * static_cast<size_t>(outputWidth_) +
                        static_cast<size_t>(x)] &
           0xffffffu;
  }

  // The screenshooter path uses the default ARGB8888; an existing buffer is reused when its format
  // matches.
  bool makeBuffer(std::uint32_t format = WL_SHM_FORMAT_ARGB8888) {
    if (buffer_ != nullptr && format == bufferFormat_) return true;
    if (buffer_ != nullptr) {
      wl_buffer_destroy(buffer_);
      munmap(memory_, memorySize_);
      buffer_ = nullptr;
      memory_ = nullptr;
    }
    bufferFormat_ = format;
    // Four bytes per pixel: a 1920-pixel-wide output makes a 7680-byte stride and, at 1080 rows,
    // 8294400 bytes.
    const int stride = outputWidth_ * 4;
    memorySize_ = static_cast<size_t>(stride) * static_cast<size_t>(outputHeight_);
    // An anonymous shared file that the compositor writes through the pool.
    const int fd = memfd_create("window-pixels", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, static_cast<off_t>(memorySize_)) != 0) {
      close(fd);
      return false;
    }
    void* memory = mmap(nullptr, memorySize_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
      close(fd);
      return false;
    }
    memory_ = memory;
    // The buffer outlives its pool and the mapping outlives the descriptor, so both are released
    // at once.
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(memorySize_));
    buffer_ = wl_shm_pool_create_buffer(pool, 0, outputWidth_, outputHeight_, stride, format);
    wl_shm_pool_destroy(pool);
    close(fd);
    return true;
  }

  // The output's next frame into the buffer. The compositor first takes everything the window's
  // connection sent (its last frame included): a round trip there answers only after that.
  bool shoot() {
    if (!usable_) return false;
    // A round trip on a queue of its own: only that queue's sync reply is dispatched, leaving the
    // window's default-queue events to the window.
    wl_event_queue* queue = wl_display_create_queue(appDisplay_);
    const bool synced = wl_display_roundtrip_queue(appDisplay_, queue) >= 0;
    wl_event_queue_destroy(queue);
    if (!synced) return false;
    // Without a screenshooter, the constructor's check means screencopy is there.
    if (shooter_ == nullptr) return copyOutput();
    if (!makeBuffer()) return false;
    shot_ = false;
    // take_shot (opcode 0) with the output and the buffer.
    wl_proxy_marshal_flags(shooter_, 0, nullptr, wl_proxy_get_version(shooter_), 0, output_,
                           buffer_);
    return waitForShot();
  }

  // Handles this connection's events until the shot is done; false when the compositor failed
  // or did not answer in time (weston answers nothing to a buffer it refuses).
  bool waitForShot() {
    return waitFor([&] { return shot_; });
  }

  // The usual libwayland read loop: prepare_read fails while events are queued, so those are
  // dispatched first; otherwise flush, poll with the time left, read and dispatch.
  template <typename Done>
  bool waitFor(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + answerTimeout;
    while (!done()) {
      if (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) return false;
        continue;
      }
      // EAGAIN means the socket is full for now; the loop still polls rather than failing.
      if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display_);
        return false;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      pollfd watched{wl_display_get_fd(display_), POLLIN, 0};
      // Once the deadline has passed, no poll is made and the wait ends as a timeout.
      const int ready = left > 0 ? poll(&watched, 1, static_cast<int>(left)) : 0;
      if (ready <= 0) {
        wl_display_cancel_read(display_);
        // An interrupted poll retries with the time still left before the same deadline.
        if (ready < 0 && errno == EINTR) continue;
        return false;
      }
      if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0) {
        return false;
      }
    }
    return true;
  }

  // The window's connection, not owned here and used only for the round trip in shoot().
  wl_display* appDisplay_;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_output* output_ = nullptr;
  wl_proxy* shooter_ = nullptr;
  wl_proxy* screencopy_ = nullptr;
  // The format the screencopy frame asked for, and the format buffer_ was made in.
  std::uint32_t copyFormat_ = WL_SHM_FORMAT_ARGB8888;
  std::uint32_t bufferFormat_ = WL_SHM_FORMAT_ARGB8888;
  bool copyAsked_ = false;
  bool copyFailed_ = false;
  bool yInverted_ = false;
  std::int32_t outputWidth_ = 0;
  std::int32_t outputHeight_ = 0;
  bool usable_ = false;
  // The mapping of buffer_'s pixels, memorySize_ bytes long.
  void* memory_ = nullptr;
  size_t memorySize_ = 0;
  wl_buffer* buffer_ = nullptr;
  // Set by shotDone or copyReady, cleared before each capture.
  bool shot_ = false;
  bool found_ = false;
  // The window's place and size in output pixels, valid only while found_ is set.
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace

// Uses the window's Wayland display directly, or gets it from an SDL window when SDL runs on
// Wayland.
std::unique_ptr<WindowPixels> waylandWindowPixels(WindowHost::NativeWindow window,
                                                  std::string& whyNot) {
  wl_display* display = window.wayland;
  if (display == nullptr && window.sdl != nullptr) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window.sdl, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_WAYLAND) {
      display = info.info.wl.display;
    }
  }
  if (display == nullptr) {
    whyNot = "not a Wayland window";
    return nullptr;
  }
  // The constructor writes the reason into whyNot; an unusable reader is discarded.
  auto pixels = std::make_unique<WaylandWindowPixels>(display, whyNot);
  if (!pixels->usable()) return nullptr;
  return pixels;
}

}  // namespace ui::testing
