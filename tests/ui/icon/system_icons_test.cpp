#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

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

// Sets an environment variable for one scope, restoring what was there before.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> previous_;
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

TEST(SystemIconsTest, EveryProductIconNameResolvesToAFileOfTheIconSet) {
  for (const std::string_view name : productIcons) {
    const std::optional<std::filesystem::path> file = systemIconFile(name);
    ASSERT_TRUE(file) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(*file)) << name << " -> " << *file;
    EXPECT_EQ(file->extension(), ".svg");
  }
  EXPECT_FALSE(systemIconFile("no.such.symbol"));
  EXPECT_FALSE(systemIconFile(""));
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

TEST(SystemIconsTest, AssetsFolderCanBeOverriddenAndAMissingFileDrawsNothing) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("icon_assets_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "fill");
  std::ofstream(folder / "fill" / "house-fill.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256" fill="currentColor">)"
      << R"(<rect x="0" y="0" width="256" height="128"/></svg>)";
  {
    const ScopedEnvironment assets("UI_ICON_ASSETS", folder.string());
    EXPECT_EQ(systemIconFile("house.fill"), folder / "fill" / "house-fill.svg");
    // The override's own drawing: the top half of the box.
    const RenderCanvas house = drawnIcon("house.fill", {{0, 0}, {40, 40}}, Color::black());
    EXPECT_EQ(house.at(60, 30).alpha, 255);
    EXPECT_EQ(house.at(60, 90).alpha, 0);
    // No such file in the override: nothing, and no crash.
    const RenderCanvas missing = drawnIcon("xmark", {{0, 0}, {40, 40}}, Color::black());
    EXPECT_EQ(inkBox(missing).inked, 0);
  }
  std::filesystem::remove_all(folder);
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
