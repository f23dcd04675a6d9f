#include "ui/host/window_host.h"

#include <SDL2/SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/main_executor.h"
#include "support/scoped_environment.h"
#include "ui/host/key_mapping.h"
#include "ui/host/sdl_services.h"
#include "ui/host/sdl_video.h"
#include "ui/host/sdl_window_icon.h"
#include "ui/render/renderer.h"
#include "ui/ui.h"
#include "window_fixture.h"
#include "x11_window_properties.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// A counter, a field and a column of rows long enough to scroll. The counter's binding is handed
// out so other threads can post changes to it.
struct Sampler {
  std::shared_ptr<std::optional<Binding<int>>> counter;
  State<int> count{0};
  State<std::string> name{""};
  View body() const {
    *counter = count.binding();
    std::vector<View> rows{
        Text("Count " + std::to_string(count.get())).font(Font::style(TextStyle::title)),
        Button("Add", [this] { count.set(count.get() + 1); }),
        TextField("Name", name.binding()).keyboardType(KeyboardType::emailAddress),
        Text("Name=" + name.get())};
    for (int i = 0; i < 40; ++i) rows.push_back(Text("Row " + std::to_string(i)));
    return ScrollView(VStack(HorizontalAlignment::leading, 12, std::move(rows)).padding(20));
  }
};

double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class WindowHostTest : public testing::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(open(Sampler{counter_}, "Window host test"));
  }

  std::shared_ptr<std::optional<Binding<int>>> counter_ =
      std::make_shared<std::optional<Binding<int>>>();
};

TEST_F(WindowHostTest, DrawsTheFirstFrameThenSleepsWhileIdle) {
  EXPECT_EQ(host_->runtime().windowSize(), (Size{390, 844}));
  const int frames = host_->frameCount();
  const int builds = host_->runtime().buildCount();
  const double cpuBefore = cpuSeconds();
  EXPECT_TRUE(host_->runFor(600ms));
  const double cpuUsed = cpuSeconds() - cpuBefore;
  EXPECT_EQ(host_->frameCount(), frames) << "an idle window draws nothing";
  EXPECT_EQ(host_->runtime().buildCount(), builds) << "an idle window rebuilds nothing";
  // A loop that polls instead of sleeping burns the whole interval.
  EXPECT_LT(cpuUsed, 0.15) << "idle window used " << cpuUsed << " s of CPU in 0.6 s";
}

// A button that presents a sheet.
struct Presenter {
  State<bool> open{false};
  View body() const {
    return VStack({Button("Present", [this] { open.set(true); }), Spacer()})
        .sheet(open.binding(), [] {
          return VStack({Text("Presented"), Spacer()});
        });
  }
};

TEST_F(WindowHostTest, DrawsFramesWhileASheetSlidesInThenSleepsAgain) {
  host_ = std::make_unique<WindowHost>(Presenter{}, WindowOptions{.title = "Presenting"});
  ASSERT_TRUE(pumpUntil([&] { return host_->frameCount() > 0; }));
  settle();
  const int before = host_->frameCount();
  // Timed from the click: the motion's clock starts there, and a slow first frame of the motion
  // (the presented layer's bitmaps being made) is part of its half second, not before it.
  const auto started = std::chrono::steady_clock::now();
  clickOn("Present");
  ASSERT_TRUE(pumpUntil([&] { return host_->runtime().isAnimating(); }));
  ASSERT_TRUE(pumpUntil([&] { return !host_->runtime().isAnimating(); }));
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_GE(took, 400ms) << "the sheet takes about half a second to come up";
  // Frames come about every 16 ms while it moves; a slow machine draws fewer (a sanitizer build
  // on a software-rendered compositor, 6 to 8), and a sheet that jumped would draw one or two.
  EXPECT_GT(host_->frameCount() - before, 4) << "the sheet moved in steps, not at once";
  ASSERT_EQ(host_->runtime().layers().back().frame.y(),
            844 - host_->runtime().layers().back().frame.height());

  const int settled = host_->frameCount();
  const double cpuBefore = cpuSeconds();
  EXPECT_TRUE(host_->runFor(400ms));
  EXPECT_EQ(host_->frameCount(), settled) << "nothing is drawn once the sheet rests";
  EXPECT_LT(cpuSeconds() - cpuBefore, 0.1) << "the host sleeps again";
}

