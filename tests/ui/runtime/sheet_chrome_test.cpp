#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ui/render/render_test_canvas.h"
#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

// A page of one flat colour presenting a sheet of another from the first frame (or an alert over
// the page instead), in a chosen colour scheme.
struct ChromeHost {
  ColorScheme scheme = ColorScheme::light;
  std::vector<SheetDetent> detents = {SheetDetent::medium, SheetDetent::large};
  Color page = Color::rgb(0.95, 0.98, 0.97);
  Color sheet = Color::rgb(0.95, 0.98, 0.97);
  bool alert = false;
  State<bool> open{true};
  View body() const {
    View root = Fill(page);
    if (alert) {
      root = root.alert(AlertContent{"a", "Title", "Body"}, [] {});
    } else {
      root =
          root.sheet(open.binding(), [this] { return Fill(sheet).presentationDetents(detents); });
    }
    return root.preferredColorScheme(scheme);
  }
};

std::optional<TreeNode> nodeOfKind(const TreeLayer& layer, const std::string& kind) {
  for (const TreeNode& node : layer.nodes) {
    if (node.kind == kind) return node;
  }
  return std::nullopt;
}

struct GrabberCase {
  const char* name;
  Size window;
  std::vector<SheetDetent> detents;
  std::optional<Rect> grabber;  // none: the sheet has nothing to drag between
};

class SheetGrabber : public ::testing::TestWithParam<GrabberCase> {};

