#pragma once
#include <string>
#include <vector>

#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Session.h"

// Runs the lines through the simulator's script runner, as `quillor-sim` would: empty when
// every line passed, else the first failing line's error.
std::string runSessionScript(sim::Session& session, const std::string& script);

// The requests the session's demo server saw for `path`, in the order received.
std::vector<DemoServer::LoggedRequest> sessionRequestsTo(const sim::Session& session, const std::string& path);
