/*
 * Checks that a frame drawn only in its damaged areas matches a full render of the same display
 * list, and explains any mismatch. frameExactnessFault renders the list into a new transparent
 * image the size of the target and compares the two pixel by pixel. On a mismatch it builds a
 * message naming the first differing pixel, its position in points, the areas drawn this frame,
 * and up to twelve commands whose ink bounds cover that point. verifyFrameExact prints that
 * message and aborts, and does nothing when checksFrameExactness is false.
 */
#include "ui/render/frame_exactness_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "ui/core/cairo_handles.h"
#include "ui/render/command_bounds.h"
#include "ui/render/image_memory.h"
#include "ui/render/renderer.h"

namespace ui {
namespace {

// Indexed by the variant's alternative index, so the names must stay in the same order as
// DisplayCommand's alternatives; the static_assert catches only a count mismatch.
const char* commandName(const DisplayCommand& command) {
  static constexpr const char* names[] = {"Fill",       "Stroke",    "Text",        "Icon",
                                          "PushClip",   "PopClip",   "PushOpacity", "PopOpacity",
                                          "PushShadow", "PopShadow", "PushScale",   "PopScale"};
  static_assert(std::size(names) == std::variant_size_v<DisplayCommand>);
  return names[command.index()];
}

// A differing device pixel and its raw 32-bit ARGB value in the target (drawn) and in the fresh
// render (fresh).
struct Difference {
  int x = 0;
  int y = 0;
  std::uint32_t drawn = 0;
  std::uint32_t fresh = 0;
};

// Assumes both images have a's size and four bytes per pixel; strides may differ, so row padding
// is never compared. Each row is first compared with memcmp and scanned pixel by pixel only when
// it differs, so the result is the first difference in row-major order.
std::optional<Difference> firstDifference(cairo_surface_t* a, cairo_surface_t* b) {
  const int width = cairo_image_surface_get_width(a);
  const int height = cairo_image_surface_get_height(a);
  const int strideA = cairo_image_surface_get_stride(a);
  const int strideB = cairo_image_surface_get_stride(b);
  const unsigned char* dataA = cairo_image_surface_get_data(a);
  const unsigned char* dataB = cairo_image_surface_get_data(b);
  for (int y = 0; y < height; ++y) {
    const unsigned char* rowA = dataA + static_cast<std::ptrdiff_t>(y) * strideA;
    const unsigned char* rowB = dataB + static_cast<std::ptrdiff_t>(y) * strideB;
    if (std::memcmp(rowA, rowB, static_cast<std::size_t>(width) * 4) == 0) continue;
    for (int x = 0; x < width; ++x) {
      std::uint32_t pa = 0;
      std::uint32_t pb = 0;
      // Copying through memcpy reads each pixel without assuming the row pointer is aligned for
      // uint32_t.
      std::memcpy(&pa, rowA + static_cast<std::ptrdiff_t>(x) * 4, 4);
      std::memcpy(&pb, rowB + static_cast<std::ptrdiff_t>(x) * 4, 4);
      if (pa != pb) return Difference{x, y, pa, pb};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> frameExactnessFault(cairo_surface_t* target, const DisplayList& list,
                                               double scale, const std::vector<Rect>& areas) {
  // Only image surfaces expose their pixels, so any other target, or a null one, passes unchecked.
  if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return std::nullopt;
  // Pending drawing must reach the pixel memory before it is read.
  cairo_surface_flush(target);
  const int width = cairo_image_surface_get_width(target);
  const int height = cairo_image_surface_get_height(target);
  const SurfaceHandle fresh = makeImage(width, height);
  {
    const ContextHandle cr(cairo_create(fresh.get()));
    renderDisplayList(cr.get(), list, scale);
  }
  cairo_surface_flush(fresh.get());
  const std::optional<Difference> difference = firstDifference(target, fresh.get());
  if (!difference) return std::nullopt;

  // Uses the centre of the device pixel. For example, pixel (30, 12) at scale 3 lies at about
  // (10.17, 4.17) points.
  const Point at{(difference->x + 0.5) / scale, (difference->y + 0.5) / scale};
  std::ostringstream message;
  message << "A frame drawn only where it changed differs from a fresh render of the same list: "
          << "device pixel (" << difference->x << ", " << difference->y << ") is 0x" << std::hex
          << difference->drawn << " where a fresh render draws 0x" << difference->fresh << std::dec
          << ". It lies at (" << at.x << ", " << at.y << ") in points. Frame damage missed a "
          << "change there, or the target's pixels were not those the compositor left (call "
          << "forget() when they change behind its back).\n  drawn in this frame:";
  if (areas.empty()) message << " nothing";
  for (const Rect& area : areas) {
    message << " [" << area.x() << ", " << area.y() << ", " << area.width() << " x "
            << area.height() << "]";
  }
  message << "\n  commands whose ink reaches that point:";
  int named = 0;
  // Commands with no ink bounds are skipped, and only bounds that contain the point are listed.
  for (std::size_t i = 0; i < list.commands.size(); ++i) {
    const std::optional<Rect> ink = inkBounds(list.commands[i], scale);
    if (!ink || !ink->contains(at)) continue;
    message << " #" << i << ' ' << commandName(list.commands[i]);
    // Stops after twelve names so the message stays short.
    if (++named == 12) {
      message << " ...";
      break;
    }
  }
  if (named == 0) message << " none (the background)";
  return message.str();
}

void verifyFrameExact(cairo_surface_t* target, const DisplayList& list, double scale,
                      const std::vector<Rect>& areas) {
  // Compiled out when checksFrameExactness is false, so release builds never pay for the extra
  // render.
  if constexpr (!checksFrameExactness) return;
  if (const std::optional<std::string> fault = frameExactnessFault(target, list, scale, areas)) {
    std::fprintf(stderr, "%s\n", fault->c_str());
    std::abort();
  }
}

}  // namespace ui
