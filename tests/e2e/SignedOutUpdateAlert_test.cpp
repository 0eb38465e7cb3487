#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuillorBuildPaths.h"
#include "fnd/RunLoop.h"
#include "tests/e2e/SignedOutSession.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/AppDriver.h"
#include "tools/sim/Session.h"
#include "ui/Application.h"

namespace {

constexpr const char* kDownload = "https://apps.quillor.example/parent/download";

// A launch with nobody signed in, past the first-run guide, whose version check says the
// version must (type 2) or may (type 1) be updated.
class SignedOutUpdateAlertTest : public SignedOutSessionTest, public ::testing::WithParamInterface<long> {
 protected:
  void beforeLaunch() override {
    session_->demoServer()->handle("/parent/app/version", [type = GetParam()](const DemoRequest&) {
      return DemoReply::ok({{"type", type}, {"downloadUrl", kDownload}, {"newFeature", "1. 修复已知问题"}});
    });
  }
};

// The reply comes before the start screen, which is presented a moment after the launch on
// the app's clock: the alert must stay in front of it, and answer a finger.
TEST_P(SignedOutUpdateAlertTest, TheAlertStaysInFrontOfTheStartScreenThatComesAfterIt) {
  auto& driver = session_->driver();
  // Real time only: the app's clock stands still, so the start screen has not come yet.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !driver.find("更新日志").empty(); }, fnd::Seconds(30)));

  const bool required = GetParam() == 2;
  ASSERT_EQ(run("advance 1s\nexpect \"更新日志\"\nexpect \"1. 修复已知问题\"\nexpect \"立即更新\"\n" +
                std::string(required ? "" : "expect \"以后再说\"\n") + "screenshot " +
                shot(required ? "required.png" : "offered.png") + "\n"),
            "");
  // The start screen is under it, seen through the dim, not to be touched.
  EXPECT_NE(run("expect \"免费注册\"\n").find("is covered by"), std::string::npos);

  const std::size_t opened = ui::Application::shared().openedURLs().size();
  ASSERT_EQ(run("tap \"立即更新\"\nadvance 1s\n"), "");
  const auto& urls = ui::Application::shared().openedURLs();
  ASSERT_EQ(urls.size(), opened + 1);
  EXPECT_EQ(urls.back(), kDownload);
  // Gone: the start screen is the parent's again.
  ASSERT_EQ(run("expect \"免费注册\"\nexpect \"登录\"\n"), "");
  EXPECT_NE(run("expect \"更新日志\"\n"), "");
}

INSTANTIATE_TEST_SUITE_P(UpdateTypes, SignedOutUpdateAlertTest, ::testing::Values(1L, 2L));

}  // namespace
