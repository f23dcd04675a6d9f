#include "platform/temporary_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "platform/process.h"

namespace platform {

std::filesystem::path temporaryFolder() {
  const std::optional<std::string> folder = environmentVariable("TMPDIR");
  return folder && !folder->empty() ? std::filesystem::path(*folder) : "/tmp";
}

TemporaryFile::TemporaryFile(std::string_view prefix, std::string_view suffix) {
  std::string name = (temporaryFolder() / prefix).string();
  name += "XXXXXX";
  name += suffix;
  // mkostemps opens with O_CREAT | O_EXCL: an existing name, a dangling link included, is never
  // opened, and it tries fresh names until one is free.
  descriptor_ = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (descriptor_ < 0) {
    throw std::system_error(errno, std::generic_category(), "cannot create a file in " + name);
  }
  path_ = name;
}

TemporaryFile::~TemporaryFile() {
  close();
}

bool TemporaryFile::close() {
  if (descriptor_ < 0) return false;
  const int descriptor = descriptor_;
  descriptor_ = -1;
  // After close fails the descriptor is gone all the same; retrying could close another file.
  return ::close(descriptor) == 0;
}

void TemporaryFile::remove() {
  close();
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

}  // namespace platform
