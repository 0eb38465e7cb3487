// A parent signed in on one run of the simulator is still signed in on the next run on the
// same home: the in-process demo server keeps its state in the home. A fresh home starts
// from the demo data whatever another home holds.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "QuillorBuildPaths.h"
#include "fnd-testing/KeptFolder.h"
#include "fnd-testing/TemporaryFolder.h"
#include "fnd/Json.h"
#include "tools/demo-server/DemoFault.h"
#include "tools/demo-server/DemoServer.h"

namespace {

namespace fs = std::filesystem;

struct SimRun {
  int status = -1;
  std::string output;
};

class SignedInAcrossRunsTest : public ::testing::Test {
 protected:
  // quillor-sim with `arguments` and the lines of `script`, in a process of its own.
  SimRun runSim(const std::string& name, const std::string& arguments, const std::string& script,
                const std::string& environment = "") {
    const fs::path scriptFile = folder_ / (name + ".sim");
    const fs::path out = folder_ / (name + ".out");
    std::ofstream(scriptFile) << script;
    const std::string command = environment + " '" + std::string(QUILLOR_SIM_EXECUTABLE) + "' " + arguments +
                                " --script '" + scriptFile.string() + "' >'" + out.string() + "' 2>&1";
    SimRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = read(out);
    return run;
  }

  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // From a new home's guide through the sign-in of the demo parent 李静 to the children tab.
  static std::string signInScript() {
    return "advance 100ms\ndrag 350 300 25 300\nadvance 1s\ndrag 350 300 25 300\nadvance 1s\n"
           "tap \"立即体验\"\nadvance 20ms\ntap \"登录\"\nadvance 1s\n"
           "tap \"输入手机号\"\ntype \"13812345678\"\ntap \"输入密码\"\ntype \"quillor123\"\ntap \"登录\"\n"
           "wait 30s for \"王小雨的学习记录\"\nwait 30s for \"口算练习\"\n";
  }

