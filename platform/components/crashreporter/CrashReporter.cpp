/*
 * Installs handlers for fatal signals that write a short signal, time and version report to a
 * fixed file with raw write calls on buffers filled before any signal. start() runs once under a
 * mutex: it logs and removes a report left by an earlier run, copies the report path and version
 * into fixed buffers, sets an alternate stack and registers the handler for each signal in
 * kSignals. The handler writes the report, restores the default action and raises the signal
 * again, so the process still ends by it.
 */
#include "crashreporter/CrashReporter.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>

#include "fnd/Log.h"
#include "fnd/Paths.h"

namespace crashreporter {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Everything the handler needs is ready before any signal: no allocation, no locks, no
// stdio inside it.
char gReportPath[4096];
char gVersion[128];
bool gStarted = false;
// A stack of its own, so an overflowed stack can still be reported.
alignas(16) char gAlternateStack[64 * 1024];

void writeText(int fd, const char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0) {
    ssize_t n = ::write(fd, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Fills digits from the end of the buffer backward, e.g. -42 puts '2', '4', then '-', and writes
// from the '-'; negating in unsigned arithmetic keeps the smallest long long from overflowing.
void writeNumber(int fd, long long value) {
  char digits[24];
  int i = sizeof digits - 1;
  digits[i] = '\0';
  const bool negative = value < 0;
  unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value)
                                  : static_cast<unsigned long long>(value);
  do {
    digits[--i] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && i > 1);
  if (negative) digits[--i] = '-';
  writeText(fd, digits + i);
}

void onFatalSignal(int signal) {
  // O_TRUNC means a later crash overwrites the report instead of adding to it; if the open fails,
  // nothing is written but the signal is still re-raised.
  int fd = ::open(gReportPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    writeText(fd, "signal ");
    writeNumber(fd, signal);
    writeText(fd, "\ntime ");
    writeNumber(fd, static_cast<long long>(::time(nullptr)));
    writeText(fd, "\nversion ");
    writeText(fd, gVersion);
    writeText(fd, "\n");
    ::close(fd);
  }
  // The signal is blocked until this returns; then its default action ends the process.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

void copyInto(char* buffer, std::size_t size, const std::string& text) {
  // Cuts the text to fit, always leaving room for the terminating zero; size must be at least 1.
  std::size_t n = std::min(size - 1, text.size());
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

}  // namespace

bool CrashReporter::start(const std::string& appVersion) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  if (gStarted) return false;
  gStarted = true;

  // Taken before the new handlers go in; newlines become commas so the report logs as one line,
  // such as "signal N,time T,version V".
  if (auto report = takePendingReport()) {
    std::string line = *report;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    for (char& c : line) {
      if (c == '\n') c = ',';
    }
    fnd::log("crash report of the last run: " + line);
  }

  std::error_code ec;
  // Errors are ignored here; without the folder the handler's open fails and no report is left.
  std::filesystem::create_directories(reportFile().parent_path(), ec);
  copyInto(gReportPath, sizeof gReportPath, reportFile().string());
  copyInto(gVersion, sizeof gVersion, appVersion);

  stack_t stack{};
  stack.ss_sp = gAlternateStack;
  stack.ss_size = sizeof gAlternateStack;
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  // SA_ONSTACK makes the handler run on the stack registered by sigaltstack above.
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
  return true;
}

bool CrashReporter::isStarted() { return gStarted; }

std::filesystem::path CrashReporter::reportFile() {
  return fnd::Paths::caches() / "CrashReports" / "pending.crash";
}

std::optional<std::string> CrashReporter::takePendingReport() {
  const auto path = reportFile();
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return text;
}

}  // namespace crashreporter
