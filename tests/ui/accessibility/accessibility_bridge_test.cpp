/*
 * Checks that the accessibility bridge is tried only when the environment points at a bus, and
 * that without one it stays idle. The first test builds a temporary runtime folder holding an
 * empty folder, a folder with a bound unix socket named bus, and a folder with a directory at that
 * name. For each case it sets the bus variables with ScopedEnvironment and compares
 * accessibilityBusMayBeThere with the expected answer. The second test clears those variables,
 * runs a few frames through a bridge, and checks that it does not connect, does not map the ATK
 * bridge library and does not rebuild the view tree.
 */
#include "ui/accessibility/accessibility_bridge.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

// Sets the named variables for the life of the object, and puts back what was there.
class ScopedEnvironment {
 public:
  // Each name's old value is saved before it is changed, so the destructor can put it back. An
  // empty optional means unset, both for the wanted value and for the saved one. Names are kept as
  // pointers, so they must stay valid until the destructor runs.
  explicit ScopedEnvironment(std::vector<std::pair<const char*, std::optional<std::string>>> set) {
    for (const auto& [name, value] : set) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }
  // Puts back each saved value, and unsets names that were unset before.
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// A listening unix socket where a session bus would have its own.
class FakeBusSocket {
 public:
  // The path is copied with room left for the terminating zero, so a path longer than sun_path is
  // cut short. Binding creates the socket file at the path, and that file is what the bus check
  // looks for.
  explicit FakeBusSocket(const std::filesystem::path& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  // Closing the descriptor leaves the socket file in place; the test's remove_all deletes it.
  ~FakeBusSocket() { close(fd_); }

 private:
  int fd_;
};

TEST(AccessibilityBus, OnlyAnEnvironmentThatNamesABusIsAskedForOne) {
  // The folder is named by the process id, so separate test processes do not share it.
  const std::filesystem::path runtime =
      std::filesystem::temp_directory_path() / ("orvix-bus-" + std::to_string(getpid()));
  std::filesystem::create_directories(runtime);
  const std::filesystem::path empty = runtime / "empty";
  std::filesystem::create_directories(empty);
  const std::filesystem::path withBus = runtime / "with-bus";
  std::filesystem::create_directories(withBus);
  FakeBusSocket socket(withBus / "bus");
  // A directory stands where the socket would be, so this case checks what kind of file is there
  // and not only that something exists.
  std::filesystem::create_directories(runtime / "folder-named-bus" / "bus");

  struct Case {
    const char* what;
    std::optional<std::string> session;
    std::optional<std::string> accessibility;
    std::optional<std::string> runtimeFolder;
    std::optional<std::string> disabled;
    bool expected;
  };
  // "turned off" sets NO_AT_BRIDGE while a session address and a socket are both present, and it
  // still expects false. "an empty address" expects an empty session address to count as naming
  // nothing.
  const Case cases[] = {
      {"nothing named", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
      {"a runtime folder without a bus", std::nullopt, std::nullopt, empty.string(), std::nullopt,
       false},
      {"a folder where the socket would be", std::nullopt, std::nullopt,
       (runtime / "folder-named-bus").string(), std::nullopt, false},
      {"the session bus's socket", std::nullopt, std::nullopt, withBus.string(), std::nullopt,
       true},
      {"a session bus address", "unix:path=/nowhere", std::nullopt, std::nullopt, std::nullopt,
       true},
      {"an accessibility bus address", std::nullopt, "unix:path=/nowhere", std::nullopt,
       std::nullopt, true},
      {"turned off", "unix:path=/nowhere", std::nullopt, withBus.string(), "1", false},
      {"an empty address", "", std::nullopt, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    // The four variables are set anew on each pass, and unset ones are removed, so one case's
    // values never reach the next.
    const ScopedEnvironment environment({{"DBUS_SESSION_BUS_ADDRESS", c.session},
                                         {"AT_SPI_BUS_ADDRESS", c.accessibility},
                                         {"XDG_RUNTIME_DIR", c.runtimeFolder},
                                         {"NO_AT_BRIDGE", c.disabled}});
    // Streaming c.what names the case that failed.
    EXPECT_EQ(accessibilityBusMayBeThere(), c.expected) << c.what;
  }
  std::filesystem::remove_all(runtime);
}

TEST(AccessibilityBridge, WithoutABusNothingIsLoadedOrStartedAndFramesCostNothing) {
  // With all three bus variables unset, the first test's "nothing named" case says no bus is
  // expected.
  const ScopedEnvironment environment({{"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                                       {"AT_SPI_BUS_ADDRESS", std::nullopt},
                                       {"XDG_RUNTIME_DIR", std::nullopt}});
  TestDriver driver(VStack({Text("Hello"), Button(Text("Go"), [] {})}));
  // The build count is taken after the driver's first build, so any later build caused by the
  // bridge would raise it.
  const int builds = driver.runtime().buildCount();
  AccessibilityBridge bridge("Window", driver.runtime(), {});
  // Several frames are run so that repeated frameDrawn and pump calls are also shown to do
  // nothing.
  for (int frame = 0; frame < 3; ++frame) {
    bridge.frameDrawn();
    bridge.pump();
  }
  EXPECT_FALSE(bridge.connected());
  // With RTLD_NOLOAD, dlopen returns null unless the library is already loaded in the process, so
  // this shows it was never mapped.
  EXPECT_EQ(dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr)
      << "the bridge library is not even mapped";
  EXPECT_EQ(driver.runtime().buildCount(), builds) << "the tree is not read";
}

}  // namespace
}  // namespace ui
