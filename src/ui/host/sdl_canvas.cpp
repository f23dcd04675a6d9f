#include "ui/host/sdl_canvas.h"

#include <cairo.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/core/cairo_handles.h"
#include "ui/host/shown_frame_png.h"
#include "ui/render/renderer.h"

namespace ui {

namespace {

// cairo draws every pixel on the CPU; the window only needs the finished frame. Where the display
// server takes a window's pixels directly (X11's shared-memory images) cairo draws into them in
// place: a renderer would add a texture and a copy of the frame (each as large as the window), and
// a GL driver far more memory than the rest of the app. A
// Wayland window has no such framebuffer in SDL 2.26 (SDL_GetWindowSurface fails while the
// framebuffer is not emulated through a renderer, see sdl_video.cpp), so there the frame goes
// through a renderer: the software one where it works, else GL, uploading the frame as a texture.
SDL_Renderer* createRenderer(SDL_Window* window) {
  if (SDL_Renderer* software = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
    return software;
  }
  const std::string softwareError = SDL_GetError();
  if (SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
    return accelerated;
  }
  throw std::runtime_error("cannot create a renderer: " + softwareError +
                           "; nor an accelerated one: " + SDL_GetError());
}

// Whether cairo can draw into the surface as it is: 32-bit native-endian words with red, green
// and blue where cairo's ARGB32 has them (X ignores the top byte of a depth-24 window).
bool takesCairoPixels(const SDL_Surface* surface) {
  if (surface == nullptr || surface->pixels == nullptr || surface->pitch % 4 != 0) return false;
  const Uint32 format = surface->format->format;
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// The window's own framebuffer when the display server provides one cairo can draw into.
bool hasDirectFramebuffer(SDL_Window* window) {
  if (takesCairoPixels(SDL_GetWindowSurface(window))) return true;
  SDL_ClearError();
  return false;
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Window* window) : window_(window) {
  if (hasDirectFramebuffer(window)) return;
  sharedMemory_ = WaylandShmFrames::forWindow(window);
  if (!sharedMemory_) renderer_.reset(createRenderer(window));
}

std::string SdlCanvas::rendererName() const {
  if (sharedMemory_) return "wayland-shm";
  if (!renderer_) return "framebuffer";
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) != 0 || info.name == nullptr) return {};
  return info.name;
}

bool SdlCanvas::ensureTexture(int width, int height) {
  if (texture_ && width == width_ && height == height_) return true;
  texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, width, height));
  if (!texture_) return false;
  compositor_.forget();  // a new texture holds none of the kept frame
  // Every frame is opaque and covers the whole texture: copy it, never blend.
  SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
  width_ = width;
  height_ = height;
  return true;
}

bool SdlCanvas::draw(const DisplayList& list) {
  if (sharedMemory_) return drawIntoSharedMemory(list);
  return renderer_ ? drawThroughRenderer(list) : drawIntoFramebuffer(list);
}

void SdlCanvas::windowResized() {
  if (renderer_ || sharedMemory_) return;
  // SDL frees the old framebuffer when it is next asked for one, and may hand out a new one at
  // the same address: let go of the picture over it now.
  frame_.reset();
  framebuffer_ = nullptr;
  compositor_.forget();
}

int SdlCanvas::windowWidthInPoints() const {
  int coordinates = 0;
  SDL_GetWindowSize(window_, &coordinates, nullptr);
  return coordinates / pixelsPerPoint_;
}

bool SdlCanvas::drawIntoFramebuffer(const DisplayList& list) {
  int points = 0;
  points = windowWidthInPoints();
  SDL_Surface* const surface = SDL_GetWindowSurface(window_);
  if (points <= 0 || !takesCairoPixels(surface) || surface->w <= 0 || surface->h <= 0) {
    return false;
  }
  if (surface != framebuffer_ || !frame_ ||
      cairo_image_surface_get_data(frame_.get()) != surface->pixels) {
    frame_.reset(cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
                                                     CAIRO_FORMAT_ARGB32, surface->w, surface->h,
                                                     surface->pitch));
    framebuffer_ = surface;
    compositor_.forget();  // a new framebuffer holds none of the kept frame
  }
  if (cairo_surface_status(frame_.get()) != CAIRO_STATUS_SUCCESS) {
    windowResized();
    return false;
  }
  width_ = surface->w;
  height_ = surface->h;
  scale_ = static_cast<double>(width_) / points;

  std::vector<SDL_Rect> changed;
  for (const Rect& area : compositor_.draw(frame_.get(), list, scale_)) {
    changed.push_back({static_cast<int>(area.x()), static_cast<int>(area.y()),
                       static_cast<int>(area.width()), static_cast<int>(area.height())});
  }
  cairo_surface_flush(frame_.get());
  if (changed.empty()) return true;
  if (SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size())) !=
      0) {
    compositor_.forget();
    return false;
  }
  return true;
}

