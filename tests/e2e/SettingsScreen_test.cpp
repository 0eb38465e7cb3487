#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "core/model/QLUser.h"
#include "core/net/QLCommonRequest.h"
#include "core/services/QLUploadService.h"
#include "core/services/QLUserService.h"
#include "features/mine/QLMineSettingViewController.h"
#include "features/mine/QLSettingCell.h"
#include "fnd/RunLoop.h"
#include "fnd/SecureStore.h"
#include "gfx/Image.h"
#include "kit/CircleHeadView.h"
#include "kit/QLNavigationController.h"
#include "kit/SimOverlay.h"
#include "tests/e2e/EndToEndApp.h"
#include "tools/demo-server/DemoAccounts.h"
#include "tools/demo-server/DemoFault.h"
#include "tools/demo-server/DemoProfile.h"
#include "tools/demo-server/DemoResource.h"
#include "tools/demo-server/DemoResourceRequest.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Session.h"
#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "ui/ImagePickerGridViewController.h"
#include "ui/Label.h"
#include "ui/TouchDriver.h"
#include "webimage/ImageCache.h"

namespace {

// The demo parent 李静 signed in, her settings pushed on the mine tab, one picture in the
// device's photo folder.
class SettingsScreenTest : public qltest::EndToEndApp {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startApp(withOnePhoto()));
    ASSERT_TRUE(configurationArrived());
    ASSERT_EQ(run("tap \"我的\"\nadvance 1s\n"), "");
    mine()->pushViewController(settings_, true);
    ASSERT_EQ(run("advance 1s\nexpect \"设置\"\n"), "");
  }

  std::shared_ptr<QLNavigationController> mine() const {
    return QLAppDelegate::current()->rootViewController()->mineNavigationController();
  }
  // Picks the photo folder's first picture through the sheet and the picker, and waits until
  // the parent's avatar is the address the server was told.
  void settingsPickFirstPhoto() {
    const std::size_t changesBefore = requestsTo("/parent/user/modify-info").size();
    ASSERT_EQ(run("tap \"更换头像\"\nadvance 1s\ntap \"相册\"\nadvance 1s\n"), "");
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(settings_->presentedViewController());
    ASSERT_TRUE(picker);
    auto grid = std::dynamic_pointer_cast<ui::ImagePickerGridViewController>(picker->topViewController());
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->thumbnails().size(), 1u);
    ui::TouchDriver::tap(*grid->thumbnails()[0]);
    ASSERT_TRUE(waitWithTheClock([&] {
      const auto changes = requestsTo("/parent/user/modify-info");
      auto user = QLUserService::sharedUserService().user();
      return changes.size() == changesBefore + 1 && user &&
             user->avatar() == changes.back().body.value("headphoto", "");
    }));
  }
  static std::string settingsLoadingText() {
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      if (overlay->label() && !overlay->label()->text().empty()) return overlay->label()->text();
    }
    return "";
  }
  // Taps the sign-out button and answers the question.
  std::string settingsSignOut(const std::string& answer) {
    return run("tap \"退出当前的账号\"\nadvance 1s\nexpect \"确认要退出吗？\"\ntap \"" + answer + "\"\n");
  }

  // Confirms the sign-out: at once, whatever the server makes of the logout, nobody is
  // stored and the start screen comes; the logout reaches the server all the same. Her next
  // sign-in finds the mine stack at its root, on the children tab.
  void settingsExpectSignOutReachesStart() {
    ASSERT_EQ(settingsSignOut("确认"), "");
    EXPECT_FALSE(QLUserService::sharedUserService().user());
    EXPECT_FALSE(fnd::SecureStore::shared().get(kQLUserTokenSecureKey));
    ASSERT_EQ(run("advance 1s\nexpect \"免费注册\"\n"), "");
    EXPECT_EQ(settingsLoadingText(), "");
    ASSERT_TRUE(waitWithTheClock([&] { return requestsTo("/parent/user/logout").size() == 1; }));
    EXPECT_FALSE(QLUserService::sharedUserService().user());
    EXPECT_FALSE(QLAppDelegate::current()->rootViewController()->viewControllers().empty());
    ASSERT_EQ(run("tap \"登录\"\nadvance 1s\nwait 10s for \"输入手机号\"\ntap \"输入手机号\"\n"
                  "type \"13812345678\"\ntap \"输入密码\"\ntype \"quillor123\"\ntap \"登录\"\n"),
              "");
    ASSERT_TRUE(waitWithTheClock([] { return QLUserService::sharedUserService().userAvailable(); }));
    EXPECT_EQ(mine()->viewControllers().size(), 1u);
    EXPECT_EQ(QLAppDelegate::current()->rootViewController()->selectedIndex(), 0u);
  }

  std::shared_ptr<QLMineSettingViewController> settings_ = std::make_shared<QLMineSettingViewController>();
};

