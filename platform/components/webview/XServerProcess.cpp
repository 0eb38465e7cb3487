#include "webview/XServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

namespace webview {
namespace {

// Reads the display number that the server writes to its -displayfd once it accepts clients.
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

// In the child, before exec: a signal blocked or ignored here would stay so in the server
// (exec keeps both), and one that blocks or ignores SIGTERM never ends on request. Only
// calls that are safe after fork in a threaded process.
void resetSignals() {
  struct sigaction byDefault = {};
  byDefault.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &byDefault, nullptr);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

std::optional<XServerProcess> XServerProcess::start(const std::vector<std::string>& command) {
  if (command.empty()) return std::nullopt;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  // Everything the child needs is made before the fork: it may only make safe calls.
  std::vector<std::string> arguments = command;
  arguments.push_back("-displayfd");
  arguments.push_back(std::to_string(fds[1]));
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    resetSignals();
    // Ends with the process that started it, even when that one is killed.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::fcntl(fds[1], F_SETFD, 0);
    int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      ::dup2(devnull, STDOUT_FILENO);
      ::dup2(devnull, STDERR_FILENO);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  const std::string number = readDisplayNumber(fds[0]);
  ::close(fds[0]);
  XServerProcess server(pid, ":" + number);
  if (number.empty()) {
    server.end(std::chrono::seconds(1));
    return std::nullopt;
  }
  return server;
}

XServerProcess::XServerProcess(XServerProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), display_(std::move(other.display_)) {}

XServerProcess& XServerProcess::operator=(XServerProcess&& other) noexcept {
  pid_ = std::exchange(other.pid_, -1);
  display_ = std::move(other.display_);
  return *this;
}

void XServerProcess::end(std::chrono::milliseconds bound) {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    const pid_t waited = ::waitpid(pid_, nullptr, WNOHANG);
    if (waited != 0 && !(waited < 0 && errno == EINTR)) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
}

}  // namespace webview
