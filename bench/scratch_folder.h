#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

// A preferences folder of the benchmark's own, made fresh and removed afterwards.
struct ScratchPreferencesFolder {
  ScratchPreferencesFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvix-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~ScratchPreferencesFolder() { std::filesystem::remove_all(path); }
  ScratchPreferencesFolder(const ScratchPreferencesFolder&) = delete;
  ScratchPreferencesFolder& operator=(const ScratchPreferencesFolder&) = delete;
  std::filesystem::path path;
};
