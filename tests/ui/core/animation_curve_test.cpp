#include "ui/core/animation_curve.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace ui {
namespace {

using std::chrono::milliseconds;

struct CurvePoint {
  milliseconds at;
  double value;
};

void expectCurve(const AnimationCurve& curve, const std::vector<CurvePoint>& points) {
  for (const CurvePoint& point : points) {
    EXPECT_NEAR(curve.value(point.at), point.value, 1e-4) << "at " << point.at.count() << " ms";
  }
}

// x(t) = 1 − (1 + ωt)·e^(−ωt) with ω chosen so that a thousandth is left at 0.5 s.
TEST(AnimationCurve, PresentationSpringIsCriticallyDampedAndRestsAtHalfASecond) {
  const AnimationCurve spring = AnimationCurve::presentationSpring();
  EXPECT_EQ(spring.duration(), milliseconds(500));
  expectCurve(spring, {{milliseconds(-10), 0},
                       {milliseconds(0), 0},
                       {milliseconds(50), 0.236069},
                       {milliseconds(100), 0.550908},
                       {milliseconds(120), 0.649318},
                       {milliseconds(200), 0.883191},
                       {milliseconds(300), 0.974322},
                       {milliseconds(400), 0.994805},
                       {milliseconds(499), 0.998980},
                       {milliseconds(500), 1},
                       {milliseconds(2000), 1}});
}

TEST(AnimationCurve, SpringNeverOvershootsAndOnlyRises) {
  const AnimationCurve spring = AnimationCurve::presentationSpring();
  double previous = 0;
  for (int ms = 1; ms <= 600; ++ms) {
    const double value = spring.value(milliseconds(ms));
    ASSERT_GE(value, previous) << "at " << ms << " ms";
    ASSERT_LE(value, 1.0) << "at " << ms << " ms";
    previous = value;
  }
}

// The cubic Bézier (0.42, 0), (0.58, 1): slow at both ends, symmetric about the middle.
TEST(AnimationCurve, EaseInOutFollowsItsBezierOverItsDuration) {
  expectCurve(AnimationCurve::easeInOut(milliseconds(200)), {{milliseconds(0), 0},
                                                             {milliseconds(20), 0.019722},
                                                             {milliseconds(50), 0.129162},
                                                             {milliseconds(100), 0.5},
                                                             {milliseconds(150), 0.870838},
                                                             {milliseconds(180), 0.980278},
                                                             {milliseconds(200), 1},
                                                             {milliseconds(900), 1}});
}

TEST(AnimationCurve, ZeroDurationIsAlreadyAtRest) {
  EXPECT_EQ(AnimationCurve::easeInOut(milliseconds(0)).value(milliseconds(0)), 1);
  EXPECT_EQ(AnimationCurve::spring(milliseconds(0)).value(milliseconds(0)), 1);
}

}  // namespace
}  // namespace ui
