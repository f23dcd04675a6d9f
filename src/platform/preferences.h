#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace platform {

// A per-app key-value store kept as one JSON object in `preferences.json`.
//
// Contract:
// - Keys keep their types: a string stays a string, a number stays a (double) number.
// - Every write replaces the file atomically (temporary file in the same folder, flush, fsync,
//   rename, fsync of the folder), so a crash at any moment leaves either the old or the new file.
//   The file is written as compact JSON.
// - The file is created with mode 0600; folders that have to be made get mode 0700.
// - When `preferences.json` is a symbolic link (as dotfile managers make), the file it leads to is
//   read and replaced, in that file's folder, and the link stays.
// - A missing file reads as empty. So does one that is not a regular file (a folder, a FIFO, ...):
//   opening never blocks on it, and it is never replaced, so writes fail while it is there.
// - A regular file that cannot be read also reads as empty; it is never destroyed: the first write
//   renames it aside with an `.unreadable` suffix before writing a new file.
// - A file that is corrupt (not a JSON object, holding a NUL byte anywhere, larger than 1 MB, or
//   nested more than 64 levels deep, which no real preferences file is) is renamed aside with a
//   `.corrupt` suffix and the store starts empty.
// - A file set aside is never overwritten: when the name is taken (by anything, a dangling link
//   too), a random UUID is appended.
// - Values of other JSON types (booleans, arrays, ...) written by someone else are kept on
//   rewrite but are not readable through this interface.
class Preferences {
 public:
  using Value = std::variant<std::string, double>;
  using Entry = std::pair<std::string_view, Value>;

  // Opens the store in `folder` (created on first write) and reads it once.
  explicit Preferences(std::filesystem::path folder);
  ~Preferences();
  Preferences(Preferences&&) noexcept;
  Preferences& operator=(Preferences&&) noexcept;

  // `$XDG_CONFIG_HOME/<appName>` when that variable holds an absolute path, else
  // `$HOME/.config/<appName>` (the account's home folder when HOME is unset or relative).
  static std::filesystem::path standardFolder(std::string_view appName);

  std::optional<std::string> string(std::string_view key) const;
  std::optional<double> number(std::string_view key) const;
  std::optional<Value> value(std::string_view key) const;

  // Store a value and write the file. Returns false when the file could not be written; the value
  // is then still held in memory for the rest of the run. A number that is not finite, or a key or
  // text that is not valid UTF-8, is refused (JSON cannot hold it) and nothing changes.
  bool set(std::string_view key, std::string value);
  bool set(std::string_view key, double value);

  // Store several values with one write of the file: a crash leaves all of them stored or none,
  // and the write costs what one `set` does. Returns false when the file could not be written;
  // the values are then still held in memory for the rest of the run. When any entry would be
  // refused by `set`, all of them are and nothing changes.
  bool setAll(std::initializer_list<Entry> entries);

  const std::filesystem::path& file() const { return file_; }

 private:
  struct Document;

  static bool storable(std::string_view key, const Value& value);
  bool write();

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::unique_ptr<Document> document_;  // the JSON object as read and as written
  bool unreadableFileInTheWay_ = false;
};

}  // namespace platform
