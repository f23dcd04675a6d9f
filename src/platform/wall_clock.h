#pragma once

namespace platform {

// The wall clock as seconds since 1970-01-01 00:00:00 UTC, with fractions.
double secondsSince1970();

}  // namespace platform
