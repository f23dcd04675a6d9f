#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace orvix::testing {

// The programs this build made, run by the tests as a user would run them.
inline const std::filesystem::path orvixBinary =
    std::filesystem::path(ORVIX_BINARY_DIR) / "src" / "orvix";
inline const std::filesystem::path previewBinary =
    std::filesystem::path(ORVIX_BINARY_DIR) / "src" / "orvix-preview";

// How a program run by runProgram ended, and what it wrote.
struct ProgramRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

// Limits set in the child before it starts the program (setrlimit); RLIM_INFINITY leaves one as
// this process has it.
struct ResourceLimits {
  rlim_t stackBytes = RLIM_INFINITY;         // RLIMIT_STACK
  rlim_t addressSpaceBytes = RLIM_INFINITY;  // RLIMIT_AS
  // RLIMIT_FSIZE. A write past it then fails with EFBIG, as one on a full disk fails, rather than
  // ending the program with SIGXFSZ (which the child ignores).
  rlim_t fileSizeBytes = RLIM_INFINITY;
};

// Runs `program` with `arguments` (no shell involved) and waits for it. The child gets this
// process's environment without the variables named in `removed`, plus `added`, and `limits`.
ProgramRun runProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments,
                      const std::set<std::string>& removed = {},
                      const std::map<std::string, std::string>& added = {},
                      const ResourceLimits& limits = {});

// The variables that announce a display; removing them makes a program run headless.
const std::set<std::string>& displayVariables();

}  // namespace orvix::testing
