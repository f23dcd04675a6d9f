// A window's frame on Wayland: where the compositor draws none (weston offers no xdg-decoration),
// libdecor's plugin draws a title bar above the content the window draws, with the window's title
// and buttons that close and maximise it; where the compositor draws frames (a phone shell),
// libdecor is never started and no plugin of it loaded. Read back from the compositor's output;
// the frame's buttons pressed through the X server weston takes its pointer from.
#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <wayland-client.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/main_executor.h"
#include "support/child_process.h"
#include "support/frame_pixels.h"
#include "support/scoped_environment.h"
#include "support/temporary_folder.h"
#include "ui/host/wayland_decor_plugins.h"
#include "ui/ui.h"
#include "window_pixels_fixture.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using testing::WindowImage;

// The frame of libdecor's cairo plugin (Debian's libdecor-0-plugin-1-cairo), in points: a title
// bar above the content, its buttons at its right end, the close button last.
constexpr int titleBarHeight = 24;
constexpr int frameButtonWidth = 32;
constexpr std::uint32_t titleBarActive = 0x080706;
constexpr std::uint32_t titleBarInactive = 0x303030;
// weston's desktop shell keeps a panel over the output's top edge, above every window.
constexpr int shellPanelHeight = 32;
// The buttons' symbols; a button's own colour shows only under the pointer.
constexpr std::uint32_t symbolActive = 0xf4f4ef;
constexpr std::uint32_t symbolInactive = 0x909090;

// Whether the compositor offers to draw windows' frames itself (xdg-decoration), asked on a
// connection of the test's own.
bool compositorDrawsFrames() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  bool offered = false;
  const wl_registry_listener listener{
      [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
        if (std::string_view(interface) == "zxdg_decoration_manager_v1") {
          *static_cast<bool*>(data) = true;
        }
      },
      [](void*, wl_registry*, std::uint32_t) {}};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &offered);
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered;
}

// Whether a libdecor plugin (from libdecor's plugin folder, <libdir>/libdecor/plugins-1) is
// mapped into this process: what libdecor loads when it starts, with the libraries the plugin
// draws with. libdecor itself may be mapped anyway: Debian's SDL links it.
bool decorPluginLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("/libdecor/plugins-") != std::string::npos) return true;
  }
  return false;
}

