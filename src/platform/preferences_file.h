#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The file-system steps of the preferences store: finding the file behind a chain of links,
// reading it without ever blocking or following into something that is not a file, moving a
// damaged file out of the way without replacing anything, and replacing the file atomically.
namespace platform::preferences_file {

// No preferences file of an app comes near this; anything larger is damage or an attack.
inline constexpr std::size_t maximumSize = std::size_t{1} << 20;

// What reading the file found.
enum class Found {
  nothing,     // no file (the folder may be missing too)
  text,        // a regular file of at most the size limit, read whole
  tooLarge,    // a regular file over the size limit; not read
  unreadable,  // a regular file that could not be opened or read
  notAFile,    // a folder, pipe, socket, device, or an entry that cannot even be looked at
};

struct Contents {
  Found found = Found::nothing;
  std::string text;  // only for `Found::text`
};

// Where `path` leads: `path` itself when it is not a symbolic link, else the end of its chain of
// links (a relative target is taken from the link's folder). The end need not exist. Nothing for
// a loop, a chain of more than 40 links, or a link that cannot be read.
std::optional<std::filesystem::path> followLinks(const std::filesystem::path& path);

// Reads `path`, which must not itself be a link (see followLinks), reading at most `limit`
// bytes. Opening never blocks (a FIFO has no writer to wait for) and never follows a link planted
// after the check; only a regular file is read.
Contents readFile(const std::filesystem::path& path, std::size_t limit = maximumSize);

// Renames `path` to `path` + `suffix`, or, when that name is taken by anything at all (a dangling
// link too), to `path` + `suffix` + "." + a random UUID. Never replaces an existing entry. True
// when `path` is out of the way: renamed, or already gone.
bool setAside(const std::filesystem::path& path, std::string_view suffix);

// Creates `folder` and each missing folder above it with mode 0700. True when `folder` is a folder
// afterwards (it may have existed before).
bool createPrivateFolders(const std::filesystem::path& folder);

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old or the new file:
// a temporary file (mode 0600) in the same folder, written, flushed and fsynced, renamed over
// `path`, and the folder fsynced.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes);

// The steps of replaceFile, in the order it takes them.
enum class WriteStep {
  createTemporary,  // open(O_CREAT | O_EXCL) of the temporary file
  write,            // each write() of the bytes
  fsync,            // fsync() of the temporary file
  close,            // close() of the temporary file, which can report a delayed write error
  rename,           // rename() over the file
  openFolder,       // open() of the folder, to fsync it
  fsyncFolder,      // fsync() of the folder
};

// A seam for tests of failing storage: from now on `fault` is asked before each step of
// replaceFile and returns 0 to let the step run, or an errno value (ENOSPC, EIO, EACCES, ...)
// that the step then fails with as the system call would. A failing write first writes half of
// what it was given, as a disk that fills up does. An empty function, the default, injects
// nothing. Change it only while no write is running.
void injectWriteFaults(std::function<int(WriteStep)> fault);

// A writer killed between creating its temporary file and renaming it leaves the file behind.
// Removes such leftovers of `path` once they are clearly not being written any more.
void removeAbandonedTemporaries(const std::filesystem::path& path);

}  // namespace platform::preferences_file
