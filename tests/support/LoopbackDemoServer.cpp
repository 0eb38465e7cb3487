#include "tests/support/LoopbackDemoServer.h"

#include <stdexcept>

#include "core/net/SimRequest.h"

namespace qltest {

LoopbackDemoServer::LoopbackDemoServer() {
  // Without a server every request would fail later with a less telling error.
  if (server_.start() <= 0) throw std::runtime_error("the demo server found no free loopback port");
  SimRequest::setServerAddress(server_.baseURL());
}

LoopbackDemoServer::~LoopbackDemoServer() { server_.stop(); }

}  // namespace qltest
