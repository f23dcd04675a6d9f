#pragma once

#include <filesystem>
#include <string>

namespace orvix::testing {

// A fresh, empty folder below `parent` (the system's temporary folder unless told otherwise),
// removed with everything in it when the object goes away.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(
      const std::filesystem::path& parent = std::filesystem::temp_directory_path());
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace orvix::testing
