// The client against servers that misbehave on purpose: every request ends with a typed error
// (or, where the server is merely odd, with the right answer) within its limit plus 10 %, the
// interface thread is never held up, other requests go on, and nothing is left behind.
#include <curl/curl.h>
#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "api/orvix_mobile_api.h"
#include "api_client_fixture.h"
#include "platform/background_work.h"
#include "platform/main_executor.h"
#include "support/drip_server.h"
#include "support/loopback_server.h"

namespace orvix {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::DripScript;
using testsupport::DripServer;
using testsupport::LoopbackServer;
using testsupport::Misbehaviour;

constexpr auto requestTimeout = 1000ms;
constexpr auto eventDeadline = 2000ms;
constexpr auto activityDeadline = 1500ms;
// What an interface thread may spend in one call before a frame is late.
constexpr auto frameBudget = 16ms;
// How late a loaded machine may wake the threads that carry an outcome back.
constexpr auto schedulingAllowance = 100ms;

// ThreadSanitizer slows every thread several times over, so under it this test looks for races
// and checks every outcome, and leaves the clock to the other builds.
#if defined(__SANITIZE_THREAD__)
constexpr bool timesChecked = false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool timesChecked = false;
#else
constexpr bool timesChecked = true;
#endif
#else
constexpr bool timesChecked = true;
#endif
// The healthy request beside the hostile one shares the network thread; where the clock is not
// checked it gets room to finish, so that only a failure, not slowness, fails the test.
constexpr auto calmTimeout = timesChecked ? requestTimeout : requestTimeout * 10;

const std::string activityBody = R"({"ok":true,"events":[],"rampOrders":[],"error":"trailed"})";

std::string response(const std::string& statusLine, const std::string& fields,
                     const std::string& body) {
  return "HTTP/1.1 " + statusLine + "\r\n" + fields +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string chunkedWithTrailers(const std::string& body) {
  char size[32];
  std::snprintf(size, sizeof size, "%zx", body.size());
  return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
         "Trailer: X-Checksum, X-Note\r\n\r\n" +
         std::string(size) + "\r\n" + body +
         "\r\n0\r\nX-Checksum: 1234\r\nX-Note: " + std::string(2000, 'n') + "\r\n\r\n";
}

// A response whose small gzip body inflates to `expandsTo` bytes. A bomb that states its size in
// its trailer is refused on sight; one that `lies` (states 1000 bytes) has to be inflated up to the
// bound, on the thread that asked for it.
std::string gzipBomb(size_t expandsTo, bool lies = false) {
  const std::string zeros(expandsTo, '\0');
  std::string squeezed;
  httplib::detail::gzip_compressor compressor;
  const bool done =
      compressor.compress(zeros.data(), zeros.size(), true, [&](const char* data, size_t n) {
        squeezed.append(data, n);
        return true;
      });
  if (!done) throw std::runtime_error("gzip failed");
  if (lies) squeezed.replace(squeezed.size() - 4, 4, std::string("\xe8\x03\0\0", 4));
  return response("200 OK", "Content-Type: application/json\r\nContent-Encoding: gzip\r\n",
                  squeezed);
}

size_t threadCount() {
  size_t count = 0;
  if (DIR* tasks = ::opendir("/proc/self/task")) {
    while (const dirent* entry = ::readdir(tasks)) count += entry->d_name[0] != '.';
    ::closedir(tasks);
  }
  return count;
}

// What a case expects: success, or an error of the "CURLE" domain with `code` whose description
// holds `detail`, or a cancellation.
struct Expected {
  enum class Kind { success, curlError, cancelled } kind;
  int code = 0;
  std::string detail;
};

struct HostileCase {
  std::string name;
  std::function<DripScript(int otherPort)> script;
  bool track;  // else activity
  Expected expected;
  // The limit the outcome must come within (plus 10 % and a scheduling allowance), and whether it
  // may not come earlier.
  std::chrono::milliseconds limit;
  bool takesTheWholeLimit = false;
  std::optional<std::chrono::milliseconds> cancelAfter;
  bool clientCloses = true;  // false where a finished exchange may leave a connection for reuse
};

DripScript script(Misbehaviour misbehaviour, std::string raw = {}) {
  return DripScript{misbehaviour, 50ms, 30s, std::move(raw)};
}

class HostileServer : public ::testing::Test {
 protected:
  platform::BackgroundWork pool{2};
  platform::MainExecutor interface;
};

TEST_F(HostileServer, EveryRequestEndsInTimeWithoutHoldingTheInterfaceOrOtherWork) {
  const std::string bomb = gzipBomb(std::size_t{64} << 20);  // twice the activity bound
  const std::string lyingBomb = gzipBomb(std::size_t{64} << 20, true);
  // Short fields, so that a whole line arrives well within the request time-out: a line is what
  // the client sees of a response header.
  std::string shortFields;
  for (int i = 0; i < 20; ++i) shortFields += "X-P" + std::to_string(i % 10) + ": p\r\n";
  const std::string slowHead = response("200 OK", shortFields, activityBody);
  const auto redirectTo = [](std::string location) {
    return response("307 Temporary Redirect", "Location: " + location + "\r\n", "");
  };
  const HostileCase cases[] = {
      {"repeated 1xx",
       [](int) { return script(Misbehaviour::interimForever); },
       true,
       {Expected::Kind::curlError, CURLE_OPERATION_TIMEDOUT, "not finished within"},
       eventDeadline,
       true},
      {"repeated 1xx on an activity load",
       [](int) { return script(Misbehaviour::interimForever); },
       false,
       {Expected::Kind::curlError, CURLE_OPERATION_TIMEDOUT, "not finished within"},
       activityDeadline,
       true},
      {"activity body trickled a byte at a time",
       [&](int) {
         return script(Misbehaviour::trickleBody,
                       response("200 OK", "", activityBody + std::string(4000, ' ')));
       },
       false,
       {Expected::Kind::curlError, CURLE_OPERATION_TIMEDOUT, "not finished within"},
       activityDeadline,
       true},
      {"head trickled a byte at a time",
       [&](int) { return script(Misbehaviour::trickle, slowHead); },
       true,
       {Expected::Kind::curlError, CURLE_OPERATION_TIMEDOUT, "not finished within"},
       eventDeadline,
       true},
      {"accepts and never reads",
       [](int) { return script(Misbehaviour::neverRead); },
       true,
       {Expected::Kind::curlError, CURLE_OPERATION_TIMEDOUT, "no data for"},
       requestTimeout,
       true},
      {"body trickled until cancelled",
       [&](int) {
         return script(Misbehaviour::trickleBody,
                       response("200 OK", "", activityBody + std::string(4000, ' ')));
       },
       false,
       {Expected::Kind::cancelled},
       500ms,
       true,
       500ms},
      {"reset mid-body",
       [&](int) {
         return script(Misbehaviour::resetMidBody,
                       response("200 OK", "", activityBody + std::string(4000, ' ')));
       },
       false,
       {Expected::Kind::curlError, CURLE_RECV_ERROR, ""},
       requestTimeout},
      {"header flood",
       [](int) { return script(Misbehaviour::headerFlood); },
       false,
       {Expected::Kind::curlError, CURLE_RECV_ERROR, "header is too large"},
       requestTimeout},
      {"gzip bomb",
       [&](int) { return script(Misbehaviour::whole, bomb); },
       false,
       {Expected::Kind::curlError, CURLE_FILESIZE_EXCEEDED, "larger than"},
       requestTimeout},
      // Inflating 32 MB is work, not waiting: it takes what the machine takes, on the asking
      // thread, while the network thread carries on.
      {"gzip bomb stating a small size",
       [&](int) { return script(Misbehaviour::whole, lyingBomb); },
       false,
       {Expected::Kind::curlError, CURLE_FILESIZE_EXCEEDED, "larger than"},
       eventDeadline * 5},
      {"trailers after a chunked body",
       [&](int) { return script(Misbehaviour::whole, chunkedWithTrailers(activityBody)); },
       false,
       {Expected::Kind::success},
       requestTimeout,
       false,
       std::nullopt,
       false},
      {"redirect to plain http on another host",
       [&](int) {
         return script(Misbehaviour::whole, redirectTo("http://orvix.example/api/mobile/activity"));
       },
       false,
       {Expected::Kind::curlError, CURLE_UNSUPPORTED_PROTOCOL, "redirect"},
       requestTimeout},
      {"redirect to another port",
       [&](int port) {
         return script(Misbehaviour::whole,
                       redirectTo("http://127.0.0.1:" + std::to_string(port) + "/elsewhere"));
       },
       false,
       {Expected::Kind::success},
       requestTimeout,
       false,
       std::nullopt,
       false},
      {"redirect to another host name",
       [&](int port) {
         return script(Misbehaviour::whole,
                       redirectTo("http://localhost:" + std::to_string(port) + "/elsewhere"));
       },
       false,
       {Expected::Kind::success},
       requestTimeout,
       false,
       std::nullopt,
       false},
  };

  // The network thread and the pool are the app's for good; count threads once they are up.
  {
    LoopbackServer warm;
    warm.reply("GET", "/api/mobile/activity", 200, emptyActivity);
    ASSERT_TRUE(clientFor(warm.baseURL())->activity("0xA11CE"));
  }
  const size_t threadsBefore = threadCount();

  for (const HostileCase& row : cases) {
    SCOPED_TRACE(row.name);
    {
      LoopbackServer healthy;
      healthy.reply("GET", "/api/mobile/activity", 200, activityBody);
      healthy.reply("GET", "/elsewhere", 200, activityBody);
      healthy.reply("POST", "/api/mobile/track", 200, "");
      DripServer hostile(row.script(healthy.port()));
      const auto api =
          std::make_unique<OrvixMobileAPI>(ApiConfiguration{.baseURL = hostile.baseURL(),
                                                            .requestTimeout = requestTimeout,
                                                            .eventDeadline = eventDeadline,
                                                            .activityDeadline = activityDeadline});
      const auto calm = clientFor(healthy.baseURL(), calmTimeout);

      // The interface thread starts both requests, drains their results and cancels; each of
      // those calls is timed.
      Clock::duration longestCall{};
      const auto onInterface = [&longestCall](const std::function<void()>& call) {
        const auto begin = Clock::now();
        call();
        longestCall = std::max(longestCall, Clock::now() - begin);
      };
      std::optional<std::optional<ApiError>> outcome;
      std::optional<MobileActivityResponse> decoded;
      Clock::time_point ended;
      std::optional<bool> calmAnswered;
      Clock::time_point calmEnded;
      platform::CancellationToken token;

      const auto begin = Clock::now();
      onInterface([&] {
        token = pool.start([&](const platform::CancellationToken& cancellation) {
          std::optional<ApiError> error;
          std::optional<MobileActivityResponse> body;
          if (row.track) {
            const auto result = api->track("0xA11CE", "borrow", std::nullopt, std::nullopt, "USDC",
                                           "10", std::nullopt, cancellation);
            if (!result) error = result.error();
          } else {
            auto result = api->activity("0xA11CE", cancellation);
            if (result) body = std::move(*result);
            if (!result) error = result.error();
          }
          interface.post([&, error, body] {
            outcome = error;
            decoded = body;
            ended = Clock::now();
          });
        });
      });
      ASSERT_TRUE(hostile.waitForRequests(1, 5s));
      const auto calmBegin = Clock::now();
      onInterface([&] {
        pool.post([&] {
          const bool answered = calm->activity("0xB0B").has_value();
          interface.post([&, answered] {
            calmAnswered = answered;
            calmEnded = Clock::now();
          });
        });
      });

      const auto hardStop = begin + row.limit * 3 + 5s;
      bool cancelled = false;
      while ((!outcome || !calmAnswered) && Clock::now() < hardStop) {
        if (row.cancelAfter && !cancelled && Clock::now() - begin >= *row.cancelAfter) {
          onInterface([&] { token.cancel(); });
          cancelled = true;
        }
        onInterface([&] { interface.drain(); });
        std::this_thread::sleep_for(1ms);
      }
      ASSERT_TRUE(outcome.has_value()) << "no outcome at all";
      ASSERT_TRUE(calmAnswered.has_value());

      const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(ended - begin);
      if (timesChecked) {
        // A short limit (the cancelled case's half second) leaves 10 % too little for that.
        EXPECT_LE(took, row.limit * 11 / 10 + schedulingAllowance)
            << "took " << took.count() << " ms";
      }
      if (row.takesTheWholeLimit) {
        EXPECT_GE(took, row.limit);
      }
      switch (row.expected.kind) {
        case Expected::Kind::success:
          EXPECT_FALSE(outcome->has_value()) << (*outcome)->description;
          if (!row.track) {
            ASSERT_TRUE(decoded.has_value());
            EXPECT_EQ(decoded->error, "trailed");
          }
          break;
        case Expected::Kind::curlError:
          ASSERT_TRUE(outcome->has_value());
          EXPECT_EQ((*outcome)->domain, "CURLE");
          EXPECT_EQ((*outcome)->code, row.expected.code) << (*outcome)->description;
          EXPECT_NE((*outcome)->description.find(row.expected.detail), std::string::npos)
              << (*outcome)->description;
          break;
        case Expected::Kind::cancelled:
          ASSERT_TRUE(outcome->has_value());
          EXPECT_EQ((*outcome)->domain, "Cancellation");
          break;
      }

      EXPECT_TRUE(*calmAnswered) << "a healthy request failed beside the hostile one";
      if (timesChecked) {
        EXPECT_LE(calmEnded - calmBegin, requestTimeout) << "a healthy request was held up";
        EXPECT_LE(longestCall, frameBudget)
            << "the interface thread was held for "
            << std::chrono::duration_cast<std::chrono::microseconds>(longestCall).count() << " us";
      }
      if (row.clientCloses) {
        EXPECT_TRUE(hostile.waitForNoConnections(2s)) << "the client kept the connection open";
      }
      ASSERT_TRUE(pool.waitUntilIdle(5s));
    }
    EXPECT_EQ(threadCount(), threadsBefore) << "a thread was left behind";
  }
}

}  // namespace
}  // namespace orvix
