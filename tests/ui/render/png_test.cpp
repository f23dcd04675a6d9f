#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "render_test_canvas.h"
#include "ui/render/png_encoder.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

fs::path scratchFile(const std::string& name) {
  return fs::temp_directory_path() / (name + "_" + std::to_string(getpid()) + ".png");
}

// The decoded pixels of a PNG, as cairo reads it back (premultiplied ARGB32, rows packed).
std::vector<std::uint32_t> decodedPixels(const fs::path& file, int* width, int* height) {
  const SurfaceHandle image(cairo_image_surface_create_from_png(file.c_str()));
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return {};
  *width = cairo_image_surface_get_width(image.get());
  *height = cairo_image_surface_get_height(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(*width) * *height);
  for (int y = 0; y < *height; ++y) {
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * *width,
                cairo_image_surface_get_data(image.get()) + y * stride,
                static_cast<std::size_t>(*width) * 4);
  }
  return pixels;
}

// Everything that composites differently at a band's edge if the renderer got it wrong: a
// gradient, a blurred shadow, a rounded clip, a translucent group, a stroke and translucent
// pixels on a transparent background (straight alpha rounding), all crossing many band edges,
// and an icon whose mask starts half-way through a device pixel row (31.5 at scale 3).
DisplayList bandCrossingList() {
  const Rect card{{6, 8}, {40, 50}};
  return {{53.5, 71},
          Color::clear(),
          {FillCommand{{{0, 0}, {53.5, 71}}, {}, Color::rgb(0.2, 0.4, 0.9).opacity(0.35)},
           FillCommand{{{2, 2}, {30, 60}},
                       {ShapeOutline::Kind::roundedRectangle, 9},
                       LinearGradient{{Color::rgb(1, 0, 0), Color::rgb(0, 0, 1).opacity(0.2)}}},
           PushShadowCommand{card, Color::black().opacity(0.5), 6, {0, 4}},
           FillCommand{card, {ShapeOutline::Kind::roundedRectangle, 12}, Color::white()},
           PopShadowCommand{}, PushClipCommand{{{10, 20}, {35, 35}}, {ShapeOutline::Kind::capsule}},
           PushOpacityCommand{0.6}, FillCommand{{{0, 15}, {53.5, 30}}, {}, Color::rgb(0, 0.7, 0.3)},
           StrokeCommand{{{12, 25}, {20, 20}}, {ShapeOutline::Kind::capsule}, Color::black(), 1.5},
           PopOpacityCommand{}, PopClipCommand{},
           IconCommand{{{4, 10.5}, {11, 11}}, "plus", Color::rgb(0.1, 0.1, 0.1)}}};
}

// cairo's own writer over the whole image drawn at once: the reference every band layout must
// reproduce exactly.
fs::path referencePng(const DisplayList& list, double scale) {
  testing::RenderCanvas canvas(static_cast<int>(std::ceil(list.size.width * scale)),
                               static_cast<int>(std::ceil(list.size.height * scale)));
  canvas.render(list, scale);
  const fs::path file = scratchFile("render_reference");
  EXPECT_EQ(cairo_surface_write_to_png(canvas.surface(), file.c_str()), CAIRO_STATUS_SUCCESS);
  return file;
}

TEST(WritePngTest, WritesAnImageOfTheListSizeTimesScaleRoundedUp) {
  const fs::path file = scratchFile("render_png");
  const DisplayList list{
      {10.5, 7}, Color::rgb(0, 0, 1), {FillCommand{{{0, 0}, {5, 7}}, {}, Color::rgb(1, 0, 0)}}};
  ASSERT_TRUE(writePng(list, 3, file));

  int width = 0;
  int height = 0;
  const std::vector<std::uint32_t> pixels = decodedPixels(file, &width, &height);
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 21);
  EXPECT_EQ(pixels[10 * 32 + 2], 0xffff0000u);
  EXPECT_EQ(pixels[10 * 32 + 30], 0xff0000ffu);
  fs::remove(file);
}

TEST(WritePngTest, BandsReproduceCairosWriterOverTheWholeImageExactly) {
  const DisplayList list = bandCrossingList();
  const double scale = 3;
  const fs::path reference = referencePng(list, scale);
  int width = 0;
  int height = 0;
  const std::vector<std::uint32_t> expected = decodedPixels(reference, &width, &height);
  ASSERT_EQ(width, 161);
  ASSERT_EQ(height, 213);

  // One row at a time, an odd band that leaves a short last band, and the whole image at once.
  for (const int bandRows : {1, 7, 64, 213, 1000}) {
    SCOPED_TRACE(bandRows);
    const fs::path file = scratchFile("render_bands");
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(descriptor, 0);
    EXPECT_TRUE(encodePng(descriptor, width, height, bandRows,
                          [&](cairo_t* cr, int, int) { renderDisplayList(cr, list, scale); }));
    ::close(descriptor);
    int bandedWidth = 0;
    int bandedHeight = 0;
    const std::vector<std::uint32_t> banded = decodedPixels(file, &bandedWidth, &bandedHeight);
    ASSERT_EQ(bandedWidth, width);
    ASSERT_EQ(bandedHeight, height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) differing += banded[i] != expected[i];
    EXPECT_EQ(differing, 0u);
    fs::remove(file);
  }
  // The list really has translucent and transparent pixels to round.
  const auto alphaOf = [&](int x, int y) { return expected[y * width + x] >> 24; };
  EXPECT_LT(alphaOf(158, 210), 255u);
  EXPECT_GT(alphaOf(158, 210), 0u);
  fs::remove(reference);
}

TEST(WritePngTest, PainterSeesEachBandOnceTopToBottom) {
  std::vector<std::pair<int, int>> bands;
  const int descriptor = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  EXPECT_TRUE(encodePng(descriptor, 3, 10, 4,
                        [&](cairo_t*, int top, int rows) { bands.emplace_back(top, rows); }));
  ::close(descriptor);
  EXPECT_EQ(bands, (std::vector<std::pair<int, int>>{{0, 4}, {4, 4}, {8, 2}}));
}

TEST(WritePngTest, ReportsFailure) {
  const DisplayList list{{10, 10}, Color::white(), {}};
  EXPECT_FALSE(writePng(list, 2, "/nonexistent-folder/render.png"));
  const fs::path file = scratchFile("render_empty");
  EXPECT_FALSE(writePng({{0, 10}, Color::white(), {}}, 2, file));
  EXPECT_FALSE(writePng(list, 0, file));
  EXPECT_FALSE(writePng(list, -1, file));
  EXPECT_FALSE(writePng({{40000, 10}, Color::white(), {}}, 1, file));
  EXPECT_FALSE(fs::exists(file));

  // A device that is full fails part way through the image; one opened for reading at once.
  const DisplayList large{{400, 800}, Color::rgb(0.3, 0.6, 0.9), {}};
  const struct {
    const char* device;
    int flags;
  } devices[] = {{"/dev/full", O_WRONLY}, {"/dev/null", O_RDONLY}};
  for (const auto& d : devices) {
    SCOPED_TRACE(d.device);
    const int descriptor = ::open(d.device, d.flags | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    EXPECT_FALSE(writePng(large, 3, descriptor));
    ::close(descriptor);
  }
  EXPECT_FALSE(writePng(large, 3, fs::path("/dev/full")));
}

}  // namespace
}  // namespace ui