TEST_F(WindowHostTest, AFocusedFieldsCaretBlinksAndTheWindowSleepsOnceEditingEnds) {
  clickOn("Name");
  ASSERT_TRUE(pumpUntil([] { return SDL_IsTextInputActive() == SDL_TRUE; }));
  host_->runFor(300ms);
  const int focused = host_->frameCount();
  const double cpuBefore = cpuSeconds();
  EXPECT_TRUE(host_->runFor(1600ms));
  const int blinks = host_->frameCount() - focused;
  // Half a second shown, half hidden: three changes in 1.6 s, give or take one at the edges.
  EXPECT_GE(blinks, 2) << "the caret blinks";
  EXPECT_LE(blinks, 4) << "and only the blinks are drawn";
  EXPECT_LT(cpuSeconds() - cpuBefore, 0.15) << "the host sleeps between blinks";

  clickOn("Row 3");
  ASSERT_TRUE(pumpUntil([] { return SDL_IsTextInputActive() == SDL_FALSE; }));
  host_->runFor(300ms);
  const int unfocused = host_->frameCount();
  EXPECT_TRUE(host_->runFor(1200ms));
  EXPECT_EQ(host_->frameCount(), unfocused) << "no caret, no frames";
}

TEST_F(WindowHostTest, AFlickedListFlingsOnThenTheWindowSleeps) {
  const double top = node("Row 0")->frame.y();
  const auto motion = [&](int y) {
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.windowID = host_->windowID();
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = 200;
    event.motion.y = y;
    push(event);
  };
  SDL_Event down{};
  down.button.type = SDL_MOUSEBUTTONDOWN;
  down.button.windowID = host_->windowID();
  down.button.button = SDL_BUTTON_LEFT;
  down.button.state = SDL_PRESSED;
  down.button.x = 200;
  down.button.y = 700;
  // The hand moves at its own pace while the host is busy: each event is stamped when it is
  // queued, 10 ms apart, whether or not the host has drawn in between (a frame of a moving list
  // can take longer than that in a sanitizer build on a software-rendered compositor).
  push(down);
  host_->runFor(1ms);
  for (int y = 680; y >= 500; y -= 20) {  // about 2000 points per second
    SDL_Delay(10);
    motion(y);
  }
  SDL_Delay(10);
  SDL_Event up = down;
  up.button.type = SDL_MOUSEBUTTONUP;
  up.button.state = SDL_RELEASED;
  up.button.y = 500;
  push(up);
  ASSERT_TRUE(pumpUntil([&] { return host_->runtime().isAnimating(); }));
  const int before = host_->frameCount();
  ASSERT_TRUE(pumpUntil([&] { return !host_->runtime().isAnimating(); }));
  EXPECT_GT(host_->frameCount() - before, 10) << "the fling moved in steps";
  // The list is short (about 40 rows), so the fling runs into its end and rests there.
  EXPECT_LT(node("Row 0")->frame.y(), top - 250) << "it went on well past the 200-point drag";

  const int settled = host_->frameCount();
  EXPECT_TRUE(host_->runFor(400ms));
  EXPECT_EQ(host_->frameCount(), settled) << "nothing is drawn once the list rests";
}

TEST_F(WindowHostTest, ScreenshotShowsTheDrawnFrameAtTheWindowDensity) {
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / "window_host_screenshot.png";
  ASSERT_TRUE(host_->writeScreenshot(file));
  cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  const double scale = host_->scale();
  // A run on a scaled output says which density it expects (scripts/test runs weston at 2).
  if (const char* expected = std::getenv("WINDOW_TEST_SCALE")) {
    EXPECT_EQ(scale, std::atof(expected));
  }
  EXPECT_EQ(cairo_image_surface_get_width(image), static_cast<int>(390 * scale));
  EXPECT_EQ(cairo_image_surface_get_height(image), static_cast<int>(844 * scale));

  // Dark pixels inside the title's frame, none in the empty margin to the right of it.
  const TreeNode title = *node("Count 0");
  const auto darkPixels = [&](Rect area) {
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    int dark = 0;
    for (int y = static_cast<int>(area.y() * scale); y < static_cast<int>(area.maxY() * scale);
         ++y) {
      for (int x = static_cast<int>(area.x() * scale); x < static_cast<int>(area.maxX() * scale);
           ++x) {
        const auto* pixel = reinterpret_cast<const uint32_t*>(data + y * stride) + x;
        if (((*pixel >> 8) & 0xff) < 0x60) ++dark;  // green channel
      }
    }
    return dark;
  };
  EXPECT_GT(darkPixels(title.frame), 20);
  EXPECT_EQ(darkPixels({{300, title.frame.y()}, {60, title.frame.height()}}), 0);
  cairo_surface_destroy(image);
  std::filesystem::remove(file);
}

