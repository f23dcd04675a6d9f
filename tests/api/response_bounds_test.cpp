#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "api/orvix_mobile_api.h"
#include "api_client_fixture.h"
#include "support/loopback_server.h"

namespace orvix {
namespace {

using namespace std::chrono_literals;
using testsupport::LoopbackServer;

constexpr size_t activityBound = size_t{32} << 20;
constexpr size_t errorTextBound = size_t{64} << 10;

std::string gzipped(const std::string& plain) {
  std::string squeezed;
  httplib::detail::gzip_compressor compressor;
  const bool done =
      compressor.compress(plain.data(), plain.size(), true, [&](const char* data, size_t n) {
        squeezed.append(data, n);
        return true;
      });
  if (!done) throw std::runtime_error("gzip failed");
  return squeezed;
}

// A valid activity document of exactly `size` bytes whose `error` text is numbered 100-byte
// pieces, so that a lost, doubled or reordered piece shows.
std::string activityOfSize(size_t size, std::string* errorText = nullptr) {
  const std::string head = R"({"ok":true,"error":")";
  const std::string tail = R"("})";
  std::string text;
  text.reserve(size - head.size() - tail.size());
  for (int piece = 0; text.size() < size - head.size() - tail.size(); ++piece) {
    std::string number = std::to_string(piece);
    number.resize(99, '.');
    text += number;
    text += '|';
  }
  text.resize(size - head.size() - tail.size());
  if (errorText != nullptr) *errorText = text;
  return head + text + tail;
}

// Sends `body` as it is, with a known length, in pieces of at most 1 MB.
LoopbackServer::Handler servingPlain(const std::string& body, int status) {
  return [&body, status](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content_provider(body.size(), "application/json",
                                  [&body](size_t offset, size_t length, httplib::DataSink& sink) {
                                    return sink.write(body.data() + offset,
                                                      std::min<size_t>(length, 1 << 20));
                                  });
  };
}

// Sends `squeezed` as a gzip-encoded body (a type the server would not compress again).
LoopbackServer::Handler servingGzip(const std::string& squeezed, int status) {
  return [&squeezed, status](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_header("Content-Encoding", "gzip");
    response.set_content(squeezed, "application/octet-stream");
  };
}

// Sends `body` in chunks of 1 MB without announcing its length (as a type that the server would
// otherwise not compress: it compresses chunked JSON).
LoopbackServer::Handler servingChunked(const std::string& body, int status) {
  return [&body, status](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_chunked_content_provider(
        "application/octet-stream", [&body](size_t offset, httplib::DataSink& sink) {
          if (offset >= body.size()) {
            sink.done();
            return true;
          }
          return sink.write(body.data() + offset, std::min<size_t>(body.size() - offset, 1 << 20));
        });
  };
}

// An activity body up to its bound comes through whole, in many reads.
TEST(ApiResponseBounds, ActivityUpToItsBoundArrivesWhole) {
  std::string errorText;
  const std::string body = activityOfSize(activityBound, &errorText);
  LoopbackServer server;
  server.on("GET", "/api/mobile/activity", servingPlain(body, 200));

  const auto result = clientFor(server.baseURL())->activity("0xA11CE");

  ASSERT_TRUE(result) << result.error().description;
  ASSERT_TRUE(result->error.has_value());
  EXPECT_EQ(result->error->size(), errorText.size());
  EXPECT_TRUE(*result->error == errorText);  // not EXPECT_EQ: no 32 MB failure message
}

TEST(ApiResponseBounds, ErrorTextUpToItsBoundIsTheWholeDescription) {
  const std::string body(errorTextBound, 'e');
  LoopbackServer server;
  server.on("GET", "/api/mobile/activity", servingPlain(body, 503));

  const auto result = clientFor(server.baseURL())->activity("0xA11CE");

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().domain, "OrvixMobileAPI");
  EXPECT_TRUE(result.error().description == body);
}

