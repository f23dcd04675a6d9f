#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A hostile HTTP server on 127.0.0.1 that never finishes a response: it reads each request's
// head, then sends an interim "HTTP/1.1 102 Processing" every `interval`, so that the connection
// is never idle and yet no final response ever comes. cpp-httplib cannot send interim responses,
// hence plain sockets. Every connection is served on a thread of its own until the client goes
// away, `longest` passes, or the server is destroyed (which closes every connection at once).
class DripServer {
 public:
  explicit DripServer(std::chrono::milliseconds interval = std::chrono::milliseconds(100),
                      std::chrono::milliseconds longest = std::chrono::seconds(30));
  ~DripServer();
  DripServer(const DripServer&) = delete;
  DripServer& operator=(const DripServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>".
  std::string baseURL() const;

  // Requests whose head has arrived so far.
  size_t requestCount() const;
  // Waits until at least `count` requests have arrived; returns whether they did in time.
  bool waitForRequests(size_t count, std::chrono::milliseconds limit) const;

 private:
  void accept();
  void serve(int connection);

  const std::chrono::milliseconds interval_;
  const std::chrono::milliseconds longest_;
  int listener_ = -1;
  int port_ = -1;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  size_t requests_ = 0;
  bool stopping_ = false;
  std::vector<int> connections_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace testsupport
