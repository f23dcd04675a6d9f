#include "ui/render/frame_damage.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace ui {
namespace {

FillCommand fill(double x, double y, Color color = Color::black()) {
  return FillCommand{{{x, y}, {10, 10}}, {}, color};
}

DisplayList listOf(std::vector<DisplayCommand> commands) {
  return DisplayList{{100, 100}, Color::white(), std::move(commands), std::nullopt, {}};
}

bool covers(const std::vector<Rect>& damage, Point point) {
  for (const Rect& rect : damage) {
    if (rect.contains(point)) return true;
  }
  return false;
}

// Each case: two lists, points that must be damaged and points that must not be.
TEST(FrameDamage, CoversWhatDrawsDifferentlyAndNothingElse) {
  const PushClipCommand topHalf{{{0, 0}, {100, 50}}, {}};
  const struct {
    const char* change;
    DisplayList before;
    DisplayList now;
    std::vector<Point> damaged;
    std::vector<Point> untouched;
  } cases[] = {
      {"nothing",
       listOf({fill(0, 0), fill(50, 50)}),
       listOf({fill(0, 0), fill(50, 50)}),
       {},
       {{5, 5}, {55, 55}}},
      {"a colour",
       listOf({fill(0, 0), fill(50, 50)}),
       listOf({fill(0, 0), fill(50, 50, Color::rgb(1, 0, 0))}),
       {{55, 55}},
       {{5, 5}}},
      {"a fill moved: old and new place",
       listOf({fill(0, 0), fill(20, 20)}),
       listOf({fill(0, 0), fill(60, 60)}),
       {{25, 25}, {65, 65}},
       {{5, 5}}},
      {"a fill removed",
       listOf({fill(0, 0), fill(20, 20), fill(80, 80)}),
       listOf({fill(0, 0), fill(80, 80)}),
       {{25, 25}},
       {{5, 5}, {85, 85}}},
      {"a fill now inside a clip (the pop moved)",
       listOf({topHalf, fill(0, 0), PopClipCommand{}, fill(40, 45)}),
       listOf({topHalf, fill(0, 0), fill(40, 45), PopClipCommand{}}),
       {{45, 54}},
       {{85, 85}}},
      {"a clip's rectangle",
       listOf({topHalf, fill(0, 0), PopClipCommand{}, fill(80, 80)}),
       listOf({PushClipCommand{{{0, 0}, {5, 5}}, {}}, fill(0, 0), PopClipCommand{}, fill(80, 80)}),
       {{7, 7}},
       {{85, 85}}},
      {"a shadowed child: the whole shadow",
       listOf({PushShadowCommand{{{20, 20}, {60, 20}}, Color::black(), 4, {}}, fill(20, 20),
               fill(70, 30), PopShadowCommand{}}),
       listOf({PushShadowCommand{{{20, 20}, {60, 20}}, Color::black(), 4, {}}, fill(20, 20),
               fill(70, 30, Color::rgb(1, 0, 0)), PopShadowCommand{}}),
       {{22, 22}, {50, 42}},
       {{5, 5}}},
  };
  for (const auto& c : cases) {
    const std::optional<std::vector<Rect>> damage = frameDamage(c.before, c.now, 2);
    ASSERT_TRUE(damage) << c.change;
    for (const Point& p : c.damaged) EXPECT_TRUE(covers(*damage, p)) << c.change << " " << p.x;
    for (const Point& p : c.untouched) EXPECT_FALSE(covers(*damage, p)) << c.change << " " << p.x;
  }
}

TEST(FrameDamage, RedrawsEverythingWhenTheFrameAsAWholeChanges) {
  const DisplayList base = listOf({fill(0, 0)});
  DisplayList resized = base;
  resized.size = {200, 100};
  DisplayList darker = base;
  darker.background = Color::black();
  // Ink inside a scale is not tracked through the scale.
  const DisplayList scaled =
      listOf({PushScaleCommand{{50, 50}, 1.1}, fill(0, 0), PopScaleCommand{}});
  const DisplayList scaledChanged =
      listOf({PushScaleCommand{{50, 50}, 1.1}, fill(0, 0, Color::rgb(0, 0, 1)), PopScaleCommand{}});
  EXPECT_FALSE(frameDamage(base, resized, 2));
  EXPECT_FALSE(frameDamage(base, darker, 2));
  EXPECT_FALSE(frameDamage(scaled, scaledChanged, 2));
}

}  // namespace
}  // namespace ui
