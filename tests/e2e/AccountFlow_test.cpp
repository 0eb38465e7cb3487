/*
 * Runs the whole app against the session's demo server, starting with nobody signed in, and covers
 * the start screen's delay, sign-in, sign-out and sign-in failures. The fixture's helpers find the
 * presented navigation flow and its start screen, fill the sign-in page through simulator scripts,
 * and read the shown tip. Each test requires run() to return an empty string for every script.
 * serverSaw waits in real time, while the driver's advance and the scripts' advance lines move the
 * simulated clock.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>


#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "core/model/QLPushIdentifier.h"
#include "core/services/QLRiskControlManager.h"
#include "core/services/QLUserService.h"
#include "features/account/QLLoginViewController.h"
#include "features/account/QLStartLoginViewController.h"
#include "fnd/RunLoop.h"
#include "fnd/UserDefaults.h"
#include "kit/SimOverlay.h"
#include "tests/support/QLRiskControlManagerTestAccess.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "tests/e2e/EndToEndApp.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Session.h"
#include "ui/NavigationController.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A launch with nobody signed in, against the session's own demo server.
class AccountFlowTest : public qltest::EndToEndApp {
 protected:
  // Wrapping startApp makes a fatal failure inside it end SetUp, so the test body does not run.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(startApp({}, Parent::Nobody)); }

  // Waits in real time for the server to have seen `count` requests to `path`.
  bool serverSaw(const std::string& path, std::size_t count) {
    // runUntil returns false if five seconds pass before the predicate holds.
    return fnd::RunLoop::main().runUntil([&] { return requestsTo(path).size() >= count; },
                                         fnd::Seconds(5));
  }

  std::shared_ptr<ui::NavigationController> flow() const {
    auto root = QLAppDelegate::current()->rootViewController();
    // The cast gives null when nothing is presented or the presented controller is not a
    // navigation controller.
    return std::dynamic_pointer_cast<ui::NavigationController>(root->presentedViewController());
  }

  std::shared_ptr<QLStartLoginViewController> startScreen() const {
    auto navigation = flow();
    // Returns null instead of failing, so tests can check the result with ASSERT_TRUE.
    if (!navigation || navigation->viewControllers().empty()) return nullptr;
    return std::dynamic_pointer_cast<QLStartLoginViewController>(navigation->viewControllers().front());
  }

  // From the start screen to the sign-in page with the fields filled, not yet submitted.
  std::string fillSignIn(const std::string& mobile, const std::string& password) {
    // mobile and password go unescaped inside quoted type commands. The leading 20 ms advance gets
    // past the start screen's 10 ms delay.
    return run("advance 20ms\ntap \"登录\"\nadvance 1s\ntap \"输入手机号\"\ntype \"" +
               mobile + "\"\ntap \"输入密码\"\ntype \"" + password + "\"\n");
  }

  std::string tipText() const {
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      // Returns the first overlay whose label has text, or an empty string when no overlay shows
      // any.
      if (overlay->label() && !overlay->label()->text().empty()) return overlay->label()->text();
    }
    return "";
  }
};

TEST_F(AccountFlowTest, NobodySignedInGetsTheStartScreenTenMillisecondsAfterTheContinuation) {
  auto root = QLAppDelegate::current()->rootViewController();
  EXPECT_EQ(root->presentedViewController(), nullptr);
  // The configuration does not wait for the start screen.
  EXPECT_TRUE(serverSaw("/parent/app/config", 1));
  EXPECT_EQ(root->presentedViewController(), nullptr);
  session_->driver().advance(fnd::Seconds(0.009));
  EXPECT_EQ(root->presentedViewController(), nullptr);
  // 9 ms plus 2 ms makes 11 ms, just past the 10 ms delay, so the start screen is there only now.
  session_->driver().advance(fnd::Seconds(0.002));
  ASSERT_TRUE(startScreen());
  // The tabs are built under it.
  EXPECT_FALSE(root->viewControllers().empty());
  EXPECT_EQ(run("expect \"免费注册\"\n"), "");
}

TEST_F(AccountFlowTest, SigningInClosesTheFlowOverFreshTabsAndLaterRequestsCarryTheToken) {
  struct Case {
    const char* name;
    const char* mobile;
    bool linked;
  };
  // The launch asks for the configuration once; that request is counted before the first sign-in.
  ASSERT_TRUE(serverSaw("/parent/app/config", 1));
  // The cases run in order: the linked case first signs out the parent signed in by the unlinked
  // case.
  for (const Case& c : {Case{"unlinked 张伟", "13712345678", false}, Case{"linked 李静", "13812345678", true}}) {
    SCOPED_TRACE(c.name);
    if (c.linked) {
      // Back to the start: sign 张伟 out and open the flow again through the router's way in.
      const auto done = std::make_shared<bool>(false);
      // The flag lives in a shared_ptr, so the completion can set it whenever it is called.
      QLUserService::sharedUserService().logoutWithCompletion([done](const auto&) { *done = true; });
      ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return *done; }, fnd::Seconds(5)));
      auto root = QLAppDelegate::current()->rootViewController();
      root->presentViewController(
          std::make_shared<ui::NavigationController>(std::make_shared<QLStartLoginViewController>()),
          false);
    }
    // Counting configs before the sign-in lets the check below require exactly one more request.
    const std::size_t configs = requestsTo("/parent/app/config").size();
    ASSERT_EQ(fillSignIn(c.mobile, "quillor123"), "");
    ASSERT_EQ(run("tap \"登录\"\nwait 10s for \"孩子\"\nadvance 1s\n"), "");
    auto logins = requestsTo("/parent/user/login");
    ASSERT_FALSE(logins.empty());
    EXPECT_EQ(logins.back().method, "POST");
    fnd::Json body = logins.back().body;
    // vqparam is dropped because its value is not compared; the rest of the body must be exactly
    // these two keys.
    body.erase("vqparam");
    EXPECT_EQ(body, (fnd::Json{{"mobile", c.mobile}, {"password", "***"}}));
    auto user = QLUserService::sharedUserService().user();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->mobile(), c.mobile);
    EXPECT_EQ(user->hasAssociate(), c.linked);
    auto root = QLAppDelegate::current()->rootViewController();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The new tabs open on the first tab.
    EXPECT_EQ(root->selectedIndex(), 0u);
    // The request that follows the sign-in must carry the token in its query.
    EXPECT_TRUE(waitWithTheClock([&] { return requestsTo("/parent/app/config").size() == configs + 1; }));
    EXPECT_TRUE(requestsTo("/parent/app/config").back().query.contains("token"));
  }
}

TEST_F(AccountFlowTest, AWrongPasswordKeepsThePageAndItsFields) {
  session_->driver().advance(fnd::Seconds(0.02));
  auto start = startScreen();
  ASSERT_TRUE(start);
  int signedIn = 0;
  // signedIn is captured by reference; a failed sign-in must leave it at 0.
  start->setDidSucessBlock([&] { ++signedIn; });
  ASSERT_EQ(fillSignIn("13812345678", "wrongpass"), "");
  ASSERT_EQ(run("tap \"登录\"\nwait 10s for \"密码错误\"\n"), "");
  auto page = std::dynamic_pointer_cast<QLLoginViewController>(flow()->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->phoneTextField()->text(), "13812345678");
  EXPECT_EQ(page->pwdTextField()->text(), "wrongpass");
  EXPECT_EQ(signedIn, 0);
  EXPECT_FALSE(QLUserService::sharedUserService().user());
  // Back on the start screen with the simulator's back.
  ASSERT_EQ(run("advance 3s\nback\nadvance 1s\nexpect \"免费注册\"\n"), "");
  EXPECT_EQ(flow()->topViewController(), start);
}

TEST_F(AccountFlowTest, SigningOutRevokesTheTokenAndForgetsTheParent) {
  ASSERT_EQ(fillSignIn("13812345678", "quillor123"), "");
  ASSERT_EQ(run("tap \"登录\"\nwait 10s for \"孩子\"\nadvance 1s\n"), "");
  const std::string token = QLUserService::sharedUserService().user()->token();
  ASSERT_TRUE(session_->demoServer()->accounts().userOfToken(token));

  // The outer optional tells "completion not yet called" apart from "called with no error".
  const auto heard = std::make_shared<std::optional<fnd::OptionalError>>();
  QLUserService::sharedUserService().logoutWithCompletion([heard](const fnd::OptionalError& error) { *heard = error; });
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return heard->has_value(); }, fnd::Seconds(5)));
  // An empty OptionalError means the logout succeeded.
  EXPECT_FALSE(**heard);
  EXPECT_FALSE(session_->demoServer()->accounts().userOfToken(token));
  auto logouts = requestsTo("/parent/user/logout");
  ASSERT_EQ(logouts.size(), 1u);
  EXPECT_EQ(logouts[0].method, "GET");
  EXPECT_EQ(logouts[0].query.value("token", ""), "***");
  EXPECT_FALSE(QLUserService::sharedUserService().user());
  // Signing out must clear both the stored user and the push identifier from the defaults.
  EXPECT_TRUE(fnd::UserDefaults::standard().object(kQLUserDefaultsKey).is_null());
  EXPECT_TRUE(fnd::UserDefaults::standard().object(kQLPushIdentifierDefaultsKey).is_null());
}

TEST_F(AccountFlowTest, EachFaultOfTheSignInGivesItsTextAndLeavesThePageUsable) {
  struct Case {
    const char* name;
    DemoFault fault;
    const char* text;
  };
  // A coded fault shows the server's message; a malformed or dropped answer shows the app's
  // generic text.
  const Case cases[] = {
      {"code", DemoFault::code(30001, "服务繁忙"), "服务繁忙"},
      {"malformed", DemoFault::malformed(), "数据请求失败"},
      {"drop", DemoFault::drop(), "数据请求失败"},
  };
  ASSERT_EQ(fillSignIn("13812345678", "quillor123"), "");
  auto page = std::dynamic_pointer_cast<QLLoginViewController>(flow()->topViewController());
  ASSERT_TRUE(page);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session_->demoServer()->setFault("/parent/user/login", c.fault);
    // The loading fades out under the tip.
    ASSERT_EQ(run(std::string("tap \"登录\"\nwait 10s for \"") + c.text + "\"\nadvance 500ms\n"), "");
    EXPECT_EQ(tipText(), c.text);
    // Every overlay still shown must carry the tip, so a loading overlay that was left up fails
    // here.
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      const std::string shown = overlay->label() ? overlay->label()->text() : "";
      EXPECT_EQ(shown, c.text) << "a loading is left";
    }
    EXPECT_EQ(flow()->topViewController(), page);
    // The button must be enabled again so that the next case can tap it.
    EXPECT_TRUE(page->loginButton()->isEnabled());
    // Moves 3 s on before the next case taps again.
    ASSERT_EQ(run("advance 3s\n"), "");
  }
  // A slow answer keeps the loading up until it comes, then signs in.
  session_->demoServer()->setFault("/parent/user/login", DemoFault::slow(fnd::Seconds(1)));
  ASSERT_EQ(run("tap \"登录\"\n"), "");
  // Right after the tap the answer is still pending, so the loading overlay is up.
  EXPECT_FALSE(SimOverlay::shownOverlays().empty());
  ASSERT_EQ(run("wait 10s for \"孩子\"\nadvance 1s\n"), "");
  EXPECT_TRUE(QLUserService::sharedUserService().user());
}

// Nobody is signed in while signing in, so the expiry code on the sign-in is a plain failure:
// its tip on the page, no relogin alert, no second start screen; the next try signs in once.
TEST_F(AccountFlowTest, ASignInAnsweredWithTheExpiryCodeShowsItsTipAndTheNextTrySignsInOnce) {
  session_->driver().advance(fnd::Seconds(0.02));
  auto start = startScreen();
  ASSERT_TRUE(start);
  int signedIn = 0;
  start->setDidSucessBlock([&] { ++signedIn; });
  // This coded fault has no message of its own; the tip checked below is the app's text.
  session_->demoServer()->setFault("/parent/user/login", DemoFault::code(20003));
  ASSERT_EQ(fillSignIn("13812345678", "quillor123"), "");
  auto page = std::dynamic_pointer_cast<QLLoginViewController>(flow()->topViewController());
  ASSERT_TRUE(page);
  ASSERT_EQ(run("tap \"登录\"\nwait 10s for \"服务器繁忙，请稍后重试\"\nadvance 500ms\n"), "");
  EXPECT_EQ(tipText(), "服务器繁忙，请稍后重试");
  EXPECT_FALSE(QLRiskControlManager::shareManager().reloginAlert());
  EXPECT_TRUE(session_->driver().find("登录信息已失效，需重新登录").empty());
  auto root = QLAppDelegate::current()->rootViewController();
  // One start screen, under the page, and nothing presented over them.
  EXPECT_EQ(root->presentedViewController(), flow());
  EXPECT_EQ(flow()->presentedViewController(), nullptr);
  EXPECT_EQ(flow()->viewControllers(),
            (std::vector<std::shared_ptr<ui::ViewController>>{start, page}));
  EXPECT_EQ(page->phoneTextField()->text(), "13812345678");

  session_->demoServer()->clearFault("/parent/user/login");
  ASSERT_EQ(run("advance 3s\ntap \"登录\"\nwait 10s for \"孩子\"\nadvance 1s\n"), "");
  // Two login requests in all, the failed one and the one that succeeds, and the success block ran
  // once.
  EXPECT_EQ(requestsTo("/parent/user/login").size(), 2u);
  EXPECT_EQ(signedIn, 1);
  auto user = QLUserService::sharedUserService().user();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->mobile(), "13812345678");
  EXPECT_EQ(root->presentedViewController(), nullptr);
  // The expiry code left the risk control manager with nothing still in progress.
  EXPECT_FALSE(QLRiskControlManagerTestAccess::isHandling());
}

}  // namespace
