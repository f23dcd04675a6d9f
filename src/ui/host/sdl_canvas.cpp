#include "ui/host/sdl_canvas.h"

#include <cairo.h>

#include <stdexcept>
#include <string>

#include "ui/core/cairo_handles.h"
#include "ui/render/renderer.h"

namespace ui {

namespace {

// cairo draws every pixel on the CPU; the renderer only copies the finished frame to the window.
// Where the display server takes a window's pixels directly (X11's shared-memory images) the
// software renderer does that copy without loading a GL driver, which would cost far more memory
// (about 80 MB more with Mesa's software GL) than the rest of the app. A Wayland window has no such
// framebuffer in SDL, so there the copy goes through the GL renderer, uploading the frame as a
// texture.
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

}  // namespace

SdlCanvas::SdlCanvas(SDL_Window* window) : window_(window), renderer_(createRenderer(window)) {}

std::string SdlCanvas::rendererName() const {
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
  int width = 0;
  int height = 0;
  int points = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  SDL_GetWindowSize(window_, &points, nullptr);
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
  if (!texture_) return;
  SDL_RenderClear(renderer_.get());
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
  SDL_RenderPresent(renderer_.get());
}

bool SdlCanvas::writeScreenshot(const std::filesystem::path& file) {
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
