#include "ui/host/wayland_shm_frames.h"

#include <SDL_syswm.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "ui/core/cairo_handles.h"
#include "ui/render/command_bounds.h"

namespace ui {

namespace {

// A window of our own takes turns between two buffers: the one shown, which the compositor may read
// until the next is shown, and the one drawn into. A frame that finds both still held is not drawn
// until the compositor gives one back, which it does as it takes the next frame, so the window
// never blocks on it: the release arrives on the connection the window sleeps on. An SDL window's
// loop does not sleep there, so for it a third buffer takes the compositor's slack, and beyond that
// the next frame waits for the compositor.
constexpr std::size_t ownWindowBufferLimit = 2;
constexpr std::size_t sdlWindowBufferLimit = 3;
// A buffer behind by more rectangles than this is brought up to date whole.
constexpr std::size_t staleRectangleLimit = 16;
// What a frame's memory is called where the system lists it (/proc/<pid>/fd, /proc/<pid>/maps).
constexpr const char* frameMemoryName = "wl-shm-frame";

// Copies `area` (device pixels) of one ARGB32 image into another of the same size.
void copyArea(cairo_surface_t* from, cairo_surface_t* to, const Rect& area) {
  cairo_surface_flush(from);
  cairo_surface_flush(to);
  const int stride = cairo_image_surface_get_stride(from);
  const unsigned char* source = cairo_image_surface_get_data(from);
  unsigned char* target = cairo_image_surface_get_data(to);
  const int x = static_cast<int>(area.x());
  const int width = static_cast<int>(area.width());
  const int top = static_cast<int>(area.y());
  const int bottom = top + static_cast<int>(area.height());
  for (int y = top; y < bottom; ++y) {
    std::memcpy(target + y * stride + x * 4, source + y * stride + x * 4,
                static_cast<std::size_t>(width) * 4);
  }
  cairo_surface_mark_dirty_rectangle(to, x, top, width, bottom - top);
}

}  // namespace

struct WaylandShmFrames::Buffer {
  int width = 0;
  int height = 0;
  std::size_t bytes = 0;
  void* pixels = MAP_FAILED;
  wl_buffer* buffer = nullptr;
  SurfaceHandle image;
  bool busy = false;  // the compositor may read it until it says otherwise
  // What the buffer lacks of the shown frame: nothing, some rectangles, or all of it.
  bool wholeStale = true;
  std::vector<Rect> stale;

  Buffer() = default;
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer() {
    image.reset();
    if (buffer != nullptr) wl_buffer_destroy(buffer);
    if (pixels != MAP_FAILED) munmap(pixels, bytes);
  }

  void markStale(std::span<const Rect> changed) {
    if (wholeStale) return;
    stale.insert(stale.end(), changed.begin(), changed.end());
    if (stale.size() > staleRectangleLimit) {
      stale.clear();
      wholeStale = true;
    }
  }
};

struct WaylandShmFrames::Connection {
  wl_display* display = nullptr;
  wl_surface* surface = nullptr;
  // Our own queue: the compositor's answers to us are read by SDL's event loop but dispatched
  // only when we ask, so they never run inside SDL's handlers.
  wl_event_queue* queue = nullptr;
  wl_display* displayOnQueue = nullptr;  // a wrapper of `display` whose objects use `queue`
  wl_registry* registry = nullptr;
  wl_shm* shm = nullptr;
  bool xrgb = false;  // the compositor takes XRGB8888 (every compositor must take ARGB8888)
  std::size_t bufferLimit = ownWindowBufferLimit;
  bool waitsForBuffers = false;  // when all are held: wait for the compositor, or draw nothing

  std::vector<std::unique_ptr<Buffer>> buffers;
  Buffer* drawing = nullptr;  // given out by nextFrame()
  Buffer* shown = nullptr;

  ~Connection() {
    buffers.clear();
    if (shm != nullptr) wl_shm_destroy(shm);
    if (registry != nullptr) wl_registry_destroy(registry);
    if (displayOnQueue != nullptr) wl_proxy_wrapper_destroy(displayOnQueue);
    if (queue != nullptr) wl_event_queue_destroy(queue);
  }

