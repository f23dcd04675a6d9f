#include "platform/wall_clock.h"

#include <chrono>

namespace platform {

double secondsSince1970() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count();
}

}  // namespace platform
