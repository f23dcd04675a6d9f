#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <optional>

#include "ui/render/png_encoder.h"
#include "ui/render/renderer.h"

namespace ui {
namespace {

// Rows drawn and encoded at a time: 128 rows of a 1170-pixel frame are 0.6 MB, so a phone-sized
// frame never holds its 12 MB image, and the band's pages are touched once and then reused.
constexpr int bandRows = 128;

struct PixelSize {
  int width;
  int height;
};

// The image size of `list` at `scale`, or nothing when it has no valid PNG size.
std::optional<PixelSize> imageSize(const DisplayList& list, double scale) {
  const double width = std::ceil(list.size.width * scale);
  const double height = std::ceil(list.size.height * scale);
  // PNG has no empty images, and cairo refuses sides beyond 32767.
  if (!(width >= 1 && height >= 1 && width <= 32767 && height <= 32767)) return std::nullopt;
  return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

bool encode(const DisplayList& list, double scale, PixelSize size, int descriptor) {
  return encodePng(descriptor, size.width, size.height, bandRows,
                   [&](cairo_t* cr, int, int) { renderDisplayList(cr, list, scale); });
}

}  // namespace

bool writePng(const DisplayList& list, double scale, const std::filesystem::path& file) {
  const std::optional<PixelSize> size = imageSize(list, scale);
  if (!size) return false;
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  const bool written = encode(list, scale, *size, descriptor);
  return ::close(descriptor) == 0 && written;
}

bool writePng(const DisplayList& list, double scale, int descriptor) {
  const std::optional<PixelSize> size = imageSize(list, scale);
  return size && encode(list, scale, *size, descriptor);
}

}  // namespace ui
