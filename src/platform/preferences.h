#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// A per-app key-value store kept as one JSON object in `preferences.json`.
//
// Contract:
// - Keys keep their types: a string stays a string, a number stays a (double) number.
// - Every write replaces the file atomically (temporary file in the same folder, flush, fsync,
//   rename, fsync of the folder), so a crash at any moment leaves either the old or the new file.
// - The file is created with mode 0600; the folder with 0700 when it has to be made.
// - A missing or unreadable file reads as empty. A file that does not parse as a JSON object is
//   renamed aside with a `.corrupt` suffix (never overwritten) and the store starts empty.
// - Values of other JSON types (booleans, arrays, ...) written by someone else are kept on
//   rewrite but are not readable through this interface.
class Preferences {
 public:
  using Value = std::variant<std::string, double>;

  // Opens the store in `folder` (created on first write) and reads it once.
  explicit Preferences(std::filesystem::path folder);

  // `$XDG_CONFIG_HOME/<appName>` when that variable holds an absolute path, else
  // `$HOME/.config/<appName>` (the account's home folder when HOME is unset or relative).
  static std::filesystem::path standardFolder(std::string_view appName);

  std::optional<std::string> string(std::string_view key) const;
  std::optional<double> number(std::string_view key) const;
  std::optional<Value> value(std::string_view key) const;

  // Store a value and write the file. Returns false when the file could not be written; the value
  // is then still held in memory for the rest of the run. A number that is not finite is refused
  // (JSON cannot hold it) and nothing changes.
  bool set(std::string_view key, std::string value);
  bool set(std::string_view key, double value);

  const std::filesystem::path& file() const { return file_; }

 private:
  bool write();

  std::filesystem::path folder_;
  std::filesystem::path file_;
  void index();

  std::string document_;                              // the JSON object as written to the file
  std::map<std::string, Value, std::less<>> values_;  // its string and number members
};

}  // namespace platform
