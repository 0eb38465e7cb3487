/*
 * Drives QLModifyPasswordVC through a profile-screen fixture, using touch and keyboard drivers so
 * that taps and typing reach the screen the way a parent's would. Each test fills the three
 * fields, taps save or cancel, answers the recorded request with a canned JSON reply, and advances
 * the fixture's clock. It then checks the tip, any alert card, the field texts, the save button,
 * the signed-in user and the navigation stack. After the page goes back, one controller is left on
 * the stack.
 */
#include "features/mine/QLModifyPasswordVC.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsClient.h"
#include "core/model/QLUser.h"
#include "core/services/QLUserService.h"
#include "core/util/View+SimCategory.h"
#include "features/mine/ProfileScreenTestFixture.h"
#include "kit/SimAlertView.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/TextInputDriver.h"
#include "ui/TouchDriver.h"

namespace {

using namespace std::chrono_literals;

// Helpers shared by every test; page_, navigation_, clock_, sent(), last(), shownTip() and waitFor
// come from the fixture.
class QLModifyPasswordVCTest : public ProfileScreenTestFixture<QLModifyPasswordVC> {
 protected:
  // Typed text goes to the first responder, so the field is tapped only when it is not focused
  // already. The assert stops a typo from landing silently in another field.
  void passwordTypeInto(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
    if (!field->isFirstResponder()) ui::TouchDriver::tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    ui::TextInputDriver::typeText(text);
  }

  // All three fields are emptied first, so each case of a loop starts blank rather than appending
  // to the last case's text. The fields are then typed in, not set, so the screen sees edits as a
  // parent would make them.
  void passwordFill(const std::string& current, const std::string& password, const std::string& repeated) {
    for (const auto& field : {page_->originalPasswordTextField(), page_->passwordTextField(),
                              page_->comfirmPasswordTextField()}) {
      field->setText("");
    }
    passwordTypeInto(page_->originalPasswordTextField(), current);
    passwordTypeInto(page_->passwordTextField(), password);
    passwordTypeInto(page_->comfirmPasswordTextField(), repeated);
  }

  // The title of the alert card on screen; empty when none shows.
  static std::string shownCard() {
    // Every window is searched; the first card that has a title label gives the answer.
    for (const auto& window : ui::Application::shared().windows()) {
      auto card = descendantOrSelfWithClass<SimAlertView>(*window);
      if (card && card->titleLabel()) return card->titleLabel()->text();
    }
    return "";
  }

  // Returns the ids of every analytics record, in order. Tests compare a snapshot taken before a
  // tap with one taken after, so events from setup do not matter.
  std::vector<std::string> passwordEvents() {
    std::vector<std::string> ids;
    for (const auto& record : analytics::AnalyticsClient::shared().records()) ids.push_back(record.id);
    return ids;
  }
};

// Besides the layout, the cancel button alone is checked to go back without sending anything. The
// clock is advanced first, so a pop that takes time has ended.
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
  // Cases run in order in one screen. Empty current text keeps save off; 5 characters are too few;
  // 6 and 20 are allowed; 21 are too many. The last case shows that two different new passwords of
  // allowed length still enable save.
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

// With "123456" against "1234567" the tap only shows the mismatch tip. No request goes out, no
// analytics event is recorded, and the screen stays on top.
TEST_F(QLModifyPasswordVCTest, DifferentNewPasswordsSendNothingAndCountNothing) {
  passwordFill("quillor123", "123456", "1234567");
  const auto eventsBefore = passwordEvents();
  ui::TouchDriver::tap(*page_->saveButton());
  EXPECT_EQ(shownTip(), "前后密码不一致");
  EXPECT_EQ(sent(), 0u);
  EXPECT_EQ(passwordEvents(), eventsBefore);
  EXPECT_EQ(navigation_->topViewController(), page_);
}

// Emptying the confirm field with its clear button turns save off. Typing the same six characters
// again turns it back on.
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

// The change goes as a GET with both passwords in the query. The path is compared up to '?'. The
// '&' around each value makes the match exact: "newPassword=n3wpass1&" would not match a value
// such as n3wpass12.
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
  // Calling save() directly goes around the disabled button, so this checks the in-flight guard
  // itself: the count stays at 1.
  page_->save();
  EXPECT_EQ(sent(), 1u);

  // In these replies code 99999 is the success answer. The user in data replaces the signed-in
  // one, which the user-name check below confirms.
  last().respond(200, "application/json",
                 R"({"code":99999,"msg":"success","data":{"userId":"7","userName":"李静改","token":"c0ffee"}})");
  ASSERT_TRUE(waitFor([&] { return shownTip() == "修改成功"; }));
  clock_.advance(1s);
  EXPECT_EQ(navigation_->viewControllers().size(), 1u);
  EXPECT_EQ(QLUserService::sharedUserService().user()->userName(), "李静改");
}

