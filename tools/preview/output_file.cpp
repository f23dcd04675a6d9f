#include "output_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// The process's file creation mask, read without changing it: umask() can only be read by
// setting it, and files that other threads create in that instant would get the wrong mode.
mode_t creationMask() {
  mode_t mask = 022;
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      unsigned value = 0;
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value);
        break;
      }
    }
    std::fclose(status);
  }
  return mask;
}

mode_t modeFor(const std::filesystem::path& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  return 0666 & ~creationMask();
}

}  // namespace

bool writeAllTo(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool writeOutputFile(const std::filesystem::path& target, const std::function<bool(int)>& write) {
  const std::filesystem::path folder =
      target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  // A short name of its own, whatever the target's length; hidden, as a file being written is no
  // result yet.
  std::string name = (folder / ".orvix-preview-XXXXXX").string();
  const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool written =
      ::fchmod(descriptor, modeFor(target)) == 0 && write(descriptor) && ::fsync(descriptor) == 0;
  // Closed whatever happened; a failed close may mean that the data never reached the disk.
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed || ::rename(name.c_str(), target.c_str()) != 0) {
    ::unlink(name.c_str());
    return false;
  }
  return true;
}
