#include "webview/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fnd/Log.h"

namespace webview {
namespace {

pid_t serverPid = -1;

void endServer() {
  if (serverPid <= 0) return;
  ::kill(serverPid, SIGTERM);
  ::waitpid(serverPid, nullptr, 0);
  serverPid = -1;
}

// Reads the display number that Xvfb writes to -displayfd once it accepts clients.
std::string readDisplayNumber(int fd) {
  std::string number;
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 10000) <= 0) return {};
    char c;
    if (::read(fd, &c, 1) != 1) return {};
    if (c == '\n') return number;
    number.push_back(c);
  }
}

bool startPrivateServer() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  const std::string writeFd = std::to_string(fds[1]);
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    // Ends with the process that started it, even when that one is killed.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::fcntl(fds[1], F_SETFD, 0);
    int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      ::dup2(devnull, STDOUT_FILENO);
      ::dup2(devnull, STDERR_FILENO);
    }
    ::execlp("Xvfb", "Xvfb", "-displayfd", writeFd.c_str(), "-nolisten", "tcp", "-screen", "0",
             "1280x1024x24", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string number = readDisplayNumber(fds[0]);
  ::close(fds[0]);
  if (number.empty()) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return false;
  }
  serverPid = pid;
  std::atexit(endServer);
  ::setenv("DISPLAY", (":" + number).c_str(), 1);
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
