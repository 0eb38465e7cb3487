#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace crashreporter {

// The process's crash reporter, and the only owner of the fatal signals (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGABRT). On one of them it writes a short report (signal, time, app
// version) to Library/Caches/CrashReports with async-signal-safe calls only, then lets the
// signal's default action end the process. The next start writes a pending report to the
// log once and removes it. Main thread.
class CrashReporter {
 public:
  // Installs the handlers for the home folder and version of this moment and hands on a
  // pending report. Only the first call of a process does anything; false for later ones.
  static bool start(const std::string& appVersion);
  static bool isStarted();

  // The report a crash leaves behind.
  static std::filesystem::path reportFile();
  // Reads and removes a pending report; nullopt when there is none.
  static std::optional<std::string> takePendingReport();
};

}  // namespace crashreporter
