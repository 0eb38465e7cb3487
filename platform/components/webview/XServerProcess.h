#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace webview {

// An X server run as a child of this process, for the engine's display. Move only; it is
// ended by end() alone, which a watched server must be given.
class XServerProcess {
 public:
  // Runs `command` (the program, looked up on PATH, then its arguments) with
  // "-displayfd N" added, its output to /dev/null, and waits for the display number it
  // writes there once it accepts clients (Xvfb so takes a number no other server holds). It
  // starts with no signal blocked or ignored, whatever the caller's thread has, so that it
  // hears the request to end; and it is killed when this process dies, even while stopped.
  // nullopt when it could not be started or wrote no number within `readyBound` of the call
  // (it is then ended).
  static std::optional<XServerProcess> start(const std::vector<std::string>& command,
                                             std::chrono::milliseconds readyBound);

  XServerProcess(XServerProcess&& other) noexcept;
  XServerProcess& operator=(XServerProcess&& other) noexcept;
  XServerProcess(const XServerProcess&) = delete;
  XServerProcess& operator=(const XServerProcess&) = delete;
  ~XServerProcess() = default;

  // ":N".
  const std::string& display() const { return display_; }
  pid_t pid() const { return pid_; }

  // Watches the server from a thread of its own until end(). A server that ends by itself,
  // or is stopped (SIGSTOP) and not continued within `bound`, leaves its clients waiting for
  // ever on their next request; `lost` is then called once, on that thread, with what
  // happened: "exited with status 3", "was killed by SIGKILL", "has been stopped for 10 s".
  // Once at most per server.
  void watch(std::chrono::milliseconds bound, std::function<void(const std::string& what)> lost);

  // Asks the server to end (SIGTERM, and SIGCONT for a stopped one) and waits for it up to
  // `bound`, then kills it (SIGKILL): a server that ignores the request or hangs cannot hold
  // this process up. Reaped either way; afterwards pid() is -1. A watch ends with it and
  // reports nothing of it; `lost` may call this, or wait for a thread that does. One call
  // at a time.
  void end(std::chrono::milliseconds bound);

 private:
  struct Watch;

  XServerProcess(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}

  pid_t pid_ = -1;
  std::string display_;
  std::shared_ptr<Watch> watch_;
};

}  // namespace webview
