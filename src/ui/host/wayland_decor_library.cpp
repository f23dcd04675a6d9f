#include "ui/host/wayland_decor_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <optional>
#include <string>

namespace ui {
namespace {

// The name libdecor 0.1 and later are installed under; the program is built against the same
// version's header.
constexpr const char* decorLibraryName = "libdecor-0.so.0";

template <typename Function>
bool findDecorFunction(void* handle, const char* name, Function& slot) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) return false;
  slot = reinterpret_cast<Function>(symbol);
  return true;
}

std::optional<DecorLibrary> loadDecorLibrary() {
  // Never closed: the plugin it loads keeps its own functions in the compositor's listeners.
  void* handle = dlopen(decorLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    std::fprintf(stderr, "orvix: the window has no title bar: %s\n",
                 why != nullptr ? why : decorLibraryName);
    return std::nullopt;
  }
  DecorLibrary decor{};
  bool all = true;
#define ORVIX_FIND(name, symbol) all = findDecorFunction(handle, symbol, decor.name) && all
  ORVIX_FIND(new_, "libdecor_new");
  ORVIX_FIND(unref, "libdecor_unref");
  ORVIX_FIND(decorate, "libdecor_decorate");
  ORVIX_FIND(frame_unref, "libdecor_frame_unref");
  ORVIX_FIND(frame_set_title, "libdecor_frame_set_title");
  ORVIX_FIND(frame_set_app_id, "libdecor_frame_set_app_id");
  ORVIX_FIND(frame_set_min_content_size, "libdecor_frame_set_min_content_size");
  ORVIX_FIND(frame_is_floating, "libdecor_frame_is_floating");
  ORVIX_FIND(frame_map, "libdecor_frame_map");
  ORVIX_FIND(frame_commit, "libdecor_frame_commit");
  ORVIX_FIND(state_new, "libdecor_state_new");
  ORVIX_FIND(state_free, "libdecor_state_free");
  ORVIX_FIND(configuration_get_content_size, "libdecor_configuration_get_content_size");
#undef ORVIX_FIND
  if (!all) {
    std::fprintf(stderr, "orvix: the window has no title bar: %s lacks a function it needs\n",
                 decorLibraryName);
    return std::nullopt;
  }
  return decor;
}

}  // namespace

const DecorLibrary* decorLibrary() {
  // A function-local static: looked for exactly once, and said once when missing.
  static const std::optional<DecorLibrary> once = loadDecorLibrary();
  return once ? &*once : nullptr;
}

}  // namespace ui
