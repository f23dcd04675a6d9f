#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

// ThreadSanitizer cannot see the synchronisation inside libcpp-httplib, a library built without
// it, and reports races between the server's own worker threads (for example, two of them
// serving at once). Such reports say nothing about the code under test, whose threads never
// touch the server's data, so they are suppressed for this library only. ThreadSanitizer looks
// this function up by name in any program it instruments.
extern "C" const char* __tsan_default_suppressions() {
  return "race:libcpp-httplib.so\n";
}

namespace testsupport {

std::optional<std::string> RecordedRequest::header(const std::string& name) const {
  const auto found = headers.find(name);
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

size_t RecordedRequest::headerCount(const std::string& name) const {
  return headers.count(name);
}

LoopbackServer::LoopbackServer() {
  const Handler everything = [this](const httplib::Request& request, httplib::Response& response) {
    dispatch(request, response);
  };
  server_.Get(".*", everything);
  server_.Post(".*", everything);
  server_.Put(".*", everything);
  server_.Patch(".*", everything);
  server_.Delete(".*", everything);
  server_.Options(".*", everything);
  // Clients here close their connections after each exchange; a short keep-alive keeps a
  // forgotten one from holding up the destructor.
  server_.set_keep_alive_timeout(1);

  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the loopback server could not bind to 127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  for (int i = 0; i < 5000 && !server_.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  server_.stop();
  thread_.join();
}

std::string LoopbackServer::baseURL() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackServer::on(const std::string& method, const std::string& path, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[{method, path}] = std::move(handler);
}

void LoopbackServer::reply(const std::string& method, const std::string& path, int status,
                           std::string body, std::string contentType) {
  on(method, path,
     [status, body = std::move(body), contentType = std::move(contentType)](
         const httplib::Request&, httplib::Response& response) {
       response.status = status;
       response.set_content(body, contentType.c_str());
     });
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

size_t LoopbackServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

bool LoopbackServer::waitForRequests(size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

void LoopbackServer::waitUntilStopping(std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, limit, [&] { return stopping_; });
}

void LoopbackServer::dispatch(const httplib::Request& request, httplib::Response& response) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(RecordedRequest{request.method, request.target, request.path,
                                        request.headers, request.body});
    const auto found = handlers_.find({request.method, request.path});
    if (found != handlers_.end()) handler = found->second;
  }
  changed_.notify_all();
  if (handler) {
    handler(request, response);
  } else {
    response.status = 404;
  }
}

int LoopbackServer::unusedPort() {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket < 0) throw std::runtime_error("no socket for finding an unused port");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  const bool found =
      ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  ::close(socket);
  if (!found) throw std::runtime_error("no unused port on 127.0.0.1");
  return ntohs(address.sin_port);
}

}  // namespace testsupport
