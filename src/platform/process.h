#pragma once

#include <filesystem>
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

// The folder of the running program's executable (symbolic links resolved), or nothing when the
// system does not say.
std::optional<std::filesystem::path> executableFolder();

// `path` read relative to the running program's folder, so that a program finds the data
// installed beside it (for example "../share/...") wherever its prefix was moved to. An absolute
// `path` comes back unchanged, and so does a relative one when the folder is unknown.
std::filesystem::path besideExecutable(const std::filesystem::path& path);

}  // namespace platform
