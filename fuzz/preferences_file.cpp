// The preferences store on arbitrary file contents: opening never crashes; every value it reads
// is what the file holds; after a write the file reads back as the same values plus the new one,
// so the store never writes what it cannot read again.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_check.h"
#include "platform/preferences.h"

namespace {

namespace fs = std::filesystem;

// One folder for the whole run, in memory when /dev/shm is there: each input is written to it
// afresh, and what the store set aside is cleared away.
const fs::path& folder() {
  static const fs::path made = [] {
    const fs::path base =
        ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "orvix-preferences-fuzz-XXXXXX").string();
    FUZZ_REQUIRE(::mkdtemp(pattern.data()) != nullptr);
    return fs::path(pattern);
  }();
  return made;
}

void writeFile(const fs::path& path, const uint8_t* data, size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  FUZZ_REQUIRE(fd >= 0 && (size == 0 || ::write(fd, data, size) == static_cast<ssize_t>(size)));
  ::close(fd);
}

// The string and number members the store should offer, read with the JSON library directly.
std::map<std::string, platform::Preferences::Value> readable(const nlohmann::json& object) {
  std::map<std::string, platform::Preferences::Value> values;
  for (const auto& [key, value] : object.items()) {
    if (value.is_string()) values[key] = value.get<std::string>();
    if (value.is_number()) values[key] = value.get<double>();
  }
  return values;
}

bool holds(const platform::Preferences& store,
           const std::map<std::string, platform::Preferences::Value>& values) {
  for (const auto& [key, value] : values) {
    if (store.value(key) != value) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path(), ignored);
  const fs::path file = folder() / "preferences.json";
  writeFile(file, data, size);

  // What a reader of the file finds, or nothing when the store should treat it as damage.
  const nlohmann::json document =
      nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);

  platform::Preferences store(folder());
  const bool setAside = fs::exists(folder() / "preferences.json.corrupt");
  std::map<std::string, platform::Preferences::Value> values;
  if (!setAside) {
    FUZZ_REQUIRE(document.is_object());  // else damage was kept as if it were a store
    values = readable(document);
    FUZZ_REQUIRE(holds(store, values));
  }

  FUZZ_REQUIRE(store.set("fuzzedKey", std::string("written")));
  values["fuzzedKey"] = std::string("written");
  FUZZ_REQUIRE(holds(store, values));
  const platform::Preferences reopened(folder());
  FUZZ_REQUIRE(fs::exists(folder() / "preferences.json.corrupt") == setAside);
  FUZZ_REQUIRE(holds(reopened, values));
  return 0;
}