TEST_F(SettingsScreenTest, APhotoBecomesTheAvatarWithTheTokenAskedOnlyTheFirstTime) {
  ASSERT_EQ(run("screenshot " + shot("settings.png") + "\n"), "");
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(settingsPickFirstPhoto());
    EXPECT_EQ(requestsTo("/parent/user/get-qiniu-token").size(), 1u);
    const auto changes = requestsTo("/parent/user/modify-info");
    ASSERT_EQ(changes.size(), static_cast<std::size_t>(round));
    const std::string address = changes.back().body.value("headphoto", "");
    EXPECT_EQ(address.rfind(session_->demoServer()->baseURL() + "/files/", 0), 0u) << address;
    auto user = QLUserService::sharedUserService().user();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->avatar(), address);
    // The picture is in the cache under its new address: nothing needs to be fetched.
    auto cached = webimage::ImageCache::shared().imageFromMemoryCache(address);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->size(), (gfx::Size{150, 150}));
    ASSERT_EQ(run("advance 3s\n"), "");
  }
  ASSERT_EQ(run("screenshot " + shot("settings-new-avatar.png") + "\n"), "");
  for (const auto& request : session_->demoServer()->requestLog()) {
    EXPECT_EQ(request.path.rfind("/files/", 0), std::string::npos) << "downloaded " << request.path;
  }
}

