#include "features/mine/QLModifyPasswordVC.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsClient.h"
#include "core/model/QLUser.h"
#include "core/services/QLUserService.h"
#include "features/mine/ProfileScreenTestFixture.h"
#include "ui/Button.h"
#include "ui/TextInputDriver.h"
#include "ui/TouchDriver.h"

namespace {

using namespace std::chrono_literals;

class QLModifyPasswordVCTest : public ProfileScreenTestFixture<QLModifyPasswordVC> {
 protected:
  void passwordTypeInto(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
    if (!field->isFirstResponder()) ui::TouchDriver::tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    ui::TextInputDriver::typeText(text);
  }

  void passwordFill(const std::string& current, const std::string& password, const std::string& repeated) {
    for (const auto& field : {page_->originalPasswordTextField(), page_->passwordTextField(),
                              page_->comfirmPasswordTextField()}) {
      field->setText("");
    }
    passwordTypeInto(page_->originalPasswordTextField(), current);
    passwordTypeInto(page_->passwordTextField(), password);
    passwordTypeInto(page_->comfirmPasswordTextField(), repeated);
  }

  std::vector<std::string> passwordEvents() {
    std::vector<std::string> ids;
    for (const auto& record : analytics::AnalyticsClient::shared().records()) ids.push_back(record.id);
    return ids;
  }
};

TEST_F(QLModifyPasswordVCTest, ThreeSecureFieldsUnderTheBarWithCancelAndADisabledSave) {
  EXPECT_EQ(page_->title(), "修改密码");
  EXPECT_EQ(page_->originalPasswordTextField()->frame(), (gfx::Rect{21, 85, 333, 44}));
  EXPECT_EQ(page_->passwordTextField()->frame(), (gfx::Rect{21, 141, 333, 44}));
  EXPECT_EQ(page_->comfirmPasswordTextField()->frame(), (gfx::Rect{21, 197, 333, 44}));
  EXPECT_EQ(page_->originalPasswordTextField()->attributedPlaceholder()->string(), "输入原密码");
  EXPECT_EQ(page_->passwordTextField()->attributedPlaceholder()->string(), "输入新密码");
  EXPECT_EQ(page_->comfirmPasswordTextField()->attributedPlaceholder()->string(), "再次输入新密码");
  EXPECT_TRUE(page_->comfirmPasswordTextField()->isSecureTextEntry());
  EXPECT_FALSE(page_->saveButton()->isEnabled());
  EXPECT_EQ(page_->saveButton()->currentTitleColor(), gfx::Color::rgb(179, 184, 190));

  ui::TouchDriver::tap(*page_->cancelButton());
  clock_.advance(1s);
  EXPECT_EQ(navigation_->viewControllers().size(), 1u);
  EXPECT_EQ(sent(), 0u);
}

TEST_F(QLModifyPasswordVCTest, SaveNeedsACurrentPasswordAndTwoNewOnesOfSixToTwentyCharacters) {
  struct Case {
    const char* current;
    std::string password;
    std::string repeated;
    bool enabled;
  };
  const Case cases[] = {
      {"", "abcdef", "abcdef", false},
      {"x", "abcde", "abcde", false},
      {"x", "abcdef", "abcdef", true},
      {"x", std::string(20, 'a'), std::string(20, 'a'), true},
      {"x", std::string(21, 'a'), std::string(21, 'a'), false},
      // Lengths alone decide here; the comparison waits for the tap.
      {"x", "123456", "1234567", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " / " + c.password + " / " + c.repeated);
    passwordFill(c.current, c.password, c.repeated);
    EXPECT_EQ(page_->saveButton()->isEnabled(), c.enabled);
  }
}

TEST_F(QLModifyPasswordVCTest, DifferentNewPasswordsSendNothingAndCountNothing) {
  passwordFill("quillor123", "123456", "1234567");
  const auto eventsBefore = passwordEvents();
  ui::TouchDriver::tap(*page_->saveButton());
  EXPECT_EQ(shownTip(), "前后密码不一致");
  EXPECT_EQ(sent(), 0u);
  EXPECT_EQ(passwordEvents(), eventsBefore);
  EXPECT_EQ(navigation_->topViewController(), page_);
}

TEST_F(QLModifyPasswordVCTest, TheClearButtonDisablesSaveUntilTheNextEdit) {
  passwordFill("quillor123", "abcdef", "abcdef");
  ASSERT_TRUE(page_->saveButton()->isEnabled());
  auto clear = page_->comfirmPasswordTextField()->clearButton();
  ASSERT_TRUE(clear);
  ui::TouchDriver::tap(*clear);
  EXPECT_EQ(page_->comfirmPasswordTextField()->text(), "");
  EXPECT_FALSE(page_->saveButton()->isEnabled());
  ui::TextInputDriver::typeText("abcdef");
  EXPECT_TRUE(page_->saveButton()->isEnabled());
}

TEST_F(QLModifyPasswordVCTest, SuccessSendsBothPasswordsInTheQueryUpdatesTheUserAndGoesBack) {
  passwordFill("quillor123", "n3wpass1", "n3wpass1");
  ui::TouchDriver::tap(*page_->saveButton());
  ASSERT_EQ(sent(), 1u);
  EXPECT_EQ(last().method(), "GET");
  const std::string url = last().url();
  EXPECT_EQ(url.substr(0, url.find('?')), std::string(kServer) + "/parent/user/modify-password");
  EXPECT_NE(url.find("newPassword=n3wpass1&"), std::string::npos);
  EXPECT_NE(url.find("&password=quillor123&"), std::string::npos);
  EXPECT_EQ(passwordEvents().back(), "me_setting_change_pwd_submit");
  // In flight: a second tap sends nothing.
  EXPECT_FALSE(page_->saveButton()->isEnabled());
  page_->save();
  EXPECT_EQ(sent(), 1u);

  last().respond(200, "application/json",
                 R"({"code":99999,"msg":"success","data":{"userId":"7","userName":"李静改","token":"c0ffee"}})");
  ASSERT_TRUE(waitFor([&] { return shownTip() == "修改成功"; }));
  clock_.advance(1s);
  EXPECT_EQ(navigation_->viewControllers().size(), 1u);
  EXPECT_EQ(QLUserService::sharedUserService().user()->userName(), "李静改");
}

TEST_F(QLModifyPasswordVCTest, FailureShowsTheServersTextAndKeepsTheScreenAndTheTexts) {
  passwordFill("quillor12", "n3wpass1", "n3wpass1");
  ui::TouchDriver::tap(*page_->saveButton());
  last().respond(200, "application/json", R"({"code":20110,"msg":"原密码错误"})");
  ASSERT_TRUE(waitFor([&] { return shownTip() == "原密码错误"; }));
  clock_.advance(1s);
  EXPECT_EQ(navigation_->topViewController(), page_);
  EXPECT_EQ(page_->originalPasswordTextField()->text(), "quillor12");
  EXPECT_EQ(page_->comfirmPasswordTextField()->text(), "n3wpass1");
  EXPECT_TRUE(page_->saveButton()->isEnabled());
}

// 李静's change answered after her sign-out, with 张伟 signed in since: her user and token
// stay off his account and he hears nothing; the screen takes its button back.
TEST_F(QLModifyPasswordVCTest, AnAnswerAfterHerSignOutChangesNobodyAndFreesTheScreen) {
  const char* const replies[] = {
      R"({"code":99999,"msg":"success","data":{"userID":"100","userName":"李静","token":"li-new-token"}})",
      R"({"code":20110,"msg":"原密码错误"})"};
  for (const char* reply : replies) {
    SCOPED_TRACE(reply);
    qltest::SignedInUser her("li-token");
    passwordFill("quillor123", "n3wpass1", "n3wpass1");
    ui::TouchDriver::tap(*page_->saveButton());
    auto& change = last();
    ASSERT_TRUE(QLUserService::sharedUserService().userWantLogout());
    qltest::SignedInUser zhangWei("zw-token");
    change.respond(200, "application/json", reply);
    ASSERT_TRUE(waitFor([&] { return page_->saveButton()->isEnabled(); }));
    clock_.advance(1s);
    EXPECT_EQ(shownTip(), "");
    EXPECT_EQ(navigation_->topViewController(), page_);
    EXPECT_EQ(QLUserService::sharedUserService().user()->token(), "zw-token");
    EXPECT_EQ(QLUserService::sharedUserService().user()->userName(), "");
  }
}

}  // namespace
