#include "platform/preferences.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/uuid.h"

namespace platform {
namespace {

using Json = nlohmann::json;

// Reads the whole file; nullopt when it is missing, is not a regular file or cannot be read. A
// read error must not look like an empty (and so corrupt) file, or the store would set aside a
// file it merely failed to read.
std::optional<std::string> readFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    text.emplace();
    char buffer[8192];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        text.reset();
        break;
      }
      text->append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return text;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool fsyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

Json parseObject(const std::string& text) {
  Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  return parsed.is_object() ? parsed : Json(Json::value_t::discarded);
}

// A writer killed between creating its temporary file and renaming it leaves the file behind.
// Remove such leftovers once they are clearly not being written any more.
void removeAbandonedTemporaries(const std::filesystem::path& folder) {
  std::error_code error;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(".preferences.json.") || !name.ends_with(".tmp")) continue;
    std::error_code ignored;
    const auto written = entry.last_write_time(ignored);
    if (!ignored && now - written > std::chrono::minutes(1)) {
      std::filesystem::remove(entry.path(), ignored);
    }
  }
}

}  // namespace

Preferences::Preferences(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / "preferences.json"), document_("{}") {
  removeAbandonedTemporaries(folder_);
  const std::optional<std::string> text = readFile(file_);
  if (!text) return;
  if (!parseObject(*text).is_discarded()) {
    document_ = *text;
    index();
    return;
  }
  // Keep the damaged file for inspection instead of overwriting it on the next write.
  std::error_code ignored;
  std::filesystem::path aside = file_;
  aside += ".corrupt";
  if (std::filesystem::exists(aside, ignored)) {
    aside += "." + randomUuid();
  }
  std::filesystem::rename(file_, aside, ignored);
}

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

void Preferences::index() {
  values_.clear();
  // Held in a named object: a range-for over `items()` of a temporary would run on a destroyed one.
  const Json object = Json::parse(document_);
  for (const auto& [key, member] : object.items()) {
    if (member.is_string()) values_.emplace(key, member.get<std::string>());
    if (member.is_number()) values_.emplace(key, member.get<double>());
  }
}

std::optional<Preferences::Value> Preferences::value(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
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

bool Preferences::set(std::string_view key, std::string value) {
  Json object = Json::parse(document_);
  object[std::string(key)] = value;
  document_ = object.dump(2);
  values_.insert_or_assign(std::string(key), std::move(value));
  return write();
}

bool Preferences::set(std::string_view key, double value) {
  // JSON has no NaN or infinity: storing one would read back as nothing.
  if (!std::isfinite(value)) return false;
  Json object = Json::parse(document_);
  object[std::string(key)] = value;
  document_ = object.dump(2);
  values_.insert_or_assign(std::string(key), value);
  return write();
}

bool Preferences::write() {
  std::error_code error;
  if (!std::filesystem::exists(folder_, error)) {
    std::filesystem::create_directories(folder_, error);
    if (error) return false;
    ::chmod(folder_.c_str(), 0700);
  }
  std::filesystem::path temporary = folder_ / (".preferences.json." + randomUuid() + ".tmp");
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = writeAll(fd, document_) && writeAll(fd, "\n") && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), file_.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return fsyncFolder(folder_);
}

}  // namespace platform
