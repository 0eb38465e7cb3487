/*
 * Drives the whole password reset through simulated touches and typing, with a manual clock and a
 * transport that records each request. SetUp presents a navigation flow over a plain root, goes
 * from the start page to sign-in, types a number and a password there, and taps forget-password to
 * reach page 1. Tests then use openSecond to reach page 2. They reply to the latest request with
 * answer() and check its path and unsigned body with lastPath and lastBody. They read tips from
 * the shown overlays. resetEvents filters the process-wide analytics records from the count saved
 * in SetUp.
 */
#include "features/account/QLFindPwdFirstStepViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsClient.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/services/QLUserService.h"
#include "core/util/QLTimer.h"
#include "features/account/QLFindPwdSecondStepViewController.h"
#include "features/account/QLFindPwdThirdStepViewController.h"
#include "features/account/QLLoginViewController.h"
#include "features/account/QLStartLoginViewController.h"
#include "features/account/QLVerifyCodeCountdown.h"
#include "fnd/Clock.h"
#include "kit/SimButton.h"
#include "kit/SimOverlay.h"
#include "tests/support/ScreenLeftovers.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TextInputDriver.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// This is the reply the tests give wherever a step is meant to go through.
constexpr const char* kFindPwdOk = R"({"code":99999,"data":null})";

// The sign-in page of a flow presented over a plain root, with what the parent typed there,
// and the reset opened from it; requests go to the recording transport.
class QLFindPwdFlowTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    // The analytics records are kept across tests, so the current count is saved here and
    // resetEvents reads only what comes after it.
    eventsBefore_ = analytics::AnalyticsClient::shared().records().size();
    // Fixing the screen class keeps layout sizes the same on every run.
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
    auto start = std::make_shared<QLStartLoginViewController>();
    flow_ = std::make_shared<ui::NavigationController>(start);
    root_->presentViewController(flow_, false);
    // The clock only moves when advanced, so each advance lets whatever the previous step
    // scheduled run before the top page is read.
    clock_.advance(1s);
    start->didClickLoginButton();
    clock_.advance(1s);
    login_ = std::dynamic_pointer_cast<QLLoginViewController>(flow_->topViewController());
    ASSERT_TRUE(login_);
    // These sign-in values are checked at the end of the full-flow test, to show the reset leaves
    // them untouched.
    typeInto(login_->phoneTextField(), "13812345678");
    typeInto(login_->pwdTextField(), "oldpass1");
    ui::TouchDriver::tap(*login_->forgetPwdButton());
    clock_.advance(1s);
    first_ = std::dynamic_pointer_cast<QLFindPwdFirstStepViewController>(flow_->topViewController());
    ASSERT_TRUE(first_);
  }

  // The tips, alerts and flow a test leaves would stay for the next test.
  void TearDown() override {
    qltest::clearScreenLeftovers();
    clock_.advance(1s);
    SimRequestTestFixture::TearDown();
  }

  void typeInto(const std::shared_ptr<QLTextField>& field, const std::string& text) {
    // The field is tapped only if it is not already focused, and the assert makes sure the typed
    // text goes to this field.
    if (!field->isFirstResponder()) ui::TouchDriver::tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    ui::TextInputDriver::typeText(text);
  }

  // The path of the latest request and its body without the signature.
  std::string lastPath() {
    // Strips the server prefix and any query, so kServer + "/common/sms/sendcode?x" becomes
    // "/common/sms/sendcode".
    std::string url = last().url().substr(std::string(kServer).size());
    return url.substr(0, url.find('?'));
  }
  fnd::Json lastBody() {
    fnd::Json body = nlohmann::json::parse(last().body());
    // Dropping this key lets the bodies be compared with fixed Json values.
    body.erase("vqparam");
    return body;
  }

  void answer(const std::string& reply, const std::function<bool()>& until) {
    // Only the latest request is answered, so a step's request must be the last one sent before
    // this is called.
    last().respond(200, "application/json", reply);
    // This helper asserts fatally, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test
    // as well.
    ASSERT_TRUE(waitFor(until));
  }

  // Page 1 to page 2 with the number typed; the first code request is not yet answered.
  std::shared_ptr<QLFindPwdSecondStepViewController> openSecond(const std::string& mobile) {
    typeInto(first_->phoneTextField(), mobile);
    ui::TouchDriver::tap(*first_->nextButton());
    clock_.advance(1s);
    // This is null if the tap did not open page 2, so callers assert on the result.
    return std::dynamic_pointer_cast<QLFindPwdSecondStepViewController>(flow_->topViewController());
  }

  std::string shownTip() {
    // Returns the text of the first overlay with a non-empty label, or an empty string when none
    // is shown.
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      if (overlay->label() && !overlay->label()->text().empty()) return overlay->label()->text();
    }
    return "";
  }

  // The reset's events since this test began (the records are the process's).
  std::vector<std::string> resetEvents() {
    std::vector<std::string> ids;
    const auto records = analytics::AnalyticsClient::shared().records();
    for (std::size_t i = eventsBefore_; i < records.size(); ++i) {
      // Only ids with this prefix are kept, so other events from the flow do not affect the
      // comparisons.
      if (records[i].id.starts_with("me_forget_pwd")) ids.push_back(records[i].id);
    }
    return ids;
  }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>();
  std::shared_ptr<ui::ViewController> root_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> flow_;
  std::shared_ptr<QLLoginViewController> login_;
  std::shared_ptr<QLFindPwdFirstStepViewController> first_;
  std::size_t eventsBefore_ = 0;
};

