/*
 * Makes standard error a pipe whose read end stays open and unread, so a write there blocks
 * instead of failing, and fills it from a log line.
 */
#include "fnd-testing/BlockedStandardError.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "fnd/DispatchQueue.h"
#include "fnd/Log.h"

namespace qltest {

bool blockStandardErrorInALogLine() {
  int unread[2];
  if (::pipe(unread) != 0 || ::dup2(unread[1], STDERR_FILENO) < 0) return false;
  const int capacity = ::fcntl(unread[0], F_GETPIPE_SZ);
  if (capacity <= 0) return false;
  fnd::globalQueue().async([capacity] { fnd::log(std::string(static_cast<std::size_t>(capacity), 'x')); });
  // FIONREAD reports the unread bytes; reaching capacity means the pipe is full and the worker is
  // stuck in its write.
  for (int held = 0; held < capacity;) {
    if (::ioctl(unread[0], FIONREAD, &held) != 0) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace qltest