// Frames drawn one after another, each changing a little, leave the window showing exactly the
// latest: whichever buffer a frame went into (a Wayland compositor may still be reading the last
// one), it held everything the frames before it drew.
TEST_F(WindowHostTest, QuickSuccessiveFramesLeaveTheWholeLatestFrameShown) {
  for (int i = 0; i < 6; ++i) {
    clickOn("Add");
    host_->runFor(1ms);
  }
  ASSERT_TRUE(pumpUntil([&] { return node("Count 6").has_value(); }));
  host_->runFor(300ms);  // the last press highlight fades out
  const std::filesystem::path tmp(::testing::TempDir());
  ASSERT_TRUE(host_->writeScreenshot(tmp / "window_host_shown.png"));
  ASSERT_TRUE(
      writePng(host_->runtime().displayList(), host_->scale(), tmp / "window_host_fresh.png"));
  cairo_surface_t* shown =
      cairo_image_surface_create_from_png((tmp / "window_host_shown.png").c_str());
  cairo_surface_t* fresh =
      cairo_image_surface_create_from_png((tmp / "window_host_fresh.png").c_str());
  ASSERT_EQ(cairo_surface_status(shown), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_surface_status(fresh), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(shown), cairo_image_surface_get_width(fresh));
  ASSERT_EQ(cairo_image_surface_get_height(shown), cairo_image_surface_get_height(fresh));
  int differing = 0;
  for (int y = 0; y < cairo_image_surface_get_height(shown); ++y) {
    const auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(shown) +
                                                      y * cairo_image_surface_get_stride(shown));
    const auto* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(fresh) +
                                                      y * cairo_image_surface_get_stride(fresh));
    for (int x = 0; x < cairo_image_surface_get_width(shown); ++x) {
      if ((a[x] & 0xffffff) != (b[x] & 0xffffff)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "pixels left over from an earlier frame";
  cairo_surface_destroy(shown);
  cairo_surface_destroy(fresh);
  std::filesystem::remove(tmp / "window_host_shown.png");
  std::filesystem::remove(tmp / "window_host_fresh.png");
}

TEST_F(WindowHostTest, PostedMainThreadWorkRunsAndRedrawsOnce) {
  const int frames = host_->frameCount();
  const Binding<int> counter = **counter_;
  std::thread poster(
      [counter] { platform::MainExecutor::shared().post([counter] { counter.set(5); }); });
  poster.join();
  ASSERT_TRUE(pumpUntil([&] { return node("Count 5").has_value(); }));
  host_->runFor(200ms);
  EXPECT_EQ(host_->frameCount(), frames + 1);
}

TEST_F(WindowHostTest, ClicksAndKeysReachTheViewsAndTheClipboard) {
  clickOn("Add");
  ASSERT_TRUE(pumpUntil([&] { return node("Count 1").has_value(); }));

  ASSERT_FALSE(SDL_IsTextInputActive()) << "no field has focus yet";
  clickOn("Name");
  ASSERT_TRUE(pumpUntil([] { return SDL_IsTextInputActive() == SDL_TRUE; }));
  typeText("hello");
  ASSERT_TRUE(pumpUntil([&] { return node("Name=hello").has_value(); }));

  press(SDLK_a, KMOD_LCTRL);
  press(SDLK_x, KMOD_LCTRL);
  ASSERT_TRUE(pumpUntil([&] { return node("Name=").has_value(); }));
  EXPECT_EQ(host_->runtime().services().clipboardText(), "hello");

  press(SDLK_v, KMOD_LGUI);  // the command key pastes as Ctrl does
  press(SDLK_v, KMOD_LCTRL);
  press(SDLK_BACKSPACE);
  press(SDLK_HOME, KMOD_LSHIFT);
  press(SDLK_RIGHT);  // collapses the selection at its end
  press(SDLK_DELETE);
  ASSERT_TRUE(pumpUntil([&] { return node("Name=hellohell").has_value(); }))
      << "Delete at the end removes nothing";

  clickOn("Row 3");  // tapping away from the field ends editing
  ASSERT_TRUE(pumpUntil([] { return SDL_IsTextInputActive() == SDL_FALSE; }));
}

TEST_F(WindowHostTest, WheelScrollsInThePlatformDirection) {
  const double top = node("Row 0")->frame.y();
  turnWheel({200, 400}, 1);  // toward the user: reveal what lies below
  ASSERT_TRUE(pumpUntil([&] { return node("Row 0")->frame.y() != top; }));
  EXPECT_DOUBLE_EQ(node("Row 0")->frame.y(), top - 40);
}

TEST_F(WindowHostTest, ResizeFollowsTheWindowWithinItsMinimumSize) {
  if (std::getenv("WINDOW_TEST_SHELL_SIZES_WINDOWS") != nullptr) {
    GTEST_SKIP() << "the shell gives every window its output's size, as phone shells do";
  }
  const struct {
    int width, height;
    Size expected;
  } cases[] = {{500, 700, {500, 700}}, {200, 300, {320, 568}}};
  for (const auto& c : cases) {
    const int frames = host_->frameCount();
    host_->resize({static_cast<double>(c.width), static_cast<double>(c.height)});
    EXPECT_TRUE(pumpUntil([&] { return host_->runtime().windowSize() == c.expected; }))
        << c.width << "x" << c.height;
    EXPECT_TRUE(pumpUntil([&] { return host_->frameCount() > frames; }));
  }
}

TEST_F(WindowHostTest, RunReturnsWhenTheWindowCloses) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_EQ(host_->run(), 0);
  EXPECT_FALSE(host_->runFor(10ms));
  EXPECT_EQ(host_->run(), 0) << "a closed window does not wait for events again";
}