// A refusal shows the server's msg as the tip. The page stays with every text as typed, and save
// is enabled again for another try.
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

// 李静's change is answered after her sign-in ended; no answer changes anybody's user. A refusal
// frees the screen with her texts. A change the server took empties her fields as it lands:
// when nobody is signed in (she is on her way back through the start screen, where she needs
// it) a card that names nobody says the new password holds, and at her return the screen goes
// back, as after the answer; when 张伟 is signed in he hears nothing and no screen moves under
// him (his sign-in took hers away); when she is back already she is told as after the answer.
TEST_F(QLModifyPasswordVCTest, AnAnswerAfterHerSignInEndedChangesNobodyAndSettlesATakenChange) {
  // The same accepted reply for her user id 100, with a new token.
  constexpr const char* kTaken =
      R"({"code":99999,"msg":"success","data":{"userID":"100","userName":"李静","token":"li-new-token"}})";
  constexpr const char* kRefused = R"({"code":20110,"msg":"原密码错误"})";
  enum class Then { Nobody, ZhangWei, HerReturn };
  struct Case {
    const char* name;
    const char* reply;
    Then then;
    const char* tip;    // as the answer lands
    const char* card;
    bool textsKept;
    bool goneAtOnce;    // else it stays until her return (none for 张伟)
  };
  const Case cases[] = {
      {"refused, 张伟 signed in", kRefused, Then::ZhangWei, "", "", true, false},
      {"taken, 张伟 signed in", kTaken, Then::ZhangWei, "", "", false, false},
      {"taken, nobody signed in", kTaken, Then::Nobody, "", "密码已修改，请用新密码登录", false, false},
      {"taken, she is back", kTaken, Then::HerReturn, "修改成功", "", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh page for her sign-in. Resetting `her` after the tap ends that sign-in while the
    // request is still unanswered.
    auto her = pushAnewFor("li-token", "100");
    passwordFill("quillor123", "n3wpass1", "n3wpass1");
    const std::size_t before = sent();
    ui::TouchDriver::tap(*page_->saveButton());
    auto& change = last();
    her.reset();
    std::unique_ptr<qltest::SignedInUser> next;
    // 张伟's sign-in, or her own second one, starts before the answer arrives.
    if (c.then == Then::ZhangWei) next = std::make_unique<qltest::SignedInUser>("zw-token", "200");
    if (c.then == Then::HerReturn) next = std::make_unique<qltest::SignedInUser>("li-token-2", "100");

    change.respond(200, "application/json", c.reply);
    // The answer has landed once either save is back on (a refusal keeps the texts) or the fields
    // are empty (a taken change).
    ASSERT_TRUE(waitFor([&] {
      return page_->saveButton()->isEnabled() || page_->originalPasswordTextField()->text().empty();
    }));
    EXPECT_EQ(shownTip(), c.tip);
    EXPECT_EQ(shownCard(), c.card);
    for (const auto& field : {page_->originalPasswordTextField(), page_->passwordTextField(),
                              page_->comfirmPasswordTextField()}) {
      // Each field is empty exactly when the case does not keep the texts.
      EXPECT_EQ(field->text().empty(), !c.textsKept);
    }
    EXPECT_EQ(page_->saveButton()->isEnabled(), c.textsKept);
    auto now = QLUserService::sharedUserService().user();
    if (c.then == Then::Nobody) {
      EXPECT_FALSE(now);
    } else {
      ASSERT_TRUE(now);
      EXPECT_EQ(now->token(), c.then == Then::ZhangWei ? "zw-token" : "li-token-2");
      // Whoever is signed in has an empty user name: the reply's "李静" never reaches that user.
      EXPECT_EQ(now->userName(), "");
    }
    // After 5 s only the case where she is already back has gone. In every other case the page is
    // still on top.
    clock_.advance(5s);
    if (c.goneAtOnce) {
      EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    } else {
      EXPECT_EQ(navigation_->topViewController(), page_);
    }
    if (c.then == Then::Nobody) {
      // Her sign-in returning is what takes the page back, one second later and with no tip.
      next = std::make_unique<qltest::SignedInUser>("li-token-2", "100");
      clock_.advance(1s);
      EXPECT_EQ(navigation_->viewControllers().size(), 1u);
      EXPECT_EQ(shownTip(), "");
    }
    // Exactly one request per case: nothing is sent again after the answer.
    EXPECT_EQ(sent(), before + 1);
    // Signs out and clears leftover screens, so the next case starts from a fresh push.
    next.reset();
    qltest::clearScreenLeftovers();
    clock_.advance(5s);
  }
}

}  // namespace
