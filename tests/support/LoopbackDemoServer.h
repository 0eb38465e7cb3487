#pragma once
#include <string>
#include <utility>

#include "tools/demo-server/DemoServer.h"

namespace qltest {

// The demo server on a free loopback port, with the app's requests pointed at it, for tests
// that go over real sockets. Stops serving when it goes.
class LoopbackDemoServer {
 public:
  LoopbackDemoServer();
  ~LoopbackDemoServer();
  LoopbackDemoServer(const LoopbackDemoServer&) = delete;
  LoopbackDemoServer& operator=(const LoopbackDemoServer&) = delete;

  DemoServer& server() { return server_; }
  // Paths the test serves itself, next to the demo data.
  void handle(const std::string& path, DemoServer::Handler handler) { server_.handle(path, std::move(handler)); }

 private:
  DemoServer server_;
};

}  // namespace qltest
