#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The process's launch arguments; element 0 is the executable's path. Read from the running
// process itself unless a tool replaced them with `setLaunchArguments` (the preview command
// passes the app's arguments that way).
std::vector<std::string> launchArguments();
void setLaunchArguments(std::vector<std::string> arguments);

// An environment variable of the process, or nothing when it is not set.
std::optional<std::string> environmentVariable(const std::string& name);

}  // namespace platform
