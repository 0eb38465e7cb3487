/*
 * Answers two fixed paths with the demo data's entries, which are read at each request through a
 * reference to the server's data.
 */
#include "tools/demo-server/AppPaths.h"

#include "tools/demo-server/DemoServer.h"

void addAppPaths(DemoServer& server) {
  const DemoData& data = server.data();
  server.handle("/parent/app/config",
                [&data](const DemoRequest&) { return DemoReply::ok(data.at("app-config")); });
  server.handle("/parent/app/version",
                [&data](const DemoRequest&) { return DemoReply::ok(data.at("app-version")); });
}