// What the desktop is told about the window: its class (the application id, by which launchers
// find the desktop entry) and its icon. X11 keeps both on the window, where they can be read back;
// a Wayland compositor keeps the app id to itself and has no window icons.
TEST_F(WindowHostTest, TellsTheDesktopItsApplicationIdAndIcon) {
  if (WindowHost::opensNativeWaylandWindows() ||
      std::string_view(SDL_GetCurrentVideoDriver()) != "x11") {
    GTEST_SKIP() << "only X11 windows carry these";
  }
  // A red square in the middle quarter of the icon's square; the icon is set after the first
  // frame.
  host_ = std::make_unique<WindowHost>(
      Sampler{counter_},
      WindowOptions{.title = "Icon",
                    .icon = Rectangle().fill(Color::rgb(1, 0, 0)).frame(FrameSize{32, 32}),
                    .iconSide = 64});
  ASSERT_TRUE(pumpUntil([&] { return host_->frameCount() > 0; }));
  SDL_Window* window = SDL_GetWindowFromID(host_->windowID());

  const std::optional<testing::X11Class> windowClass = testing::x11WindowClass(window);
  ASSERT_TRUE(windowClass);
  EXPECT_EQ(windowClass->className, applicationId);
  EXPECT_EQ(windowClass->name, applicationId);

  const std::optional<testing::X11Icon> icon = testing::x11WindowIcon(window);
  ASSERT_TRUE(icon) << "no icon on the window";
  ASSERT_EQ(icon->width, static_cast<unsigned long>(windowIconPixels));
  ASSERT_EQ(icon->height, icon->width);
  const auto at = [&](unsigned long x, unsigned long y) {
    return icon->pixels[y * icon->width + x];
  };
  EXPECT_EQ(at(icon->width / 2, icon->height / 2), 0xffff0000u) << "opaque red in the middle";
  EXPECT_EQ(at(icon->width / 4 + 1, icon->height / 4 + 1), 0xffff0000u);
  EXPECT_EQ(at(2, 2) >> 24, 0u) << "clear in the corner";
  EXPECT_EQ(at(icon->width / 4 - 2, icon->height / 2) >> 24, 0u) << "clear beside the square";
}

// The GL and Vulkan drivers (and the compiler inside Mesa's) this process has mapped: a GL driver
// alone outweighs the rest of the app.
std::vector<std::string> mappedGraphicsDrivers() {
  std::vector<std::string> found;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t slash = line.rfind('/');
    if (slash == std::string::npos) continue;
    const std::string file = line.substr(slash + 1);
    for (const char* driver :
         {"libEGL", "libGL", "libvulkan", "libLLVM", "_dri.so", "libgallium", "_icd."}) {
      if (file.find(driver) != std::string::npos &&
          std::find(found.begin(), found.end(), file) == found.end()) {
        found.push_back(file);
      }
    }
  }
  return found;
}

// Frames reach an X11 window without a renderer or GL driver (cairo draws into the pixels the
// display server takes), and a Wayland window through shared memory the compositor reads, again
// with no GL or Vulkan driver in the process.
TEST_F(WindowHostTest, PresentsThroughTheRendererTheDisplayServerNeeds) {
  const std::string_view driver =
      WindowHost::opensNativeWaylandWindows() ? "wayland" : SDL_GetCurrentVideoDriver();
  if (driver == "x11") {
    EXPECT_EQ(host_->rendererName(), "framebuffer");
  } else if (driver == "wayland") {
    // Shared memory the compositor reads, not a GL texture.
    EXPECT_EQ(host_->rendererName(), "wayland-shm");
  } else {
    GTEST_SKIP() << "no expectation for " << driver;
  }
  const std::vector<std::string> drivers = mappedGraphicsDrivers();
  EXPECT_TRUE(drivers.empty()) << "mapped: " << ::testing::PrintToString(drivers);
}

