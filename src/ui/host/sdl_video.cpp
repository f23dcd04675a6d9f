#include "ui/host/sdl_video.h"

#include <SDL.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ui {
namespace {

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

void setDesktopHints() {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Frames are drawn by cairo on the CPU. Where the display server takes a window's pixels
  // directly (X11) no GL driver is loaded for them; where it cannot (Wayland) the canvas asks
  // for an accelerated renderer itself.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  // SDL 2.26 tries X11 first, which under a Wayland session means Xwayland: a window that the
  // compositor enlarges (blurred) on a scaled output. SDL_VIDEODRIVER in the environment still
  // wins over this hint.
  if (isSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
}

bool drawsOnScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver != nullptr ? driver : "";
  return !name.empty() && name != "dummy" && name != "offscreen" && SDL_GetNumVideoDisplays() > 0;
}

constexpr int largestScale = 8;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The X server's resource database (what `xrdb -query` prints), read through a connection of its
// own. libX11 is opened by name rather than linked: SDL's X11 driver has it loaded already, and
// a program that never opens an X11 window never maps it.
std::string xResources() {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (x11 == nullptr) return {};
  using OpenDisplay = void* (*)(const char*);
  using ResourceManagerString = char* (*)(void*);
  using CloseDisplay = int (*)(void*);
  const auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
  const auto read = reinterpret_cast<ResourceManagerString>(dlsym(x11, "XResourceManagerString"));
  const auto close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
  std::string resources;
  if (open != nullptr && read != nullptr && close != nullptr) {
    if (void* display = open(nullptr)) {
      if (const char* text = read(display)) resources = text;
      close(display);
    }
  }
  dlclose(x11);
  return resources;
}

}  // namespace

std::optional<int> scaleFromGdkScale(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  const std::string_view text = trimmed(*value);
  int scale = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
  if (error != std::errc() || end != text.data() + text.size() || scale < 1) return std::nullopt;
  return std::min(scale, largestScale);
}

std::optional<int> scaleFromXResources(std::string_view resources) {
  constexpr std::string_view name = "Xft.dpi:";
  while (!resources.empty()) {
    const size_t end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    if (!line.starts_with(name)) continue;
    const std::string_view text = trimmed(line.substr(name.size()));
    double dpi = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
    if (error != std::errc() || stop != text.data() + text.size() || !std::isfinite(dpi) ||
        dpi <= 0) {
      return std::nullopt;
    }
    return std::clamp(static_cast<int>(std::floor(dpi / 96)), 1, largestScale);
  }
  return std::nullopt;
}

int windowPixelsPerPoint() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string_view(driver) != "x11") return 1;
  const char* gdkScale = std::getenv("GDK_SCALE");
  if (const auto scale = scaleFromGdkScale(
          gdkScale != nullptr ? std::optional<std::string_view>(gdkScale) : std::nullopt)) {
    return *scale;
  }
  return scaleFromXResources(xResources()).value_or(1);
}

SdlVideo::SdlVideo(std::string_view applicationId) {
  setDesktopHints();
  if (!applicationId.empty()) {
    const std::string id(applicationId);
    ::setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  }
}

SdlVideo::~SdlVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // SDL keeps its D-Bus connection (input methods, screensaver) until SDL_Quit, which quitting a
  // subsystem never reaches. Once no subsystem is held any more, let everything go.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::unique_ptr<SdlVideo> startVisibleVideo(std::string_view applicationId) {
  // Without a named driver SDL would probe every back end it knows, including ones that take
  // over a console; a person's session always announces its display server in the environment.
  if (!isSet("SDL_VIDEODRIVER") && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) return nullptr;
  std::unique_ptr<SdlVideo> video;
  try {
    video = std::make_unique<SdlVideo>(applicationId);
  } catch (const std::runtime_error&) {
    return nullptr;
  }
  if (!drawsOnScreen()) return nullptr;
  return video;
}

bool displayAvailable() {
  return startVisibleVideo() != nullptr;
}

}  // namespace ui