TEST_P(SheetGrabber, SitsCentredFivePointsBelowTheTopOfASheetWithTwoDetents) {
  const GrabberCase& c = GetParam();
  TestDriver driver(ChromeHost{.detents = c.detents}, c.window);
  const TreeLayer& sheet = driver.topLayer();
  ASSERT_EQ(sheet.kind, Layer::Kind::sheet);
  const std::optional<TreeNode> grabber = nodeOfKind(sheet, "grabber");
  ASSERT_EQ(grabber.has_value(), c.grabber.has_value());
  if (!c.grabber) return;
  EXPECT_EQ(grabber->frame, *c.grabber);
  ASSERT_TRUE(grabber->shape);
  EXPECT_EQ(grabber->shape->kind, ShapeOutline::Kind::capsule);
  EXPECT_EQ(sheet.nodes.back().kind, "grabber") << "drawn over the sheet's content";

  // Tools read the same node from the JSON dump.
  const nlohmann::json dumped = nlohmann::json::parse(driver.treeJson()).at("layers").back();
  const auto& nodes = dumped.at("nodes");
  const auto found = std::find_if(nodes.begin(), nodes.end(), [](const nlohmann::json& n) {
    return n.at("kind") == "grabber";
  });
  ASSERT_NE(found, nodes.end());
  EXPECT_EQ(found->at("shape"), "capsule");
  EXPECT_EQ(found->at("frame"), nlohmann::json::array({c.grabber->x(), c.grabber->y(),
                                                       c.grabber->width(), c.grabber->height()}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetGrabber,
    ::testing::Values(
        // A sheet opens at its smaller height: its top is half the window down.
        GrabberCase{"medium_390x844",
                    {390, 844},
                    {SheetDetent::medium, SheetDetent::large},
                    Rect{{177, 427}, {36, 5}}},
        GrabberCase{"medium_320x568",
                    {320, 568},
                    {SheetDetent::medium, SheetDetent::large},
                    Rect{{142, 289}, {36, 5}}},
        GrabberCase{"one_detent_390x844", {390, 844}, {SheetDetent::large}, std::nullopt},
        GrabberCase{"one_detent_320x568", {320, 568}, {SheetDetent::medium}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SheetGrabber, FollowsTheSheetWhileItIsDraggedAndToItsLargeHeight) {
  TestDriver driver(ChromeHost{});
  Runtime& runtime = driver.runtime();
  const double top = driver.topLayer().frame.y();
  runtime.pointerDown({100, top + 40});
  runtime.pointerMoved({100, top + 140});
  const TreeLayer& dragged = driver.topLayer();
  EXPECT_EQ(dragged.frame.y(), top + 100);
  EXPECT_EQ(nodeOfKind(dragged, "grabber")->frame.y(), top + 105);
  EXPECT_EQ(nodeOfKind(dragged, "sheetBackground")->frame.y(), top + 100);
  runtime.pointerUp({100, top + 40});  // back where it started: the sheet stays

  runtime.pointerDown({100, top + 40});
  runtime.pointerMoved({100, top - 60});
  runtime.pointerUp({100, top - 160});
  const TreeLayer& large = driver.topLayer();
  ASSERT_EQ(large.detent, SheetDetent::large);
  EXPECT_EQ(nodeOfKind(large, "grabber")->frame, (Rect{{177, 15}, {36, 5}}));
}

TEST(SheetOutline, RoundsOnlyTheTopCornersWithTheContinuousRadius10) {
  for (const Size window : {Size{390, 844}, Size{320, 568}}) {
    for (const auto& detents :
         {std::vector{SheetDetent::large}, std::vector{SheetDetent::medium, SheetDetent::large}}) {
      TestDriver driver(ChromeHost{.detents = detents}, window);
      const TreeLayer& sheet = driver.topLayer();
      const std::optional<TreeNode> outline = nodeOfKind(sheet, "sheetBackground");
      ASSERT_TRUE(outline && outline->shape) << window.width;
      EXPECT_EQ(outline->shape->kind, ShapeOutline::Kind::roundedRectangle);
      EXPECT_EQ(outline->shape->cornerRadius, 10);
      EXPECT_EQ(outline->shape->style, CornerStyle::continuous);
      EXPECT_EQ(outline->frame.origin, sheet.frame.origin);
      EXPECT_EQ(outline->frame.width(), window.width);
      // A continuous corner of radius 10 reaches 16 points along each edge: the bottom corners
      // must lie wholly below the window.
      EXPECT_GE(outline->frame.maxY(), window.height + 16) << window.width;
    }
  }
}

struct DimmingCase {
  const char* name;
  ColorScheme scheme;
  bool alert;
  std::string color;
};

class PresentationDimming : public ::testing::TestWithParam<DimmingCase> {};

TEST_P(PresentationDimming, VeilsWhatLiesBehindInTheSchemesColour) {
  const DimmingCase& c = GetParam();
  TestDriver driver(ChromeHost{.scheme = c.scheme, .alert = c.alert});
  const TreeLayer& top = driver.topLayer();
  const std::optional<TreeNode> dimming = nodeOfKind(top, "dimming");
  ASSERT_TRUE(dimming && dimming->fill);
  EXPECT_EQ(std::get<Color>(*dimming->fill).hex(), c.color);
  EXPECT_EQ(top.nodes.front().kind, "dimming") << "drawn first, under the layer";
  // An alert veils the whole window; a sheet only what shows above it and under its corners.
  const double bottom = c.alert ? 844 : top.frame.y() + 16;
  EXPECT_EQ(dimming->frame, (Rect{{0, 0}, {390, bottom}}));
  EXPECT_FALSE(nodeOfKind(driver.tree().front(), "dimming")) << "the page itself is not veiled";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresentationDimming,
    ::testing::Values(
        // A light page darkens behind a sheet; a dark one, already near black, is lifted by a
        // pale veil so that a sheet of the page's colour still stands out.
        DimmingCase{"sheet_light", ColorScheme::light, false, "#0000004d"},
        DimmingCase{"sheet_dark", ColorScheme::dark, false, "#c7c7c71a"},
        DimmingCase{"alert_light", ColorScheme::light, true, "#00000033"},
        DimmingCase{"alert_dark", ColorScheme::dark, true, "#0000007a"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CornerPixelCase {
  const char* name;
  ColorScheme scheme;
  Color page;  // the page and the sheet share it, as an app with one background colour does
  Color veil;
};

class SheetCornerPixels : public ::testing::TestWithParam<CornerPixelCase> {};

int channel(double value) {
  return static_cast<int>(std::lround(value * 255));
}

TEST_P(SheetCornerPixels, ShowTheDimmedPageAndNotTheSheet) {
  const CornerPixelCase& c = GetParam();
  constexpr double scale = 3;
  TestDriver driver(ChromeHost{.scheme = c.scheme, .page = c.page, .sheet = c.page});
  const double top = driver.topLayer().frame.y();
  testing::RenderCanvas canvas(390 * 3, 844 * 3);
  canvas.render(driver.host().displayList(), scale);

  const auto expectPixel = [&](double x, double y, const Color& want, const char* where) {
    const testing::Pixel got = canvas.at(static_cast<int>(x * scale), static_cast<int>(y * scale));
    EXPECT_NEAR(got.red, channel(want.red), 2) << where;
    EXPECT_NEAR(got.green, channel(want.green), 2) << where;
    EXPECT_NEAR(got.blue, channel(want.blue), 2) << where;
  };
  const auto dimmed = [&](double page, double veil) {
    return page * (1 - c.veil.alpha) + veil * c.veil.alpha;
  };
  const Color dimmedPage{dimmed(c.page.red, c.veil.red), dimmed(c.page.green, c.veil.green),
                         dimmed(c.page.blue, c.veil.blue), 1};

  expectPixel(0, top, dimmedPage, "top-left corner of the sheet");
  expectPixel(389.7, top, dimmedPage, "top-right corner of the sheet");
  expectPixel(200, top - 2, dimmedPage, "just above the sheet");
  expectPixel(60, top + 2, c.page, "just inside the sheet's top edge");
  expectPixel(0.1, top + 40, c.page, "the sheet's side, below its corner");
  // Distinguishable: the veiled page differs from the sheet by a visible step.
  const testing::Pixel corner = canvas.at(0, static_cast<int>(top * scale));
  EXPECT_GE(std::abs(corner.green - channel(c.page.green)), 12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetCornerPixels,
    ::testing::Values(CornerPixelCase{"light", ColorScheme::light, Color::rgb(0.95, 0.98, 0.97),
                                      Color{0, 0, 0, 0.3}},
                      CornerPixelCase{"dark", ColorScheme::dark, Color::rgb(0.02, 0.05, 0.05),
                                      Color{0.78, 0.78, 0.78, 0.1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ui