// Key and address rules need no window.

TEST(WindowHostKeys, MapsEditingKeysAndShortcutsWithTheirModifiers) {
  const struct {
    SDL_Keycode key;
    Uint16 modifiers;
    std::optional<Key> expected;
    bool shift;
  } cases[] = {
      {SDLK_LEFT, KMOD_NONE, Key::left, false},
      {SDLK_RIGHT, KMOD_RSHIFT, Key::right, true},
      {SDLK_UP, KMOD_NONE, Key::home, false},
      {SDLK_END, KMOD_LSHIFT, Key::end, true},
      {SDLK_DELETE, KMOD_NONE, Key::deleteForward, false},
      {SDLK_KP_ENTER, KMOD_NONE, Key::enter, false},
      {SDLK_TAB, KMOD_LSHIFT, Key::tab, true},
      {SDLK_SPACE, KMOD_NONE, Key::space, false},
      {SDLK_ESCAPE, KMOD_NONE, Key::escape, false},
      {SDLK_a, KMOD_RCTRL, Key::selectAll, false},
      {SDLK_c, KMOD_LGUI, Key::copy, false},
      {SDLK_x, KMOD_LCTRL | KMOD_NUM, Key::cut, false},
      {SDLK_v, KMOD_LCTRL | KMOD_LSHIFT, Key::paste, true},
      {SDLK_a, KMOD_NONE, std::nullopt, false},               // typed text, not a key
      {SDLK_v, KMOD_RCTRL | KMOD_RALT, std::nullopt, false},  // AltGr types characters
      {SDLK_F5, KMOD_NONE, std::nullopt, false},
  };
  for (const auto& c : cases) {
    const std::optional<KeyPress> press = keyPressFromSDL(c.key, c.modifiers);
    ASSERT_EQ(press.has_value(), c.expected.has_value()) << SDL_GetKeyName(c.key);
    if (!press) continue;
    EXPECT_EQ(press->key, *c.expected) << SDL_GetKeyName(c.key);
    EXPECT_EQ(press->modifiers.shift, c.shift) << SDL_GetKeyName(c.key);
  }
}

TEST(WindowHostKeys, ReadsKeysAsSDLNamesThemWithShiftOrCtrlBefore) {
  const struct {
    std::string_view name;
    std::optional<Key> expected;
    bool shift;
  } cases[] = {
      {"Tab", Key::tab, false},          {"Shift+Tab", Key::tab, true},
      {"Return", Key::enter, false},     {"Space", Key::space, false},
      {"Escape", Key::escape, false},    {"Left", Key::left, false},
      {"Ctrl+A", Key::selectAll, false}, {"Ctrl+Shift+v", Key::paste, true},
      {"a", std::nullopt, false},  // typed text, not a key
      {"Hyper", std::nullopt, false},    {"Shift+", std::nullopt, false},
      {"", std::nullopt, false},
  };
  for (const auto& c : cases) {
    const std::optional<KeyPress> press = keyPressNamed(c.name);
    ASSERT_EQ(press.has_value(), c.expected.has_value()) << c.name;
    if (!press) continue;
    EXPECT_EQ(press->key, *c.expected) << c.name;
    EXPECT_EQ(press->modifiers.shift, c.shift) << c.name;
  }
}

TEST(WindowHostLinks, HandsOnlyWebAndMailAddressesToTheSystem) {
  const struct {
    std::string_view url;
    bool openable;
  } cases[] = {
      {"https://example.com/terms", true},
      {"HTTP://example.com", true},
      {"mailto:help@example.com", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},  // an opener would read it as its own option
      {"example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--version", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSystemOpenable(c.url), c.openable) << c.url;
}

TEST(WindowHostDisplay, DummyDriversAndMissingDisplayServersAreNoDisplay) {
  {
    const testsupport::ScopedEnvironment driver("SDL_VIDEODRIVER", "dummy");
    EXPECT_FALSE(displayAvailable());
  }
  const testsupport::ScopedEnvironment driver("SDL_VIDEODRIVER", std::nullopt);
  const testsupport::ScopedEnvironment display("DISPLAY", std::nullopt);
  const testsupport::ScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
  EXPECT_FALSE(displayAvailable());
}

}  // namespace
}  // namespace ui
