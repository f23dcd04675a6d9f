#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

struct SheetHost {
  bool dismissDisabled = false;
  std::vector<SheetDetent> detents = {SheetDetent::large};
  State<bool> open{false};
  View body() const {
    return VStack({Button("Open", [this] { open.set(true); }),
                   Text(open.get() ? "is open" : "is closed")})
        .sheet(open.binding(), [this] {
          return VStack({Text("Sheet body"), Spacer()})
              .presentationDetents(detents)
              .interactiveDismissDisabled(dismissDisabled);
        });
  }
};

TEST(SheetPresentation, SwipeDismissSetsTheBindingBackToFalse) {
  TestDriver driver(SheetHost{});
  ASSERT_TRUE(driver.tap("Open"));
  ASSERT_EQ(driver.topLayer().kind, Layer::Kind::sheet);
  EXPECT_TRUE(driver.find("Sheet body"));
  EXPECT_FALSE(driver.find("Open")) << "content under a sheet cannot be reached";
  EXPECT_TRUE(driver.dismiss());
  EXPECT_EQ(driver.topLayer().kind, Layer::Kind::content);
  EXPECT_TRUE(driver.find("is closed"));
}

TEST(SheetPresentation, DisabledInteractiveDismissRefusesSwipeDragAndOutsideTap) {
  TestDriver driver(SheetHost{true});
  ASSERT_TRUE(driver.tap("Open"));
  EXPECT_FALSE(driver.dismiss());
  Runtime& runtime = driver.runtime();
  const Rect sheet = driver.topLayer().frame;
  runtime.pointerDown({100, sheet.y() + 40});
  runtime.pointerMoved({100, sheet.y() + 200});
  runtime.pointerUp({100, sheet.y() + 600});
  EXPECT_EQ(driver.topLayer().kind, Layer::Kind::sheet);
  EXPECT_TRUE(driver.topLayer().interactiveDismissDisabled);
  EXPECT_EQ(driver.topLayer().frame, sheet) << "the sheet springs back";
}

TEST(SheetPresentation, DragMovesBetweenDetentsThenDismisses) {
  TestDriver driver(SheetHost{false, {SheetDetent::medium, SheetDetent::large}});
  ASSERT_TRUE(driver.tap("Open"));
  EXPECT_EQ(driver.topLayer().detent, SheetDetent::medium);
  EXPECT_NEAR(driver.topLayer().frame.height(), 422, 1);
  Runtime& runtime = driver.runtime();
  auto drag = [&](double fromY, double toY) {
    runtime.pointerDown({200, fromY});
    runtime.pointerMoved({200, (fromY + toY) / 2});
    runtime.pointerUp({200, toY});
    driver.tree();
  };
  const double top = driver.topLayer().frame.y();
  drag(top + 20, top - 200);
  EXPECT_EQ(driver.topLayer().detent, SheetDetent::large);
  drag(driver.topLayer().frame.y() + 20, driver.topLayer().frame.y() + 700);
  EXPECT_EQ(driver.topLayer().kind, Layer::Kind::content);
  EXPECT_TRUE(driver.find("is closed"));
}

// Content taller than its sheet (large text at the medium height) keeps its top, where a sheet's
// title is, at the sheet's top; the rest runs below, shown once the sheet is dragged higher. A
// content of the sheet's size or less is placed as a window's root is.
struct TallSheetHost {
  double contentHeight = 0;
  State<bool> open{false};
  View body() const {
    return Button("Open tall", [this] { open.set(true); }).sheet(open.binding(), [this] {
      return VStack({Text("Sheet title"), Spacer()})
          .frame(FrameSize{.height = contentHeight})
          .presentationDetents({SheetDetent::medium, SheetDetent::large});
    });
  }
};

TEST(SheetPresentation, ContentTallerThanTheSheetKeepsItsTopAtTheSheetsTop) {
  struct Case {
    double contentHeight;
    double expectedTopBelowSheetTop;  // where the content's first text sits
  };
  // The medium height of an 844-point window is 422 points.
  for (const Case& c : {Case{700, 0}, Case{422, 0}, Case{200, 111}}) {
    SCOPED_TRACE(c.contentHeight);
    TestDriver driver(TallSheetHost{c.contentHeight});
    ASSERT_TRUE(driver.tap("Open tall"));
    ASSERT_EQ(driver.topLayer().detent, SheetDetent::medium);
    const std::optional<TreeNode> title = driver.find("Sheet title");
    ASSERT_TRUE(title);
    EXPECT_NEAR(title->frame.y() - driver.topLayer().frame.y(), c.expectedTopBelowSheetTop, 0.5);
  }
}