// The environment of the compositor at the other end of `display`'s connection.
std::map<std::string, std::string> compositorEnvironment(wl_display* display) {
  ucred peer{};
  socklen_t size = sizeof peer;
  std::map<std::string, std::string> found;
  if (getsockopt(wl_display_get_fd(display), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
    return found;
  }
  std::ifstream file("/proc/" + std::to_string(peer.pid) + "/environ");
  std::string entry;
  while (std::getline(file, entry, '\0')) {
    if (const size_t equals = entry.find('='); equals != std::string::npos) {
      found[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
  }
  return found;
}

// The pointer of a weston that shows its output in a window of an X server and takes its pointer
// from there: moved and pressed through that server (XTest), as a user's would be.
class CompositorPointer {
 public:
  // The pointer of the compositor at the other end of `display`'s connection, whose output has
  // `width` x `height` pixels. Null where the compositor takes no pointer from an X server (with
  // `whyNot` empty) or the pointer cannot be reached (with the reason).
  static std::unique_ptr<CompositorPointer> reach(wl_display* display, int width, int height,
                                                  std::string& whyNot) {
    std::map<std::string, std::string> environment = compositorEnvironment(display);
    if (environment["DISPLAY"].empty()) return nullptr;
    const testsupport::ScopedEnvironment authority("XAUTHORITY", environment["XAUTHORITY"]);
    Display* server = XOpenDisplay(environment["DISPLAY"].c_str());
    if (server == nullptr) {
      whyNot = "cannot reach the compositor's X server " + environment["DISPLAY"];
      return nullptr;
    }
    std::unique_ptr<CompositorPointer> pointer(new CompositorPointer(server));
    // The compositor's window: the one on the X screen as large as its output.
    Window root = DefaultRootWindow(server);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    bool found = false;
    if (XQueryTree(server, root, &root, &parent, &children, &count) != 0) {
      for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(server, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable && attributes.width == width &&
            attributes.height == height) {
          pointer->left_ = attributes.x + attributes.border_width;
          pointer->top_ = attributes.y + attributes.border_width;
          found = true;
        }
      }
      if (children != nullptr) XFree(children);
    }
    if (!found) {
      whyNot = "no window of the compositor's output size on its X server";
      return nullptr;
    }
    return pointer;
  }

  ~CompositorPointer() { XCloseDisplay(server_); }
  CompositorPointer(const CompositorPointer&) = delete;
  CompositorPointer& operator=(const CompositorPointer&) = delete;

  // Moves the pointer to (`x`, `y`) of the compositor's output. False where the X screen does
  // not reach there.
  bool moveTo(int x, int y) {
    const int screenX = left_ + x;
    const int screenY = top_ + y;
    if (screenX < 0 || screenY < 0 || screenX >= DisplayWidth(server_, DefaultScreen(server_)) ||
        screenY >= DisplayHeight(server_, DefaultScreen(server_))) {
      return false;
    }
    XTestFakeMotionEvent(server_, -1, screenX, screenY, CurrentTime);
    XSync(server_, False);
    return true;
  }

  // Presses or releases the first button.
  void button(bool down) {
    XTestFakeButtonEvent(server_, 1, down ? True : False, CurrentTime);
    XSync(server_, False);
  }

 private:
  explicit CompositorPointer(Display* server) : server_(server) {}
  Display* server_;
  int left_ = 0;
  int top_ = 0;
};

// The colour most of `image`'s pixels in the box have, and how many have it.
std::pair<std::uint32_t, int> mostCommonColour(const WindowImage& image, testing::PixelBox box) {
  std::map<std::uint32_t, int> counts;
  for (int y = box.y; y < box.y + box.height; ++y) {
    for (int x = box.x; x < box.x + box.width; ++x) ++counts[image.at(x, y)];
  }
  std::pair<std::uint32_t, int> most{0, 0};
  for (const auto& [colour, count] : counts) {
    if (count > most.second) most = {colour, count};
  }
  return most;
}

struct FramedPage {
  View body() const { return VStack({Text("Framed content"), Spacer()}).padding(20); }
};

class WindowHostDecorationsTest : public testing::WindowPixelsFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (IsSkipped()) return;
    if (!WindowHost::opensNativeWaylandWindows()) {
      GTEST_SKIP() << "an X11 window's frame is its window manager's";
    }
  }

  // Skips where the compositor draws frames itself; fails where no plugin could draw one.
  void needClientFrames() {
    if (compositorDrawsFrames()) GTEST_SKIP() << "the compositor draws the window's frame";
    ASSERT_TRUE(decorPluginInstalled())
        << "no libdecor plugin to draw the frame (scripts/setup installs "
           "libdecor-0-plugin-1-cairo)";
  }

  // Opens a page in a window whose title bar shows whole: weston places a new window anywhere
  // below its panel, the content's top edge, so the bar above may lie under the panel; such a
  // window is opened again, to be placed elsewhere.
  void openFramedAndFind(const std::string& title) {
    for (int attempt = 0;; ++attempt) {
      ASSERT_NO_FATAL_FAILURE(openAndFind(FramedPage{}, title));
      const std::optional<testing::WindowPixels::Screen> screen = pixels_->readScreen();
      ASSERT_TRUE(screen) << "the compositor gave no pixels back";
      if (screen->window.y >= pixels(shellPanelHeight + titleBarHeight) || attempt == 10) return;
      host_.reset();
    }
  }

  int pixels(int points) const { return static_cast<int>(points * host_->scale()); }

  // The screen with the title bar's place: the band right above the content, as wide as it.
  struct Bar {
    testing::WindowPixels::Screen screen;
    testing::PixelBox box;
  };
  std::optional<Bar> readBar() {
    std::optional<testing::WindowPixels::Screen> screen = pixels_->readScreen();
    EXPECT_TRUE(screen) << "the compositor gave no pixels back";
    if (!screen) return std::nullopt;
    const testing::PixelBox content = screen->window;
    EXPECT_GE(content.y, pixels(titleBarHeight)) << "no room above the content for a title bar";
    if (content.y < pixels(titleBarHeight)) return std::nullopt;
    return Bar{
        std::move(*screen),
        {content.x, content.y - pixels(titleBarHeight), content.width, pixels(titleBarHeight)}};
  }

  // The band above the content is the plugin's title bar, as wide as the content; its colour,
  // which says whether the window is active.
  std::uint32_t expectTitleBar(const Bar& bar) {
    const auto [colour, count] = mostCommonColour(bar.screen.image, bar.box);
    if (colour != titleBarActive) {
      EXPECT_EQ(colour, titleBarInactive) << "the band above the content is no title bar";
    }
    EXPECT_GT(count, bar.box.width * bar.box.height / 2) << "the bar fills the band";
    // The close button: its symbol in the bar's last button's place, at the content's right edge.
    const testing::PixelBox close{bar.box.x + bar.box.width - pixels(frameButtonWidth), bar.box.y,
                                  pixels(frameButtonWidth), bar.box.height};
    const std::uint32_t symbol = colour == titleBarActive ? symbolActive : symbolInactive;
    EXPECT_GT(testing::pixelsOfColour(bar.screen.image, symbol, close), pixels(10))
        << "no close button at the right end of the bar";
    return colour;
  }

  // The compositor's pointer, for moving and pressing on `bar`'s screen, into `pointer`. Skips
  // where the compositor takes no pointer from an X server; fails where it cannot be reached.
  void reachPointer(const Bar& bar, std::unique_ptr<CompositorPointer>& pointer) {
    std::string whyNot;
    pointer = CompositorPointer::reach(host_->nativeWindow().wayland, bar.screen.image.width,
                                       bar.screen.image.height, whyNot);
    if (!pointer && whyNot.empty()) {
      GTEST_SKIP() << "the compositor takes no pointer from an X server";
    }
    ASSERT_TRUE(pointer) << whyNot;
  }

  // Presses and releases the pointer's first button at (`x`, `y`) of the compositor's output.
  void clickOnScreen(const Bar& bar, int x, int y) {
    std::unique_ptr<CompositorPointer> pointer;
    ASSERT_NO_FATAL_FAILURE(reachPointer(bar, pointer));
    if (IsSkipped()) return;
    ASSERT_TRUE(pointer->moveTo(x, y)) << "the X screen is smaller than the compositor's output";
    // The pointer's entry reaches the frame before the press.
    host_->runFor(100ms);
    pointer->button(true);
    pointer->button(false);
  }

  // Keeps the window and what surrounds it as a PNG, for looking at what a failing test saw.
  void keepPng(const Bar& bar, const std::string& name) {
    const testing::PixelBox& window = bar.screen.window;
    const int margin = pixels(40);
    const int left = std::max(0, window.x - margin);
    const int top = std::max(0, window.y - margin);
    WindowImage around;
    around.width = std::min(bar.screen.image.width, window.x + window.width + margin) - left;
    around.height = std::min(bar.screen.image.height, window.y + window.height + margin) - top;
    for (int y = 0; y < around.height; ++y) {
      for (int x = 0; x < around.width; ++x) {
        around.pixels.push_back(bar.screen.image.at(left + x, top + y));
      }
    }
    around.writePng((std::filesystem::path(::testing::TempDir()) / name).string());
  }
};

