#pragma once

#include <string>

namespace orvix::testing {

// `plain` compressed by zlib at its best compression in the given window format: 15 + 16 gzip,
// 15 zlib, -15 bare deflate.
std::string zlibCompressed(const std::string& plain, int windowBits);

}  // namespace orvix::testing
