#include "platform/preferences.h"

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/preferences_file.h"
#include "platform/utf8_text.h"

namespace platform {

using Json = nlohmann::json;
namespace file = preferences_file;

struct Preferences::Document {
  Json object = Json::object();
};

namespace {

// Deeper than any preferences file this app writes; a deeper one is damage or an attack, and
// refusing it keeps every copy and serialisation of the document shallow.
constexpr int maximumDepth = 64;

struct NestedTooDeep {};

// The file's JSON object, or nothing when the text is not one. Parsing stops at the first array
// or object nested deeper than `maximumDepth`, before anything deeper is built.
std::optional<Json> parseObject(const std::string& text) {
  // No JSON text holds a NUL byte, and the parser takes one for the end of its input: a file
  // with an object before a NUL would read as valid, and its bytes after the NUL would be lost
  // on the next write.
  if (text.find('\0') != std::string::npos) return std::nullopt;
  const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
    // `depth` counts the containers around the one that starts, so the top level is 0.
    const bool starts =
        event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (starts && depth >= maximumDepth) throw NestedTooDeep{};
    return true;
  };
  try {
    Json parsed = Json::parse(text, limitDepth, /*allow_exceptions=*/false);
    if (parsed.is_object()) return parsed;
  } catch (const NestedTooDeep&) {
  }
  return std::nullopt;
}

}  // namespace

Preferences::Preferences(std::filesystem::path folder)
    : folder_(std::move(folder)),
      file_(folder_ / "preferences.json"),
      document_(std::make_unique<Document>()) {
  const std::optional<std::filesystem::path> target = file::followLinks(file_);
  if (!target) return;  // a loop of links: nothing to read, and writes fail
  file::removeAbandonedTemporaries(*target);
  const file::Contents contents = file::readFile(*target);
  switch (contents.found) {
    case file::Found::nothing:
    case file::Found::notAFile:
      return;
    case file::Found::unreadable:
      // A read error must not look like an empty file: that would replace the file on the next
      // write and lose everything in it.
      unreadableFileInTheWay_ = true;
      return;
    case file::Found::text:
      if (std::optional<Json> object = parseObject(contents.text)) {
        document_->object = std::move(*object);
        return;
      }
      break;
    case file::Found::tooLarge:
      break;
  }
  // Keep the damaged file for inspection instead of overwriting it on the next write.
  file::setAside(*target, ".corrupt");
}

Preferences::~Preferences() = default;
Preferences::Preferences(Preferences&&) noexcept = default;
Preferences& Preferences::operator=(Preferences&&) noexcept = default;

std::filesystem::path Preferences::standardFolder(std::string_view appName) {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / appName;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".config" / appName;
  // No usable HOME: the account's own home folder, never a folder others can write to.
  if (const passwd* account = ::getpwuid(::getuid()); account != nullptr && account->pw_dir) {
    return std::filesystem::path(account->pw_dir) / ".config" / appName;
  }
  return std::filesystem::current_path() / ".config" / appName;
}

std::optional<Preferences::Value> Preferences::value(std::string_view key) const {
  const auto member = document_->object.find(key);
  if (member == document_->object.end()) return std::nullopt;
  if (member->is_string()) return member->get<std::string>();
  if (member->is_number()) return member->get<double>();
  return std::nullopt;
}

std::optional<std::string> Preferences::string(std::string_view key) const {
  const std::optional<Value> v = value(key);
  if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
  return std::get<std::string>(*v);
}

std::optional<double> Preferences::number(std::string_view key) const {
  const std::optional<Value> v = value(key);
  if (!v || !std::holds_alternative<double>(*v)) return std::nullopt;
  return std::get<double>(*v);
}

bool Preferences::storable(std::string_view key, const Value& value) {
  // JSON text is UTF-8: other bytes could not be written at all. JSON has no NaN or infinity:
  // storing one would read back as nothing.
  if (!isValidUtf8(key)) return false;
  if (const auto* text = std::get_if<std::string>(&value)) return isValidUtf8(*text);
  return std::isfinite(std::get<double>(value));
}

bool Preferences::set(std::string_view key, std::string value) {
  return setAll({{key, std::move(value)}});
}

bool Preferences::set(std::string_view key, double value) {
  return setAll({{key, value}});
}

bool Preferences::setAll(std::initializer_list<Entry> entries) {
  for (const auto& [key, value] : entries) {
    if (!storable(key, value)) return false;
  }
  for (const auto& [key, value] : entries) {
    Json& member = document_->object[std::string(key)];
    std::visit([&member](const auto& v) { member = v; }, value);
  }
  return write();
}

bool Preferences::write() {
  // Through a link the file it leads to is replaced, so that the link stays.
  const std::optional<std::filesystem::path> target = file::followLinks(file_);
  if (!target) return false;
  // Only the store's own folder is made; a link into a missing folder fails.
  if (*target == file_ && !file::createPrivateFolders(folder_)) return false;

  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(*target, error);
  if (std::filesystem::exists(status)) {
    // A folder, FIFO or device in the file's place was not made by this store: leave it.
    if (!std::filesystem::is_regular_file(status)) return false;
    if (unreadableFileInTheWay_ && !file::setAside(*target, ".unreadable")) return false;
  }
  unreadableFileInTheWay_ = false;
  return file::replaceFile(*target, document_->object.dump() + "\n");
}

}  // namespace platform
