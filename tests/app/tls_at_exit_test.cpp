// The app ends while its network thread holds libcurl and OpenSSL: the thread is never joined, so
// nothing may clean TLS up under it at exit. (This program does not link OpenSSL itself, as the app
// does not: OpenSSL is first set up by the network thread, as in the app.)

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <future>

#include "api/api_error.h"
#include "api/network_thread.h"

namespace orvix {
namespace {

// Whether OpenSSL still works, asked at exit: after its own exit clean-up it refuses to set up
// again.
bool openSslStillWorks() {
  void* crypto = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (crypto == nullptr) return true;  // libcurl on another TLS library
  using InitCrypto = int (*)(std::uint64_t, const void*);
  const auto init = reinterpret_cast<InitCrypto>(dlsym(crypto, "OPENSSL_init_crypto"));
  return init == nullptr || init(0, nullptr) == 1;
}

// Exits once the network thread has set libcurl up. A handler registered before the thread started
// runs after anything its set-up registered, and says in the exit status whether OpenSSL had been
// cleaned up by then, under a thread that may still be setting it up or using it.
[[noreturn]] void exitOnceTheNetworkIsUp() {
  std::atexit([] {
    if (!openSslStillWorks()) _exit(3);
  });
  std::promise<void> done;
  NetworkThread::shared().start(
      []() -> Result<HttpTransfer> {
        return ApiError{"Test", 1, "no transfer"};
      },
      [&done](Result<HttpResponse>) { done.set_value(); });
  done.get_future().wait();
  std::exit(0);
}

TEST(AppExitDeathTest, TlsIsNotCleanedUpUnderTheNetworkThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exitOnceTheNetworkIsUp(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvix
