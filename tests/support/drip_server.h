#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// What a DripServer does with each connection. cpp-httplib can do none of these, hence plain
// sockets.
enum class Misbehaviour {
  interimForever,  // reads the request, then sends "HTTP/1.1 102 Processing" every interval
  trickle,         // reads the request, then sends `response` one byte per interval
  trickleBody,     // reads the request, sends the head of `response` at once, its body one byte
                   // per interval
  resetMidBody,    // reads the request, sends the head of `response` and half its body, then
                   // resets the connection (RST, not an orderly close)
  headerFlood,     // reads the request, sends a status line and then header fields for ever, as
                   // fast as the client takes them
  whole,           // reads the request, sends `response` at once and waits for the client to go
  wholeThenClose,  // reads the request, sends `response` at once and closes the connection
  neverRead,       // accepts the connection and then neither reads nor sends anything
};

struct DripScript {
  Misbehaviour misbehaviour = Misbehaviour::interimForever;
  std::chrono::milliseconds interval = std::chrono::milliseconds(100);
  // How long one connection is served at most.
  std::chrono::milliseconds longest = std::chrono::seconds(30);
  // The raw response for trickle, trickleBody, resetMidBody, whole and wholeThenClose: status
  // line, fields, blank line and body, exactly as they go on the wire.
  std::string response;
};

// A hostile HTTP server on 127.0.0.1 that follows a DripScript on every connection, each on a
// thread of its own, until the client goes away, the script's `longest` passes, or the server is
// destroyed (which closes every connection at once).
class DripServer {
 public:
  // Interim responses every `interval`, and never a final one.
  explicit DripServer(std::chrono::milliseconds interval = std::chrono::milliseconds(100),
                      std::chrono::milliseconds longest = std::chrono::seconds(30));
  explicit DripServer(DripScript script);
  ~DripServer();
  DripServer(const DripServer&) = delete;
  DripServer& operator=(const DripServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>".
  std::string baseURL() const;

  // Requests whose head has arrived so far; for neverRead, connections accepted.
  size_t requestCount() const;
  // Waits until at least `count` requests have arrived; returns whether they did in time.
  bool waitForRequests(size_t count, std::chrono::milliseconds limit) const;
  // Waits until the client has closed every connection it opened (the server notices a close
  // within one interval); returns whether it did in time.
  bool waitForNoConnections(std::chrono::milliseconds limit) const;

 private:
  void accept();
  void serve(int connection);
  // Follows the script on a connection whose request has arrived; true when it closed the
  // connection itself.
  bool perform(int connection, std::chrono::steady_clock::time_point until);
  // Waits one interval; false when the server is stopping, the time is up or the client left.
  bool pause(int connection, std::chrono::steady_clock::time_point until);
  bool sendAll(int connection, const std::string& bytes);
  void countRequest();

  const DripScript script_;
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
