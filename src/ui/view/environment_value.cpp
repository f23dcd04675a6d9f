#include "ui/view/environment_value.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace ui {
namespace {

thread_local const Environment* environmentOfBody = nullptr;

std::string readableTypeName(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

const Environment* bodyEnvironment() {
  return environmentOfBody;
}

BodyEnvironment::BodyEnvironment(const Environment& environment) : previous_(environmentOfBody) {
  environmentOfBody = &environment;
}

BodyEnvironment::~BodyEnvironment() {
  environmentOfBody = previous_;
}

void detail::missingEnvironmentValue(const std::type_info& type, bool insideBody) {
  const std::string name = readableTypeName(type);
  if (!insideBody) {
    throw std::logic_error("ui::environment<" + name +
                           ">() was called outside a body() being built: build the view in a "
                           "tree (ui::View(value)) instead of calling its body() by hand");
  }
  throw std::logic_error("ui::environment<" + name + ">() found no " + name +
                         " above this view: set one on an ancestor with .environment(value)");
}

}  // namespace ui
