#pragma once

namespace fnd {

// True on the thread that runs the main run loop.
bool isMainThread();

// Logs which function ran off the main thread and aborts: state owned by the main thread
// was about to be touched without a lock, which would corrupt it later and far away.
[[noreturn]] void mainThreadViolation(const char* function);

}  // namespace fnd

// Put first in a method of a class whose header says "main thread only". The build turns
// the check off for releases (QUILLOR_MAIN_THREAD_CHECK=0); debug and test builds keep it.
#if QUILLOR_MAIN_THREAD_CHECK
#define FND_ASSERT_MAIN_THREAD()                                        \
  do {                                                                  \
    if (!::fnd::isMainThread()) ::fnd::mainThreadViolation(__PRETTY_FUNCTION__);   \
  } while (0)
#else
#define FND_ASSERT_MAIN_THREAD() \
  do {                           \
  } while (0)
#endif
