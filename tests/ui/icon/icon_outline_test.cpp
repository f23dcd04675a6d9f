// The built-in outlines against librsvg drawing the pinned icon set's own documents: the masks
// agree pixel for pixel within antialiasing, at the sizes the app draws and a few more.

#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/core/cairo_handles.h"
#include "ui/icon/icon_outline.h"

namespace ui {
namespace {

struct MaskSize {
  int width;
  int height;
};

// An A8 mask of `width` x `height` drawn by `draw`.
template <class Draw>
SurfaceHandle drawnMask(MaskSize size, Draw draw) {
  SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_A8, size.width, size.height));
  {
    const ContextHandle cr(cairo_create(surface.get()));
    draw(cr.get());
  }
  cairo_surface_flush(surface.get());
  return surface;
}

struct Difference {
  int largest = 0;         // of one pixel's coverage, 0...255
  int beyondRounding = 0;  // pixels that differ by more than 2
  int inked = 0;           // pixels either mask covers at all
};

Difference compared(cairo_surface_t* a, cairo_surface_t* b) {
  Difference d;
  const int stride = cairo_image_surface_get_stride(a);
  const unsigned char* pa = cairo_image_surface_get_data(a);
  const unsigned char* pb = cairo_image_surface_get_data(b);
  for (int y = 0; y < cairo_image_surface_get_height(a); ++y) {
    for (int x = 0; x < cairo_image_surface_get_width(a); ++x) {
      const int va = pa[y * stride + x];
      const int vb = pb[y * stride + x];
      d.largest = std::max(d.largest, std::abs(va - vb));
      d.beyondRounding += std::abs(va - vb) > 2;
      d.inked += va > 0 || vb > 0;
    }
  }
  return d;
}

TEST(IconOutlineTest, EveryOutlineMatchesLibrsvgDrawingTheIconSetWithinAntialiasing) {
  const std::span<const IconOutline> outlines = builtInIconOutlines();
  ASSERT_FALSE(outlines.empty());
  // Tab bar and header icons at scale 2 and 3, a large one, and boxes of another aspect ratio,
  // where the outline is fitted and centred.
  const MaskSize sizes[] = {{20, 20}, {44, 44}, {51, 51}, {66, 66}, {256, 256}, {60, 40}, {30, 70}};
  for (const IconOutline& outline : outlines) {
    const std::filesystem::path file =
        std::filesystem::path(ORVIX_ICON_ASSETS) / (std::string(outline.file) + ".svg");
    GError* error = nullptr;
    RsvgHandle* document = rsvg_handle_new_from_file(file.c_str(), &error);
    ASSERT_TRUE(document) << file << ": " << (error ? error->message : "");
    for (const MaskSize size : sizes) {
      SCOPED_TRACE(std::string(outline.file) + " at " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      const SurfaceHandle ours = drawnMask(
          size, [&](cairo_t* cr) { fillIconOutline(cr, outline, size.width, size.height); });
      const SurfaceHandle librsvgs = drawnMask(size, [&](cairo_t* cr) {
        const RsvgRectangle viewport{0, 0, static_cast<double>(size.width),
                                     static_cast<double>(size.height)};
        ASSERT_TRUE(rsvg_handle_render_document(document, cr, &viewport, nullptr));
      });
      const Difference d = compared(ours.get(), librsvgs.get());
      EXPECT_GT(d.inked, std::min(size.width, size.height)) << "the icon is drawn at all";
      // Edge coverage may differ by a few rounding steps (at most 3 of 255 measured).
      EXPECT_LE(d.largest, 4);
      EXPECT_LE(d.beyondRounding, d.inked / 100);
    }
    g_object_unref(document);
  }
}

TEST(IconOutlineTest, FillRulesAndPartialTablesDrawAsWritten) {
  // Two nested squares, the inner one wound the same way: non-zero fills the hole, even-odd
  // leaves it empty. A last verb that lacks its points is dropped, never read past the table.
  using enum OutlineVerb;
  constexpr double points[] = {0, 0, 10, 0, 10, 10, 0, 10, 3, 3, 7, 3, 7, 7, 3, 7, 1, 1};
  const struct {
    OutlineVerb fill;
    int centre;
  } cases[] = {{fillNonZero, 255}, {fillEvenOdd, 0}};
  for (const auto& c : cases) {
    const OutlineVerb verbs[] = {moveTo, lineTo, lineTo, lineTo, close,   moveTo, lineTo,
                                 lineTo, lineTo, close,  c.fill, curveTo, c.fill};
    const IconOutline outline{"test/squares", 10, 10, verbs, points};
    const SurfaceHandle mask =
        drawnMask({20, 20}, [&](cairo_t* cr) { fillIconOutline(cr, outline, 20, 20); });
    const unsigned char* data = cairo_image_surface_get_data(mask.get());
    const int stride = cairo_image_surface_get_stride(mask.get());
    EXPECT_EQ(data[10 * stride + 10], c.centre);
    EXPECT_EQ(data[2 * stride + 2], 255);
  }
}

}  // namespace
}  // namespace ui
