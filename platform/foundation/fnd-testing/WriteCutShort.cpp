#include "fnd-testing/WriteCutShort.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace qltest {
namespace {

// The kernel's word that a write went past the limit: the write stops where it is.
void holdInTheMiddle(int) { ::raise(SIGSTOP); }

}  // namespace

WriteCutShort::WriteCutShort(std::size_t limit, const std::function<void()>& write) {
  child_ = ::fork();
  if (child_ == 0) {
    const rlimit bytes{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    ::signal(SIGXFSZ, holdInTheMiddle);
    ::setrlimit(RLIMIT_FSIZE, &bytes);
    write();
    ::_exit(0);
  }
  if (child_ < 0) return;
  int status = 0;
  pid_t waited;
  do {
    waited = ::waitpid(child_, &status, WUNTRACED);
  } while (waited < 0 && errno == EINTR);
  held_ = waited == child_ && WIFSTOPPED(status);
  if (!held_ && waited == child_) child_ = -1;  // it ended, and is reaped
}

WriteCutShort::~WriteCutShort() { cut(); }

void WriteCutShort::cut() {
  if (child_ <= 0) return;
  ::kill(child_, SIGKILL);
  int status = 0;
  ::waitpid(child_, &status, 0);
  child_ = -1;
  held_ = false;
}

}  // namespace qltest
