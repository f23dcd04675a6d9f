#include "platform/process.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

namespace platform {
namespace {

std::mutex argumentsMutex;
std::optional<std::vector<std::string>> replacedArguments;

// /proc/self/cmdline holds the arguments as the kernel passed them, each ended by a NUL.
std::vector<std::string> readOwnArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  std::string current;
  for (const char c : all) {
    if (c == '\0') {
      arguments.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) arguments.push_back(std::move(current));
  return arguments;
}

}  // namespace

std::vector<std::string> launchArguments() {
  std::lock_guard lock(argumentsMutex);
  if (replacedArguments) return *replacedArguments;
  return readOwnArguments();
}

void setLaunchArguments(std::vector<std::string> arguments) {
  std::lock_guard lock(argumentsMutex);
  replacedArguments = std::move(arguments);
}

std::optional<std::string> environmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::filesystem::path> executableFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || executable.empty()) return std::nullopt;
  return executable.parent_path();
}

std::filesystem::path besideExecutable(const std::filesystem::path& path) {
  if (path.is_absolute()) return path;
  const std::optional<std::filesystem::path> folder = executableFolder();
  if (!folder) return path;
  return (*folder / path).lexically_normal();
}

}  // namespace platform
