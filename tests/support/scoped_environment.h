#pragma once

#include <optional>
#include <string>

namespace testsupport {

// Sets (or unsets) one environment variable for the life of the object, then puts back what was
// there before. Only for tests that run while no other thread reads the environment.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, std::optional<std::string> value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace testsupport
