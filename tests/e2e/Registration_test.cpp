#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>

#include "analytics/AnalyticsClient.h"
#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "core/services/QLUserService.h"
#include "features/account/QLRegisterFirstStepViewController.h"
#include "features/account/QLRegisterSecondStepViewController.h"
#include "features/account/QLStartLoginViewController.h"
#include "features/account/QLVerifyCodeCountdown.h"
#include "fnd/RunLoop.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "kit/QLTextField.h"
#include "kit/SimButton.h"
#include "tests/e2e/SignedOutSession.h"
#include "tools/demo-server/DemoServer.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TextInputDriver.h"

namespace {

// No parent has registered it; the pupil 刘一鸣 has.
constexpr const char* kPupilsMobile = "13700001234";
// Nobody has it.
constexpr const char* kNewMobile = "13700005678";

class RegistrationFlowTest : public SignedOutSessionTest {
 protected:
  // From the start screen through "免费注册" to the code page, whose first code request has
  // been answered. The page sends it as it is pushed, and the reply comes in real time: the
  // clock stands still from the tap until the answer, so the push and any tip of the answer
  // are still to run.
  std::string openRegistrationCodePage(const std::string& mobile) {
    std::string error = run("advance 20ms\ntap \"免费注册\"\nadvance 1s\ntap \"您的手机号\"\ntype \"" + mobile +
                            "\"\ntap \"填写6-16位字符组成的密码\"\ntype \"abc12345\"\ntap \"下一步\"\n");
    if (!error.empty()) return error;
    auto page = std::dynamic_pointer_cast<QLRegisterSecondStepViewController>(topPage());
    if (!page) return "the code page is not on top";
    if (!fnd::RunLoop::main().runUntil(
            [&] { return page->countdown()->countDownTimer() != nullptr || !tipText().empty(); },
            fnd::Seconds(30))) {
      return "the first code request got no answer";
    }
    return "";
  }

  // Those of this test: the analytics client keeps the records of the process's earlier ones.
  std::vector<std::string> registrationEvents() const {
    std::vector<std::string> ids;
    const auto records = analytics::AnalyticsClient::shared().records();
    for (std::size_t i = recordsBefore_; i < records.size(); ++i) {
      if (records[i].id.starts_with("me_register")) ids.push_back(records[i].id);
    }
    return ids;
  }
  const std::size_t recordsBefore_ = analytics::AnalyticsClient::shared().records().size();
};

TEST_F(RegistrationFlowTest, ANumberAPupilHasIsOfferedItsLinkAndYesLinksIt) {
  ASSERT_EQ(run("advance 20ms\ntap \"免费注册\"\nadvance 1s\ntap \"您的手机号\"\ntype \"13700001234\"\n"
                "tap \"填写6-16位字符组成的密码\"\ntype \"abc12345\"\ntap \"下一步\"\nadvance 1s\nwait 10s for \"输入验证码\"\n"),
            "");
  const std::string code = smsCode(kPupilsMobile);
  ASSERT_EQ(code.size(), 6u);
  // The field, drawn after the caption of the same text.
  const std::string shot = (session_->home() / "offer.png").string();
  ASSERT_EQ(run("tap \"输入验证码\"\ntype \"" + code + "\"\ntap \"注册\"\n" +
                "wait 10s for \"此手机号已经注册学生账号。\"\nadvance 1s\nscreenshot " + shot + "\n"),
            "");
  auto user = QLUserService::sharedUserService().user();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->mobile(), kPupilsMobile);
  EXPECT_TRUE(user->hasSameMobileChild());
  EXPECT_FALSE(user->hasAssociate());
  auto registers = requestsTo("/parent/user/register");
  ASSERT_EQ(registers.size(), 1u);
  fnd::Json body = registers[0].body;
  body.erase("vqparam");
  EXPECT_EQ(body, (fnd::Json{{"mobile", kPupilsMobile}, {"password", "***"}, {"code", "***"}}));

