#pragma once

#include <string>

namespace platform {

// A random (version 4, RFC 9562 variant) UUID from the operating system's secure random source,
// in canonical upper-case form: 8-4-4-4-12 hexadecimal digits, 36 characters.
std::string randomUuid();

}  // namespace platform
