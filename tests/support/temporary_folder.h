#pragma once

#include <filesystem>
#include <string>

namespace orvix::testing {

// A fresh folder under the system's temporary directory, removed with everything in it when the
// object goes away.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace orvix::testing