TEST_F(WindowHostDecorationsTest, CompositorThatDrawsFramesLeavesLibdecorsPluginUnloaded) {
  if (!compositorDrawsFrames()) GTEST_SKIP() << "the compositor draws no frames";
  ASSERT_NO_FATAL_FAILURE(open(FramedPage{}, "Phone frame"));
  EXPECT_FALSE(decorPluginLoaded())
      << "a libdecor plugin is mapped though the compositor draws the frame";
}

TEST_F(WindowHostDecorationsTest, TitleBarWithTheWindowsTitleAboveContentOfItsOwnSize) {
  ASSERT_NO_FATAL_FAILURE(needClientFrames());
  if (IsSkipped()) return;
  const std::string title = "Framed window";
  ASSERT_NO_FATAL_FAILURE(openFramedAndFind(title));
  EXPECT_TRUE(decorPluginLoaded());

  // The content keeps the size the window asked for: the frame is drawn around it, not into it.
  const WindowImage content = expected();
  EXPECT_EQ(content.width, pixels(390));
  EXPECT_EQ(content.height, pixels(844));

  const std::optional<Bar> bar = readBar();
  ASSERT_TRUE(bar);
  const WindowImage& screen = bar->screen.image;
  const std::uint32_t barColour = expectTitleBar(*bar);

  // The title: text drawn in the bar left of its buttons, and the title the compositor knows.
  const testing::PixelBox titleArea{bar->box.x + pixels(frameButtonWidth), bar->box.y,
                                    bar->box.width - pixels(4 * frameButtonWidth), bar->box.height};
  const int titleAreaPixels = titleArea.width * titleArea.height;
  EXPECT_GT(titleAreaPixels - testing::pixelsOfColour(screen, barColour, titleArea),
            pixels(20) * pixels(4))
      << "no title drawn in the bar";
  const orvix::testing::ProgramRun scene =
      orvix::testing::runProgram("/usr/bin/weston-debug", {"scene-graph"});
  if (scene.status == 0) {
    EXPECT_NE(scene.out.find("top-level window '" + title + "'"), std::string::npos) << scene.out;
  }
  if (HasFailure()) keepPng(*bar, "decorated_window.png");
}