  ASSERT_EQ(run("tap \"是\"\nwait 10s for \"孩子\"\nadvance 1s\n"), "");
  auto links = requestsTo("/parent/user/relation-student");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].body.value("type", fnd::Json()), fnd::Json(1));
  auto root = QLAppDelegate::current()->rootViewController();
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(root->selectedIndex(), 0u);
  EXPECT_TRUE(QLUserService::sharedUserService().user()->hasAssociate());
  // The children tab has reloaded for the linked child: its prompt is gone.
  EXPECT_TRUE(session_->driver().find("暂未关联学生账号").empty());
  EXPECT_EQ(registrationEvents(),
            (std::vector<std::string>{"me_register", "me_register_step1", "me_register_submit", "me_register_connect"}));

  // The new parent's first message: a feed message while the app is in use, looked at.
  const std::string alertShot = (session_->home() / "alert.png").string();
  const std::string feedShot = (session_->home() / "feed.png").string();
  ASSERT_EQ(run("push {\"msgType\": 14, \"content\": \"王老师发布了新的班级动态\"}\nadvance 1s\n"
                "expect \"王老师发布了新的班级动态\"\nscreenshot " + alertShot + "\n" +
                "tap \"看看\"\nadvance 1s\nscreenshot " + feedShot + "\n"),
            "");
  EXPECT_EQ(root->selectedIndex(), 1u);
  // The selected "动态" item is drawn in the theme blue (iPhone 6 at @2x: the second fifth of
  // the tab bar, lower half).
  auto image = gfx::Image::decodeFile(feedShot, 2);
  ASSERT_TRUE(image);
  bool blue = false;
  for (int y = 2 * 618 + 50; y < 2 * 667 && !blue; ++y) {
    for (int x = 2 * 75; x < 2 * 150 && !blue; ++x) {
      blue = image->pixelColor(x, y) == gfx::Color::rgb(39, 184, 244);
    }
  }
  EXPECT_TRUE(blue);
}

TEST_F(RegistrationFlowTest, ANewNumberGetsTheLinkFormWhichLinksOrClosesToTheTabs) {
  struct Case {
    const char* name;
    const char* mobile;
    const char* script;
    bool linked;
  };
  const Case cases[] = {
      {"linking", "13700005678",
       "tap \"请输入学生手机号\"\ntype \"13987650001\"\ntap \"请输入学生的注册密码\"\ntype \"zixuan2016\"\n"
       "tap \"关联账号\"\n",
       true},
      {"closing", "13700005679", "tap \"关闭\"\nadvance 1s\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (QLUserService::sharedUserService().user()) {
      const auto done = std::make_shared<bool>(false);
      QLUserService::sharedUserService().logoutWithCompletion([done](const auto&) { *done = true; });
      ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return *done; }, fnd::Seconds(5)));
      QLAppDelegate::current()->rootViewController()->presentViewController(
          std::make_shared<ui::NavigationController>(std::make_shared<QLStartLoginViewController>()), false);
      // The success tip goes.
      ASSERT_EQ(run("advance 3s\n"), "");
    }
    ASSERT_EQ(openRegistrationCodePage(c.mobile), "");
    const std::string code = smsCode(c.mobile);
    ASSERT_EQ(code.size(), 6u);
    ASSERT_EQ(run("advance 1s\ntap \"输入验证码\"\ntype \"" + code + "\"\ntap \"注册\"\n" +
                  "wait 10s for \"请关联学生账号\"\nadvance 1s\n"),
              "");
    EXPECT_EQ(registrationEvents().back(), "me_register_unconnect");
    ASSERT_EQ(run(c.script), "");
    auto root = QLAppDelegate::current()->rootViewController();
    EXPECT_TRUE(waitWithTheClock([&] { return root->presentedViewController() == nullptr; }));
    ASSERT_EQ(run("expect \"孩子\"\n"), "");
    auto user = QLUserService::sharedUserService().user();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->mobile(), c.mobile);
    EXPECT_EQ(user->hasAssociate(), c.linked);
    // Without a linked child the children tab shows its prompt.
    EXPECT_EQ(session_->driver().find("暂未关联学生账号").empty(), c.linked);
  }
}

