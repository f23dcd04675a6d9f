#include "support/drip_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

// The length of the head (status line and fields, blank line included) of a raw response.
size_t headLength(const std::string& response) {
  const size_t end = response.find("\r\n\r\n");
  return end == std::string::npos ? response.size() : end + 4;
}

// Whether the client has closed its side (or the connection is gone), without reading anything.
bool clientLeft(int connection) {
  pollfd state{connection, POLLRDHUP, 0};
  return ::poll(&state, 1, 0) == 1 && (state.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

}  // namespace

DripServer::DripServer(std::chrono::milliseconds interval, std::chrono::milliseconds longest)
    : DripServer(DripScript{Misbehaviour::interimForever, interval, longest, {}}) {}

DripServer::DripServer(DripScript script) : script_(std::move(script)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("no socket for the drip server");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listener_, 64) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener_);
    throw std::runtime_error("the drip server could not listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { accept(); });
}

DripServer::~DripServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Ends every exchange at once: the client sees its connection close.
    for (const int connection : connections_) ::shutdown(connection, SHUT_RDWR);
  }
  changed_.notify_all();
  ::shutdown(listener_, SHUT_RDWR);
  acceptor_.join();
  ::close(listener_);
  for (std::thread& thread : threads_) thread.join();
}

std::string DripServer::baseURL() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

size_t DripServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool DripServer::waitForRequests(size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return requests_ >= count; });
}

bool DripServer::waitForNoConnections(std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return connections_.empty(); });
}

void DripServer::accept() {
  for (;;) {
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    std::lock_guard lock(mutex_);
    if (connection < 0 || stopping_) {
      if (connection >= 0) ::close(connection);
      return;
    }
    connections_.push_back(connection);
    threads_.emplace_back([this, connection] { serve(connection); });
  }
}

void DripServer::countRequest() {
  {
    std::lock_guard lock(mutex_);
    ++requests_;
  }
  changed_.notify_all();
}

bool DripServer::pause(int connection, Clock::time_point until) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, script_.interval, [this] { return stopping_; });
  return !stopping_ && Clock::now() < until && !clientLeft(connection);
}

bool DripServer::sendAll(int connection, const std::string& bytes) {
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t sent = ::send(connection, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    rest.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

void DripServer::serve(int connection) {
  const auto until = Clock::now() + script_.longest;
  bool closed = false;
  if (script_.misbehaviour == Misbehaviour::neverRead) {
    countRequest();
    while (pause(connection, until)) {
    }
  } else {
    // The request's head, up to the blank line; its body, if any, is never looked at.
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t received = ::recv(connection, buffer, sizeof(buffer), 0);
      if (received <= 0) break;
      head.append(buffer, static_cast<size_t>(received));
    }
    if (head.find("\r\n\r\n") != std::string::npos) {
      countRequest();
      closed = perform(connection, until);
    }
  }
  std::lock_guard lock(mutex_);
  if (!closed) {
    ::shutdown(connection, SHUT_RDWR);
    ::close(connection);
    std::erase(connections_, connection);
  }
  changed_.notify_all();
}

bool DripServer::perform(int connection, Clock::time_point until) {
  const std::string& response = script_.response;
  switch (script_.misbehaviour) {
    case Misbehaviour::interimForever:
      while (sendAll(connection, "HTTP/1.1 102 Processing\r\n\r\n") && pause(connection, until)) {
      }
      return false;
    case Misbehaviour::trickle:
    case Misbehaviour::trickleBody: {
      size_t next = 0;
      if (script_.misbehaviour == Misbehaviour::trickleBody) {
        next = headLength(response);
        if (!sendAll(connection, response.substr(0, next))) return false;
      }
      for (; next < response.size(); ++next) {
        if (!pause(connection, until) || !sendAll(connection, response.substr(next, 1)))
          return false;
      }
      break;
    }
    case Misbehaviour::resetMidBody: {
      const size_t head = headLength(response);
      if (!sendAll(connection, response.substr(0, head + (response.size() - head) / 2)))
        return false;
      // A zero linger time makes the close below send a reset.
      const linger abort{1, 0};
      ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
      std::lock_guard lock(mutex_);
      ::close(connection);
      std::erase(connections_, connection);
      return true;
    }
    case Misbehaviour::headerFlood: {
      if (!sendAll(connection, "HTTP/1.1 200 OK\r\n")) return false;
      const std::string field = "X-Flood: " + std::string(1000, 'f') + "\r\n";
      std::unique_lock lock(mutex_);
      while (!stopping_ && Clock::now() < until) {
        lock.unlock();
        const bool sent = sendAll(connection, field);
        lock.lock();
        if (!sent) return false;
      }
      return false;
    }
    case Misbehaviour::whole:
      if (!sendAll(connection, response)) return false;
      break;
    case Misbehaviour::wholeThenClose:
      sendAll(connection, response);
      return false;  // the caller closes it
    case Misbehaviour::neverRead:
      return false;
  }
  while (pause(connection, until)) {
  }
  return false;
}

}  // namespace testsupport
