#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <time.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host_pumping.h"
#include "ui/host/sdl_video.h"
#include "ui/host/window_host.h"
#include "ui/ui.h"
#include "wayland_test_seat.h"

namespace ui::testing {

// Tests that open a real window, under X11 (Xvfb) or Wayland (a nested weston, phoc), and drive it
// with input. Where the compositor takes input from virtual devices (phoc), taps, wheel and keys go
// through them, so the window gets them as it gets a person's, through wl_pointer and
// wl_keyboard. Elsewhere (X11, weston) they are queued as SDL events, as the display server's
// would be and as the native Wayland window makes them of the compositor's input. They run where
// a display is available (for example under `xvfb-run -a`) and are skipped elsewhere, including
// under ctest, which sets SDL's dummy driver.
class WindowFixture : public ::testing::Test {
 protected:
  static constexpr std::string_view applicationId = "org.example.WindowHostTest";

  // One display connection held across the suite: an X server resets when its last client leaves
  // and refuses connections for a moment, which would fail the next test's window.
  static void SetUpTestSuite() {
    display_ = WindowDisplay::start(applicationId);
    if (display_ && WindowHost::opensNativeWaylandWindows()) seat_ = WaylandTestSeat::connect();
  }
  static void TearDownTestSuite() {
    display_.reset();
    seat_.reset();
  }

  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no display: run under xvfb-run to open windows";
  }

  void TearDown() override {
    host_.reset();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // Opens `root` in a window and lets the first frame and the window manager's first configure
  // and expose settle.
  void open(View root, std::string title) {
    host_ = std::make_unique<WindowHost>(std::move(root), WindowOptions{.title = std::move(title)});
    ASSERT_TRUE(pumpUntil([&] { return host_->frameCount() > 0; }));
    settle();
  }

  // Runs the host until the process has been quiet for three tenths of a second, so that what
  // follows a window's mapping once is over before a test counts frames or CPU: a window frame
  // drawn by libdecor's plugin loads its cursor theme when the pointer first enters its border,
  // which a compositor under load may report a few frames after the window appeared, and which
  // costs the main thread a tenth of a second and more. At most three seconds: a window that
  // never quiets down (a loop that polls) is left for the test to find.
  void settle() {
    host_->runFor(std::chrono::milliseconds(200));
    int quiet = 0;
    for (int slice = 0; slice < 30 && quiet < 3; ++slice) {
      const double before = processCpuSeconds();
      host_->runFor(std::chrono::milliseconds(100));
      quiet = processCpuSeconds() - before < 0.02 ? quiet + 1 : 0;
    }
  }

  static double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  }

  bool pumpUntil(const std::function<bool()>& done) { return pumpHostUntil(*host_, done); }
  std::optional<TreeNode> node(std::string_view text) { return findNode(*host_, text); }

  void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  // Whether taps and keys go through the compositor's virtual devices.
  static bool injectsInput() { return seat_ && seat_->injects(); }

  void click(Point at) {
    if (injectsInput()) {
      seat_->tap(at);
      return;
    }
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.button.type = type;
      event.button.windowID = host_->windowID();
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
      event.button.x = static_cast<int>(at.x);
      event.button.y = static_cast<int>(at.y);
      push(event);
    }
  }

  // Turns the mouse wheel over `at` by `notches`, positive toward the person: what lies below
  // comes into view.
  void turnWheel(Point at, int notches) {
    if (injectsInput()) {
      seat_->turnWheel(at, notches);
      return;
    }
    SDL_Event event{};
    event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = host_->windowID();
    event.wheel.y = -notches;  // SDL's positive y reveals what lies above
    event.wheel.preciseY = static_cast<float>(-notches);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = static_cast<int>(at.x);
    event.wheel.mouseY = static_cast<int>(at.y);
    push(event);
  }

  void clickOn(std::string_view text) {
    const std::optional<TreeNode> target = node(text);
    ASSERT_TRUE(target) << text;
    click({target->frame.midX(), target->frame.midY()});
  }

  void press(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    if (injectsInput()) {
      const KeyModifiers held{.shift = (modifiers & KMOD_SHIFT) != 0,
                              .ctrl = (modifiers & KMOD_CTRL) != 0,
                              .alt = (modifiers & KMOD_ALT) != 0,
                              .logo = (modifiers & KMOD_GUI) != 0};
      ASSERT_TRUE(seat_->press(keysymFor(key), held)) << SDL_GetKeyName(key);
      return;
    }
    SDL_Event event{};
    event.key.type = SDL_KEYDOWN;
    event.key.windowID = host_->windowID();
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    push(event);
  }

  // Types `text` key by key where keys are injected and the keymap has every character; other
  // text (accented letters on a US keymap) arrives as an input method's would.
  void typeText(const char* text) {
    if (injectsInput() && seat_->type(text)) return;
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    event.text.windowID = host_->windowID();
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    push(event);
  }

  // The keysym of the key SDL names `key`: its editing keys, and printable ASCII as itself.
  static std::uint32_t keysymFor(SDL_Keycode key) {
    switch (key) {
      case SDLK_BACKSPACE:
        return XKB_KEY_BackSpace;
      case SDLK_TAB:
        return XKB_KEY_Tab;
      case SDLK_RETURN:
        return XKB_KEY_Return;
      case SDLK_KP_ENTER:
        return XKB_KEY_KP_Enter;
      case SDLK_ESCAPE:
        return XKB_KEY_Escape;
      case SDLK_DELETE:
        return XKB_KEY_Delete;
      case SDLK_HOME:
        return XKB_KEY_Home;
      case SDLK_END:
        return XKB_KEY_End;
      case SDLK_LEFT:
        return XKB_KEY_Left;
      case SDLK_RIGHT:
        return XKB_KEY_Right;
      case SDLK_UP:
        return XKB_KEY_Up;
      case SDLK_DOWN:
        return XKB_KEY_Down;
      default:
        // SDL's keycodes of printable ASCII keys are their characters, as are Latin-1 keysyms.
        return static_cast<std::uint32_t>(key);
    }
  }

  std::unique_ptr<WindowHost> host_;
  static inline std::unique_ptr<WindowDisplay> display_;
  static inline std::unique_ptr<WaylandTestSeat> seat_;
};

}  // namespace ui::testing
