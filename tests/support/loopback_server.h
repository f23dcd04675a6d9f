#pragma once

// Debian ships cpp-httplib as a compiled library (libcpp-httplib) built with TLS, zlib and brotli
// support, and its header declares classes whose layout depends on those three switches. Every
// file must see the same switches as the library, so include httplib only through this header.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT 1
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT 1
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT 1
#endif
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// One request as the server received it.
struct RecordedRequest {
  std::string method;
  std::string target;  // path and query exactly as sent, escapes included
  std::string path;    // the path without the query, escapes decoded
  httplib::Headers headers;
  std::string body;

  // The first value of header `name` (any letter case), or nothing when it was not sent.
  std::optional<std::string> header(const std::string& name) const;
  size_t headerCount(const std::string& name) const;
};

// A real HTTP server on 127.0.0.1, on a port the system picks, running on its own threads inside
// the test process. It records every request before answering it, then answers with the handler
// registered for the method and path (decoded, without the query), or 404 with an empty body.
//
// cpp-httplib compresses a response body set with `set_content` when the client accepts it and
// the content type is text-like (JSON included); a body served through a content provider with a
// known length is sent as it is.
class LoopbackServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  LoopbackServer();
  // Wakes every handler in `waitUntilStopping`, then stops and joins the server.
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>", with no trailing slash.
  std::string baseURL() const;

  // Handlers may be added or replaced at any time, also while requests are in flight.
  void on(const std::string& method, const std::string& path, Handler handler);
  void reply(const std::string& method, const std::string& path, int status, std::string body,
             std::string contentType = "application/json");

  std::vector<RecordedRequest> requests() const;
  size_t requestCount() const;
  // Waits until at least `count` requests have arrived; returns whether they did in time.
  bool waitForRequests(size_t count, std::chrono::milliseconds limit) const;

  // For a handler that must stay silent: blocks until the server is being destroyed or `limit`
  // passes.
  void waitUntilStopping(std::chrono::milliseconds limit) const;

  // A port on 127.0.0.1 where nothing listens (bound, then released, by this call).
  static int unusedPort();

 private:
  void dispatch(const httplib::Request& request, httplib::Response& response);

  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<std::pair<std::string, std::string>, Handler> handlers_;
  std::vector<RecordedRequest> requests_;
  bool stopping_ = false;
};

}  // namespace testsupport
