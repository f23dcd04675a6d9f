// A person's pointer and keyboard on a Wayland compositor, through the compositor's virtual
// devices (phoc offers them; elsewhere these skip): where the pointer lands in the window, keys
// typed with their keymap's levels and modifiers, and a held key repeating as the compositor says
// until it is let go.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ui.h"
#include "window_fixture.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// A button that counts its taps and a field whose value shows beside it.
struct Keypad {
  State<int> taps{0};
  State<std::string> text;
  explicit Keypad(std::string initial = "") : text(std::move(initial)) {}
  View body() const {
    return VStack(HorizontalAlignment::leading, 12,
                  {Button("Tap", [this] { taps.set(taps.get() + 1); }),
                   Text("Taps " + std::to_string(taps.get())), TextField("Field", text.binding()),
                   Text("Text=" + text.get()), Spacer()})
        .padding(20);
  }
};

class WindowHostSeatTest : public testing::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (IsSkipped()) return;
    if (!injectsInput()) GTEST_SKIP() << "the compositor offers no virtual pointer and keyboard";
  }

  // What the field holds, as the text beside it shows.
  std::optional<std::string> fieldText() {
    for (const TreeLayer& layer : host_->runtime().tree()) {
      for (const TreeNode& n : layer.nodes) {
        if (n.text && n.text->starts_with("Text=")) return n.text->substr(5);
      }
    }
    return std::nullopt;
  }

  void focusField() {
    clickOn("Field");
    ASSERT_TRUE(pumpUntil([] { return SDL_IsTextInputActive() == SDL_TRUE; }));
    press(SDLK_END);
  }
};

// The mouse motion the window makes of the compositor's pointer, as it is queued.
int keepMotion(void* data, SDL_Event* event) {
  if (event->type == SDL_MOUSEMOTION) {
    static_cast<std::vector<Point>*>(data)->push_back(
        {static_cast<double>(event->motion.x), static_cast<double>(event->motion.y)});
  }
  return 1;
}

TEST_F(WindowHostSeatTest, ThePointerLandsInTheWindowWhereItIsOnTheOutput) {
  ASSERT_NO_FATAL_FAILURE(open(Keypad{}, "Seat"));
  // The shell maximises the window to its only output, which starts the layout.
  EXPECT_EQ(seat_->outputOrigin(), (Point{0, 0}));
  EXPECT_EQ(host_->runtime().windowSize(), seat_->outputPoints());

  std::vector<Point> motion;
  SDL_AddEventWatch(&keepMotion, &motion);
  const Point places[] = {{10.5, 20.25}, {200, 400}, {389.5, 843.5}, {1, 1}};
  for (const Point at : places) {
    seat_->moveTo(at);
    EXPECT_TRUE(pumpUntil([&] {
      return !motion.empty() && motion.back() == Point{std::floor(at.x), std::floor(at.y)};
    })) << "at "
        << at.x << "," << at.y << " the window saw "
        << (motion.empty()
                ? std::string("nothing")
                : std::to_string(motion.back().x) + "," + std::to_string(motion.back().y));
  }
  SDL_DelEventWatch(&keepMotion, &motion);

  clickOn("Tap");
  EXPECT_TRUE(pumpUntil([&] { return node("Taps 1").has_value(); }));
  // A press and release beside the button taps nothing.
  const TreeNode button = *node("Tap");
  seat_->tap({button.frame.maxX() + 40, button.frame.midY()});
  host_->runFor(200ms);
  EXPECT_TRUE(node("Taps 1").has_value());
}

TEST_F(WindowHostSeatTest, KeysTypeTheirLevelsAndCarryTheirModifiers) {
  ASSERT_NO_FATAL_FAILURE(open(Keypad{}, "Seat"));
  ASSERT_NO_FATAL_FAILURE(focusField());
  // Capitals and punctuation are the Shift level of their keys.
  ASSERT_TRUE(seat_->type("Hi, World! (42) a@b.example"));
  EXPECT_TRUE(pumpUntil([&] { return fieldText() == "Hi, World! (42) a@b.example"; }))
      << fieldText().value_or("(no field)");

  const struct {
    std::uint32_t keysym;
    testing::KeyModifiers held;
    const char* then;  // typed after the key
    const char* expected;
  } cases[] = {
      {XKB_KEY_Home, {.shift = true}, "x", "x"},  // Shift+Home selects back to the start
      {XKB_KEY_a, {.ctrl = true}, "yz", "yz"},    // Ctrl+A selects all
      {XKB_KEY_BackSpace, {}, "", "y"},
      {XKB_KEY_Left, {}, "w", "wy"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(seat_->press(c.keysym, c.held));
    ASSERT_TRUE(seat_->type(c.then));
    EXPECT_TRUE(pumpUntil([&] { return fieldText() == c.expected; }))
        << c.expected << ": " << fieldText().value_or("(no field)");
  }
}

TEST_F(WindowHostSeatTest, AHeldKeyRepeatsAfterTheDelayUntilItIsLetGo) {
  const std::optional<testing::WaylandTestSeat::Repeat> repeat = seat_->repeat();
  if (!repeat) GTEST_SKIP() << "the compositor does not repeat keys";
  const auto interval = std::chrono::milliseconds(1000 / repeat->rate);
  const std::string full(60, 'b');
  const struct {
    const char* name;
    std::uint32_t keysym;
    std::string initial;
    // How many characters the first press and its repeats made or took away.
    int (*count)(const std::string& initial, const std::string& now);
  } cases[] = {
      {"a letter types again", XKB_KEY_a, "",
       [](const std::string&, const std::string& now) { return static_cast<int>(now.size()); }},
      {"BackSpace deletes again", XKB_KEY_BackSpace, full,
       [](const std::string& initial, const std::string& now) {
         return static_cast<int>(initial.size() - now.size());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(open(Keypad{c.initial}, "Repeat"));
    ASSERT_NO_FATAL_FAILURE(focusField());
    ASSERT_TRUE(seat_->hold(c.keysym));
    // Held through the delay and about ten repeats.
    host_->runFor(
        std::chrono::duration_cast<std::chrono::milliseconds>(repeat->delay + 10 * interval));
    seat_->release();
    // A key typed after the release arrives after it: once it shows, the window has handled the
    // release, and what the held key did is the text before it.
    ASSERT_TRUE(seat_->type("z"));
    ASSERT_TRUE(pumpUntil([&] { return fieldText() && fieldText()->ends_with("z"); }));
    const auto heldCount = [&] {
      const std::string now = *fieldText();
      return c.count(c.initial, now.substr(0, now.find('z')));
    };
    const int held = heldCount();
    // The press, then repeats: fewer than ten on a busy machine, but more than a couple.
    EXPECT_GE(held, 4) << "held " << held << " times at " << repeat->rate << " a second after "
                       << repeat->delay.count() << " ms";
    // Let go, it stops.
    host_->runFor(std::chrono::duration_cast<std::chrono::milliseconds>(2 * repeat->delay));
    const std::string after = *fieldText();
    EXPECT_EQ(after.substr(after.find('z')), "z") << "the key after it went on repeating";
    EXPECT_EQ(heldCount(), held) << "the key went on repeating once let go";
    host_.reset();
  }
}

}  // namespace
}  // namespace ui