TEST_F(WindowHostDecorationsTest, ContentTakesTheSizeAskedForOrConfiguredWithTheFrameAround) {
  ASSERT_NO_FATAL_FAILURE(needClientFrames());
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(openFramedAndFind("Sized window"));

  // A size of the window's own choosing: the content takes it, and the frame follows. Smaller
  // than the first, so that the window stays on the output wherever weston placed it.
  host_->resize({340, 600});
  ASSERT_TRUE(pumpUntil([&] { return host_->runtime().windowSize() == Size{340, 600}; }));
  ASSERT_TRUE(pumpUntil([&] {
    host_->runFor(50ms);
    return pixels_->find(expected());
  })) << "the resized content is nowhere on the screen";
  std::optional<Bar> bar = readBar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->screen.window.width, pixels(340));
  EXPECT_EQ(bar->screen.window.height, pixels(600));
  expectTitleBar(*bar);
  if (HasFailure()) keepPng(*bar, "resized_window.png");

  // Maximised through the frame's button (left of the close button), the content takes the size
  // the compositor configures less the bar: the output's width, down to its bottom edge.
  ASSERT_NO_FATAL_FAILURE(
      clickOnScreen(*bar, bar->box.x + bar->box.width - pixels(frameButtonWidth * 3 / 2),
                    bar->box.y + pixels(titleBarHeight / 2)));
  if (IsSkipped()) return;
  const double outputWidth = bar->screen.image.width / host_->scale();
  EXPECT_TRUE(pumpUntil([&] { return host_->runtime().windowSize().width == outputWidth; }))
      << "the window is " << host_->runtime().windowSize().width << " points wide";
  ASSERT_TRUE(pumpUntil([&] {
    host_->runFor(50ms);
    return pixels_->find(expected());
  })) << "the maximised content is nowhere on the screen";
  bar = readBar();
  ASSERT_TRUE(bar);
  const testing::PixelBox content = bar->screen.window;
  EXPECT_EQ(content.x, 0);
  EXPECT_EQ(content.width, bar->screen.image.width);
  EXPECT_EQ(content.y + content.height, bar->screen.image.height);
  EXPECT_EQ(content.height, pixels(static_cast<int>(host_->runtime().windowSize().height)));
  expectTitleBar(*bar);
  if (HasFailure()) keepPng(*bar, "maximised_window.png");
}

