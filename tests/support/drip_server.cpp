#include "support/drip_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>

namespace testsupport {

DripServer::DripServer(std::chrono::milliseconds interval, std::chrono::milliseconds longest)
    : interval_(interval), longest_(longest) {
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

void DripServer::serve(int connection) {
  // The request's head, up to the blank line; its body, if any, is never looked at.
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    const ssize_t received = ::recv(connection, buffer, sizeof(buffer), 0);
    if (received <= 0) break;
    head.append(buffer, static_cast<size_t>(received));
  }
  if (head.find("\r\n\r\n") != std::string::npos) {
    {
      std::lock_guard lock(mutex_);
      ++requests_;
    }
    changed_.notify_all();
    const auto until = std::chrono::steady_clock::now() + longest_;
    constexpr std::string_view interim = "HTTP/1.1 102 Processing\r\n\r\n";
    std::unique_lock lock(mutex_);
    while (!stopping_ && std::chrono::steady_clock::now() < until) {
      lock.unlock();
      const bool sent = ::send(connection, interim.data(), interim.size(), MSG_NOSIGNAL) ==
                        static_cast<ssize_t>(interim.size());
      lock.lock();
      if (!sent) break;
      changed_.wait_for(lock, interval_, [this] { return stopping_; });
    }
  }
  std::lock_guard lock(mutex_);
  ::shutdown(connection, SHUT_RDWR);
  ::close(connection);
  std::erase(connections_, connection);
}

}  // namespace testsupport
