#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A command line from fuzzer bytes: arguments are separated by NUL bytes, as in /proc/*/cmdline,
// so every other byte, invalid UTF-8 included, can appear inside an argument.
inline std::vector<std::string> fuzzedArguments(const uint8_t* data, size_t size) {
  std::vector<std::string> arguments(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back() += static_cast<char>(data[i]);
    }
  }
  return arguments;
}
