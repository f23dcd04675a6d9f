#include "ui/host/sdl_video.h"

#include <SDL.h>

#include <stdlib.h>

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

}  // namespace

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
