#include "ui/runtime/build_loop_check.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ui/view/state.h"

namespace ui {

const char* unsettledBuildMessage(const char* owner) {
  static std::string message;
  std::string view = "no State (something called invalidate() directly)";
  if (owner != nullptr) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(owner, nullptr, nullptr, &status), &std::free);
    view = std::string("the State of ") + (status == 0 && readable ? readable.get() : owner);
  }
  message = "ui: the views did not settle after " + std::to_string(buildPassesPerUpdate) +
            " builds in one update; the last change was to " + view +
            ". A body, an appear action or a task that starts at once writes state on every "
            "build: write state in answer to an event, or only when the new value differs.";
  return message.c_str();
}

void failUnsettledBuild() {
  if constexpr (!checksBuildLoops) return;
  std::fprintf(stderr, "%s\n", unsettledBuildMessage(detail::lastChangedStateOwner));
  std::abort();
}

}  // namespace ui
