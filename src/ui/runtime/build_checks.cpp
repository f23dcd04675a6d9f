#include "ui/runtime/build_checks.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ui/view/state.h"

namespace ui {

namespace {

// A type as typeid names it, as a person writes it.
std::string readableTypeName(const char* name) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
  return status == 0 && readable ? readable.get() : name;
}

}  // namespace

const char* unsettledBuildMessage(const char* owner) {
  static std::string message;
  std::string view = "no State (something called invalidate() directly)";
  if (owner != nullptr) view = "the State of " + readableTypeName(owner);
  message = "ui: the views did not settle after " + std::to_string(buildPassesPerUpdate) +
            " builds in one update; the last change was to " + view +
            ". A body, an appear action or a task that starts at once writes state on every "
            "build: write state in answer to an event, or only when the new value differs.";
  return message.c_str();
}

const char* stateOutsideCompositeMessage(const char* inside) {
  static std::string message;
  message = std::string("ui: a State was used while ") +
            (inside != nullptr ? readableTypeName(inside) : std::string("the views")) +
            " was being built, but it is not a member of any composite view being built. Declare "
            "it as a member of the view whose body() uses it and hand children its binding(); a "
            "State made inside body(), or held by a value that is not a view, starts again at "
            "every build and its writes reach nothing.";
  return message.c_str();
}

void failStateOutsideComposite(const char* inside) {
  if constexpr (!checksBuilds) return;
  std::fprintf(stderr, "%s\n", stateOutsideCompositeMessage(inside));
  std::abort();
}

void failUnsettledBuild() {
  if constexpr (!checksBuilds) return;
  std::fprintf(stderr, "%s\n", unsettledBuildMessage(detail::lastChangedStateOwner));
  std::abort();
}

}  // namespace ui
