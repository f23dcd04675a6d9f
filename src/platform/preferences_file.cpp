#include "platform/preferences_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/uuid.h"

namespace platform::preferences_file {
namespace {

namespace fs = std::filesystem;

// The kernel's own limit on links followed while resolving one path.
constexpr int maximumLinks = 40;

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  // Closes now, reporting whether the close succeeded (it can report a failed delayed write).
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

std::function<int(WriteStep)>& writeFault() {
  static std::function<int(WriteStep)> fault;
  return fault;
}

// Whether `step` is to fail; if so errno holds the error it fails with.
bool injectedFailure(WriteStep step) {
  const int error = writeFault() ? writeFault()(step) : 0;
  if (error == 0) return false;
  errno = error;
  return true;
}

ssize_t writeStep(int fd, std::string_view bytes) {
  if (const auto& fault = writeFault(); fault) {
    if (const int error = fault(WriteStep::write); error != 0) {
      if (const size_t half = bytes.size() / 2; half > 0) {
        if (::write(fd, bytes.data(), half) < 0) return -1;
      }
      errno = error;
      return -1;
    }
  }
  return ::write(fd, bytes.data(), bytes.size());
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = writeStep(fd, bytes);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

fs::path folderOf(const fs::path& path) {
  const fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

bool fsyncFolder(const fs::path& folder) {
  if (injectedFailure(WriteStep::openFolder)) return false;
  const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.get() >= 0 && !injectedFailure(WriteStep::fsyncFolder) && ::fsync(fd.get()) == 0;
}

bool entryExists(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Renames without ever replacing `to`. Where the file system cannot do that in one step, the name
// is checked first (a race there could replace only an entry created in the instant between).
bool renameWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (entryExists(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::optional<fs::path> followLinks(const fs::path& path) {
  fs::path current = path;
  for (int followed = 0; followed <= maximumLinks; ++followed) {
    std::error_code error;
    if (fs::symlink_status(current, error).type() != fs::file_type::symlink) return current;
    const fs::path target = fs::read_symlink(current, error);
    if (error) return std::nullopt;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return std::nullopt;
}

Contents readFile(const fs::path& path, std::size_t limit) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    return {errno == ENOENT || errno == ENOTDIR ? Found::nothing : Found::notAFile, {}};
  }
  if (!S_ISREG(info.st_mode)) return {Found::notAFile, {}};
  if (static_cast<std::uintmax_t>(info.st_size) > limit) return {Found::tooLarge, {}};

  // O_NONBLOCK: should a FIFO be swapped in after the check, opening it returns at once instead
  // of waiting for a writer. O_NOFOLLOW: the same for a link swapped in.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return {Found::nothing, {}};
    return {errno == ELOOP ? Found::notAFile : Found::unreadable, {}};
  }
  if (::fstat(fd.get(), &info) != 0) return {Found::unreadable, {}};
  if (!S_ISREG(info.st_mode)) return {Found::notAFile, {}};

  // Up to one byte past the limit, so that a file that grew after the check still counts as large.
  Contents contents{Found::text, {}};
  contents.text.reserve(static_cast<std::size_t>(info.st_size) + 1);
  char buffer[16384];
  while (contents.text.size() <= limit) {
    const std::size_t wanted = std::min(sizeof buffer, limit + 1 - contents.text.size());
    const ssize_t n = ::read(fd.get(), buffer, wanted);
    if (n == 0) return contents;
    if (n < 0) {
      if (errno == EINTR) continue;
      return {Found::unreadable, {}};
    }
    contents.text.append(buffer, static_cast<std::size_t>(n));
  }
  return {Found::tooLarge, {}};
}

bool setAside(const fs::path& path, std::string_view suffix) {
  fs::path aside = path;
  aside += suffix;
  if (renameWithoutReplacing(path, aside)) return true;
  int failure = errno;
  // A UUID name is taken only if someone made it on purpose; a few tries are plenty.
  for (int attempt = 0; attempt < 3 && failure == EEXIST; ++attempt) {
    fs::path unique = aside;
    unique += "." + randomUuid();
    if (renameWithoutReplacing(path, unique)) return true;
    failure = errno;
  }
  return failure == ENOENT;
}

bool createPrivateFolders(const fs::path& folder) {
  // The missing folders, innermost first.
  std::vector<fs::path> missing;
  for (fs::path current = folder; !current.empty(); current = current.parent_path()) {
    struct stat info {};
    if (::stat(current.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return false;
      break;
    }
    if (errno != ENOENT) return false;
    missing.push_back(current);
    if (current == current.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool replaceFile(const fs::path& path, std::string_view bytes) {
  const fs::path folder = folderOf(path);
  const fs::path temporary =
      folder / ("." + path.filename().string() + "." + randomUuid() + ".tmp");
  if (injectedFailure(WriteStep::createTemporary)) return false;
  Descriptor fd(
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) return false;
  const bool written =
      writeAll(fd.get(), bytes) && !injectedFailure(WriteStep::fsync) && ::fsync(fd.get()) == 0;
  // The descriptor is closed either way; an injected close failure reports as a real one would.
  const bool closed = fd.close() && !injectedFailure(WriteStep::close);
  if (!closed || !written || injectedFailure(WriteStep::rename) ||
      ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return fsyncFolder(folder);
}

void injectWriteFaults(std::function<int(WriteStep)> fault) {
  writeFault() = std::move(fault);
}

void removeAbandonedTemporaries(const fs::path& path) {
  const std::string prefix = "." + path.filename().string() + ".";
  std::error_code error;
  const auto now = fs::file_time_type::clock::now();
  for (const auto& entry : fs::directory_iterator(folderOf(path), error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
    std::error_code ignored;
    const auto written = entry.last_write_time(ignored);
    if (!ignored && now - written > std::chrono::minutes(1)) fs::remove(entry.path(), ignored);
  }
}

}  // namespace platform::preferences_file
