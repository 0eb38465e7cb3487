/*
 * Filters the demo server's request log to requests whose path matches exactly, keeping the order
 * they were received.
 */
#include "tests/e2e/DemoRequestLog.h"

std::vector<DemoServer::LoggedRequest> demoRequestsTo(const DemoServer& server, const std::string& path) {
  std::vector<DemoServer::LoggedRequest> found;
  for (const auto& request : server.requestLog()) {
    if (request.path == path) found.push_back(request);
  }
  return found;
}
