#pragma once
#include <string>
#include <vector>

#include "tools/demo-server/DemoServer.h"

// The requests `server` saw for `path`, in the order received.
std::vector<DemoServer::LoggedRequest> demoRequestsTo(const DemoServer& server, const std::string& path);
