// A scaled X11 desktop: a private Xvfb whose resources say Xft.dpi 192, as a 2x GNOME or KDE
// session sets them. The window is twice its size in points and drawn at twice the density, and
// a click lands where the pixel under it shows.

#include <SDL2/SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "ui/host/sdl_video.h"
#include "ui/host/window_host.h"
#include "ui/ui.h"
#include "window_pixels.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t red = 0xff0000;

// An X server of the test's own, so its resources change no other test's display. Null when Xvfb
// is not installed or does not start.
class PrivateXServer {
 public:
  static std::unique_ptr<PrivateXServer> start() {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return nullptr;
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeEnds[0]);
      const std::string fd = std::to_string(pipeEnds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1800x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
      ::close(pipeEnds[0]);
      return nullptr;
    }
    auto server = std::unique_ptr<PrivateXServer>(new PrivateXServer(child));
    std::string number;
    char c = 0;
    while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeEnds[0]);
    if (number.empty()) return nullptr;
    server->name_ = ":" + number;
    return server;
  }

  ~PrivateXServer() {
    if (display_ != nullptr) XCloseDisplay(display_);
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }

  const std::string& name() const { return name_; }

  // What `xrdb -merge` leaves on the root window: the resource database's text.
  bool setResources(const std::string& resources) {
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr) return false;
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    XSync(display_, False);
    return true;
  }

 private:
  explicit PrivateXServer(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  std::string name_;
  Display* display_ = nullptr;  // held, so the resources stay for the test's length
};

TEST(WindowHostScale, XftDpiOf192OpensATwiceAsLargeWindowDrawnAtTwo) {
  const std::unique_ptr<PrivateXServer> server = PrivateXServer::start();
  if (!server) GTEST_SKIP() << "Xvfb is not available";
  ASSERT_TRUE(server->setResources("Xft.dpi:\t192\nXft.antialias:\t1\n"));
  ::setenv("DISPLAY", server->name().c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("GDK_SCALE");

  const SdlVideo video;
  ASSERT_EQ(windowPixelsPerPoint(), 2);
  int taps = 0;
  // A red square of 100 points in the top-left corner, which counts its taps, on white.
  View root =
      VStack(HorizontalAlignment::leading, 0,
             {Button(Fill(Color::rgb(1, 0, 0)).frame(FrameSize{100, 100}), [&] { ++taps; })
                  .buttonStyle(ButtonStyle::plain),
              Spacer()})
          .frame(FrameLimits{
              .maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()})
          .background(Fill(Color::white()));
  WindowHost host(std::move(root), WindowOptions{.title = "Scaled"});
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (host.frameCount() == 0 && std::chrono::steady_clock::now() < deadline) {
    host.runFor(10ms);
  }
  ASSERT_GT(host.frameCount(), 0);
  host.runFor(200ms);

  SDL_Window* const window = SDL_GetWindowFromID(host.windowID());
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 780);
  EXPECT_EQ(height, 1688);
  EXPECT_EQ(host.runtime().windowSize(), (Size{390, 844}));
  EXPECT_EQ(host.scale(), 2);

  // What the X server shows: the square covers 200 x 200 pixels, and no more.
  std::string whyNot;
  const std::unique_ptr<testing::WindowPixels> pixels =
      testing::WindowPixels::forWindow(host.nativeWindow(), whyNot);
  ASSERT_TRUE(pixels) << whyNot;
  const std::optional<testing::WindowImage> image = pixels->read();
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 780);
  ASSERT_EQ(image->height, 1688);
  EXPECT_EQ(testing::pixelsOfColour(*image, red, {0, 0, 200, 200}), 200 * 200);
  EXPECT_EQ(testing::pixelsOfColour(*image, red, {200, 0, 100, 300}), 0);
  EXPECT_EQ(testing::pixelsOfColour(*image, red, {0, 200, 300, 100}), 0);

  // Clicks in window pixels: one inside the square's 200 pixels (beyond its 100 points), one
  // past them.
  const auto click = [&](int x, int y) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.button.type = type;
      event.button.windowID = host.windowID();
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
      event.button.x = x;
      event.button.y = y;
      ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    host.runFor(50ms);
  };
  click(190, 190);
  EXPECT_EQ(taps, 1);
  click(210, 100);
  EXPECT_EQ(taps, 1);
}

TEST(WindowScaleSettings, ReadsGdkScaleAndXftDpiAsGtkDoes) {
  const struct {
    std::optional<std::string> value;
    std::optional<int> scale;
  } gdkScales[] = {{std::nullopt, std::nullopt},
                   {"", std::nullopt},
                   {"1", 1},
                   {"2", 2},
                   {" 3 ", 3},
                   {"0", std::nullopt},
                   {"-2", std::nullopt},
                   {"1.5", std::nullopt},
                   {"two", std::nullopt},
                   {"40", 8}};
  for (const auto& c : gdkScales) {
    EXPECT_EQ(scaleFromGdkScale(c.value ? std::optional<std::string_view>(*c.value) : std::nullopt),
              c.scale)
        << c.value.value_or("(unset)");
  }
  const struct {
    std::string resources;
    std::optional<int> scale;
  } resources[] = {
      {"", std::nullopt},
      {"Xft.dpi:\t96\n", 1},
      {"Xft.dpi:\t192\n", 2},
      {"Xcursor.size:\t48\nXft.dpi:\t288\nXft.hinting:\t1\n", 3},
      {"Xft.dpi: 144", 1},
      {"Xft.dpi:\t191.9\n", 1},
      {"Xft.dpi:\t60\n", 1},
      {"Xft.dpi:\tlarge\n", std::nullopt},
      {"Xft.dpi:\t-192\n", std::nullopt},
      {"Xft.dpis:\t192\n", std::nullopt},
      {"*Xft.dpi:\t192\n", std::nullopt},
      {"Xft.dpi:\t100000\n", 8},
  };
  for (const auto& c : resources) {
    EXPECT_EQ(scaleFromXResources(c.resources), c.scale) << c.resources;
  }
}

}  // namespace
}  // namespace ui
