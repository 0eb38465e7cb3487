#include "webview/PrivateDisplay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "fnd/Log.h"
#include "webview/XServerProcess.h"

namespace webview {
namespace {

std::optional<XServerProcess> server;

// How long the server may stay stopped before the process gives up on it.
constexpr std::chrono::seconds kStoppedBound{10};

// How long the server may take to accept clients: a second on a quiet machine, but 25 s were
// seen with dozens starting at once on a machine loaded ten times over (tests side by side,
// each with its server). Only one that hangs is given up on.
constexpr std::chrono::seconds kReadyBound{90};

// Held by whoever ends the server, which is ended once: by a loss, or at exit.
std::mutex ending;

// Says `why`, ends the server and ends the process at once: exit handlers would wait for the
// watch's thread, and the main thread may be held in a call to the display. The first to
// come says it; another waits here for the end. Only the output streams are flushed: a flush
// of every stream takes each one's lock, and a thread waiting for input holds stdin's until
// a line comes. The server is asked to end here, so that it removes its lock and socket
// files, which the kill it gets at this process's death leaves.
[[noreturn]] void endSaying(const std::string& why) {
  ending.lock();
  fnd::log("webview: " + why + "; the web engine cannot go on without it, ending");
  std::fflush(stdout);
  std::fflush(stderr);
  if (server) server->end(std::chrono::seconds(1));
  std::_Exit(1);
}

// At exit: a server that does not end on request is killed after a second rather than
// holding the exit up. A loss said meanwhile waits here and goes unsaid: the process is
// ending anyway.
void endServer() {
  std::lock_guard lock(ending);
  if (server) server->end(std::chrono::seconds(1));
}

bool startPrivateServer() {
  server = XServerProcess::start({"Xvfb", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"}, kReadyBound);
  if (!server) return false;
  std::atexit(endServer);
  ::setenv("DISPLAY", server->display().c_str(), 1);
  // Without its server the engine can neither go on nor start again: its next call to a
  // stopped one waits for ever.
  server->watch(kStoppedBound, [display = server->display()](const std::string& what) {
    endSaying("the private X server " + display + " " + what);
  });
  return true;
}

}  // namespace

void endForLostDisplay() {
  // The connection breaks as the server dies, a moment before its watch hears of it.
  if (server) std::this_thread::sleep_for(std::chrono::seconds(1));
  const char* display = std::getenv("DISPLAY");
  endSaying(std::string("the connection to the X display ") + (display ? display : "") + " broke");
}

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
