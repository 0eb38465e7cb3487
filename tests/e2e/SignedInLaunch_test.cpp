/*
 * Tests that a launch with the demo parent signed in lands on the children tab and asks the
 * session's demo server for the app configuration once. It also checks that the demo configuration
 * gives five tabs, that the selected mine item is drawn in a set colour, and that an outside link
 * leaves the selection alone. The fixture counts GET requests to the config path in the server's
 * log and keeps what the last successful script printed. When the simulator executable is built, a
 * relaunch in its own process on the same home, after the server's config handler is switched, is
 * expected to fail.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "QuillorBuildPaths.h"
#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "fnd/RunLoop.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "tests/e2e/EndToEndApp.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Session.h"
#include "ui/Window.h"

namespace {

namespace fs = std::filesystem;

// The demo parent 李静 launched signed in, against the session's own demo server.
class SignedInLaunchTest : public qltest::EndToEndApp {
 protected:
  // Launches with the default arguments; a fatal failure here stops the test before its body runs.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(startApp()); }

  std::size_t configRequests() const {
    std::size_t count = 0;
    for (const auto& request : session_->demoServer()->requestLog()) {
      // Only GETs of the config path count, so other paths, or another method on this path, leave
      // the count unchanged.
      if (request.method == "GET" && request.path == "/parent/app/config") ++count;
    }
    return count;
  }

  // Runs the lines through the simulator's script runner; the first failing line's error.
  std::string runScript(const std::string& script) {
    std::string printed;
    // run fills printed with what the script printed; notes_ takes it only when no line failed, so
    // after a failing script notes_ still holds an earlier run's output.
    std::string error = run(script, &printed);
    if (error.empty()) notes_ = printed;
    return error;
  }

  std::string notes_;
};

TEST_F(SignedInLaunchTest, TheChildrenTabShowsAndTheConfigurationIsAskedForAtOnce) {
  auto root = QLAppDelegate::current()->rootViewController();
  ASSERT_TRUE(root);
  EXPECT_EQ(QLAppDelegate::current()->window()->rootViewController(), root);
  EXPECT_EQ(root->selectedIndex(), 0u);
  // Sent before any time passed on the app's clock; the server sees it once it arrives.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls in 50 ms slices for up to 5 s while the request reaches the server; the predicate never
  // holds, so each call only turns the run loop for its slice.
  while (configRequests() == 0 && std::chrono::steady_clock::now() < deadline) {
    fnd::RunLoop::main().runUntil([] { return false; }, fnd::Seconds(0.05));
  }
  // Exactly one: turning the loop while waiting must not have sent a second request.
  EXPECT_EQ(configRequests(), 1u);
}

TEST_F(SignedInLaunchTest, TheFiveTabsOfTheDemoConfigurationAndTheMineTab) {
  const std::string mine = shot("mine.png");
  ASSERT_TRUE(configurationArrived());
  ASSERT_EQ(runScript("advance 1s\nexpect \"孩子\"\nexpect \"动态\"\nexpect \"学情\"\nexpect \"学习乐园\"\nexpect \"我的\"\n"
                      "screenshot " + shot("children.png") + "\n"
                      "tap \"我的\"\n"
                      "screenshot " + mine + "\n"
                      "open quillor://link.quillor.example/behavior?tab=1\n"),
            "");
  auto root = QLAppDelegate::current()->rootViewController();
  EXPECT_EQ(root->viewControllers().size(), 5u);
  // Index four is the mine tab tapped in the script; the open line must leave it there.
  EXPECT_EQ(root->selectedIndex(), 4u) << "a link from outside moves nothing";
  EXPECT_NE(notes_.find("note: the app did not handle quillor://link.quillor.example/behavior?tab=1"),
            std::string::npos);
  EXPECT_EQ(configRequests(), 1u);

  // The selected "我的" item is drawn in the theme blue: find a blue pixel in its label area
  // (iPhone 6 at @2x: the fifth fifth of the bar, lower half).
  auto image = gfx::Image::decodeFile(mine, 2);
  ASSERT_TRUE(image);
  bool blue = false;
  // Scans image pixels y from 1286 to 1333 and x from 600 to 749, stopping at the first exact
  // match.
  for (int y = 2 * 618 + 50; y < 2 * 667 && !blue; ++y) {
    for (int x = 2 * 300; x < 2 * 375 && !blue; ++x) {
      blue = image->pixelColor(x, y) == gfx::Color::rgb(39, 184, 244);
    }
  }
  EXPECT_TRUE(blue);
}

#ifdef QUILLOR_SIM_EXECUTABLE
TEST_F(SignedInLaunchTest, ARelaunchFollowsASwitchedConfiguration) {
  ASSERT_TRUE(configurationArrived());
  ASSERT_EQ(runScript("expect \"学习乐园\"\n"), "");
  // From here the server answers the config with the learning centre off, which the relaunch reads
  // at its start.
  session_->demoServer()->handle("/parent/app/config", [](const DemoRequest&) {
    return DemoReply::ok(fnd::Json{{"isDisplayLearningCenter", false}});
  });
  const fs::path script = home() / "relaunch.sim";
  std::ofstream(script) << "wait 1s\nexpect \"我的\"\nexpect \"学习乐园\"\n";
  const fs::path err = home() / "relaunch.err";
  const std::string command = "'" + std::string(QUILLOR_SIM_EXECUTABLE) + "' --home '" + home().string() +
                              "' --server '" + session_->serverURL() + "' --script '" + script.string() +
                              "' >/dev/null 2>'" + err.string() + "'";
  // std::system returns the raw wait status; only zero against nonzero is checked.
  const int status = std::system(command.c_str());
  std::ifstream in(err);
  std::stringstream errors;
  errors << in.rdbuf();
  EXPECT_NE(status, 0) << "the four tabs of the new configuration have no learning park";
  // The failure must come from the script's third line, the learning park check, not from the wait
  // or the first expect.
  EXPECT_NE(errors.str().find(":3:"), std::string::npos) << errors.str();
}
#endif  // QUILLOR_SIM_EXECUTABLE

}  // namespace
