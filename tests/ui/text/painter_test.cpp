#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "ui/text/pango_text_engine.h"
#include "ui/text/text_painter.h"

namespace ui {
namespace {

struct SurfaceDestroy {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Ink found in a rendered image, in points.
struct Ink {
  int pixels = 0;
  Rect bounds;
};

// A white canvas of `size` points at `scale` pixels per point, with text painted on it.
class Canvas {
 public:
  Canvas(Size size, double scale)
      : scale_(scale),
        surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                            static_cast<int>(std::ceil(size.width * scale)),
                                            static_cast<int>(std::ceil(size.height * scale)))),
        cr_(cairo_create(surface_.get())) {
    cairo_set_source_rgb(cr_.get(), 1, 1, 1);
    cairo_paint(cr_.get());
    cairo_scale(cr_.get(), scale, scale);
  }

  void paint(const TextLayout& layout, Point origin, Color color) {
    paintText(cr_.get(), layout, origin, color);
    cairo_surface_flush(surface_.get());
  }

  // Pixels inside `region` (points) whose colour is far from white and passes `matches`.
  template <class Matches>
  Ink ink(Rect region, Matches matches) const {
    const int width = cairo_image_surface_get_width(surface_.get());
    const int height = cairo_image_surface_get_height(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    Ink found;
    double minX = width, minY = height, maxX = 0, maxY = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, data + y * stride + x * 4, sizeof pixel);
        const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
        if (!region.contains({(x + 0.5) / scale_, (y + 0.5) / scale_})) continue;
        if (r + g + b > 3 * 200 || !matches(r, g, b)) continue;
        ++found.pixels;
        minX = std::min<double>(minX, x);
        minY = std::min<double>(minY, y);
        maxX = std::max<double>(maxX, x + 1);
        maxY = std::max<double>(maxY, y + 1);
      }
    }
    if (found.pixels > 0) {
      found.bounds = {{minX / scale_, minY / scale_},
                      {(maxX - minX) / scale_, (maxY - minY) / scale_}};
    }
    return found;
  }
  template <class Matches>
  Ink ink(Matches matches) const {
    return ink(Rect{{0, 0}, {infinity, infinity}}, matches);
  }
  Ink ink(Rect region = {{0, 0}, {infinity, infinity}}) const {
    return ink(region, [](int, int, int) { return true; });
  }

 private:
  double scale_;
  std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface_;
  std::unique_ptr<cairo_t, ContextDestroy> cr_;
};

bool inside(const Rect& inner, const Rect& outer) {
  return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() &&
         inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
}

class TextPainterTest : public ::testing::Test {
 protected:
  std::shared_ptr<const TextLayout> layout(std::string_view text, Font font,
                                           std::optional<double> width = std::nullopt,
                                           int lineLimit = 0,
                                           TextAlignment alignment = TextAlignment::leading) {
    return engine.layout(text, font, width, lineLimit, alignment);
  }
  PangoTextEngine engine;
};

TEST_F(TextPainterTest, DrawsTheGlyphInsideItsBoxAtScale3) {
  const auto h = layout("H", Font::system(40, FontWeight::bold));
  const Point origin{10, 20};
  Canvas canvas({80, 80}, 3);
  canvas.paint(*h, origin, Color::black());

  const Ink ink = canvas.ink([](int r, int g, int b) { return r < 60 && g < 60 && b < 60; });
  const Rect box{origin, h->size()};
  EXPECT_GT(ink.pixels, 300);
  EXPECT_TRUE(inside(ink.bounds, box));
  // An H's stems fill most of the box's width; its cap height much of the line.
  EXPECT_GT(ink.bounds.width(), h->size().width * 0.5);
  EXPECT_GT(ink.bounds.height(), h->size().height * 0.5);
  // Grey antialiasing: no colour fringes from subpixel rendering.
  const auto grey = [](int r, int g, int b) { return std::abs(r - g) < 8 && std::abs(g - b) < 8; };
  EXPECT_EQ(canvas.ink(grey).pixels, canvas.ink().pixels);
}

