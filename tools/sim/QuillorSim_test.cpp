// The quillor-sim program as a person runs it: arguments, exit status and messages.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "fnd-testing/KeptFolder.h"
#include "fnd-testing/TemporaryFolder.h"
#include "gfx/Image.h"
#include "QuillorBuildPaths.h"
#include "tools/demo-server/DemoServer.h"

namespace {

#ifdef QUILLOR_SIM_EXECUTABLE

namespace fs = std::filesystem;

// One program run: the exit status, which is -1 when the process did not exit normally, plus
// everything it wrote to stdout and stderr.
struct SimRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class QuillorSimTest : public ::testing::Test {
 protected:
  // Each test has a kept folder of its own, so run.sim is only ever overwritten within one test.
  fs::path writeScript(const std::string& text) const {
    fs::path script = folder / "run.sim";
    std::ofstream(script) << text;
    return script;
  }

  // `prefix` goes before the program (xvfb-run); `input` is fed to standard input.
  SimRun run(const std::string& arguments, const std::string& input = "", const std::string& prefix = "") const {
    // Standard input always comes from a file, even an empty one, so an interactive run meets end
    // of input instead of waiting on a terminal.
    std::ofstream(streams_ / "stdin") << input;
    // The line goes through the shell. The executable path is single-quoted, but `arguments` is
    // pasted as is, so callers quote paths themselves, as the --home case does.
    std::string command = prefix + " '" + std::string(QUILLOR_SIM_EXECUTABLE) + "' " + arguments + " <'" +
                          (streams_ / "stdin").string() + "' >'" + (streams_ / "stdout").string() + "' 2>'" +
                          (streams_ / "stderr").string() + "'";
    int raw = std::system(command.c_str());
    SimRun result;
    // std::system gives a wait status; only a normal exit yields a code.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readFile(streams_ / "stdout");
    result.err = readFile(streams_ / "stderr");
    return result;
  }

  // The script and screenshots, kept in the build folder's "sim-runs/<test>/".
  qltest::KeptFolder folder{fs::path(QUILLOR_TEST_BINARY_DIR) / "sim-runs" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  // The program's input and output.
  qltest::TemporaryFolder streams_;
};

TEST_F(QuillorSimTest, AScriptRunsTheAppAndTakesAScreenshot) {
  fs::path shot = folder / "start.png";
  // quit comes before the last expect, so that expect failing would show quit had not stopped the
  // script.
  auto script = writeScript("advance 1s\nscreenshot " + shot.string() + "\nquit\nexpect \"never read\"\n");
  // No --server is given, so the program starts its own demo server and names its address on
  // stderr.
  SimRun r = run("--fresh --device iphone5 --script " + script.string());
  EXPECT_EQ(r.status, 0) << r.err;
  auto image = gfx::Image::decodeFile(shot.string(), 1);
  ASSERT_TRUE(image);
  // An iphone5 screenshot is 640 by 1136 pixels.
  EXPECT_EQ(image->pixelWidth(), 640);
  EXPECT_EQ(image->pixelHeight(), 1136);
  EXPECT_NE(r.err.find("quillor-sim: server http://127.0.0.1:"), std::string::npos) << r.err;
}

TEST_F(QuillorSimTest, AFailingStepFailsTheRunNamingTheLine) {
  auto script = writeScript("tree\n# nothing of the kind is shown\nexpect \"no such text\"\ntree\n");
  SimRun r = run("--fresh --script " + script.string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(script.string() + ":3: expect: \"no such text\" is not on screen"), std::string::npos)
      << r.err;
  // The first tree's output is already on stdout before the failure; 375 by 667 is the default
  // device's window.
  EXPECT_TRUE(r.out.starts_with("Window {{0, 0}, {375, 667}}")) << r.out;
}

TEST_F(QuillorSimTest, InteractiveInputReportsFailuresAndGoesOn) {
  // Without --script the commands come from standard input. The unknown command is reported, the
  // session goes on to tree and quit, and it exits with 0.
  SimRun r = run("--fresh", "jump\ntree\nquit\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("line 1: unknown command \"jump\""), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.starts_with("Window")) << r.out;
}

TEST_F(QuillorSimTest, BadArgumentsShowTheUsage) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  // A bad argument and an unreadable script both exit with 2, with the program's name first.
  // --help instead writes usage to stdout and exits with 0.
  const Case cases[] = {
      {"--device pixel", "quillor-sim: --device needs one of"},
      {"--script /nonexistent/run.sim", "quillor-sim: cannot read the script /nonexistent/run.sim"},
  };
  for (const auto& c : cases) {
    SimRun r = run(c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_TRUE(r.err.starts_with(c.message)) << r.err;
  }
  SimRun help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: quillor-sim")) << help.out;
}

TEST_F(QuillorSimTest, ASimulatorOnAHomeWhoseDemoServerIsInUseSaysSoAndDoesNotStart) {
  qltest::TemporaryFolder home;
  const fs::path stateFolder = home / "DemoServer";
  // Another holder of the home's demo server state, as a first simulator on it would be.
  DemoServer::Options options;
  options.stateFolder = stateFolder;
  // A live DemoServer holding the home's state folder makes the simulator refuse with 1 and write
  // nothing to stdout.
  auto first = std::make_unique<DemoServer>(options);
  auto script = writeScript("tree\n");
  const std::string arguments = "--home '" + home.path().string() + "' --script " + script.string();

  SimRun refused = run(arguments);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("quillor-sim: cannot start the demo server: " + stateFolder.string() +
                             " is in use by another process (a simulator on the same home?)\n"),
            std::string::npos)
      << refused.err;
  EXPECT_TRUE(refused.out.empty()) << refused.out;

  // Releasing the first holder frees the folder, and the same run then succeeds.
  first.reset();
  SimRun alone = run(arguments);
  EXPECT_EQ(alone.status, 0) << alone.err;
  EXPECT_TRUE(alone.out.starts_with("Window")) << alone.out;
}

TEST_F(QuillorSimTest, WindowModeRunsUnderXvfb) {
  // Skipped rather than failed where xvfb-run is missing.
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  fs::path shot = folder / "window.png";
  auto script = writeScript("tap 100 100\ndrag 300 300 10 300 100ms\nwait 100ms\nscreenshot " + shot.string() +
                            "\nquit\n");
  // No session bus: without one SDL's D-Bus would start its own through a forked child, which
  // can hang in a sanitized build (the fork may copy a lock held by another thread) and
  // would outlive the test.
  const std::string noBus = "unix:path=" + (folder / "no-bus").string();
  // xvfb-run -a picks a free display; env sets the bus address for this command only.
  SimRun r = run("--fresh --window --script " + script.string(), "",
                 "env DBUS_SESSION_BUS_ADDRESS='" + noBus + "' xvfb-run -a");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(shot));
}

#endif  // QUILLOR_SIM_EXECUTABLE

}  // namespace
