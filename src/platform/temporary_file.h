#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// A new file of this process's own in the temporary folder ($TMPDIR, else /tmp), open for
// writing. Its name is the prefix, six random characters and the suffix; it is created
// exclusively with mode 0600, so a file or link that another user planted under a name we might
// pick is never opened or followed, and two runs never share a file. Write through
// `descriptor()`, never by reopening the path. Closed (not removed) when the object goes.
class TemporaryFile {
 public:
  // Throws std::system_error when the file cannot be made (no such folder, no permission).
  TemporaryFile(std::string_view prefix, std::string_view suffix);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  int descriptor() const { return descriptor_; }

  // Closes the file, reporting whether everything written reached it; false also when it was
  // already closed.
  bool close();
  // Closes and deletes the file (after a failed write, so no half-written file is left).
  void remove();

 private:
  std::filesystem::path path_;
  int descriptor_ = -1;
};

// The folder temporary files go to: $TMPDIR when set and not empty, else /tmp.
std::filesystem::path temporaryFolder();

}  // namespace platform