bool SdlCanvas::drawIntoSharedMemory(const DisplayList& list) {
  int width = 0;
  int height = 0;
  int points = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  points = windowWidthInPoints();
  if (width <= 0 || height <= 0 || points <= 0) return false;
  bool holdsLastFrame = false;
  cairo_surface_t* const target = sharedMemory_->nextFrame(width, height, holdsLastFrame);
  if (target == nullptr) return false;
  if (!holdsLastFrame) compositor_.forget();
  width_ = width;
  height_ = height;
  scale_ = static_cast<double>(width) / points;
  const std::vector<Rect> changed = compositor_.draw(target, list, scale_);
  if (changed.empty()) return true;
  if (!sharedMemory_->show(changed)) {
    compositor_.forget();
    return false;
  }
  return true;
}

bool SdlCanvas::drawThroughRenderer(const DisplayList& list) {
  int width = 0;
  int height = 0;
  int points = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  points = windowWidthInPoints();
  if (width <= 0 || height <= 0 || points <= 0) return false;
  scale_ = static_cast<double>(width) / points;
  if (!ensureTexture(width, height)) return false;

  // The frame is kept in an image of its own between draws, so only what changed is drawn again
  // and copied to the texture.
  if (!frame_ || cairo_image_surface_get_width(frame_.get()) != width ||
      cairo_image_surface_get_height(frame_.get()) != height) {
    frame_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    compositor_.forget();
  }
  if (cairo_surface_status(frame_.get()) != CAIRO_STATUS_SUCCESS) return false;
  // SDL's ARGB8888 and cairo's ARGB32 are the same 32-bit native-endian words.
  const unsigned char* data = cairo_image_surface_get_data(frame_.get());
  const int stride = cairo_image_surface_get_stride(frame_.get());
  for (const Rect& area : compositor_.draw(frame_.get(), list, scale_)) {
    const SDL_Rect rect{static_cast<int>(area.x()), static_cast<int>(area.y()),
                        static_cast<int>(area.width()), static_cast<int>(area.height())};
    if (SDL_UpdateTexture(texture_.get(), &rect, data + rect.y * stride + rect.x * 4, stride) !=
        0) {
      compositor_.forget();
      return false;
    }
  }
  present();
  return true;
}

void SdlCanvas::present() {
  // A Wayland compositor keeps the buffer last shown and repaints from it itself.
  if (sharedMemory_) return;
  if (!renderer_) {
    if (frame_) SDL_UpdateWindowSurface(window_);
    return;
  }
  if (!texture_) return;
  SDL_RenderClear(renderer_.get());
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
  SDL_RenderPresent(renderer_.get());
}

bool SdlCanvas::writeScreenshot(const std::filesystem::path& file) {
  if (!renderer_) {
    // The display server reads these very pixels (shared memory): they are what the window shows.
    cairo_surface_t* const shown = sharedMemory_ ? sharedMemory_->shownFrame() : frame_.get();
    return writeShownFramePng(shown, width_, height_, file);
  }
  if (!texture_) return false;
  const SurfaceHandle image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_));
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return false;
  cairo_surface_flush(image.get());
  // The back buffer is undefined after a present, so draw the frame again and read it back before
  // showing it.
  SDL_RenderClear(renderer_.get());
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
  const bool read = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                         cairo_image_surface_get_data(image.get()),
                                         cairo_image_surface_get_stride(image.get())) == 0;
  SDL_RenderPresent(renderer_.get());
  if (!read) return false;
  cairo_surface_mark_dirty(image.get());
  return cairo_surface_write_to_png(image.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace ui