TEST_F(QLFindPwdFlowTest, AResetSendsEachStepsRequestAndEndsOnTheSignInPageAsItWas) {
  auto second = openSecond("13912345678");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->sendTipLabel()->text(), "验证码已发到手机: 13912345678");
  // Page 2 sends its first code request as it opens, with no tap, so the latest request is already
  // the send.
  EXPECT_EQ(lastPath(), "/common/sms/sendcode");
  EXPECT_EQ(lastBody(), (fnd::Json{{"mobile", "13912345678"}, {"actionType", "forgetpwd"}, {"userType", "parent"}}));
  ASSERT_NO_FATAL_FAILURE(answer(kFindPwdOk, [&] { return second->countdown()->countDownTimer() != nullptr; }));

  // The resend after the wait sends the code again and counts anew.
  clock_.advance(59s);
  ASSERT_TRUE(second->sendVerifyCodeButton()->isEnabled());
  const std::size_t before = sent();
  ui::TouchDriver::tap(*second->sendVerifyCodeButton());
  ASSERT_EQ(sent(), before + 1);
  EXPECT_EQ(lastPath(), "/common/sms/sendcode");
  ASSERT_NO_FATAL_FAILURE(answer(kFindPwdOk, [&] { return !second->sendVerifyCodeButton()->isEnabled(); }));
  EXPECT_EQ(second->sendVerifyCodeButton()->currentTitle(), "你将在59秒内收到验证码");

  typeInto(second->verifyCodeTextField(), "483920");
  ui::TouchDriver::tap(*second->nextButton());
  EXPECT_EQ(lastPath(), "/common/sms/verifycode");
  EXPECT_EQ(lastBody(), (fnd::Json{{"mobile", "13912345678"},
                                   {"actionType", "forgetpwd"},
                                   {"userType", "parent"},
                                   {"code", "483920"}}));
  // Waits until page 2 is no longer on top, then gives the push a second before reading page 3.
  ASSERT_NO_FATAL_FAILURE(answer(kFindPwdOk, [&] { return flow_->topViewController() != second; }));
  clock_.advance(1s);
  auto third = std::dynamic_pointer_cast<QLFindPwdThirdStepViewController>(flow_->topViewController());
  ASSERT_TRUE(third);
  EXPECT_EQ(third->phoneNumber(), "13912345678");
  EXPECT_EQ(third->verifyCode(), "483920");

  typeInto(third->pwdTextField(), "newpass1");
  typeInto(third->confirmPwdTextField(), "newpass1");
  ui::TouchDriver::tap(*third->completeButton());
  EXPECT_EQ(lastPath(), "/parent/user/forget-password");
  EXPECT_EQ(lastBody(), (fnd::Json{{"mobile", "13912345678"}, {"newPassword", "newpass1"}, {"passwordCode", "483920"}}));
  ASSERT_NO_FATAL_FAILURE(answer(kFindPwdOk, [&] { return shownTip() == "修改密码成功，请重新登录"; }));
  clock_.advance(1s);
  EXPECT_EQ(flow_->topViewController(), login_);
  // Success pops back to sign-in. Two pages are left, start and sign-in, with the typed values
  // kept and no user signed in.
  EXPECT_EQ(flow_->viewControllers().size(), 2u);
  EXPECT_EQ(login_->phoneTextField()->text(), "13812345678");
  EXPECT_EQ(login_->pwdTextField()->text(), "oldpass1");
  EXPECT_FALSE(QLUserService::sharedUserService().user());
  // Page 2's "下一步" counts nothing.
  EXPECT_EQ(resetEvents(), (std::vector<std::string>{"me_forget_pwd_step1", "me_forget_pwd_step2",
                                                     "me_forget_pwd_vcode_retry",
                                                     "me_forget_pwd_reset_submit"}));
}

