#pragma once

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace platform {

// Runs `body` in a child process, which is killed if it takes longer than `seconds`, and says how
// it ended: "exit <code>", "still running after <seconds> s" or "killed by signal <number>".
inline std::string runInChild(const std::function<int()>& body, unsigned seconds) {
  const pid_t child = ::fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    ::alarm(seconds);
    int code = 99;
    try {
      code = body();
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return "waitpid failed";
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WTERMSIG(status) == SIGALRM) return "still running after " + std::to_string(seconds) + " s";
  return "killed by signal " + std::to_string(WTERMSIG(status));
}

// The account a root test run gives up its powers to: "nobody", or its usual ids.
struct UnprivilegedAccount {
  uid_t user = 65534;
  gid_t group = 65534;
};

inline UnprivilegedAccount unprivilegedAccount() {
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return {};
  return {nobody->pw_uid, nobody->pw_gid};
}

// In a child of a root run: becomes `account` for good, supplementary groups dropped first so
// that none of root's remain. A process that is not root stays as it is. False when it failed.
inline bool dropPrivileges(const UnprivilegedAccount& account = unprivilegedAccount()) {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(account.group) == 0 &&
         ::setuid(account.user) == 0 && ::setuid(0) != 0;
}

}  // namespace platform