  static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t) {
    auto* self = static_cast<Connection*>(data);
    if (self->shm == nullptr && std::strcmp(interface, wl_shm_interface.name) == 0) {
      self->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    }
  }
  static void globalRemove(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener registryListener{&global, &globalRemove};

  static void format(void* data, wl_shm*, std::uint32_t format) {
    if (format == WL_SHM_FORMAT_XRGB8888) static_cast<Connection*>(data)->xrgb = true;
  }
  static constexpr wl_shm_listener shmListener{&format};

  static void release(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
  static constexpr wl_buffer_listener bufferListener{&release};

  // Handles what the compositor has said to us so far, without waiting.
  bool dispatchPending() const { return wl_display_dispatch_queue_pending(display, queue) >= 0; }

  std::unique_ptr<Buffer> makeBuffer(int width, int height) const {
    auto made = std::make_unique<Buffer>();
    made->width = width;
    made->height = height;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    made->bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const int fd = memfd_create(frameMemoryName, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, static_cast<off_t>(made->bytes)) != 0) {
      close(fd);
      return nullptr;
    }
    made->pixels = mmap(nullptr, made->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (made->pixels == MAP_FAILED) {
      close(fd);
      return nullptr;
    }
    // The compositor maps the same memory; it must not shrink under either of us.
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(made->bytes));
    made->buffer = wl_shm_pool_create_buffer(
        pool, 0, width, height, stride, xrgb ? WL_SHM_FORMAT_XRGB8888 : WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    if (made->buffer == nullptr) return nullptr;
    wl_buffer_add_listener(made->buffer, &bufferListener, made.get());
    // cairo's ARGB32 is the same native-endian words as Wayland's (X)ARGB8888.
    made->image.reset(cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(made->pixels), CAIRO_FORMAT_ARGB32, width, height, stride));
    if (cairo_surface_status(made->image.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return made;
  }

  // Forgets the buffers of another size that the compositor has given back.
  void dropOtherSizes(int width, int height) {
    if (shown != nullptr && !fits(*shown, width, height)) shown = nullptr;
    std::erase_if(buffers, [&](const std::unique_ptr<Buffer>& b) {
      return !fits(*b, width, height) && !b->busy;
    });
  }
  static bool fits(const Buffer& b, int width, int height) {
    return b.width == width && b.height == height;
  }

  // A buffer of the size that the compositor is not reading: the one shown if it was given back
  // (it holds the last frame already), else another, made if the limit allows. When every buffer
  // is held, null, or for an SDL window the first given back.
  Buffer* freeBuffer(int width, int height) {
    if (!dispatchPending()) return nullptr;
    dropOtherSizes(width, height);
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (shown != nullptr && !shown->busy) return shown;
      for (const auto& b : buffers) {
        if (!b->busy && fits(*b, width, height)) return b.get();
      }
      if (buffers.size() < bufferLimit) {
        std::unique_ptr<Buffer> made = makeBuffer(width, height);
        if (!made) return nullptr;
        buffers.push_back(std::move(made));
        return buffers.back().get();
      }
      if (!waitsForBuffers || wl_display_roundtrip_queue(display, queue) < 0) return nullptr;
    }
    return nullptr;
  }
};

std::unique_ptr<WaylandShmFrames> WaylandShmFrames::forWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND ||
      info.info.wl.display == nullptr || info.info.wl.surface == nullptr) {
    SDL_ClearError();
    return nullptr;
  }
  std::unique_ptr<WaylandShmFrames> frames = forSurface(info.info.wl.display, info.info.wl.surface);
  if (frames) {
    frames->connection_->bufferLimit = sdlWindowBufferLimit;
    frames->connection_->waitsForBuffers = true;
  }
  return frames;
}

