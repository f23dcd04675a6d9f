#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "render_test_canvas.h"

namespace ui {
namespace {

TEST(WritePngTest, WritesAnImageOfTheListSizeTimesScaleRoundedUp) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("render_png_" + std::to_string(getpid()) + ".png");
  const DisplayList list{
      {10.5, 7}, Color::rgb(0, 0, 1), {FillCommand{{{0, 0}, {5, 7}}, {}, Color::rgb(1, 0, 0)}}};
  ASSERT_TRUE(writePng(list, 3, file));

  const SurfaceHandle image(cairo_image_surface_create_from_png(file.c_str()));
  ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image.get()), 32);
  EXPECT_EQ(cairo_image_surface_get_height(image.get()), 21);
  const unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  const auto argb = [&](int x, int y) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, data + y * stride + x * 4, sizeof pixel);
    return pixel;
  };
  EXPECT_EQ(argb(2, 10), 0xffff0000u);
  EXPECT_EQ(argb(30, 10), 0xff0000ffu);
  std::filesystem::remove(file);
}

TEST(WritePngTest, ReportsFailure) {
  const DisplayList list{{10, 10}, Color::white(), {}};
  EXPECT_FALSE(writePng(list, 2, "/nonexistent-folder/render.png"));
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("render_empty_" + std::to_string(getpid()) + ".png");
  EXPECT_FALSE(writePng({{0, 10}, Color::white(), {}}, 2, file));
  EXPECT_FALSE(writePng(list, 0, file));
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace ui
