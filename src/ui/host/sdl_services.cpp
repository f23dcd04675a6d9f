#include "ui/host/sdl_services.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "platform/background_work.h"
#include "ui/host/sdl_handles.h"

namespace ui {
namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(b)) == a;
         });
}

// Links open on a thread of their own rather than on the shared pool: opening one must never wait
// behind background work, which may be waiting on the network (a list loading) for as long as
// the server keeps it going. Opening is quick (SDL waits only for the opener to start), so one
// thread serves every link in the order they were tapped.
platform::BackgroundWork& linkOpening() {
  static platform::BackgroundWork* const lane =
      std::make_unique<platform::BackgroundWork>(1).release();
  return *lane;
}

}  // namespace

bool isSystemOpenable(std::string_view url) {
  static constexpr std::array<std::string_view, 3> schemes = {"https://", "http://", "mailto:"};
  const auto scheme = std::find_if(schemes.begin(), schemes.end(), [url](std::string_view s) {
    return startsWithIgnoringCase(url, s);
  });
  if (scheme == schemes.end() || url.size() == scheme->size()) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}

void SdlServices::openURL(const std::string& url) {
  if (!isSystemOpenable(url)) return;
  linkOpening().post([url] { SDL_OpenURL(url.c_str()); });
}

void SdlServices::setClipboardText(const std::string& text) {
  SDL_SetClipboardText(text.c_str());
}

std::string SdlServices::clipboardText() {
  // SDL hands back an empty string, never null, when the clipboard holds no text.
  const SdlTextHandle text(SDL_GetClipboardText());
  return text ? std::string(text.get()) : std::string();
}

void SdlServices::startTextInput(KeyboardType keyboard) {
  keyboard_ = keyboard;
  placementPending_ = true;
  SDL_StartTextInput();
}

void SdlServices::stopTextInput() {
  placementPending_ = false;
  SDL_StopTextInput();
}

void SdlServices::requestFrame() {
  if (framePending_) return;
  SDL_Event event{};
  event.type = frameEvent_;
  framePending_ = SDL_PushEvent(&event) == 1;
}

bool SdlServices::takeTextInputPlacement() {
  const bool pending = placementPending_;
  placementPending_ = false;
  return pending;
}

}  // namespace ui