TEST(SheetPresentation, ADragTheSystemTookLeavesTheSheetWhereItRested) {
  TestDriver driver(SheetHost{false, {SheetDetent::medium, SheetDetent::large}});
  ASSERT_TRUE(driver.tap("Open"));
  const Rect sheet = driver.topLayer().frame;
  Runtime& runtime = driver.runtime();
  // Far enough down to dismiss it, had the finger lifted there.
  runtime.pointerDown({200, sheet.y() + 20});
  runtime.pointerMoved({200, sheet.y() + 300});
  runtime.pointerMoved({200, sheet.y() + 600});
  runtime.pointerCancel();
  driver.tree();
  EXPECT_EQ(driver.topLayer().kind, Layer::Kind::sheet);
  EXPECT_EQ(driver.topLayer().detent, SheetDetent::medium);
  EXPECT_EQ(driver.topLayer().frame, sheet) << "the sheet springs back";
  EXPECT_TRUE(driver.find("Sheet body"));
}

struct AlertHost {
  State<std::optional<std::string>> notice;
  State<int> serial{0};
  View body() const {
    std::optional<AlertContent> alert;
    if (notice.get()) alert = AlertContent{*notice.get(), "Review", "Same words"};
    return Button("Raise",
                  [this] {
                    serial.set(serial.get() + 1);
                    notice.set("notice-" + std::to_string(serial.get()));
                  })
        .alert(alert, [this] { notice.set(std::nullopt); });
  }
};

TEST(AlertPresentation, EqualNoticesAreSeparateAlertsShownOneAfterTheOther) {
  TestDriver driver(AlertHost{});
  ASSERT_TRUE(driver.tap("Raise"));
  ASSERT_EQ(driver.topLayer().kind, Layer::Kind::alert);
  EXPECT_EQ(driver.topLayer().alert.title, "Review");
  EXPECT_EQ(driver.topLayer().alert.message, "Same words");
  const std::string first = driver.topLayer().alert.identity;
  EXPECT_FALSE(driver.tap("Raise")) << "the alert is modal";
  ASSERT_TRUE(driver.tap("OK"));
  EXPECT_EQ(driver.topLayer().kind, Layer::Kind::content);
  ASSERT_TRUE(driver.tap("Raise"));
  ASSERT_EQ(driver.topLayer().kind, Layer::Kind::alert);
  EXPECT_NE(driver.topLayer().alert.identity, first);
  EXPECT_TRUE(driver.dismiss());
  EXPECT_EQ(driver.topLayer().kind, Layer::Kind::content);
}

struct SchemeHost {
  State<bool> dark{true};
  View body() const {
    return Button("Toggle", [this] { dark.set(!dark.get()); })
        .alert(AlertContent{"a", "Title", "Body"}, [] {})
        .preferredColorScheme(dark.get() ? ColorScheme::dark : ColorScheme::light);
  }
};

TEST(ColorSchemePreference, ColoursTheToolkitsOwnChrome) {
  TestDriver driver(SchemeHost{});
  auto alertFill = [&] {
    for (const TreeNode& node : driver.topLayer().nodes) {
      if (node.kind == "shape" && node.fill) return std::get<Color>(*node.fill).hex();
    }
    return std::string();
  };
  EXPECT_EQ(driver.runtime().colorScheme(), ColorScheme::dark);
  const std::string darkFill = alertFill();
  EXPECT_EQ(driver.find("Title")->color->hex(), "#ffffffff");
  driver.dismiss();
  driver.runtime().invalidate();
  // Flip the scheme underneath and look again.
  SchemeHost light;
  light.dark = State<bool>(false);
  TestDriver lightDriver(light);
  (void)lightDriver;
  EXPECT_EQ(lightDriver.runtime().colorScheme(), ColorScheme::light);
  for (const TreeNode& node : lightDriver.topLayer().nodes) {
    if (node.kind == "shape" && node.fill) {
      EXPECT_NE(std::get<Color>(*node.fill).hex(), darkFill);
      break;
    }
  }
  EXPECT_EQ(lightDriver.find("Title")->color->hex(), "#000000ff");
}

}  // namespace
}  // namespace ui
