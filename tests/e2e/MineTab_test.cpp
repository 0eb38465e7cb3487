/*
 * Checks the mine tab of a signed-in parent against the demo server. It covers the header and rows
 * built from the user information reply, the status bar style going from light on the tab to
 * default on the pushed mall page, and a fresh user information request when the tab shows again.
 * It also covers the rating row opening a URL without pushing a page, and the settings page. A
 * second test makes the user information endpoint fail and checks that the app's own rows stay
 * usable with no error text shown. The server's row comes back once the fault is cleared. The
 * helpers reach the tab's stack through the app delegate's root controller.
 */
#include <gtest/gtest.h>


#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "core/services/QLUserService.h"
#include "features/mine/QLMineCell.h"
#include "features/mine/QLMineSettingViewController.h"
#include "features/mine/QLMineViewController.h"
#include "features/web/QLBookStoreVC.h"
#include "fnd/NotificationCenter.h"
#include "kit/CircleHeadView.h"
#include "kit/QLNavigationController.h"
#include "tests/e2e/EndToEndApp.h"
#include "tools/demo-server/DemoFault.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Session.h"
#include "ui/Application.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "webimage/ImageView+WebImage.h"

namespace {

// The demo parent 李静 signed in, on the mine tab, against the session's own demo server.
class MineTabTest : public qltest::EndToEndApp {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(startApp()); }

  std::shared_ptr<QLNavigationController> mineNavigation() const {
    return QLAppDelegate::current()->rootViewController()->mineNavigationController();
  }
  std::shared_ptr<QLMineViewController> mineScreen() const {
    // The stack's first controller stays the tab's screen while other pages are pushed over it.
    return std::dynamic_pointer_cast<QLMineViewController>(mineNavigation()->viewControllers().front());
  }

  std::string baseURL() const { return session_->demoServer()->baseURL(); }
};

TEST_F(MineTabTest, TheParentsHeaderAndRowsThenTheMallAndTheRating) {
  ASSERT_TRUE(configurationArrived());
  ASSERT_EQ(run("tap \"我的\"\nwait 10s for \"Fennimo商城\"\n"
                "expect \"李静\"\nexpect \"意见反馈\"\nexpect \"评价一下\"\n"
                "expect \"设置\"\nscreenshot " + shot("mine.png") + "\n"),
            "");
  // Exactly one request by the time the tab is first shown.
  EXPECT_EQ(requestsTo("/parent/user/get-user-info").size(), 1u);
  auto mine = mineScreen();
  ASSERT_TRUE(mine);
  // rfind with position 0 equal to 0 means the avatar URL starts with the server's avatars folder;
  // the file name is not compared.
  EXPECT_EQ(webimage::imageURL(*mine->headImageView()).rfind(baseURL() + "/resources/avatars/", 0), 0u);
  // Row 0 of section 0 is the mall row, whose icon comes from the server's menu resources.
  auto mallRow = std::dynamic_pointer_cast<QLMineCell>(mine->mineTableView()->cellForRow({0, 0}));
  ASSERT_TRUE(mallRow);
  EXPECT_EQ(webimage::imageURL(*mallRow->icon()), baseURL() + "/resources/menu/mall@2x.png");
  // The tab asks for light content, and the mall page below switches back to the default style.
  EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);

  ASSERT_EQ(run("tap \"Fennimo商城\"\nadvance 1s\nexpect \"Fennimo商城\"\n"), "");
  auto mall = std::dynamic_pointer_cast<QLBookStoreVC>(mineNavigation()->topViewController());
  ASSERT_TRUE(mall);
  EXPECT_EQ(mall->url(), baseURL() + "/page/ToMall.aspx");
  EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::Default);

  // Back on the tab: asked again.
  // Its answer updates the parent and rebuilds the rows, which a tap must not meet halfway.
  int userUpdates = 0;
  // Registered before going back, so the update caused by the second request is counted.
  auto updated = fnd::NotificationCenter::defaultCenter().addObserver(
      kQLUserDidUpdateNotification, nullptr, [&](const fnd::Notification&) { ++userUpdates; });
  // Popping the mall leaves only the tab's screen on the stack.
  ASSERT_EQ(run("back\nadvance 1s\n"), "");
  EXPECT_EQ(mineNavigation()->viewControllers().size(), 1u);
  // Waits on the clock until the one update has been posted; only then is the second request
  // checked.
  EXPECT_TRUE(waitWithTheClock([&] { return userUpdates == 1; }));
  EXPECT_EQ(requestsTo("/parent/user/get-user-info").size(), 2u);

  ASSERT_EQ(run("tap \"评价一下\"\nadvance 1s\n"), "");
  ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
  // Rating opens a URL rather than pushing a page, so the stack still holds one controller.
  EXPECT_EQ(ui::Application::shared().openedURLs().back(), "itms-apps://itunes.apple.com/app/id1183402017");
  EXPECT_EQ(mineNavigation()->viewControllers().size(), 1u);

  ASSERT_EQ(run("tap \"设置\"\nadvance 1s\nexpect \"更换头像\"\n"), "");
  EXPECT_TRUE(std::dynamic_pointer_cast<QLMineSettingViewController>(mineNavigation()->topViewController()));
}

// Offline, or with the user information failing, settings, feedback and sign-out must still
// be reached; the server's rows come with the next reply.
TEST_F(MineTabTest, AFailingUserInfoLeavesTheAppsOwnRowsAndSaysNothing) {
  ASSERT_TRUE(configurationArrived());
  // A dropped connection first, then a status 500.
  for (const DemoFault& fault : {DemoFault::drop(), DemoFault::status(500)}) {
    session_->demoServer()->setFault("/parent/user/get-user-info", fault);
    // Leaving for the children tab and coming back shows the tab again, which asks for the user
    // information again and now fails.
    ASSERT_EQ(run("tap \"孩子\"\nadvance 1s\ntap \"我的\"\nwait 1s\n"
                  "expect \"意见反馈\"\nexpect \"评价一下\"\nexpect \"设置\"\n"),
              "");
    // Both must be absent: no server row and no error text.
    EXPECT_NE(run("expect \"Fennimo商城\"\n"), "");
    EXPECT_NE(run("expect \"数据请求失败\"\n"), "");
    // Settings, with its sign-out row, stays reachable despite the failure.
    ASSERT_EQ(run("screenshot " + shot("mine-without-user-info.png") + "\n"
                  "tap \"设置\"\nadvance 1s\nexpect \"更换头像\"\nexpect \"退出当前的账号\"\n"
                  "back\nadvance 1s\n"),
              "");
  }

  session_->demoServer()->clearFault("/parent/user/get-user-info");
  ASSERT_EQ(run("tap \"孩子\"\nadvance 1s\ntap \"我的\"\nwait 10s for \"Fennimo商城\"\n"
                "expect \"意见反馈\"\nexpect \"设置\"\n"),
            "");
  // Section 0 is back to four rows once the server's rows return.
  EXPECT_EQ(mineScreen()->mineTableView()->numberOfRows(0), 4u);
}

}  // namespace
