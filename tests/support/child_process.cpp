#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/file_reading.h"
#include "support/temporary_folder.h"

extern char** environ;

namespace orvix::testing {
namespace {

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

ProgramRun runProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments,
                      const std::set<std::string>& removed,
                      const std::map<std::string, std::string>& added,
                      const ResourceLimits& limits) {
  const TemporaryFolder streams;
  const std::string outPath = streams.path() / "stdout";
  const std::string errPath = streams.path() / "stderr";

  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable(*entry);
    const std::string name = variable.substr(0, variable.find('='));
    if (removed.contains(name) || added.contains(name)) continue;
    environment.push_back(variable);
  }
  for (const auto& [name, value] : added) environment.push_back(name + "=" + value);

  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> argvPointers = pointers(argv);
  std::vector<char*> environmentPointers = pointers(environment);

  pid_t child = 0;
  if (limits.stackBytes != RLIM_INFINITY || limits.addressSpaceBytes != RLIM_INFINITY ||
      limits.fileSizeBytes != RLIM_INFINITY) {
    // posix_spawn cannot set limits, so fork; the child makes only async-signal-safe calls.
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0 || err < 0) {
      if (out >= 0) ::close(out);
      if (err >= 0) ::close(err);
      throw std::runtime_error("cannot capture the output of " + program.string());
    }
    const rlimit stack{limits.stackBytes, limits.stackBytes};
    const rlimit addressSpace{limits.addressSpaceBytes, limits.addressSpaceBytes};
    const rlimit fileSize{limits.fileSizeBytes, limits.fileSizeBytes};
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    child = ::fork();
    if (child == 0) {
      const bool limited =
          (limits.stackBytes == RLIM_INFINITY || ::setrlimit(RLIMIT_STACK, &stack) == 0) &&
          (limits.addressSpaceBytes == RLIM_INFINITY ||
           ::setrlimit(RLIMIT_AS, &addressSpace) == 0) &&
          (limits.fileSizeBytes == RLIM_INFINITY || (::sigaction(SIGXFSZ, &ignore, nullptr) == 0 &&
                                                     ::setrlimit(RLIMIT_FSIZE, &fileSize) == 0));
      if (limited && ::dup2(out, 1) == 1 && ::dup2(err, 2) == 2) {
        ::execve(argvPointers[0], argvPointers.data(), environmentPointers.data());
      }
      ::_exit(127);
    }
    ::close(out);
    ::close(err);
    if (child < 0) throw std::runtime_error("cannot start " + program.string());
  } else {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const int spawned = posix_spawn(&child, argvPointers[0], &actions, nullptr, argvPointers.data(),
                                    environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + program.string());
  }
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);

  ProgramRun run;
  run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
  run.out = readFile(outPath);
  run.err = readFile(errPath);
  return run;
}

const std::set<std::string>& displayVariables() {
  static const std::set<std::string> names{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  return names;
}

}  // namespace orvix::testing
