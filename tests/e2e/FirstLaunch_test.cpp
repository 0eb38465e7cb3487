// The first start of the app on a new home: the guide, then the start screen; later starts
// of the same version skip the guide.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/model/QLUser.h"
#include "core/model/QLVersion.h"
#include "core/services/QLUserService.h"
#include "features/account/QLUserGuideManager.h"
#include "fnd/RunLoop.h"
#include "fnd/UserDefaults.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "tests/e2e/EndToEndApp.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Options.h"
#include "tools/sim/Session.h"
#include "QuillorBuildPaths.h"

namespace {

namespace fs = std::filesystem;

class FirstLaunchTest : public qltest::EndToEndApp {
 protected:
  std::optional<std::string> storedGuideVersion() const {
    return fnd::UserDefaults::standard().string(QLUserGuideManager::kVersionGuideKey);
  }
};

TEST_F(FirstLaunchTest, TheGuideComesFirstOnceAndTheStartScreenAfterIt) {
  ASSERT_NO_FATAL_FAILURE(startSession({}, Parent::Nobody, FirstRunGuide::Due));
  launchApp();

  ASSERT_EQ(run("advance 100ms\n"
                "expect \"陪伴孩子成长\"\n"
                "drag 350 300 25 300\n"
                "advance 1s\n"
                "expect \"孩子的表现\"\n"
                "drag 350 300 25 300\n"
                "advance 1s\n"
                "expect \"与老师互动\"\n"),
            "");
  EXPECT_EQ(requestsTo("/parent/app/config").size(), 0u) << "nothing asked for behind the guide";
  EXPECT_FALSE(storedGuideVersion());

  ASSERT_EQ(run("tap \"立即体验\"\n"), "");
  // The configuration goes out at once, before the start screen's 10 ms.
  EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return requestsTo("/parent/app/config").size() == 1; },
                                            fnd::Seconds(5)));
  EXPECT_EQ(run("advance 20ms\nexpect \"免费注册\"\n"), "");
  EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return storedGuideVersion().has_value(); }, fnd::Seconds(5)));
  EXPECT_EQ(storedGuideVersion(), QLVersion::version());
  session_.reset();

  // A second start of the same version, in a process of its own on the same home.
  fs::path script = home() / "second.sim";
  std::ofstream(script) << "advance 1s\nexpect \"免费注册\"\ntree\n";
  fs::path out = home() / "second.out";
  std::string command = "'" + std::string(QUILLOR_SIM_EXECUTABLE) + "' --home '" + home().string() + "' --script '" +
                        script.string() + "' >'" + out.string() + "' 2>&1";
  int status = std::system(command.c_str());
  std::ifstream in(out);
  std::stringstream output;
  output << in.rdbuf();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output.str();
  EXPECT_EQ(output.str().find("陪伴孩子成长"), std::string::npos) << output.str();
}

// A new user's whole first run in the simulator: the guide, the sign-in, the mine tab, a
// photo of the device's folder as the avatar, and the sign-out.
TEST_F(FirstLaunchTest, AFirstRunThroughTheMineTabChangesTheAvatarAndSignsOut) {
  const fs::path photos = home() / "photos";
  fs::create_directories(photos);
  // The picker lists the folder by name: the blue one is the first thumbnail.
  std::ofstream(photos / "a.jpg", std::ios::binary)
      << gfx::Image::filled(640, 480, 1, gfx::Color::rgb(0, 0, 255))->encodeJPEG(0.9);
  std::ofstream(photos / "b.jpg", std::ios::binary)
      << gfx::Image::filled(640, 480, 1, gfx::Color::rgb(255, 0, 0))->encodeJPEG(0.9);
  sim::Options options;
  options.photos = photos;
  ASSERT_NO_FATAL_FAILURE(startSession(options, Parent::Nobody, FirstRunGuide::Due));
  launchApp();

  ASSERT_EQ(run("advance 100ms\nscreenshot " + shot("guide.png") + "\n"
                "drag 350 300 25 300\nadvance 1s\ndrag 350 300 25 300\nadvance 1s\n"
                "tap \"立即体验\"\nadvance 20ms\nexpect \"免费注册\"\n"
                "tap \"登录\"\nadvance 1s\ntap \"输入手机号\"\ntype \"13812345678\"\n"
                "tap \"输入密码\"\ntype \"quillor123\"\ntap \"登录\"\n"),
            "");
  // The configuration asked for with the sign-in rebuilds the tabs on the children tab
  // whenever it lands (the guide's own came first): the mine tab is chosen after it.
  ASSERT_TRUE(waitWithTheClock([&] { return tabRebuilds() == 2; }));
  ASSERT_EQ(run("advance 1s\ntap \"我的\"\nwait 10s for \"Fennimo商城\"\nexpect \"李静\"\n"
                "screenshot " + shot("mine.png") + "\n"
                "tap \"设置\"\nadvance 1s\ntap \"更换头像\"\nadvance 1s\ntap \"相册\"\nadvance 1s\n"
                // The first thumbnail's centre: 2 + 91.25 / 2 across, under the 64-point bar.
                "tap 47 111\n"),
            "");

  // Once the photo is uploaded and the server told, the avatar row's round picture (its
  // centre near 330, 115 points at @2x) is the blue photo.
  ASSERT_TRUE(waitWithTheClock([&] {
    const auto changes = requestsTo("/parent/user/modify-info");
    auto user = QLUserService::sharedUserService().user();
    return !changes.empty() && user && user->avatar() == changes.back().body.value("headphoto", "");
  }));
  const std::string settings = shot("settings.png");
  ASSERT_EQ(run("screenshot " + settings + "\n"), "");
  auto picture = gfx::Image::decodeFile(settings, 2);
  ASSERT_TRUE(picture);
  const gfx::Color centre = picture->pixelColor(2 * 330, 2 * 115);
  EXPECT_GT(centre.b, 0.8);
  EXPECT_LT(centre.r, 0.2);
  EXPECT_LT(centre.g, 0.2);

  // The tip of the change goes first.
  ASSERT_EQ(run("wait 10s for \"退出当前的账号\"\ntap \"退出当前的账号\"\nadvance 1s\ntap \"确认\"\n"
                "wait 10s for \"免费注册\"\n"),
            "");
}

}  // namespace