TEST_F(QLFindPwdFlowTest, EachPageEnablesItsButtonOnlyForInputItCanSend) {
  // Twelve digits keep the button off. Deleting one leaves eleven, which enables it.
  typeInto(first_->phoneTextField(), "139123456789");
  EXPECT_EQ(first_->phoneTextField()->text(), "139123456789");
  EXPECT_FALSE(first_->nextButton()->isEnabled());
  ui::TextInputDriver::deleteBackward();
  EXPECT_TRUE(first_->nextButton()->isEnabled());
  ui::TouchDriver::tap(*first_->nextButton());
  clock_.advance(1s);
  auto second = std::dynamic_pointer_cast<QLFindPwdSecondStepViewController>(flow_->topViewController());
  ASSERT_TRUE(second);
  // The page takes touches once the loading of its code request has gone.
  ASSERT_NO_FATAL_FAILURE(answer(kFindPwdOk, [&] { return second->countdown()->countDownTimer() != nullptr; }));
  clock_.advance(1s);
  // Three digits keep the button off and a fourth enables it.
  typeInto(second->verifyCodeTextField(), "123");
  EXPECT_FALSE(second->nextButton()->isEnabled());
  ui::TextInputDriver::typeText("4");
  EXPECT_TRUE(second->nextButton()->isEnabled());

  // Page 3 is pushed directly with no number or code, because only its field rules are checked
  // here.
  auto third = std::make_shared<QLFindPwdThirdStepViewController>();
  flow_->pushViewController(third, false);
  struct Case {
    const char* name;
    const char* password;
    const char* confirmation;
    bool enabled;
  };
  // Each case checks one rule: at least six characters in each field, and an exact, case-sensitive
  // match.
  const Case cases[] = {
      {"the same six", "abc123", "abc123", true},
      {"six and seven that starts with it", "abc123", "abc1234", false},
      {"the same five", "abc12", "abc12", false},
      {"the same six, differing in case", "abc123", "ABC123", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both fields are cleared so no earlier case's text is left over.
    third->pwdTextField()->setText("");
    third->confirmPwdTextField()->setText("");
    typeInto(third->pwdTextField(), c.password);
    typeInto(third->confirmPwdTextField(), c.confirmation);
    EXPECT_EQ(third->completeButton()->isEnabled(), c.enabled);
  }
  // Both fields take every password the account allows, twenty characters, and no more.
  third->pwdTextField()->setText("");
  // Twenty-one characters are typed and only twenty are kept.
  typeInto(third->pwdTextField(), "abcdefghijklmnopqrstu");
  EXPECT_EQ(third->pwdTextField()->text(), "abcdefghijklmnopqrst");
}

TEST_F(QLFindPwdFlowTest, PasswordsThatDifferAtTheTapSendNothing) {
  auto third = std::make_shared<QLFindPwdThirdStepViewController>();
  third->setPhoneNumber("13912345678");
  third->setVerifyCode("483920");
  flow_->pushViewController(third, false);
  third->pwdTextField()->setText("newpass1");
  third->confirmPwdTextField()->setText("newpass2");
  const std::size_t before = sent();
  // The method is called directly, past the disabled button, to show that it re-checks the match
  // itself.
  third->didClickCompleteButton();
  EXPECT_EQ(shownTip(), "密码输入不一致");
  EXPECT_EQ(sent(), before);
  // The submit event is logged before the match is checked, so a refused tap still counts.
  EXPECT_EQ(resetEvents().back(), "me_forget_pwd_reset_submit");
}

TEST_F(QLFindPwdFlowTest, FailuresShowTheServersTextAndKeepTheirPage) {
  auto second = openSecond("13912345678");
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->sendTipLabel()->isHidden());
  // A refused first send starts no countdown; the page no longer says a code went out and
  // offers the resend at once.
  ASSERT_NO_FATAL_FAILURE(answer(R"({"code":20102,"msg":"该手机号未注册"})", [&] { return shownTip() == "该手机号未注册"; }));
  // The server's message is shown as a tip, and the page stays put with no countdown running.
  EXPECT_EQ(second->countdown()->countDownTimer(), nullptr);
  EXPECT_TRUE(second->sendVerifyCodeButton()->isEnabled());
  EXPECT_EQ(second->sendVerifyCodeButton()->currentTitle(), "点击重新获取验证码");
  EXPECT_TRUE(second->sendTipLabel()->isHidden());
  // Once the tip has gone.
  clock_.advance(3s);
  const std::size_t before = sent();
  ui::TouchDriver::tap(*second->sendVerifyCodeButton());
  EXPECT_EQ(sent(), before + 1);
  ASSERT_NO_FATAL_FAILURE(answer(kFindPwdOk, [&] { return second->countdown()->countDownTimer() != nullptr; }));
  EXPECT_FALSE(second->sendTipLabel()->isHidden());
  EXPECT_EQ(second->sendTipLabel()->text(), "验证码已发到手机: 13912345678");
  EXPECT_EQ(second->sendVerifyCodeButton()->currentTitle(), "你将在59秒内收到验证码");
  // A resend refused after the countdown keeps the tip (the first code still holds) and
  // the resend on offer.
  clock_.advance(59s);
  ui::TouchDriver::tap(*second->sendVerifyCodeButton());
  ASSERT_NO_FATAL_FAILURE(answer(R"({"code":20106,"msg":"发送过于频繁，请稍后再试"})",
                                 [&] { return shownTip() == "发送过于频繁，请稍后再试"; }));
  EXPECT_FALSE(second->sendTipLabel()->isHidden());
  EXPECT_TRUE(second->sendVerifyCodeButton()->isEnabled());
  EXPECT_EQ(second->sendVerifyCodeButton()->currentTitle(), "点击重新获取验证码");
  clock_.advance(3s);

  typeInto(second->verifyCodeTextField(), "000000");
  ui::TouchDriver::tap(*second->nextButton());
  ASSERT_NO_FATAL_FAILURE(answer(R"({"code":20104,"msg":"验证码错误"})", [&] { return shownTip() == "验证码错误"; }));
  clock_.advance(1s);
  EXPECT_EQ(flow_->topViewController(), second);
  EXPECT_TRUE(second->nextButton()->isEnabled());
}

TEST_F(QLFindPwdFlowTest, LeavingTheCodePageEndsItsCountdown) {
  auto second = openSecond("13912345678");
  ASSERT_TRUE(second);
  ASSERT_NO_FATAL_FAILURE(answer(kFindPwdOk, [&] { return second->countdown()->countDownTimer() != nullptr; }));
  // Weak pointers let the test check that the page and its timer are freed, without keeping them
  // alive itself.
  std::weak_ptr<QLTimer> timer = second->countdown()->countDownTimer();
  std::weak_ptr<QLFindPwdSecondStepViewController> page = second;
  // The test drops its own strong reference, so only the flow holds the page when it is popped.
  second = nullptr;
  clock_.advance(1s);
  ui::TouchDriver::tap(*page.lock()->backButton());
  clock_.advance(2s);
  EXPECT_EQ(flow_->topViewController(), first_);
  EXPECT_TRUE(page.expired());
  EXPECT_TRUE(timer.expired());
}

}  // namespace