std::unique_ptr<WaylandShmFrames> WaylandShmFrames::forSurface(wl_display* display,
                                                               wl_surface* surface) {
  auto connection = std::make_unique<Connection>();
  connection->display = display;
  connection->surface = surface;
  connection->queue = wl_display_create_queue(connection->display);
  if (connection->queue == nullptr) return nullptr;
  connection->displayOnQueue =
      static_cast<wl_display*>(wl_proxy_create_wrapper(connection->display));
  if (connection->displayOnQueue == nullptr) return nullptr;
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(connection->displayOnQueue), connection->queue);
  connection->registry = wl_display_get_registry(connection->displayOnQueue);
  if (connection->registry == nullptr) return nullptr;
  wl_registry_add_listener(connection->registry, &Connection::registryListener, connection.get());
  // The first round trip lists the globals, the second the formats of the shared memory.
  if (wl_display_roundtrip_queue(connection->display, connection->queue) < 0 ||
      connection->shm == nullptr) {
    return nullptr;
  }
  wl_shm_add_listener(connection->shm, &Connection::shmListener, connection.get());
  if (wl_display_roundtrip_queue(connection->display, connection->queue) < 0) return nullptr;
  return std::unique_ptr<WaylandShmFrames>(new WaylandShmFrames(std::move(connection)));
}

WaylandShmFrames::WaylandShmFrames(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

WaylandShmFrames::~WaylandShmFrames() = default;

bool WaylandShmFrames::hasFreeBuffer(int width, int height) {
  Connection& c = *connection_;
  if (!c.dispatchPending()) return true;  // the failure shows where the frame is drawn
  c.dropOtherSizes(width, height);
  if (c.buffers.size() < c.bufferLimit) return true;
  return std::any_of(c.buffers.begin(), c.buffers.end(), [&](const std::unique_ptr<Buffer>& b) {
    return !b->busy && Connection::fits(*b, width, height);
  });
}

cairo_surface_t* WaylandShmFrames::nextFrame(int width, int height, bool& holdsLastFrame) {
  holdsLastFrame = false;
  Connection& c = *connection_;
  c.drawing = nullptr;
  if (width <= 0 || height <= 0) return nullptr;
  Buffer* buffer = c.freeBuffer(width, height);
  if (buffer == nullptr) return nullptr;
  // Bring it up to the shown frame, so that only what changes next need be drawn.
  if (buffer == c.shown) {
    holdsLastFrame = true;
  } else if (c.shown != nullptr) {
    if (buffer->wholeStale) {
      copyArea(c.shown->image.get(), buffer->image.get(),
               {{0, 0}, {static_cast<double>(width), static_cast<double>(height)}});
    } else {
      for (const Rect& area : buffer->stale)
        copyArea(c.shown->image.get(), buffer->image.get(), area);
    }
    buffer->wholeStale = false;
    buffer->stale.clear();
    holdsLastFrame = true;
  }
  c.drawing = buffer;
  return buffer->image.get();
}

bool WaylandShmFrames::show(std::span<const Rect> changed) {
  Connection& c = *connection_;
  Buffer* buffer = std::exchange(c.drawing, nullptr);
  if (buffer == nullptr) return false;
  cairo_surface_flush(buffer->image.get());
  wl_surface_attach(c.surface, buffer->buffer, 0, 0);
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(c.surface)) >=
      WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    for (const Rect& area : changed) {
      wl_surface_damage_buffer(
          c.surface, static_cast<std::int32_t>(area.x()), static_cast<std::int32_t>(area.y()),
          static_cast<std::int32_t>(area.width()), static_cast<std::int32_t>(area.height()));
    }
  } else {
    wl_surface_damage(c.surface, 0, 0, INT32_MAX, INT32_MAX);
  }
  wl_surface_commit(c.surface);
  buffer->busy = true;
  // Every other buffer now lacks what this frame changed.
  for (const auto& other : c.buffers) {
    if (other.get() != buffer) other->markStale(changed);
  }
  buffer->wholeStale = false;
  buffer->stale.clear();
  c.shown = buffer;
  return wl_display_flush(c.display) >= 0 || errno == EAGAIN;
}

cairo_surface_t* WaylandShmFrames::shownFrame() const {
  return connection_->shown != nullptr ? connection_->shown->image.get() : nullptr;
}

}  // namespace ui