// 李静's new avatar is still on its way to the storage when she signs out and 张伟 signs in on
// the same phone: her picture becomes nobody's avatar, and 张伟 hears nothing of it.
TEST_F(SettingsScreenTest, AnAvatarUploadOutlivingHerSignInChangesNoAccount) {
  DemoServer& server = *session_->demoServer();
  const auto headPhotos = [&server] {
    std::map<std::string, std::string> photos;
    const fnd::Json state = server.accounts().state();
    for (const auto& parent : state.at("parents")) {
      photos[parent["user"].value("mobile", "")] = parent["user"].value("headPhoto", "");
    }
    return photos;
  };
  const auto photosBefore = headPhotos();
  ASSERT_EQ(photosBefore.count("13712345678"), 1u);
  // The storage holds the upload until the test opens it, after 张伟 has signed in: a slow
  // storage for as long as the sign-out and his sign-in take, however loaded the machine.
  struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> uploadsEnded = 0;
    void openIt() {
      {
        std::lock_guard lock(mutex);
        open = true;
      }
      opened.notify_all();
    }
  };
  auto gate = std::make_shared<Gate>();
  struct OpenAtTheEnd {
    std::shared_ptr<Gate> gate;
    ~OpenAtTheEnd() { gate->openIt(); }
  } openAtTheEnd{gate};
  server.handleResource("/storage/upload", [&server, gate](const DemoResourceRequest& request) {
    {
      std::unique_lock lock(gate->mutex);
      gate->opened.wait_for(lock, std::chrono::seconds(120), [&] { return gate->open; });
    }
    DemoResource stored = server.profile().upload(request);
    ++gate->uploadsEnded;
    return stored;
  });
  const auto& uploadsEnded = gate->uploadsEnded;

  ASSERT_EQ(run("tap \"更换头像\"\nadvance 1s\ntap \"相册\"\nadvance 1s\n"), "");
  auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(settings_->presentedViewController());
  ASSERT_TRUE(picker);
  auto grid = std::dynamic_pointer_cast<ui::ImagePickerGridViewController>(picker->topViewController());
  ASSERT_TRUE(grid);
  ui::TouchDriver::tap(*grid->thumbnails()[0]);
  ASSERT_TRUE(waitWithTheClock([&] { return requestsTo("/storage/upload").size() == 1; }));

  ASSERT_EQ(settingsSignOut("确认"), "");
  ASSERT_EQ(run("wait 30s for \"免费注册\"\nadvance 1s\n"), "");
  // Stopped with her sign-in, not left to answer whoever comes next.
  EXPECT_FALSE(QLUploadService::sharedInstance().uploader());
  ASSERT_EQ(run("tap \"登录\"\nadvance 1s\ntap \"输入手机号\"\ntype \"13712345678\"\n"
                "tap \"输入密码\"\ntype \"quillor123\"\ntap \"登录\"\n"),
            "");
  ASSERT_TRUE(waitWithTheClock([] {
    auto user = QLUserService::sharedUserService().user();
    return user && user->mobile() == "13712345678";
  }));
  ASSERT_EQ(uploadsEnded, 0) << "the upload ended before 张伟 had signed in";
  gate->openIt();

  // Once the storage has answered, one more round through the server: whatever the upload's
  // answer would have sent is on its way by then.
  ASSERT_TRUE(waitWithTheClock([&] { return uploadsEnded == 1; }));
  const auto answered = std::make_shared<bool>(false);
  QLCommonRequest::requestPathQueryParam(
      "/parent/user/get-user-info", std::nullopt, fnd::Json::object(),
      [answered](const std::shared_ptr<SimRequest>&, const fnd::Json&) { *answered = true; },
      [answered](const std::shared_ptr<SimRequest>&, const fnd::Error&) { *answered = true; });
  ASSERT_TRUE(waitWithTheClock([&] { return *answered; }));
  ASSERT_EQ(run("advance 300ms\n"), "");

  EXPECT_TRUE(requestsTo("/parent/user/modify-info").empty());
  EXPECT_EQ(headPhotos(), photosBefore);
  auto user = QLUserService::sharedUserService().user();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->mobile(), "13712345678");
  EXPECT_EQ(user->avatar().find(DemoProfile::kFilesPath), std::string::npos) << user->avatar();
  for (const char* text : {"登录信息已失效，需重新登录", "头像更新成功", "头像更新失败"}) {
    EXPECT_TRUE(session_->driver().find(text).empty()) << text;
  }
  ASSERT_EQ(run("screenshot " + shot("after-zhang-wei-signed-in.png") + "\n"), "");
}

TEST_F(SettingsScreenTest, SignOutWithTheServerAnsweringReachesTheStartScreen) {
  session_->demoServer()->setFault("/parent/user/logout", DemoFault::slow(fnd::Seconds(1)));
  ASSERT_NO_FATAL_FAILURE(settingsExpectSignOutReachesStart());
}

TEST_F(SettingsScreenTest, SignOutWithTheLogoutPathFailingStillReachesTheStartScreen) {
  session_->demoServer()->setFault("/parent/user/logout", DemoFault::status(500));
  ASSERT_NO_FATAL_FAILURE(settingsExpectSignOutReachesStart());
}

TEST_F(SettingsScreenTest, SignOutWithTheServerNeverAnsweringReachesTheStartScreenAtOnce) {
  session_->demoServer()->setFault("/parent/user/logout", DemoFault::slow(fnd::Seconds(3600)));
  ASSERT_NO_FATAL_FAILURE(settingsExpectSignOutReachesStart());
  ASSERT_EQ(run("screenshot " + shot("signed-out-logout-unanswered.png") + "\n"), "");
}

TEST_F(SettingsScreenTest, CancellingTheSignOutKeepsEverything) {
  ASSERT_EQ(settingsSignOut("取消"), "");
  ASSERT_EQ(run("advance 1s\nexpect \"退出当前的账号\"\n"), "");
  EXPECT_TRUE(requestsTo("/parent/user/logout").empty());
  EXPECT_TRUE(QLUserService::sharedUserService().userAvailable());
  EXPECT_EQ(mine()->topViewController(), settings_);
}

}  // namespace
