#pragma once
// A real HTTP server on 127.0.0.1 for tests, on a port of the system's choosing. Include it
// only from tests (they link cpp-httplib).
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace net {

class LocalTestServer {
 public:
  LocalTestServer() : LocalTestServer(std::make_unique<httplib::Server>(), "http") {}
  // Serves through `server`, e.g. an httplib::SSLServer with "https" as the scheme of url().
  LocalTestServer(std::unique_ptr<httplib::Server> server, std::string scheme)
      : server_(std::move(server)), scheme_(std::move(scheme)) {}
  ~LocalTestServer() { stop(); }
  LocalTestServer(const LocalTestServer&) = delete;
  LocalTestServer& operator=(const LocalTestServer&) = delete;

  // Add handlers to it before start().
  httplib::Server& server() { return *server_; }

  void start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server whose accept loop runs.
    while (!server_->is_running()) std::this_thread::yield();
  }
  void stop() {
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace net