// Over its bound a body fails the request with a typed error, whether it arrives as it is, in
// chunks of unknown length, or as a small gzip stream that decodes to far more (a "gzip bomb":
// 40 MB of text squeezes into about 40 KB).
TEST(ApiResponseBounds, BodyOverItsBoundFailsTheRequest) {
  const std::string justOver = activityOfSize(activityBound + 1);
  const std::string forty = activityOfSize(40 << 20);
  // Valid JSON, so that only its size can make it fail.
  const std::string fortyGzipped =
      gzipped(R"({"ok":true,"error":")" + std::string(40 << 20, 'a') + R"("})");
  const std::string errorJustOver(errorTextBound + 1, 'e');
  const std::string errorGzipped = gzipped(std::string(8 << 20, 'e'));
  ASSERT_LT(fortyGzipped.size(), size_t{1} << 20);
  const struct {
    const char* name;
    bool track;
    LoopbackServer::Handler handler;
    const char* bound;
  } cases[] = {
      {"activity one byte over", false, servingPlain(justOver, 200), "32 MB"},
      {"activity in chunks", false, servingChunked(forty, 200), "32 MB"},
      {"activity gzip bomb", false, servingGzip(fortyGzipped, 200), "32 MB"},
      {"error text one byte over", false, servingPlain(errorJustOver, 500), "64 KB"},
      {"error text gzip bomb", false, servingGzip(errorGzipped, 500), "64 KB"},
      {"error text of a track", true, servingGzip(errorGzipped, 502), "64 KB"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    LoopbackServer server;
    server.on(row.track ? "POST" : "GET", row.track ? "/api/mobile/track" : "/api/mobile/activity",
              row.handler);
    const auto api = clientFor(server.baseURL());
    const ApiError error = row.track
                               ? api->track("0xA11CE", "card_opened", std::nullopt, std::nullopt,
                                            std::nullopt, std::nullopt, "screen")
                                     .error()
                               : api->activity("0xA11CE").error();
    EXPECT_EQ(error.domain, "CURLE");
    EXPECT_EQ(error.code, 63) << error.description;  // CURLE_FILESIZE_EXCEEDED
    EXPECT_NE(error.description.find(row.bound), std::string::npos) << error.description;
  }
}

// A body announced larger than its bound is refused as soon as the header says so, without
// waiting for any of it: this server sends a piece and then nothing.
TEST(ApiResponseBounds, AnnouncedOversizeFailsBeforeTheBody) {
  LoopbackServer server;
  server.on("GET", "/api/mobile/activity",
            [&server](const httplib::Request&, httplib::Response& response) {
              response.set_content_provider(
                  size_t{1} << 30, "application/json",
                  [&server](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset > 0) {
                      server.waitUntilStopping(10s);
                      return false;
                    }
                    return sink.write(R"({"ok":true,)", 11);
                  });
            });
  // A short request time-out, so that a client still waiting for the body fails on it instead.
  const auto result = clientFor(server.baseURL(), 3s)->activity("0xA11CE");

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().domain, "CURLE");
  EXPECT_EQ(result.error().code, 63) << result.error().description;
}

// The body of a successful track is ignored, so it is not read at all: the call succeeds when the
// status is in, even though this body breaks off half-way.
TEST(ApiResponseBounds, TrackDoesNotReadItsResponseBody) {
  LoopbackServer server;
  server.on("POST", "/api/mobile/track", [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider(
        "application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
          if (offset > 0) {
            std::this_thread::sleep_for(100ms);
            return false;  // drops the connection in the middle of the body
          }
          return sink.write(R"({"ok":true,"padding":")", 22);
        });
  });

  const auto result = clientFor(server.baseURL())
                          ->track("0xA11CE", "card_opened", std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt, "screen");

  EXPECT_TRUE(result) << result.error().description;
  EXPECT_EQ(server.requestCount(), 1u);
}

// A response header over 100 KB, in one field or in many, fails as a response whose header was
// too large; just under that it is read as usual.
TEST(ApiResponseBounds, OversizedResponseHeaderSaysSo) {
  const struct {
    const char* name;
    size_t fields;
    size_t fieldLength;
    bool accepted;
  } cases[] = {
      {"one field of 200 KB", 1, 200 << 10, false},
      {"400 fields of 1 KB", 400, 1 << 10, false},
      {"one field of 90 KB", 1, 90 << 10, true},
      {"80 fields of 1 KB", 80, 1 << 10, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    LoopbackServer server;
    server.on("GET", "/api/mobile/activity",
              [&row](const httplib::Request&, httplib::Response& response) {
                for (size_t i = 0; i < row.fields; ++i) {
                  response.set_header("X-Padding-" + std::to_string(i),
                                      std::string(row.fieldLength, 'h'));
                }
                response.set_content(emptyActivity, "application/json");
              });

    const auto result = clientFor(server.baseURL())->activity("0xA11CE");

    if (row.accepted) {
      EXPECT_TRUE(result) << result.error().description;
      continue;
    }
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().domain, "CURLE");
    EXPECT_EQ(result.error().code, 56) << result.error().description;  // CURLE_RECV_ERROR
    EXPECT_NE(result.error().description.find("header is too large"), std::string::npos)
        << result.error().description;
  }
}

}  // namespace
}  // namespace orvix
