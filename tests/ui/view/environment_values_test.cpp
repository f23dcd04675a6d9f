#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

// Two values of types the toolkit knows nothing of, as an app defines its own.
struct Theme {
  std::string name;
};
struct Greeting {
  std::string text;
};

// Shows what it reads from its environment.
struct ThemeLabel {
  std::string caption;
  View body() const { return Text(caption + ": " + environment<Theme>().name); }
};

struct GreetingLabel {
  View body() const { return Text(environment<Greeting>().text); }
};

TEST(EnvironmentValues, AValueReachesEveryBodyBelowAndTheNearestOneWins) {
  TestDriver driver(
      VStack({ThemeLabel{"outer"},
              VStack({ThemeLabel{"inner"}, GreetingLabel{}}).environment(Theme{"sea"}),
              ThemeLabel{"after"}})
          .environment(Greeting{"hello"})
          .environment(Theme{"sand"}));
  EXPECT_TRUE(driver.find("outer: sand"));
  EXPECT_TRUE(driver.find("inner: sea")) << "the value set nearer shadows the one above";
  EXPECT_TRUE(driver.find("hello")) << "shadowing one type leaves the others";
  EXPECT_TRUE(driver.find("after: sand")) << "a value set on one branch stays on it";
}

// A root that changes the value it hands down, as an app switches its appearance.
struct ThemeSwitch {
  State<bool> dark{false};
  View body() const {
    return VStack({Button("Switch", [this] { dark.set(!dark.get()); }), ThemeLabel{"now"}})
        .environment(Theme{dark.get() ? "night" : "day"});
  }
};

TEST(EnvironmentValues, AChangedValueReachesTheViewsBelowOnTheNextBuild) {
  TestDriver driver(ThemeSwitch{});
  EXPECT_TRUE(driver.find("now: day"));
  ASSERT_TRUE(driver.tap("Switch"));
  EXPECT_TRUE(driver.find("now: night"));
  EXPECT_FALSE(driver.find("now: day"));
}

// A sheet is built in a layer of its own, away from the view that presents it.
struct ValuesPresenter {
  State<bool> showing{false};
  View body() const {
    return VStack({Button("Open", [this] { showing.set(true); }),
                   VStack({Text("content")})
                       .sheet(showing.binding(),
                              [] {
                                return VStack({ThemeLabel{"sheet"}, GreetingLabel{}});
                              })})
        .environment(Theme{"sea"});
  }
};

TEST(EnvironmentValues, ASheetSeesTheValuesItsPresenterSees) {
  TestDriver driver(View(ValuesPresenter{}).environment(Greeting{"from the root"}));
  ASSERT_TRUE(driver.tap("Open"));
  const std::vector<TreeLayer> layers = driver.tree();
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers.back().kind, Layer::Kind::sheet);
  EXPECT_TRUE(driver.find("sheet: sea"));
  EXPECT_TRUE(driver.find("from the root"));
}

TEST(EnvironmentValues, AMissingValueIsAnErrorThatNamesItsType) {
  try {
    TestDriver driver(ThemeLabel{"alone"});
    ADD_FAILURE() << "a body read a Theme that no view set";
  } catch (const std::logic_error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("Theme"), std::string::npos) << message;
    EXPECT_NE(message.find(".environment("), std::string::npos) << message;
  }
}

TEST(EnvironmentValues, ABodyCalledByHandHasNoEnvironmentToRead) {
  try {
    ThemeLabel{"by hand"}.body();
    ADD_FAILURE() << "a body called outside a build read a Theme";
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("outside a body"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace ui
