#pragma once

#include <SDL.h>

#include <memory>

namespace ui {

// Owning handles for SDL objects, so a failed step while opening a window releases what the steps
// before it made.
struct SdlWindowRelease {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct SdlRendererRelease {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct SdlTextureRelease {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
struct SdlTextRelease {
  void operator()(char* text) const { SDL_free(text); }
};

using SdlWindowHandle = std::unique_ptr<SDL_Window, SdlWindowRelease>;
using SdlRendererHandle = std::unique_ptr<SDL_Renderer, SdlRendererRelease>;
using SdlTextureHandle = std::unique_ptr<SDL_Texture, SdlTextureRelease>;
using SdlTextHandle = std::unique_ptr<char, SdlTextRelease>;

}  // namespace ui
