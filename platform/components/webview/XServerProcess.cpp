#include "webview/XServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace webview {
namespace {

// Reads the display number that the server writes to its -displayfd once it accepts clients,
// until `deadline`.
std::string readDisplayNumber(int fd, std::chrono::steady_clock::time_point deadline) {
  std::string number;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return {};
    char c;
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) return {};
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

// True when the process `pid` is stopped, from its state in /proc ("T", or "t" under a
// debugger).
bool isStopped(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name, in parentheses, may hold anything: the state follows the last ")".
  const std::size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() && (stat[end + 2] == 'T' || stat[end + 2] == 't');
}

std::string endingOf(const siginfo_t& info) {
  if (info.si_code == CLD_EXITED) return "exited with status " + std::to_string(info.si_status);
  const char* name = ::sigabbrev_np(info.si_status);
  return "was killed by " + (name ? "SIG" + std::string(name) : "signal " + std::to_string(info.si_status));
}

// "10 s", or "250 ms" for what is no whole number of seconds.
std::string textOf(std::chrono::milliseconds duration) {
  if (duration.count() % 1000 == 0) return std::to_string(duration.count() / 1000) + " s";
  return std::to_string(duration.count()) + " ms";
}

}  // namespace

struct XServerProcess::Watch {
  std::mutex mutex;
  std::condition_variable signal;
  bool ending = false;     // under mutex
  bool reporting = false;  // under mutex: `lost` has been called
  std::thread thread;      // under mutex; taken by end()
};

std::optional<XServerProcess> XServerProcess::start(const std::vector<std::string>& command,
                                                    std::chrono::milliseconds readyBound) {
  if (command.empty()) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + readyBound;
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
    // Ends with the process that started it, even when that one is killed: SIGKILL, which a
    // stopped server cannot leave for later as it would SIGTERM, for good once nobody is left
    // to continue it. Its lock and socket files stay; the next server takes over stale ones.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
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
  const std::string number = readDisplayNumber(fds[0], deadline);
  ::close(fds[0]);
  XServerProcess server(pid, ":" + number);
  if (number.empty()) {
    server.end(std::chrono::seconds(1));
    return std::nullopt;
  }
  return server;
}

XServerProcess::XServerProcess(XServerProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), display_(std::move(other.display_)), watch_(std::move(other.watch_)) {}

XServerProcess& XServerProcess::operator=(XServerProcess&& other) noexcept {
  pid_ = std::exchange(other.pid_, -1);
  display_ = std::move(other.display_);
  watch_ = std::move(other.watch_);
  return *this;
}

void XServerProcess::watch(std::chrono::milliseconds bound, std::function<void(const std::string& what)> lost) {
  if (pid_ <= 0 || watch_) return;
  auto watch = std::make_shared<Watch>();
  watch_ = watch;
  // The thread is stored before it may report: a report may end the server, which takes the
  // thread, and a server that has ended already is reported at once. Nothing of this object
  // is touched once the thread runs, as a report may end it from there.
  std::lock_guard stored(watch->mutex);
  // The thread holds its watch: end() may leave it running (see there).
  watch->thread = std::thread([pid = pid_, watch, bound, lost = std::move(lost)] {
    // Tells `what` unless end() has begun: what it does to the server is no loss.
    auto report = [&](const std::string& what) {
      std::unique_lock lock(watch->mutex);
      if (watch->ending) return;
      watch->reporting = true;
      lock.unlock();
      lost(what);
    };
    for (;;) {
      siginfo_t info{};
      // WNOWAIT: the server is left for end() to reap, so its pid is never reused under it.
      if (::waitid(P_PID, pid, &info, WEXITED | WSTOPPED | WNOWAIT) != 0) {
        if (errno == EINTR) continue;
        return;  // reaped by end()
      }
      if (info.si_code != CLD_STOPPED && info.si_code != CLD_TRAPPED) {
        report(endingOf(info));
        return;
      }
      // Taken, so that the next wait is for what comes after the stop.
      siginfo_t taken{};
      ::waitid(P_PID, pid, &taken, WSTOPPED | WNOHANG);
      const auto deadline = std::chrono::steady_clock::now() + bound;
      std::unique_lock lock(watch->mutex);
      bool stopped = isStopped(pid);
      while (stopped && !watch->ending && std::chrono::steady_clock::now() < deadline) {
        watch->signal.wait_for(lock, std::chrono::milliseconds(20));
        stopped = isStopped(pid);
      }
      lock.unlock();
      if (stopped) {
        report("has been stopped for " + textOf(bound));
        return;
      }
    }
  });
}

void XServerProcess::end(std::chrono::milliseconds bound) {
  if (pid_ <= 0) return;
  bool reported = false;
  std::thread watching;
  if (watch_) {
    std::lock_guard lock(watch_->mutex);
    watch_->ending = true;
    reported = watch_->reporting;
    watching = std::move(watch_->thread);
    watch_->signal.notify_all();
  }
  // A stopped server hears the request only once continued.
  ::kill(pid_, SIGTERM);
  ::kill(pid_, SIGCONT);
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
  // A watch that has reported is not waited for: its report may be what called this, or wait
  // for it to return, as a report that ends the process does.
  if (reported) {
    watching.detach();
  } else if (watching.joinable()) {
    watching.join();
  }
  watch_.reset();
  pid_ = -1;
}

}  // namespace webview
