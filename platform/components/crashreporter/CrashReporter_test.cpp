/*
 * Forks children that start the reporter and kill themselves with a signal, then reads the report
 * they leave in the temporary home. The first case checks the three labelled fields, that the
 * child still dies of the same signal, and that the folder holds a single file. The fresh-process
 * cases check that the parent's own first start logs and removes that report once, and logs
 * nothing without one.
 */
#include "crashreporter/CrashReporter.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "fnd/Log.h"

namespace crashreporter {
namespace {

class CrashReporterTest : public ::testing::Test {
 protected:
  // A child process that starts the reporter and dies of `signal`; its termination signal.
  int crashChild(int signal) {
    // Only the child starts a reporter here, so the parent's gStarted stays false for its own
    // start later.
    pid_t child = ::fork();
    if (child == 0) {
      CrashReporter::start("2.3.1");
      ::raise(signal);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 0 when the child exited normally, which means the handler did not let the signal end it.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

  qltest::TemporaryHome home_;
};

TEST_F(CrashReporterTest, AFatalSignalLeavesOneReportAndStillEndsTheProcess) {
  for (int signal : {SIGABRT, SIGSEGV, SIGFPE}) {
    SCOPED_TRACE(signal);
    const long before = static_cast<long>(::time(nullptr));
    EXPECT_EQ(crashChild(signal), signal);
    std::ifstream in(CrashReporter::reportFile());
    ASSERT_TRUE(in);
    std::string label, version;
    long number = 0, time = 0;
    in >> label >> number;
    EXPECT_EQ(label, "signal");
    EXPECT_EQ(number, signal);
    in >> label >> time;
    EXPECT_EQ(label, "time");
    EXPECT_GE(time, before);
    in >> label >> version;
    EXPECT_EQ(label, "version");
    EXPECT_EQ(version, "2.3.1");
    // Each crash reuses the same report file, so the folder holds one file after every round.
    std::size_t files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(CrashReporter::reportFile().parent_path())) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, 1u);
  }
}

// The reporter starts once for a process: a case about that start begins a process of its own.
class CrashReporterFreshProcessTest : public CrashReporterTest {};

TEST_F(CrashReporterFreshProcessTest, TheNextStartLogsThePendingReportOnceAndRemovesIt) {
  ASSERT_EQ(crashChild(SIGABRT), SIGABRT);
  fnd::LogCapture capture;
  EXPECT_TRUE(CrashReporter::start("2.3.1"));
  EXPECT_TRUE(CrashReporter::isStarted());
  EXPECT_FALSE(std::filesystem::exists(CrashReporter::reportFile()));
  // A second start returns false and takes no report, so the capture below holds one line only.
  EXPECT_FALSE(CrashReporter::start("2.3.1"));
  EXPECT_EQ(CrashReporter::takePendingReport(), std::nullopt);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].rfind("crash report of the last run: signal 6,time ", 0), 0u)
      << capture.lines()[0];
  EXPECT_NE(capture.lines()[0].find(",version 2.3.1"), std::string::npos);
}

TEST_F(CrashReporterFreshProcessTest, AStartWithoutAReportLogsNothing) {
  fnd::LogCapture capture;
  EXPECT_TRUE(CrashReporter::start("1.0"));
  EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace crashreporter
