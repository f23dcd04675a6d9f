// The app's frames as written to PNG, band by band, against the whole frame drawn at once and
// written by cairo: every pixel the same, text, icons, shadows and sheets included.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app_test_support.h"
#include "legal/legal_pack.h"
#include "ui/core/cairo_handles.h"
#include "ui/render/renderer.h"

namespace orvix {
namespace {

namespace fs = std::filesystem;

using testing::launchedRoot;
using testing::TemporaryFolder;

// Pixels of one decoded PNG. When cairo cannot read the file, width and height stay 0 and pixels
// stays empty, so the size assertions below fail before the byte comparison runs.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
};

// Both files go through this same cairo reader, so they are compared in one in-memory format
// whoever encoded them. The copy takes stride times height bytes, row padding included.
Decoded decoded(const fs::path& file) {
  const ui::SurfaceHandle image(cairo_image_surface_create_from_png(file.c_str()));
  Decoded result;
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return result;
  result.width = cairo_image_surface_get_width(image.get());
  result.height = cairo_image_surface_get_height(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  const unsigned char* data = cairo_image_surface_get_data(image.get());
  // At 1170 pixels wide in ARGB32 the stride is at least 4680 bytes, so 2532 rows copy at least
  // 11,849,760 bytes.
  result.pixels.assign(data, data + static_cast<std::ptrdiff_t>(stride) * result.height);
  return result;
}

// The frame drawn in one piece and written by cairo's own PNG writer.
void writeWholeFrame(const ui::DisplayList& list, double scale, const fs::path& file) {
  // Sizes round up to whole pixels: 390 points by 844 at scale 3 give 1170 by 2532.
  const ui::SurfaceHandle surface(cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(list.size.width * scale)),
      static_cast<int>(std::ceil(list.size.height * scale))));
  {
    // The context is scoped so it is destroyed, and its drawing finished, before the surface is
    // flushed and written.
    const ui::ContextHandle cr(cairo_create(surface.get()));
    ui::renderDisplayList(cr.get(), list, scale);
  }
  // Flushing makes pending drawing reach the image data before cairo encodes it.
  cairo_surface_flush(surface.get());
  ASSERT_EQ(cairo_surface_write_to_png(surface.get(), file.c_str()), CAIRO_STATUS_SUCCESS);
}

// Each case launches a fresh root in its own folder, then writes the same display list twice at
// scale 3: once through the driver's banded writer and once whole through cairo. The two files
// must decode to identical bytes.
TEST(FirstFramePng, EveryPixelMatchesTheWholeFrameWrittenByCairo) {
  const struct {
    const char* label;
    bool accepted;
    std::function<void(ui::TestDriver&)> act;
  } cases[] = {
      {"the legal gate over Home, first launch", false, [](ui::TestDriver&) {}},
      {"the wallet sheet over Home, light", true,
       [](ui::TestDriver& d) {
         ASSERT_TRUE(d.tap("sun.max.fill"));
         ASSERT_TRUE(d.tap("Connect"));
       }},
      {"Markets, dark", true, [](ui::TestDriver& d) { ASSERT_TRUE(d.tap("Markets")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const TemporaryFolder folder;
    // Storing the current legal version skips the gate sheet. The first case leaves it unset, so
    // the gate is what gets drawn.
    if (c.accepted) {
      platform::Preferences(folder.path()).set(legalAcceptedVersionKey, std::string(legalVersion));
    }
    ui::TestDriver driver(launchedRoot(folder.path()));
    c.act(driver);
    const fs::path banded = folder.path() / "banded.png";
    const fs::path whole = folder.path() / "whole.png";
    ASSERT_TRUE(driver.writePng(banded, 3));
    // The whole frame is drawn from the host's current display list, the same state the banded
    // file was written from.
    writeWholeFrame(driver.host().displayList(), 3, whole);

    const Decoded ours = decoded(banded);
    const Decoded cairos = decoded(whole);
    ASSERT_EQ(ours.width, 1170);
    ASSERT_EQ(ours.height, 2532);
    ASSERT_EQ(ours.width, cairos.width);
    ASSERT_EQ(ours.height, cairos.height);
    std::size_t differing = 0;
    std::size_t first = 0;
    // Counts differing bytes and keeps the index of the first one. The post-increment equals 0
    // only at the first difference, so later ones leave first alone.
    for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
      if (ours.pixels[i] != cairos.pixels[i] && differing++ == 0) first = i;
    }
    // The stride is recovered from the buffer size. With 4 bytes a pixel, a first index of 4680 ×
    // 10 + 40 reports x 10, y 10.
    const std::size_t stride = ours.pixels.size() / static_cast<std::size_t>(ours.height);
    EXPECT_EQ(differing, 0u) << "first at x " << first % stride / 4 << ", y " << first / stride;
  }
}

}  // namespace
}  // namespace orvix
