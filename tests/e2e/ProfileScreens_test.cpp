/*
 * Drives the mine tab's profile screens end to end, using simulator script lines against the
 * session's demo server. The password change, feedback and about screens are pushed onto the mine
 * navigation controller and filled in by tapping and typing. Each case then checks the navigation
 * stack, the overlays on screen, the requests and messages the server recorded, and the captured
 * log. The fixture signs in and opens the mine tab before each case. Fault cases set a fault on
 * one server path and clear it before the next stage.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>


#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "core/model/QLUser.h"
#include "core/net/QLLoadParameter.h"
#include "core/services/QLUserService.h"
#include "features/mine/QLAboutViewController.h"
#include "features/mine/QLModifyPasswordVC.h"
#include "features/mine/QLSuggestionTextView.h"
#include "features/mine/QLSuggestionViewController.h"
#include "fnd/Log.h"
#include "fnd/RunLoop.h"
#include "kit/QLNavigationController.h"
#include "kit/SimOverlay.h"
#include "tests/e2e/EndToEndApp.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Session.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

// Script lines typing 李静's password and a new one, twice, into the password change.
const std::string kProfilePasswordChangeLines =
    "tap \"输入原密码\"\ntype \"quillor123\"\n"
    "tap \"输入新密码\"\ntype \"n3wpass12\"\n"
    "tap \"再次输入新密码\"\ntype \"n3wpass12\"\n";

// The demo parent 李静 signed in on the mine tab, where the profile screens are pushed,
// against the session's own demo server.
class ProfileScreensTest : public qltest::EndToEndApp {
 protected:
  void SetUp() override {
    // Each step asserts, so a failed launch, a missing configuration or an unreachable mine tab
    // stops the case before any screen is pushed.
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(configurationArrived());
    ASSERT_EQ(run("tap \"我的\"\nadvance 1s\n"), "");
  }

  std::shared_ptr<QLNavigationController> mine() const {
    return QLAppDelegate::current()->rootViewController()->mineNavigationController();
  }

  void push(const std::shared_ptr<ui::ViewController>& screen) {
    // The push is animated; the following second of simulated time lets it settle before scripts
    // look for the screen's texts.
    mine()->pushViewController(screen, true);
    ASSERT_EQ(run("advance 1s\n"), "");
  }

  // The texts of the overlays on screen: a tip, or an empty text for a loading.
  static std::vector<std::string> overlayTexts() {
    std::vector<std::string> texts;
    // A loading overlay has no label and yields an empty string, so a list equal to just a tip
    // means no loading is left beside it.
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      texts.push_back(overlay->label() ? overlay->label()->text() : "");
    }
    return texts;
  }

  fnd::OptionalError signIn(const std::string& password) {
    // Shared so the callback still writes into live storage if it answers after the five-second
    // wait has given up.
    const auto heard = std::make_shared<std::optional<fnd::OptionalError>>();
    QLUserService::sharedUserService().loginWithMobile("13812345678", password, nullptr,
                                                        [heard](const fnd::OptionalError& error) { *heard = error; });
    if (fnd::RunLoop::main().runUntil([&] { return heard->has_value(); }, fnd::Seconds(5))) return **heard;
    ADD_FAILURE() << "the sign-in was not answered in time";
    // On a timeout a non-empty error is returned, so callers read the sign-in as failed.
    return fnd::Error{};
  }
};

TEST_F(ProfileScreensTest, ThePasswordChangeThenSigningInWithTheNewPassword) {
  // Captures log lines for the whole case so that no line can be found carrying either password.
  fnd::LogCapture log;
  push(std::make_shared<QLModifyPasswordVC>());
  ASSERT_EQ(run("expect \"修改密码\"\nscreenshot " + shot("password-empty.png") + "\n" +
                kProfilePasswordChangeLines + "screenshot " + shot("password.png") + "\n"
                "tap \"保存\"\nwait 30s for \"修改成功\"\nadvance 1s\n"),
            "");
  // Only the mine root is left, so a successful change pops its screen.
  EXPECT_EQ(mine()->viewControllers().size(), 1u);
  auto changes = requestsTo("/parent/user/modify-password");
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].method, "GET");
  // The server's record shows both passwords as "***", not the typed texts.
  EXPECT_EQ(changes[0].query["password"], "***");
  EXPECT_EQ(changes[0].query["newPassword"], "***");
  auto user = QLUserService::sharedUserService().user();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->userName(), "李静");
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.find("quillor123"), std::string::npos) << line;
    EXPECT_EQ(line.find("n3wpass12"), std::string::npos) << line;
  }

  const auto signedOut = std::make_shared<bool>(false);
  QLUserService::sharedUserService().logoutWithCompletion([signedOut](const auto&) { *signedOut = true; });
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return *signedOut; }, fnd::Seconds(5)));
  // After the sign-out, the old password must be refused with the server's message and the new one
  // accepted (no error), leaving 李静 signed in again.
  auto old = signIn("quillor123");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->userInfo.value("msg", ""), "密码错误");
  EXPECT_FALSE(signIn("n3wpass12"));
  ASSERT_TRUE(QLUserService::sharedUserService().user());
  EXPECT_EQ(QLUserService::sharedUserService().user()->userName(), "李静");
}

TEST_F(ProfileScreensTest, FeedbackIsThankedForAndTheScreenGoesBack) {
  push(std::make_shared<QLSuggestionViewController>());
  const std::string message = "希望多些口算练习";
  // The counter starts at 120; the eight-character message brings it to 112 (120 − 8).
  ASSERT_EQ(run("expect \"意见反馈\"\nexpect \"120\"\n"
                "screenshot " + shot("feedback-empty.png") + "\n"
                "tap \"请输入你的宝贵意见\"\ntype \"" + message + "\"\n"
                "expect \"112\"\n"
                "screenshot " + shot("feedback.png") + "\n"
                "tap \"提交\"\nwait 30s for \"提交成功\"\nadvance 1s\n"),
            "");
  EXPECT_EQ(mine()->viewControllers().size(), 1u);
  EXPECT_EQ(session_->demoServer()->feedback().messages(),
            (std::vector<DemoFeedback::Message>{{"13812345678", message}}));
}

TEST_F(ProfileScreensTest, AboutShowsTheVersionAndTheProductsTextsAndOpensNothing) {
  push(std::make_shared<QLAboutViewController>());
  ASSERT_EQ(run("expect \"关于\"\nexpect \"V2.3.0\"\nexpect \"400-828-6016\"\n"
                "expect \"kf@orvane.com\"\nexpect \"Quillor家长\"\n"
                "expect \"Orvane 版权所有 © 2016\"\n"
                "screenshot " + shot("about.png") + "\n"
                "tap \"客服电话\"\nadvance 1s\n"),
            "");
  // Two screens (root and About) stay and no overlay shows, so tapping 客服电话 neither pushes nor
  // pops anything.
  EXPECT_EQ(mine()->viewControllers().size(), 2u);
  EXPECT_TRUE(SimOverlay::shownOverlays().empty());
}

TEST_F(ProfileScreensTest, EachFaultOnThePasswordAndFeedbackPathsGivesItsTextAndNoLoadingIsLeft) {
  struct Case {
    const char* name;
    DemoFault fault;
    const char* text;
  };
  // A server code shows its own message; malformed data, a dropped connection and a 500 status all
  // fall back to the same generic text.
  const Case cases[] = {
      {"code", DemoFault::code(30001, "服务繁忙"), "服务繁忙"},
      {"malformed", DemoFault::malformed(), "数据请求失败"},
      {"drop", DemoFault::drop(), "数据请求失败"},
      {"status", DemoFault::status(500), "数据请求失败"},
  };
  auto password = std::make_shared<QLModifyPasswordVC>();
  push(password);
  // The fields are typed once; every fault case resubmits the same texts.
  ASSERT_EQ(run(kProfilePasswordChangeLines), "");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("password, ") + c.name);
    session_->demoServer()->setFault("/parent/user/modify-password", c.fault);
    // The extra 300 ms after the tip appears gives a lingering loading overlay time to show up in
    // overlayTexts.
    ASSERT_EQ(run("tap \"保存\"\nwait 30s for \"" + std::string(c.text) + "\"\nadvance 300ms\n"), "");
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{c.text});
    EXPECT_EQ(mine()->topViewController(), password);
    // Save must be enabled again after each failure, or the next case's tap would do nothing.
    EXPECT_TRUE(password->saveButton()->isEnabled());
    // Three seconds let this tip leave before the next submit, so the next wait cannot match it.
    ASSERT_EQ(run("advance 3s\n"), "");
  }
  session_->demoServer()->clearFault("/parent/user/modify-password");
  // After four failures the confirmation field still holds the typed new password.
  EXPECT_EQ(password->comfirmPasswordTextField()->text(), "n3wpass12");
  ASSERT_EQ(run("back\nadvance 1s\n"), "");
  ASSERT_EQ(mine()->viewControllers().size(), 1u);

  auto feedback = std::make_shared<QLSuggestionViewController>();
  push(feedback);
  ASSERT_EQ(run("tap \"请输入你的宝贵意见\"\ntype \"多些练习\"\n"), "");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("feedback, ") + c.name);
    session_->demoServer()->setFault("/parent/user/feedback", c.fault);
    ASSERT_EQ(run("tap \"提交\"\nwait 30s for \"" + std::string(c.text) + "\"\nadvance 300ms\n"), "");
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{c.text});
    EXPECT_EQ(mine()->topViewController(), feedback);
    // The typed feedback survives each failure.
    EXPECT_EQ(feedback->suggestionTextView()->text(), "多些练习");
    ASSERT_EQ(run("advance 3s\n"), "");
  }
  // A slow answer keeps the screen until it comes.
  session_->demoServer()->setFault("/parent/user/feedback", DemoFault::slow(fnd::Seconds(1)));
  // 100 ms is well under the one-second delay, so the answer has not come and the screen must
  // still be on top.
  ASSERT_EQ(run("tap \"提交\"\nadvance 100ms\n"), "");
  EXPECT_EQ(mine()->topViewController(), feedback);
  // The tip lasts about a second from whenever the answer comes: wait for it, not for a time.
  ASSERT_EQ(run("wait 30s for \"提交成功\"\nadvance 1s\n"), "");
  EXPECT_EQ(mine()->viewControllers().size(), 1u);
  ASSERT_FALSE(session_->demoServer()->feedback().messages().empty());
  // The last message recorded is this screen's text, sent once the slow answer went through.
  EXPECT_EQ(session_->demoServer()->feedback().messages().back().text, "多些练习");
}

}  // namespace