TEST_F(TextPainterTest, PaintsInTheGivenColour) {
  const auto text = layout("Repay", Font::system(30, FontWeight::black));
  Canvas canvas({120, 50}, 2);
  canvas.paint(*text, {4, 4}, Color::rgb(0.9, 0.1, 0.1));
  const Ink red = canvas.ink([](int r, int g, int b) { return r > 200 && g < 60 && b < 60; });
  EXPECT_GT(red.pixels, 200);
  const Ink other = canvas.ink([](int r, int g, int b) { return !(r > g + 40 && r > b + 40); });
  EXPECT_EQ(other.pixels, 0);

  Canvas clear({120, 50}, 2);
  clear.paint(*text, {4, 4}, Color::clear());
  EXPECT_EQ(clear.ink().pixels, 0);
}

// Measuring never depends on the scale, so the ink lands at the same place in points at any scale.
TEST_F(TextPainterTest, InkIsTheSameInPointsAtEveryScale) {
  const auto text = layout("Borrow against crypto", Font::system(17), 90);
  ASSERT_GT(text->lineCount(), 1);
  const Point origin{5, 7};
  Canvas one({110, 80}, 1);
  one.paint(*text, origin, Color::black());
  const Rect reference = one.ink().bounds;
  for (const double scale : {2.0, 3.0}) {
    Canvas scaled({110, 80}, scale);
    scaled.paint(*text, origin, Color::black());
    const Rect bounds = scaled.ink().bounds;
    EXPECT_NEAR(bounds.minX(), reference.minX(), 1.0) << scale;
    EXPECT_NEAR(bounds.maxX(), reference.maxX(), 1.0) << scale;
    EXPECT_NEAR(bounds.minY(), reference.minY(), 1.0) << scale;
    EXPECT_NEAR(bounds.maxY(), reference.maxY(), 1.0) << scale;
  }
}

// Pango places centred and trailing lines inside the wrapping width; the painter moves them back
// so they sit inside the text's own box (the width of its widest line).
TEST_F(TextPainterTest, AlignedLinesStayInsideTheBox) {
  const Point origin{6, 6};
  double previousLeft = -1;
  for (const TextAlignment alignment :
       {TextAlignment::leading, TextAlignment::center, TextAlignment::trailing}) {
    const auto text = layout("Rewards are paid every week", Font::system(17), 150, 0, alignment);
    ASSERT_EQ(text->lineCount(), 2);
    const Rect box{origin, text->size()};
    Canvas canvas({180, 60}, 2);
    canvas.paint(*text, origin, Color::black());
    EXPECT_TRUE(inside(canvas.ink().bounds, box.insetBy(-1, 0))) << static_cast<int>(alignment);

    // The shorter last line moves right from leading to centre to trailing.
    const Rect lastLine = canvas.ink(Rect{{0, box.midY()}, {180, 60}}).bounds;
    EXPECT_GT(lastLine.minX(), previousLeft + 5) << static_cast<int>(alignment);
    previousLeft = lastLine.minX();
    switch (alignment) {
      case TextAlignment::leading:
        EXPECT_NEAR(lastLine.minX(), box.minX(), 2);
        break;
      case TextAlignment::center:
        EXPECT_NEAR(lastLine.midX(), box.midX(), 2);
        break;
      case TextAlignment::trailing:
        EXPECT_NEAR(lastLine.maxX(), box.maxX(), 2);
        break;
    }
  }
}

TEST_F(TextPainterTest, TruncatedParagraphsDrawEveryShownLine) {
  const auto text = layout("Rates\nFees\nTerms", Font::system(17), std::nullopt, 2);
  ASSERT_EQ(text->lineCount(), 2);
  Canvas canvas({80, 60}, 2);
  canvas.paint(*text, {0, 0}, Color::black());
  const Ink ink = canvas.ink();
  const double line = text->size().height / 2;
  EXPECT_LT(ink.bounds.minY(), line);  // first line drawn
  EXPECT_GT(ink.bounds.maxY(), line);  // second line drawn below it
  EXPECT_LE(ink.bounds.maxY(), text->size().height);
}

}  // namespace
}  // namespace ui
