#include "ui/runtime/presentation_stack.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ui/core/system_metrics.h"
#include "ui/runtime/parts_build_scope.h"
#include "ui/runtime/state_store.h"
#include "ui/ui.h"

namespace ui {
namespace {

using std::chrono::milliseconds;

constexpr Size phone{390, 844};

// The presentation stack with a state store and nothing else around it: the build scope its
// layers are built in, and a page whose sheet is presented while `shown` holds.
class StackScope final : public PartsBuildScope {
 public:
  explicit StackScope(std::vector<SheetDetent> detents)
      : PartsBuildScope(store_, stack_),
        detents_(std::move(detents)),
        stack_(services_, [this] { ++invalidations; }) {
    stack_.setWindowSize(phone);
  }

  PresentationStack& stack() { return stack_; }
  bool shown = false;
  int invalidations = 0;

  void build() {
    const ActiveBuildScope active(*this);
    store_.beginBuild();
    stack_.beginBuild();
    std::vector<View> previous = std::move(retained_);
    retained_.clear();
    const auto detents = detents_;
    const View page =
        Text("Page").sheet(Binding<bool>([this] { return shown; }, [this](bool v) { shown = v; }),
                           [detents] { return Text("Sheet").presentationDetents(detents); });
    stack_.build(*this, page, std::move(previous));
    const auto retiring = stack_.takeRetiring();
    store_.finishBuild(retiring ? &retiring->scopes : nullptr);
    stack_.layout();
  }
  const Layer* sheet() const {
    for (const Layer& layer : stack_.layers()) {
      if (layer.sheet() != nullptr) return &layer;
    }
    return nullptr;
  }

  void retain(View view) override { retained_.push_back(std::move(view)); }
  void openURL(const std::string&) override {}
  Size windowSize() const override { return phone; }
  bool isPressed(Identity) const override { return false; }
  bool isFocused(Identity) const override { return false; }
  bool showsFocusRing(Identity) const override { return false; }
  void focus(Identity, KeyboardType) override {}
  void clearFocus() override {}
  void setClipboardText(const std::string&) override {}
  std::string clipboardText() override { return {}; }
  void invalidate() override { ++invalidations; }

 private:
  std::vector<SheetDetent> detents_;
  RecordingServices services_;
  StateStore store_{[this] { ++invalidations; }};
  PresentationStack stack_;
  std::vector<View> retained_;
};

// A sheet slides up from below the window along the presentation spring, and out again; a
// leaving sheet is drawn, taking no input, until its exit ends, and one presented again while it
// leaves turns back from wherever it had got to.
TEST(PresentationStack, ASheetSlidesInAndOutAndTurnsBackFromWhereItIs) {
  StackScope scope({SheetDetent::large});
  ManualAnimationClock clock;
  scope.stack().setAnimationClock(&clock);
  scope.build();
  EXPECT_EQ(scope.stack().layers().size(), 1u);
  const double rest = metrics::largeSheetTopGap;

  scope.shown = true;
  scope.build();
  ASSERT_NE(scope.sheet(), nullptr);
  EXPECT_TRUE(scope.stack().isAnimating());
  EXPECT_DOUBLE_EQ(scope.sheet()->frame.y(), phone.height) << "it starts just below the window";
  clock.advance(milliseconds(100));
  EXPECT_TRUE(scope.stack().advance(clock.now()));
  const double rising = scope.sheet()->frame.y();
  EXPECT_LT(rising, phone.height);
  EXPECT_GT(rising, rest);
  clock.advance(std::chrono::seconds(2));
  scope.stack().advance(clock.now());
  EXPECT_FALSE(scope.stack().isAnimating());
  EXPECT_DOUBLE_EQ(scope.sheet()->frame.y(), rest);
  EXPECT_EQ(scope.stack().topLayer(), scope.sheet());

  scope.shown = false;
  scope.build();
  ASSERT_NE(scope.sheet(), nullptr) << "a leaving sheet is still drawn";
  EXPECT_TRUE(scope.sheet()->leaving);
  EXPECT_EQ(scope.stack().topLayer()->kind(), LayerKind::content) << "and takes no input";
  clock.advance(milliseconds(100));
  scope.stack().advance(clock.now());
  const double falling = scope.sheet()->frame.y();
  EXPECT_GT(falling, rest);
  const double shownWhenTurned = scope.sheet()->presented;

  scope.shown = true;
  scope.build();
  ASSERT_NE(scope.sheet(), nullptr);
  EXPECT_FALSE(scope.sheet()->leaving);
  EXPECT_DOUBLE_EQ(scope.sheet()->presented, shownWhenTurned) << "it turns back from there";
  EXPECT_DOUBLE_EQ(scope.sheet()->frame.y(), falling);
  EXPECT_EQ(scope.stack().layers().size(), 2u) << "one sheet, not a leaving and a coming one";

  scope.shown = false;
  scope.build();
  clock.advance(std::chrono::seconds(2));
  EXPECT_TRUE(scope.stack().advance(clock.now()));
  EXPECT_EQ(scope.sheet(), nullptr) << "gone once it has left";
  EXPECT_FALSE(scope.stack().isAnimating());
}

// Letting a dragged sheet go picks its next resting place from how far and which way it went.
TEST(PresentationStack, ReleasingADraggedSheetChangesDetentDismissesOrStays) {
  const double large = phone.height - metrics::largeSheetTopGap;
  const double medium = phone.height * metrics::mediumSheetFraction;
  struct Case {
    const char* name;
    std::vector<SheetDetent> detents;
    bool startLarge;  // with both detents; a sheet starts at its first
    double dy;
    bool dismissed;
    double height;  // once settled, when not dismissed
  };
  const Case cases[] = {
      {"a short drag stays", {SheetDetent::medium, SheetDetent::large}, true, 30, false, large},
      {"down from large to medium",
       {SheetDetent::medium, SheetDetent::large},
       true,
       60,
       false,
       medium},
      {"up from medium to large",
       {SheetDetent::medium, SheetDetent::large},
       false,
       -60,
       false,
       large},
      {"down past the dismiss distance of a large-only sheet",
       {SheetDetent::large},
       false,
       200,
       true,
       0},
      {"a little down on a large-only sheet stays", {SheetDetent::large}, false, 100, false, large},
      {"far down from large with medium dismisses",
       {SheetDetent::medium, SheetDetent::large},
       true,
       500,
       true,
       0},
  };
  for (const Case& c : cases) {
    StackScope scope(c.detents);
    scope.shown = true;
    scope.build();
    if (c.startLarge && c.detents.size() > 1) {
      scope.stack().dragTopSheet(-60);
      scope.stack().releaseTopSheet(-60);
      scope.build();
    }
    ASSERT_NE(scope.sheet(), nullptr) << c.name;
    scope.stack().dragTopSheet(c.dy);
    scope.stack().layout();
    const double dragged = scope.sheet()->frame.y();
    const auto released = scope.stack().releaseTopSheet(c.dy);
    ASSERT_TRUE(released) << c.name;
    EXPECT_DOUBLE_EQ(released->releasedTop, dragged)
        << c.name << ": let go where the finger had it";
    EXPECT_EQ(scope.shown, !c.dismissed) << c.name;
    scope.build();
    if (c.dismissed) {
      EXPECT_EQ(scope.sheet(), nullptr) << c.name << ": without a clock it is gone at once";
    } else {
      ASSERT_NE(scope.sheet(), nullptr) << c.name;
      EXPECT_DOUBLE_EQ(scope.sheet()->frame.height(), c.height) << c.name;
    }
  }
}

}  // namespace
}  // namespace ui