  qltest::TemporaryFolder folder_;
  fs::path home_ = folder_ / "home";
};

TEST_F(SignedInAcrossRunsTest, ASecondRunOnTheSameHomeStartsSignedInOnTheChildrenTab) {
  const SimRun first = runSim("first", "--home '" + home_.string() + "'", signInScript());
  ASSERT_EQ(first.status, 0) << first.output;

  // Kept after the run for a person to look at.
  const qltest::KeptFolder shots(fs::path(QUILLOR_TEST_BINARY_DIR) / "sim-runs" / "SignedInAcrossRuns");
  const fs::path shot = shots / "second-run.png";
  const SimRun second = runSim("second", "--home '" + home_.string() + "'",
                               "wait 30s for \"口算练习\"\nexpect \"王小雨的学习记录\"\nexpect \"20以内进位加法\"\n"
                               "wait 2s\nscreenshot " + shot.string() + "\n");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(second.output.find("登录信息已失效"), std::string::npos) << second.output;
  EXPECT_TRUE(fs::exists(shot));
}

// 李静 confirms her sign-out while the server never answers the logout, and the app is ended
// right then: the next run on the same home opens signed out.
TEST_F(SignedInAcrossRunsTest, ASignOutConfirmedWhileTheLogoutIsUnansweredHoldsAtTheNextRun) {
  DemoServer server;
  server.setFault("/parent/user/logout", DemoFault::slow(fnd::Seconds(3600)));
  ASSERT_GT(server.start(), 0);
  const std::string arguments = "--home '" + home_.string() + "' --server " + server.baseURL();
  const qltest::KeptFolder shots(fs::path(QUILLOR_TEST_BINARY_DIR) / "sim-runs" / "SignedInAcrossRuns");
  const SimRun first =
      runSim("first", arguments,
             signInScript() + "tap \"我的\"\nadvance 1s\ntap \"设置\"\nadvance 1s\n"
                              "tap \"退出当前的账号\"\nadvance 1s\ntap \"确认\"\nadvance 1s\n"
                              "screenshot " + (shots / "signed-out-logout-unanswered.png").string() + "\n");
  ASSERT_EQ(first.status, 0) << first.output;
  std::size_t logouts = 0;
  for (const auto& request : server.requestLog()) logouts += request.path == "/parent/user/logout";
  EXPECT_EQ(logouts, 1u) << "sent, and never answered";

  const SimRun second = runSim("second", arguments,
                               "wait 30s for \"免费注册\"\nwait 2s\nscreenshot " +
                                   (shots / "next-run-after-unanswered-logout.png").string() + "\n");
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(second.output.find("王小雨"), std::string::npos) << second.output;
}

// 李静 confirms her sign-out and the app ends before the server has answered the logout: her
// token is still valid on the server until the next run, which sends the logout again, with
// her token, at its start.
TEST_F(SignedInAcrossRunsTest, ALogoutTheLastRunOwedIsSentByTheNextRun) {
  DemoServer server;
  server.setFault("/parent/user/logout", DemoFault::slow(fnd::Seconds(3600)));
  ASSERT_GT(server.start(), 0);
  const std::string arguments = "--home '" + home_.string() + "' --server " + server.baseURL();
  const SimRun first = runSim("first", arguments,
                              signInScript() + "tap \"我的\"\nadvance 1s\ntap \"设置\"\nadvance 1s\n"
                                               "tap \"退出当前的账号\"\nadvance 1s\ntap \"确认\"\nadvance 1s\n");
  ASSERT_EQ(first.status, 0) << first.output;
  const auto logouts = [&] {
    std::size_t sent = 0;
    for (const auto& request : server.requestLog()) sent += request.path == "/parent/user/logout";
    return sent;
  };
  ASSERT_EQ(logouts(), 1u) << "sent, and never answered";
  // Owed, with her token, in the secure store alone.
  const fnd::Json secrets = fnd::Json::parse(read(home_ / "Library" / "secure-store.json"));
  ASSERT_TRUE(secrets.contains("com.orvane.user.logouts-owed")) << secrets.dump();
  const fnd::Json owed = fnd::Json::parse(secrets["com.orvane.user.logouts-owed"].get<std::string>());
  ASSERT_EQ(owed.size(), 1u);
  const std::string token = owed[0]["token"];
  ASSERT_TRUE(server.accounts().userOfToken(token)) << "her sign-in still valid on the server";
  for (const auto& entry : fs::directory_iterator(home_ / "Library" / "Preferences")) {
    EXPECT_EQ(read(entry.path()).find(token), std::string::npos) << entry.path() << " holds her token";
  }
  EXPECT_EQ(first.output.find(token), std::string::npos) << "never in the log";

  server.clearFault("/parent/user/logout");
  const SimRun second = runSim("second", arguments, "wait 30s for \"免费注册\"\n");
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(logouts(), 2u);
  EXPECT_FALSE(server.accounts().userOfToken(token)) << "her sign-in ended on the server";
  EXPECT_EQ(second.output.find(token), std::string::npos) << "never in the log";
}

TEST_F(SignedInAcrossRunsTest, AFreshHomeNeitherReadsNorWritesTheStateOfTheDefaultHome) {
  const SimRun first = runSim("first", "--home '" + home_.string() + "'", signInScript());
  ASSERT_EQ(first.status, 0) << first.output;
  // 李静 gone from the kept state: a run that read it could not sign her in.
  const fs::path stateFile = home_ / "DemoServer" / "state.json";
  fnd::Json state = fnd::Json::parse(read(stateFile));
  auto& parents = state["accounts"]["parents"];
  for (auto it = parents.begin(); it != parents.end(); ++it) {
    if ((*it)["user"]["mobile"] == "13812345678") {
      parents.erase(it);
      break;
    }
  }
  ASSERT_EQ(parents.size(), 2u);
  std::ofstream(stateFile, std::ios::trunc) << state.dump();
  const std::string kept = read(stateFile);

  const SimRun fresh = runSim("fresh", "--fresh", signInScript(), "QUILLOR_HOME='" + home_.string() + "'");
  EXPECT_EQ(fresh.status, 0) << fresh.output;
  EXPECT_EQ(read(stateFile), kept);
}

}  // namespace
