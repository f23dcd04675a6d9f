// A size that the peer states is believed only to refuse a body: the client never sets memory
// aside on it. A hundred bytes that claim 30 MB cost what a hundred bytes cost.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "api/content_decoding.h"
#include "api/orvix_mobile_api.h"
#include "api_client_fixture.h"
#include "largest_allocation.h"
#include "support/drip_server.h"
#include "support/loopback_server.h"
#include "zlib_streams.h"

namespace orvix {
namespace {

using namespace std::chrono_literals;
using testing::LargestAllocation;
using testsupport::DripScript;
using testsupport::DripServer;
using testsupport::LoopbackServer;
using testsupport::Misbehaviour;

constexpr std::uint32_t claimed = 30u << 20;
constexpr std::size_t decodedActivityBound = std::size_t{32} << 20;
// Far above anything a hundred-byte body needs, far below the claim.
constexpr std::size_t modest = std::size_t{1} << 20;

// A small valid gzip member whose trailer then states `size` bytes.
std::string gzipStating(std::uint32_t size) {
  const std::string plain = R"({"ok":true,"events":[],"rampOrders":[],"error":null})";
  std::string out = testing::zlibCompressed(plain, MAX_WBITS + 16);
  for (int i = 0; i < 4; ++i) {
    out[out.size() - 4 + static_cast<std::size_t>(i)] = static_cast<char>(size >> (8 * i) & 0xff);
  }
  return out;
}

TEST(ClaimedSize, SetsNothingAside) {
  if (!LargestAllocation::supported()) GTEST_SKIP() << "the sanitizer's allocator is in use";
  const std::string lying = gzipStating(claimed);
  ASSERT_LT(lying.size(), 100u);

  const struct {
    const char* name;
    std::function<ApiError()> run;
    std::string domain;
    int code;
  } cases[] = {
      {"a gzip trailer, decoded on its own",
       [&] { return decodeContent(lying, "gzip", decodedActivityBound).error(); }, "CURLE",
       61},  // bad content encoding: the trailer does not match the data
      {"a gzip trailer, in an activity answer",
       [&] {
         LoopbackServer server;
         server.on("GET", "/api/mobile/activity",
                   [&](const httplib::Request&, httplib::Response& response) {
                     response.set_header("Content-Encoding", "gzip");
                     response.set_content(lying, "application/octet-stream");
                   });
         return clientFor(server.baseURL())->activity("0xA11CE").error();
       },
       "CURLE", 61},
      {"a Content-Length, with a hundred bytes sent",
       [] {
         DripServer server(DripScript{Misbehaviour::whole, 50ms, 10s,
                                      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                      "Content-Length: " +
                                          std::to_string(claimed) + "\r\n\r\n" +
                                          std::string(100, ' ')});
         // The rest never comes: the request ends when its time-out passes without a byte.
         return clientFor(server.baseURL(), 500ms)->activity("0xA11CE").error();
       },
       "CURLE", 28},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::size_t largest = 0;
    ApiError error;
    {
      const LargestAllocation watch;
      error = row.run();
      largest = watch.bytes();
    }
    EXPECT_EQ(error.domain, row.domain) << error.description;
    EXPECT_EQ(error.code, row.code) << error.description;
    EXPECT_LT(largest, modest) << "set aside " << largest << " bytes";
  }
}

}  // namespace
}  // namespace orvix