TEST_F(RegistrationFlowTest, EachFaultOfTheRegistrationGivesItsTextAndLeavesThePageUsable) {
  DemoServer& server = *session_->demoServer();

  server.setFault("/common/sms/sendcode", DemoFault::drop());
  ASSERT_EQ(openRegistrationCodePage(kNewMobile), "");
  ASSERT_TRUE(serverSaw("/parent/user/check-mobile", 1));
  // The loading fades out under the tip.
  ASSERT_EQ(run("advance 500ms\n"), "");
  EXPECT_EQ(tipText(), "数据请求失败");
  EXPECT_FALSE(loadingShown());
  auto page = std::dynamic_pointer_cast<QLRegisterSecondStepViewController>(topPage());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->countdown()->countDownTimer(), nullptr);
  // The page says no code went out and offers the resend.
  EXPECT_TRUE(page->sendTipLabel()->isHidden());
  EXPECT_EQ(page->sendVerifyCodeButton()->currentTitle(), "点击重新获取验证码");
  server.clearFault("/common/sms/sendcode");
  ASSERT_EQ(run("advance 3s\ntap \"点击重新获取验证码\"\n"), "");
  const std::string code = smsCode(kNewMobile);
  ASSERT_FALSE(code.empty());
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return page->countdown()->countDownTimer() != nullptr; },
                                            fnd::Seconds(30)));
  ASSERT_EQ(run("tap \"输入验证码\"\ntype \"" + code + "\"\n"), "");

  ASSERT_NO_FATAL_FAILURE(expectEachFaultKeepsThePage("/parent/user/register", "tap \"注册\"\n", page, *page->registerButton()));
  EXPECT_FALSE(QLUserService::sharedUserService().user());
  // A wrong code can be corrected.
  page->verifyCodeTextField()->setText("");
  const std::size_t registers = requestsTo("/parent/user/register").size();
  ASSERT_EQ(run("tap \"输入验证码\"\ntype \"000000\"\ntap \"注册\"\n"), "");
  ASSERT_TRUE(serverSaw("/parent/user/register", registers + 1));
  if (code != "000000") {
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([] { return !tipText().empty(); }, fnd::Seconds(30)));
    EXPECT_EQ(tipText(), "验证码错误");
  }
  EXPECT_EQ(topPage(), page);
}

TEST_F(RegistrationFlowTest, ARefusedOrFailedNumberCheckIsOnlyATip) {
  ASSERT_EQ(run("advance 20ms\ntap \"免费注册\"\nadvance 1s\ntap \"您的手机号\"\ntype \"13812345678\"\n"), "");
  ASSERT_TRUE(serverSaw("/parent/user/check-mobile", 1));
  ASSERT_EQ(run("wait 10s for \"该手机号已注册\"\nadvance 3s\n"), "");
  session_->demoServer()->setFault("/parent/user/check-mobile", DemoFault::code(30001, "服务繁忙"));
  // The field keeps the first responder: one digit less, one other digit.
  ASSERT_TRUE(ui::TextInputDriver::deleteBackward());
  ASSERT_EQ(run("type \"9\"\n"), "");
  ASSERT_TRUE(serverSaw("/parent/user/check-mobile", 2));
  ASSERT_EQ(run("wait 10s for \"服务繁忙\"\n"), "");
  EXPECT_FALSE(loadingShown());
  auto checks = requestsTo("/parent/user/check-mobile");
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[0].method, "GET");
  EXPECT_EQ(checks[0].query.value("mobile", ""), "13812345678");
  EXPECT_EQ(checks[1].query.value("mobile", ""), "13812345679");
  auto page = std::dynamic_pointer_cast<QLRegisterFirstStepViewController>(topPage());
  ASSERT_TRUE(page);
  ASSERT_EQ(run("advance 3s\ntap \"填写6-16位字符组成的密码\"\ntype \"abc12345\"\n"), "");
  EXPECT_TRUE(page->nextButton()->isEnabled());
}

}  // namespace
