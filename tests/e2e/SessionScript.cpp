/*
 * Feeds a script to the simulator's script runner line by line, and filters the demo server's
 * request log by path.
 */
#include "tests/e2e/SessionScript.h"

#include <sstream>

#include "tools/sim/ScriptRunner.h"

std::string runSessionScript(sim::Session& session, const std::string& script) {
  std::ostringstream out, err;
  sim::ScriptRunner runner(session.driver(), out, err);
  std::istringstream in(script);
  // The runner's normal output is dropped, and only its error text comes back when a line fails.
  if (!runner.runScript(in, "test")) return err.str();
  return "";
}

std::vector<DemoServer::LoggedRequest> sessionRequestsTo(const sim::Session& session, const std::string& path) {
  std::vector<DemoServer::LoggedRequest> found;
  for (const auto& request : session.demoServer()->requestLog()) {
    if (request.path == path) found.push_back(request);
  }
  return found;
}
