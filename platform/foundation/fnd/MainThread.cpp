#include "fnd/MainThread.h"

#include <cstdio>
#include <cstdlib>

namespace fnd {

void mainThreadViolation(const char* function) {
  // Straight to stderr: the log may itself be what the caller was corrupting.
  std::fprintf(stderr, "%s ran off the main thread; only the main thread may call it\n", function);
  std::fflush(stderr);
  std::abort();
}

}  // namespace fnd
