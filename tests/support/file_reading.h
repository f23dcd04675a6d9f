#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace orvix::testing {

// Every byte of `file`; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);

// Width and height from a PNG's header, or nothing when the file is not a PNG.
std::optional<std::array<uint32_t, 2>> pngSize(const std::filesystem::path& file);

}  // namespace orvix::testing
