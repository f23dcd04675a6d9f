#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the run as a finding when `holds` is false, naming the broken property and its line so
// that a crash file reads at once.
#define FUZZ_REQUIRE(holds)                                                               \
  do {                                                                                    \
    if (!(holds)) {                                                                       \
      std::fprintf(stderr, "property broken at %s:%d: %s\n", __FILE__, __LINE__, #holds); \
      std::abort();                                                                       \
    }                                                                                     \
  } while (false)
