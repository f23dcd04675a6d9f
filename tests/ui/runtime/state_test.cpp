#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

// A counter that owns its value: the unit of identity-keyed state.
struct Counter {
  std::string name;
  State<int> count{0};
  View body() const {
    return HStack({Text(name + " " + std::to_string(count.get())),
                   Button("Add " + name, [this] { count.set(count.get() + 1); })});
  }
};

struct Switcher {
  State<bool> showFirst{true};
  State<int> appearances{0};
  View body() const {
    std::vector<View> children;
    children.push_back(Button("Switch", [this] { showFirst.set(!showFirst.get()); }));
    children.push_back(Text("appeared " + std::to_string(appearances.get())));
    if (showFirst.get()) {
      children.push_back(View(Counter{"first"}).onAppear([count = appearances.binding()] {
        count.set(count.get() + 1);
      }));
    } else {
      children.push_back(Text("second screen"));
    }
    return VStack(std::move(children));
  }
};

TEST(RuntimeState, StateSurvivesRebuildsAndStartsOverWhenItsViewComesBack) {
  TestDriver driver(Switcher{});
  ASSERT_TRUE(driver.tap("Add first"));
  ASSERT_TRUE(driver.tap("Add first"));
  EXPECT_TRUE(driver.find("first 2"));

  driver.runtime().invalidate();  // a rebuild for no reason keeps the value
  driver.tree();
  EXPECT_TRUE(driver.find("first 2"));

  ASSERT_TRUE(driver.tap("Switch"));
  EXPECT_TRUE(driver.find("second screen"));
  ASSERT_TRUE(driver.tap("Switch"));
  EXPECT_TRUE(driver.find("first 0")) << "state must be dropped when its view leaves the tree";
}

// An action may capture a State by value, before body() has read it; tapped on the very first
// frame (no rebuild between the build and the tap), it still writes the view's own state.
struct CapturingCounter {
  State<int> count{0};
  View body() const {
    View add = Button("Add", [c = count] { c.set(c.get() + 1); });
    return VStack({std::move(add), Text("count " + std::to_string(count.get()))});
  }
};

TEST(RuntimeState, AnActionHoldingACopyOfItsStateWritesTheViewsStateFromTheFirstFrame) {
  TestDriver driver(CapturingCounter{});
  ASSERT_TRUE(driver.tap("Add"));
  EXPECT_TRUE(driver.find("count 1"));
  ASSERT_TRUE(driver.tap("Add"));
  EXPECT_TRUE(driver.find("count 2"));
}

TEST(RuntimeState, OnAppearRunsOncePerAppearanceNotPerRebuild) {
  TestDriver driver(Switcher{});
  EXPECT_TRUE(driver.find("appeared 1"));
  driver.tap("Add first");
  driver.tap("Add first");
  EXPECT_TRUE(driver.find("appeared 1"));
  driver.tap("Switch");
  driver.tap("Switch");
  EXPECT_TRUE(driver.find("appeared 2"));
}

TEST(RuntimeState, IdleRuntimeDoesNotRebuildAndEqualWritesChangeNothing) {
  State<int> outside{0};
  struct Holder {
    State<std::string> value{"same"};
    View body() const {
      return Button(value.get(), [this] { value.set("same"); });
    }
  };
  TestDriver driver(Holder{});
  const int builds = driver.runtime().buildCount();
  driver.host().frame();
  driver.host().frame();
  EXPECT_EQ(driver.runtime().buildCount(), builds);
  EXPECT_FALSE(driver.runtime().needsUpdate());
  const int requests = driver.services().frameRequests;
  driver.tap("same");
  // The press itself redraws (dimming); writing the same value asks for nothing more.
  EXPECT_FALSE(driver.runtime().needsUpdate());
  EXPECT_LE(driver.services().frameRequests - requests, 2);
}

struct TaskProbe {
  std::vector<std::string>* log;
  State<std::string> key{"a"};
  View body() const {
    return VStack(
        {Button("Next", [this] { key.set(key.get() == "a" ? "b" : "a"); }),
         Text("key " + key.get())
             .task(key.get(), [log = log, k = key.get()](const platform::CancellationToken& token) {
               log->push_back("start " + k);
               token.onCancel([log, k] { log->push_back("cancel " + k); });
             })});
  }
};

TEST(RuntimeTasks, IdChangeCancelsTheOldTaskBeforeStartingTheNew) {
  std::vector<std::string> log;
  {
    TestDriver driver(TaskProbe{&log});
    EXPECT_EQ(log, (std::vector<std::string>{"start a"}));
    driver.runtime().invalidate();
    driver.tree();
    EXPECT_EQ(log.size(), 1u) << "a rebuild with the same id keeps the task";
    driver.tap("Next");
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "cancel a", "start b"}));
  }
  // The view went away with its runtime: the running task is cancelled.
  EXPECT_EQ(log.back(), "cancel b");
}

}  // namespace
}  // namespace ui
