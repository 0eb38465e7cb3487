/*
 * Drives the app's forgotten-password flow end to end on a fixture derived from
 * SignedOutSessionTest. Tests tap and type through scripts given to `run`, and read the code the
 * demo server issued with `smsCode`. `openCodePage` brings each test to the code page once its
 * first request has been answered. From there the tests check a wrong code, a full reset followed
 * by sign-in, the resend countdown, and server faults that leave each page usable. `requestsTo`
 * counts what the server received, so every request the scripts cause shows up in those counts.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "core/services/QLUserService.h"
#include "features/account/QLFindPwdSecondStepViewController.h"
#include "features/account/QLFindPwdThirdStepViewController.h"
#include "features/account/QLLoginViewController.h"
#include "features/account/QLVerifyCodeCountdown.h"
#include "fnd/RunLoop.h"
#include "kit/QLTextField.h"
#include "kit/SimButton.h"
#include "tests/e2e/SignedOutSession.h"
#include "tools/demo-server/DemoServer.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"

namespace {

// The number is typed into the phone fields, passed to `smsCode` as its key, and expected back in
// the reset body and on the signed-in user.
constexpr const char* kResetMobile = "13712345678";  // 张伟, password "quillor123"

class PasswordResetFlowTest : public SignedOutSessionTest {
 protected:
  // From the start screen through the sign-in page's "忘记密码?" to page 2, whose first code
  // request has been answered. Page 2 sends it as it is pushed, and the reply comes in real
  // time: the clock stands still from the tap until the answer, so the push and any tip of the
  // answer are still to run, and the countdown shows 59.
  std::string openCodePage() {
    // The script goes from sign-in to the forgot-password link and then to page 2; each `advance`
    // steps the simulated clock before the next tap looks for its label.
    std::string error =
        run(std::string("advance 20ms\ntap \"登录\"\nadvance 1s\ntap \"忘记密码?\"\nadvance 1s\n") +
            "tap \"输入手机号\"\ntype \"" + kResetMobile + "\"\ntap \"下一步\"\n");
    // `run` returns an empty string on success, so any text is the script's failure, passed up for
    // the caller's `ASSERT_EQ` to print.
    if (!error.empty()) return error;
    auto page = std::dynamic_pointer_cast<QLFindPwdSecondStepViewController>(topPage());
    if (!page) return "page 2 is not on top";
    // Waits up to 30 s of real time for either outcome of the first send: a countdown timer for
    // success, a tip for a server fault. The fault test depends on the second case.
    if (!fnd::RunLoop::main().runUntil(
            [&] { return page->countdown()->countDownTimer() != nullptr || !tipText().empty(); },
            fnd::Seconds(30))) {
      return "the first code request got no answer";
    }
    return "";
  }
};

TEST_F(PasswordResetFlowTest, ANewPasswordSignsInAndTheOldOneNoLonger) {
  ASSERT_EQ(openCodePage(), "");
  auto second = std::dynamic_pointer_cast<QLFindPwdSecondStepViewController>(topPage());
  ASSERT_TRUE(second);
  // The demo server's code for this number must have six digits, so the wrong code built below has
  // the same length.
  const std::string code = smsCode(kResetMobile);
  ASSERT_EQ(code.size(), 6u);

  // A wrong code keeps page 2.
  const std::string wrong = code == "000000" ? "111111" : "000000";
  // The wrong code differs from the real one: 000000 unless the real code is 000000, in which case
  // 111111.
  ASSERT_EQ(run("advance 1s\ntap \"请输入验证码\"\ntype \"" + wrong + "\"\ntap \"下一步\"\nwait 10s for \"验证码错误\"\n"), "");
  EXPECT_EQ(tipText(), "验证码错误");
  // After 3 s of clock, page 2 must still be on top as the same object.
  ASSERT_EQ(run("advance 3s\n"), "");
  EXPECT_EQ(topPage(), second);

  // Empties the field directly so the right code is not typed after the wrong one.
  second->verifyCodeTextField()->setText("");
  // Both password fields get the same value, and the success tip must end on the sign-in page with
  // nobody signed in.
  ASSERT_EQ(run("tap \"请输入验证码\"\ntype \"" + code + "\"\ntap \"下一步\"\nwait 10s for \"填写新密码\"\nadvance 1s\n" +
                "tap \"填写新密码\"\ntype \"newpass88\"\ntap \"再次填写新密码\"\ntype \"newpass88\"\n" +
                "tap \"完成\"\nwait 10s for \"修改密码成功，请重新登录\"\nadvance 1s\n"),
            "");
  ASSERT_TRUE(std::dynamic_pointer_cast<QLLoginViewController>(topPage()));
  EXPECT_FALSE(QLUserService::sharedUserService().user());

  // Two verify calls were made, for the wrong code and the right one, and one reset call.
  auto verifies = requestsTo("/common/sms/verifycode");
  ASSERT_EQ(verifies.size(), 2u);
  auto resets = requestsTo("/parent/user/forget-password");
  ASSERT_EQ(resets.size(), 1u);
  // `vqparam` is dropped before comparing; the recorded body holds *** for the password and the
  // code, so only the fields and the mobile are checked.
  fnd::Json body = resets[0].body;
  body.erase("vqparam");
  EXPECT_EQ(body, (fnd::Json{{"mobile", kResetMobile}, {"newPassword", "***"}, {"passwordCode", "***"}}));

  // The old password must now get the wrong-password tip and leave nobody signed in.
  ASSERT_EQ(run(std::string("advance 3s\ntap \"输入手机号\"\ntype \"") + kResetMobile +
                "\"\ntap \"输入密码\"\ntype \"quillor123\"\ntap \"登录\"\nwait 10s for \"密码错误\"\n"),
            "");
  EXPECT_FALSE(QLUserService::sharedUserService().user());
  auto login = std::dynamic_pointer_cast<QLLoginViewController>(topPage());
  ASSERT_TRUE(login);
  // The rejected password is cleared first; waiting for the text 孩子 marks arrival past sign-in.
  login->pwdTextField()->setText("");
  ASSERT_EQ(run("advance 3s\ntap \"输入密码\"\ntype \"newpass88\"\ntap \"登录\"\nwait 10s for \"孩子\"\nadvance 1s\n"), "");
  auto user = QLUserService::sharedUserService().user();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->mobile(), kResetMobile);
}

TEST_F(PasswordResetFlowTest, TheResendComesAfterSixtySecondsOfTheClock) {
  ASSERT_EQ(openCodePage(), "");
  const std::string first = smsCode(kResetMobile);
  ASSERT_FALSE(first.empty());
  // The label starts at 59 when the answer comes, and 58 s more of clock bring it to 1.
  ASSERT_EQ(run("advance 500ms\nexpect \"你将在59秒内收到验证码\"\nadvance 58s\nexpect \"你将在1秒内收到验证码\"\n"),
            "");
  // The control is disabled while it counts: a tap sends nothing.
  ASSERT_EQ(run("tap \"你将在1秒内收到验证码\"\nwait 200ms\n"), "");
  // Only the first send reached the server.
  EXPECT_EQ(requestsTo("/common/sms/sendcode").size(), 1u);
  // Two more seconds pass sixty in all, and the label becomes the resend prompt.
  ASSERT_EQ(run("advance 2s\ntap \"点击重新获取验证码\"\n"), "");
  auto page = std::dynamic_pointer_cast<QLFindPwdSecondStepViewController>(topPage());
  ASSERT_TRUE(page);
  // Waits in real time for the resend's answer to start a countdown timer.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return page->countdown()->countDownTimer() != nullptr; },
                                            fnd::Seconds(5)));
  ASSERT_EQ(run("expect \"你将在59秒内收到验证码\"\n"), "");
  ASSERT_EQ(requestsTo("/common/sms/sendcode").size(), 2u);
  // The second argument takes the second code issued for the number.
  const std::string second = smsCode(kResetMobile, 2);
  ASSERT_FALSE(second.empty());

  // The newest code is the one that counts.
  ASSERT_EQ(run("tap \"请输入验证码\"\ntype \"" + second + "\"\ntap \"下一步\"\n"), "");
  // Page 3 on top shows the newer code was accepted.
  EXPECT_TRUE(waitWithTheClock([] { return std::dynamic_pointer_cast<QLFindPwdThirdStepViewController>(topPage()) != nullptr; }));
}

TEST_F(PasswordResetFlowTest, EachFaultOfTheResetGivesItsTextAndLeavesThePageUsable) {
  DemoServer& server = *session_->demoServer();
  // The first send of page 2.
  server.setFault("/common/sms/sendcode", DemoFault::code(30001, "服务繁忙"));
  ASSERT_EQ(openCodePage(), "");
  // The loading fades out under the tip.
  ASSERT_EQ(run("advance 500ms\n"), "");
  // The tip carries the fault's message, and the loading indicator is already gone.
  EXPECT_EQ(tipText(), "服务繁忙");
  EXPECT_FALSE(loadingShown());
  auto second = std::dynamic_pointer_cast<QLFindPwdSecondStepViewController>(topPage());
  ASSERT_TRUE(second);
  // The send button is enabled again, so a resend needs no 60 s wait.
  EXPECT_TRUE(second->sendVerifyCodeButton()->isEnabled());
  // With the fault cleared, the resend below succeeds.
  server.clearFault("/common/sms/sendcode");
  // The resend is on offer at once.
  ASSERT_EQ(run("advance 3s\ntap \"点击重新获取验证码\"\n"), "");
  const std::string code = smsCode(kResetMobile);
  ASSERT_FALSE(code.empty());
  ASSERT_TRUE(waitWithTheClock([] { return !loadingShown(); }));
  ASSERT_EQ(run("tap \"请输入验证码\"\ntype \"" + code + "\"\n"), "");

  // Runs the next-button tap under each fault the helper sets on the verify endpoint, checking
  // page 2 and its button. `ASSERT_NO_FATAL_FAILURE` stops the test if any check inside fails.
  ASSERT_NO_FATAL_FAILURE(expectEachFaultKeepsThePage("/common/sms/verifycode", "tap \"下一步\"\n", second, *second->nextButton()));
  // With no fault left, the same tap verifies the code, and page 3 is awaited for up to 30 s.
  ASSERT_EQ(run("tap \"下一步\"\n"), "");
  std::shared_ptr<QLFindPwdThirdStepViewController> third;
  ASSERT_TRUE(fnd::RunLoop::main().runUntil(
      [&] { return (third = std::dynamic_pointer_cast<QLFindPwdThirdStepViewController>(topPage())) != nullptr; },
      fnd::Seconds(30)));
  ASSERT_EQ(run("advance 1s\ntap \"填写新密码\"\ntype \"newpass88\"\n"
                "tap \"再次填写新密码\"\ntype \"newpass88\"\n"),
            "");
  // The same fault pass runs on the reset endpoint, with page 3 and its complete button.
  ASSERT_NO_FATAL_FAILURE(expectEachFaultKeepsThePage("/parent/user/forget-password", "tap \"完成\"\n", third, *third->completeButton()));
  // Without faults, the reset ends with the success tip.
  ASSERT_EQ(run("tap \"完成\"\nwait 30s for \"修改密码成功，请重新登录\"\n"), "");
}

}  // namespace
