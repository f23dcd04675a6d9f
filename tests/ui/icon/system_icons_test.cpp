#include <gtest/gtest.h>

#include <string>

#include "ui/icon/icon_outline.h"
#include "ui/icon/system_icons.h"
#include "ui/render/render_test_canvas.h"

namespace ui {
namespace {

using testing::Pixel;
using testing::RenderCanvas;

// Every system icon name the product draws.
constexpr std::string_view productIcons[] = {
    "house.fill",
    "chart.line.uptrend.xyaxis",
    "banknote.fill",
    "creditcard.fill",
    "list.clipboard.fill",
    "seal.fill",
    "gift.fill",
    "info.circle.fill",
    "sun.max.fill",
    "moon.fill",
    "wallet.pass.fill",
    "checkmark.seal.fill",
    "xmark",
    "arrow.up",
    "arrow.down",
    "minus",
    "plus",
    "building.columns.fill",
    "arrow.triangle.2.circlepath",
    "exclamationmark.triangle.fill",
    "doc.text.fill",
    "checkmark.circle.fill",
    "square.and.arrow.up",
};

RenderCanvas drawnIcon(std::string_view name, Rect rect, Color color, Size window = {40, 40},
                       double scale = 3) {
  RenderCanvas canvas(static_cast<int>(window.width * scale),
                      static_cast<int>(window.height * scale));
  canvas.render({window, Color::clear(), {IconCommand{rect, std::string(name), color}}}, scale);
  return canvas;
}

// The pixel box holding every pixel with any ink; empty when nothing was drawn.
struct InkBox {
  int left = 1 << 30;
  int top = 1 << 30;
  int right = -1;
  int bottom = -1;
  int inked = 0;
};

InkBox inkBox(const RenderCanvas& canvas) {
  InkBox box;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.at(x, y).alpha == 0) continue;
      ++box.inked;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

TEST(SystemIconsTest, EveryProductIconIsBuiltInAndUnknownNamesAreNot) {
  for (const std::string_view name : productIcons) {
    const IconOutline* outline = systemIconOutline(name);
    ASSERT_TRUE(outline) << name;
    EXPECT_GT(outline->viewBoxWidth, 0) << name;
    EXPECT_GT(outline->viewBoxHeight, 0) << name;
    EXPECT_EQ(builtInIconOutline(outline->file), outline) << name;
  }
  EXPECT_FALSE(systemIconOutline("no.such.symbol"));
  EXPECT_FALSE(systemIconOutline(""));
  EXPECT_FALSE(builtInIconOutline("fill/no-such-icon"));
}

TEST(SystemIconsTest, IconDrawsInItsTintInsideItsRectangleOnly) {
  const Rect rect{{10, 10}, {20, 20}};
  for (const std::string_view name : productIcons) {
    SCOPED_TRACE(name);
    const RenderCanvas canvas = drawnIcon(name, rect, Color::rgb(1, 0, 0));
    const InkBox box = inkBox(canvas);
    EXPECT_GT(box.inked, 100);
    EXPECT_GE(box.left, 30);
    EXPECT_GE(box.top, 30);
    EXPECT_LT(box.right, 90);
    EXPECT_LT(box.bottom, 90);
    int solid = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
      for (int x = box.left; x <= box.right; ++x) {
        const Pixel p = canvas.at(x, y);
        if (p.alpha == 0) continue;
        EXPECT_EQ(p.green, 0);
        EXPECT_EQ(p.blue, 0);
        if (p.alpha == 255 && p.red == 255) ++solid;
      }
    }
    EXPECT_GT(solid, 20);
  }
}

TEST(SystemIconsTest, IconKeepsItsSquareShapeCentredInAWideRectangle) {
  const RenderCanvas canvas = drawnIcon("plus", {{0, 10}, {40, 20}}, Color::black(), {40, 40}, 3);
  const InkBox box = inkBox(canvas);
  ASSERT_GT(box.inked, 0);
  // The icon gets the centred 20 x 20 square (pixels 30...90); its bars span most of it.
  EXPECT_GE(box.left, 30);
  EXPECT_LT(box.right, 90);
  EXPECT_NEAR((box.left + box.right) / 2.0, 60, 1.5);
  EXPECT_NEAR((box.top + box.bottom) / 2.0, 60, 1.5);
  EXPECT_NEAR(box.right - box.left, box.bottom - box.top, 1);
}

TEST(SystemIconsTest, UnknownNameDrawsNothing) {
  const RenderCanvas canvas = drawnIcon("no.such.symbol", {{0, 0}, {40, 40}}, Color::black());
  EXPECT_EQ(inkBox(canvas).inked, 0);
}

TEST(SystemIconsTest, IconBoxIsSquareAndSizedLikeASymbolNextToItsText) {
  const Size body = systemIconSize(Font::style(TextStyle::body));
  EXPECT_EQ(body.width, body.height);
  EXPECT_GE(body.width, 20);
  EXPECT_LE(body.width, 22);
  EXPECT_LT(systemIconSize(Font::style(TextStyle::caption)).width, body.width);
}

}  // namespace
}  // namespace ui
