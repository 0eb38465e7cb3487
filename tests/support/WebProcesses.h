#pragma once

namespace qltest {

// Kills every web process of the engine that this process started, as a crash would:
// `kill -9` of each WebKitWebProcess below it. How many it killed.
int killWebProcesses();

}  // namespace qltest