TEST_F(WindowHostDecorationsTest, DraggingTheFramesCornerResizesTheContentDownToItsMinimum) {
  ASSERT_NO_FATAL_FAILURE(needClientFrames());
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(openFramedAndFind("Resized by its frame"));
  std::optional<Bar> bar = readBar();
  ASSERT_TRUE(bar);
  std::unique_ptr<CompositorPointer> pointer;
  ASSERT_NO_FATAL_FAILURE(reachPointer(*bar, pointer));
  if (IsSkipped()) return;

  // The frame's border beyond the content's bottom right corner, dragged far up and left: the
  // window shrinks as far as its minimum size lets it.
  const testing::PixelBox content = bar->screen.window;
  const int cornerX = content.x + content.width + pixels(8);
  const int cornerY = content.y + content.height + pixels(8);
  ASSERT_TRUE(pointer->moveTo(cornerX, cornerY));
  host_->runFor(100ms);
  pointer->button(true);
  // The frame asks the compositor to resize the window, which then follows the pointer.
  host_->runFor(200ms);
  for (int step = 1; step <= 4; ++step) {
    ASSERT_TRUE(pointer->moveTo(cornerX - step * pixels(50), cornerY - step * pixels(100)));
    host_->runFor(50ms);
  }
  pointer->button(false);
  EXPECT_TRUE(pumpUntil([&] {
    return host_->runtime().windowSize() == Size{320, 568};
  })) << "the window is "
      << host_->runtime().windowSize().width << " x " << host_->runtime().windowSize().height
      << " points";

  ASSERT_TRUE(pumpUntil([&] {
    host_->runFor(50ms);
    return pixels_->find(expected());
  })) << "the resized content is nowhere on the screen";
  bar = readBar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->screen.window.width, pixels(320));
  EXPECT_EQ(bar->screen.window.height, pixels(568));
  expectTitleBar(*bar);
  if (HasFailure()) keepPng(*bar, "dragged_window.png");
}

TEST_F(WindowHostDecorationsTest, WithoutAPluginTheWindowOpensUnframedSayingSoInOneLine) {
  if (compositorDrawsFrames()) GTEST_SKIP() << "the compositor draws the window's frame";
  const orvix::testing::TemporaryFolder noPlugins;
  const testsupport::ScopedEnvironment folders("LIBDECOR_PLUGIN_DIR", noPlugins.path().string());
  const bool loadedBefore = decorPluginLoaded();
  ::testing::internal::CaptureStderr();
  ASSERT_NO_FATAL_FAILURE(openAndFind(FramedPage{}, "Unframed window"));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("libdecor-0-plugin-1-cairo"), std::string::npos) << said;
  if (!loadedBefore) {
    EXPECT_FALSE(decorPluginLoaded()) << "a libdecor plugin loaded though none is installed";
  }

  // What lies above the content is the compositor's background, no title bar.
  const std::optional<Bar> bar = readBar();
  ASSERT_TRUE(bar);
  const std::uint32_t above = mostCommonColour(bar->screen.image, bar->box).first;
  EXPECT_NE(above, titleBarActive);
  EXPECT_NE(above, titleBarInactive);
}

TEST_F(WindowHostDecorationsTest, CloseButtonOfTheFrameEndsRun) {
  ASSERT_NO_FATAL_FAILURE(needClientFrames());
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(openFramedAndFind("Closed by its frame"));
  const std::optional<Bar> bar = readBar();
  ASSERT_TRUE(bar);

  ASSERT_NO_FATAL_FAILURE(clickOnScreen(*bar,
                                        bar->box.x + bar->box.width - pixels(frameButtonWidth / 2),
                                        bar->box.y + pixels(titleBarHeight / 2)));
  if (IsSkipped()) return;

  // run() returns once the window is closed; should the click not close it, a quit (posted to
  // the main thread, which wakes the host) ends it.
  std::atomic<bool> quitSent = false;
  std::atomic<bool> returned = false;
  std::thread watchdog([&] {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!returned && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
    if (returned) return;
    quitSent = true;
    platform::MainExecutor::shared().post([] {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    });
  });
  const int status = host_->run();
  returned = true;
  watchdog.join();
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(quitSent) << "the close button left the window open";
}

}  // namespace
}  // namespace ui
