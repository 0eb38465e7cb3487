#include "webview/PrivateDisplay.h"

#include <chrono>
#include <cstdlib>
#include <optional>

#include "fnd/Log.h"
#include "webview/XServerProcess.h"

namespace webview {
namespace {

std::optional<XServerProcess> server;

// At exit: a server that does not end on request is killed after a second rather than
// holding the exit up.
void endServer() {
  if (server) server->end(std::chrono::seconds(1));
}

bool startPrivateServer() {
  server = XServerProcess::start({"Xvfb", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
  if (!server) return false;
  std::atexit(endServer);
  ::setenv("DISPLAY", server->display().c_str(), 1);
  return true;
}

}  // namespace

bool ensureDisplay() {
  static const bool ready = [] {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    if (startPrivateServer()) return true;
    fnd::log("webview: no X display and no private Xvfb could be started");
    return false;
  }();
  return ready;
}

}  // namespace webview
