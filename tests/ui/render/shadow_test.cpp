#include <gtest/gtest.h>

#include "render_test_canvas.h"

namespace ui {
namespace {

using testing::RenderCanvas;

constexpr ShapeOutline cardShape{ShapeOutline::Kind::roundedRectangle, 12, CornerStyle::continuous};

// A white card on a white window, casting a black shadow 10 points down.
DisplayList shadowedCard(Rect card, double radius = 8, Size window = {200, 200}) {
  return {window,
          Color::white(),
          {PushShadowCommand{card, Color::black().opacity(0.5), radius, {0, 10}},
           FillCommand{card, cardShape, Color::white()},
           FillCommand{card.insetBy(20, 20), {}, Color::rgb(0, 0.5, 0)}, PopShadowCommand{}}};
}

TEST(ShadowTest, ShadowFallsBeneathTheContentMovedByItsOffset) {
  const Rect card{{50, 50}, {100, 60}};
  RenderCanvas canvas(400, 400);
  canvas.render(shadowedCard(card), 2);
  // The content is drawn on top of its own shadow.
  EXPECT_EQ(canvas.at(200, 105).red, 255);
  EXPECT_EQ(canvas.at(200, 105).blue, 255);
  EXPECT_NEAR(canvas.at(200, 160).green, 128, 1);
  // Below the card the shadow shows; above it, at the same distance, far less of it.
  const int below = canvas.at(200, 2 * 110 + 8).red;
  const int above = canvas.at(200, 2 * 50 - 8).red;
  EXPECT_LT(below, 200);
  EXPECT_GT(above, below + 40);
  // The blur fades out: far below, the window is untouched.
  EXPECT_EQ(canvas.at(200, 2 * 110 + 80).red, 255);
  EXPECT_LT(canvas.at(200, 2 * 110 + 8).red, canvas.at(200, 2 * 110 + 24).red);
}

TEST(ShadowTest, ShadowWithoutOffsetSpreadsEvenlyAroundItsContent) {
  const Rect card{{50, 50}, {100, 60}};
  DisplayList list = shadowedCard(card);
  std::get<PushShadowCommand>(list.commands.front()).offset = {};
  RenderCanvas canvas(400, 400);
  canvas.render(list, 2);
  // 3 points outside each edge, on the lines through the card's centre.
  const int left = canvas.at(2 * 47, 160).red;
  const int right = canvas.at(2 * 153 - 1, 160).red;
  const int top = canvas.at(200, 2 * 47).red;
  const int bottom = canvas.at(200, 2 * 113 - 1).red;
  EXPECT_LT(left, 240);
  EXPECT_NEAR(left, right, 2);
  EXPECT_NEAR(left, top, 2);
  EXPECT_NEAR(top, bottom, 2);
}

TEST(ShadowTest, TranslucentContentShowsItsShadowThrough) {
  const Rect card{{50, 50}, {100, 60}};
  DisplayList opaque = shadowedCard(card);
  DisplayList translucent = opaque;
  std::get<FillCommand>(translucent.commands[1]).paint = Color::white().opacity(0.5);
  RenderCanvas opaqueCanvas(400, 400);
  opaqueCanvas.render(opaque, 2);
  RenderCanvas translucentCanvas(400, 400);
  translucentCanvas.render(translucent, 2);
  // Inside the card, near its bottom edge, where the offset shadow lies beneath.
  EXPECT_EQ(opaqueCanvas.at(120, 210).red, 255);
  EXPECT_LT(translucentCanvas.at(120, 210).red, 250);
}

TEST(ShadowTest, SameShadowedContentIsBlurredOnceAcrossFramesAndPlaces) {
  RenderCanvas canvas(400, 400);
  const std::size_t before = shadowBlurCount();
  canvas.render(shadowedCard({{50, 50}, {101, 61}}), 2);
  EXPECT_EQ(shadowBlurCount(), before + 1);
  canvas.render(shadowedCard({{50, 50}, {101, 61}}), 2);
  EXPECT_EQ(shadowBlurCount(), before + 1);
  // Scrolled elsewhere: same mask.
  canvas.render(shadowedCard({{30, 80.5}, {101, 61}}), 2);
  EXPECT_EQ(shadowBlurCount(), before + 1);
  // A different size, radius or scale is a different mask.
  canvas.render(shadowedCard({{50, 50}, {101, 62}}), 2);
  EXPECT_EQ(shadowBlurCount(), before + 2);
  canvas.render(shadowedCard({{50, 50}, {101, 61}}, 4), 2);
  EXPECT_EQ(shadowBlurCount(), before + 3);
  canvas.render(shadowedCard({{50, 50}, {101, 61}}), 1);
  EXPECT_EQ(shadowBlurCount(), before + 4);
}

TEST(ShadowTest, ReusedMaskMatchesAFreshlyBlurredOne) {
  const DisplayList first = shadowedCard({{50, 50}, {103, 63}});
  RenderCanvas fresh(400, 400);
  fresh.render(first, 2);
  RenderCanvas reused(400, 400);
  reused.render(first, 2);
  for (int y = 0; y < 400; y += 3) {
    for (int x = 0; x < 400; x += 3) ASSERT_EQ(fresh.at(x, y).red, reused.at(x, y).red);
  }
}

TEST(ShadowTest, ShadowOutsideTheVisibleAreaIsNeverBlurred) {
  RenderCanvas canvas(400, 400);
  const std::size_t before = shadowBlurCount();
  // Below the window, as the far end of a scroll view is.
  canvas.render(shadowedCard({{50, 1000}, {105, 65}}, 8, {200, 2000}), 2);
  EXPECT_EQ(shadowBlurCount(), before);
  // Inside the window but below a clip that its blur and offset do not reach.
  DisplayList clipped = shadowedCard({{50, 150}, {105, 65}});
  clipped.commands.insert(clipped.commands.begin(), PushClipCommand{{{0, 0}, {200, 120}}});
  clipped.commands.push_back(PopClipCommand{});
  canvas.render(clipped, 2);
  EXPECT_EQ(shadowBlurCount(), before);
}

}  // namespace
}  // namespace ui
