#include "ui/render/png_encoder.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ui/core/cairo_handles.h"

namespace ui {
namespace {

// Frames are large, flat interface images, which zlib's fastest level compresses well without any
// row filter: on a phone-sized frame that takes far less time than libpng's adaptive filter
// search at the default level, and the file is smaller than with the sub filter.
constexpr int compressionLevel = 1;
constexpr int filter = PNG_FILTER_NONE;

struct PngWrite {
  int descriptor = -1;
};

void writeData(png_structp png, png_bytep data, png_size_t length) {
  const int descriptor = static_cast<PngWrite*>(png_get_io_ptr(png))->descriptor;
  while (length > 0) {
    const ssize_t written = ::write(descriptor, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) png_error(png, "write failed");
    data += written;
    length -= static_cast<png_size_t>(written);
  }
}

void flushData(png_structp) {}

// libpng reports an error by jumping back to encode(), which returns false; the caller says what
// failed, so libpng's own messages stay off stderr.
[[noreturn]] void jumpBack(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void ignoreWarning(png_structp, png_const_charp) {}

// Premultiplied native-endian ARGB32 to straight RGBA bytes, rounding as cairo's writer does.
void toStraightRgba(const unsigned char* source, int width, unsigned char* row) {
  for (int x = 0; x < width; ++x, source += 4, row += 4) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, source, sizeof pixel);
    const std::uint32_t alpha = pixel >> 24;
    const std::uint32_t red = (pixel >> 16) & 0xff;
    const std::uint32_t green = (pixel >> 8) & 0xff;
    const std::uint32_t blue = pixel & 0xff;
    if (alpha == 255) {
      row[0] = static_cast<unsigned char>(red);
      row[1] = static_cast<unsigned char>(green);
      row[2] = static_cast<unsigned char>(blue);
    } else if (alpha == 0) {
      row[0] = row[1] = row[2] = 0;
    } else {
      row[0] = static_cast<unsigned char>((red * 255 + alpha / 2) / alpha);
      row[1] = static_cast<unsigned char>((green * 255 + alpha / 2) / alpha);
      row[2] = static_cast<unsigned char>((blue * 255 + alpha / 2) / alpha);
    }
    row[3] = static_cast<unsigned char>(alpha);
  }
}

struct Band {
  cairo_surface_t* surface;
  int width;
  int height;
  int bandRows;
  const BandPainter* paint;
  unsigned char* row;
};

// Paints the band starting at `top` and returns its first pixel row. Kept out of encode() so the
// objects it creates are never on a frame that libpng's error jump passes over.
const unsigned char* paintBand(const Band& band, int top, int rows) {
  unsigned char* pixels = cairo_image_surface_get_data(band.surface);
  const int stride = cairo_image_surface_get_stride(band.surface);
  cairo_surface_flush(band.surface);
  std::memset(pixels, 0, static_cast<std::size_t>(stride) * static_cast<std::size_t>(rows));
  cairo_surface_mark_dirty(band.surface);
  {
    const ContextHandle cr(cairo_create(band.surface));
    cairo_rectangle(cr.get(), 0, 0, band.width, rows);
    cairo_clip(cr.get());
    cairo_translate(cr.get(), 0, -top);
    (*band.paint)(cr.get(), top, rows);
  }
  cairo_surface_flush(band.surface);
  return pixels;
}

// The libpng calls between setjmp and the end hold no object with a destructor: a jump back
// here skips only libpng's own frames and the write callback.
bool encode(png_structp png, png_infop info, const Band& band) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(band.width),
               static_cast<png_uint_32>(band.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
  png_set_compression_level(png, compressionLevel);
  png_write_info(png, info);
  const int stride = cairo_image_surface_get_stride(band.surface);
  for (int top = 0; top < band.height; top += band.bandRows) {
    const int rows = std::min(band.bandRows, band.height - top);
    const unsigned char* pixels = paintBand(band, top, rows);
    for (int y = 0; y < rows; ++y) {
      toStraightRgba(pixels + static_cast<std::ptrdiff_t>(y) * stride, band.width, band.row);
      png_write_row(png, band.row);
    }
  }
  png_write_end(png, info);
  return true;
}

struct PngRelease {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngRelease() { png_destroy_write_struct(&png, &info); }
};

}  // namespace

bool encodePng(int descriptor, int width, int height, int bandRows, const BandPainter& paint) {
  // PNG has no empty images, and cairo refuses sides beyond 32767.
  if (width < 1 || height < 1 || width > 32767 || height > 32767 || bandRows < 1) return false;
  const int rows = std::min(bandRows, height);
  const SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, rows));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4);

  PngRelease handles;
  handles.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, ignoreWarning);
  if (!handles.png) return false;
  handles.info = png_create_info_struct(handles.png);
  if (!handles.info) return false;
  PngWrite target{descriptor};
  png_set_write_fn(handles.png, &target, writeData, flushData);
  return encode(handles.png, handles.info,
                {surface.get(), width, height, rows, &paint, row.data()});
}

}  // namespace ui
