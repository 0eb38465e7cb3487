/*
 * Drives the suggestion screen through its fixture. Each test starts with the text view focused,
 * makes edits or taps through the input and touch drivers, and checks what the parent sees through
 * the Shown snapshot. Answers come from responding to the last request the fixture captured, and
 * the fixture's clock is advanced so tips and the return pop happen. The last test also swaps the
 * signed-in user while an answer is pending, to check that the answer reaches only the parent who
 * sent it.
 */
#include "features/mine/QLSuggestionViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsClient.h"
#include "core/services/QLUserService.h"
#include "features/mine/ProfileScreenTestFixture.h"
#include "features/mine/QLSuggestionTextView.h"
#include "fnd-testing/StepExecutor.h"
#include "fnd/DispatchQueue.h"
#include "fnd/RunLoop.h"
#include "fnd/Text.h"
#include "ui/Button.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/TextInputDriver.h"
#include "ui/TouchDriver.h"

namespace {

using namespace std::chrono_literals;

// Builds `times` copies of `piece` joined together; used for multi-byte characters, where
// std::string(n, c) could only repeat a single byte.
std::string suggestionRepeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

class QLSuggestionViewControllerTest : public ProfileScreenTestFixture<QLSuggestionViewController> {
 protected:
  // Every test starts with the keyboard up. The ASSERT stops the test if focus did not arrive,
  // since the typing and first-responder checks depend on it.
  void SetUp() override {
    ProfileScreenTestFixture::SetUp();
    box_ = page_->suggestionTextView();
    ui::TouchDriver::tap(*box_);
    ASSERT_TRUE(box_->isFirstResponder());
  }

  // What the parent sees: the text's length in UTF-16 units, the counter, the placeholder
  // and whether "提交" takes a tap.
  struct Shown {
    std::size_t length;
    std::string counter;
    bool placeholder;
    bool commit;
    bool operator==(const Shown&) const = default;
  };
  // The length is counted in UTF-16 units so it compares directly with kMaxWordNumber; placeholder
  // is true while its label is not hidden.
  Shown shown() const {
    return {fnd::utf16Length(box_->text()), box_->countLab()->text(),
            !box_->placeholderLabel()->isHidden(), page_->commitButton()->isEnabled()};
  }

  // Replaced in the sign-out test, where each case pushes a fresh page with its own text view.
  std::shared_ptr<QLSuggestionTextView> box_;
};

TEST_F(QLSuggestionViewControllerTest, TheBoxWithItsPlaceholderAndCounter) {
  EXPECT_EQ(page_->title(), "意见反馈");
  EXPECT_EQ(box_->frame(), (gfx::Rect{15, 79, 345, 208}));
  EXPECT_EQ(box_->placeholderLabel()->text(), "请输入你的宝贵意见");
  EXPECT_EQ(box_->placeholderLabel()->frame().origin, (gfx::Point{7, 7}));
  EXPECT_EQ(box_->countLab()->frame(), (gfx::Rect{215, 178, 120, 30}));
  // Both labels sit under the text.
  EXPECT_EQ(box_->subviews().at(0), box_->countLab());
  EXPECT_EQ(box_->subviews().at(1), box_->placeholderLabel());
}

TEST_F(QLSuggestionViewControllerTest, CounterPlaceholderAndSubmitFollowTheText) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
  struct Case {
    const char* name;
    std::function<void()> edit;
    Shown expected;
  };
  // The cases run in order on one box, each from the state the previous one left. "130 pasted" is
  // cut to 120, so the counter reads 120 - 120 = 0. In "119 then an emoji", one unit is left but
  // the emoji needs two, so nothing goes in and the counter reads 1.
  const Case cases[] = {
      {"empty", [] {}, {0, "120", true, false}},
      {"five typed", [] { ui::TextInputDriver::typeText("abcde"); }, {5, "115", false, true}},
      {"all deleted", [] { ui::TextInputDriver::deleteBackward(5); }, {0, "120", true, false}},
      {"130 pasted", [this] { box_->insertText(std::string(130, 'a')); }, {120, "0", false, true}},
      {"119 then an emoji",
       [this, emoji] {
         // Clears the 120 characters left by the case before.
         box_->setText("");
         box_->insertText(std::string(119, 'b'));
         box_->insertText(emoji);
       },
       {119, "1", false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.edit();
    EXPECT_EQ(shown(), c.expected);
  }
  // The emoji went whole, not half of it.
  EXPECT_EQ(box_->text(), std::string(119, 'b'));
}

// With zh-Hans, marked text is not cut while composing. 119 characters plus the five letters of
// "women" make 124 units, and the counter stays at 0 rather than going below it. Committing "我们"
// keeps only "我", which reaches exactly 120.
TEST_F(QLSuggestionViewControllerTest, AChineseCompositionPastTheLimitIsCutOnlyWhenCommitted) {
  ui::Keyboard::shared()->setPrimaryLanguage("zh-Hans");
  box_->insertText(suggestionRepeated("字", 119));
  box_->setMarkedText("women");
  EXPECT_EQ(shown(), (Shown{124, "0", false, true}));
  box_->insertText("我们");
  EXPECT_EQ(box_->text(), suggestionRepeated("字", 119) + "我");
  EXPECT_EQ(shown(), (Shown{120, "0", false, true}));
}

// With any other language the marked text is cut on the spot: 119 plus "xyz" keeps only "x", and
// no marked range remains.
TEST_F(QLSuggestionViewControllerTest, OtherInputLanguagesCutAtOnce) {
  ui::Keyboard::shared()->setPrimaryLanguage("en-US");
  box_->insertText(std::string(119, 'a'));
  box_->setMarkedText("xyz");
  EXPECT_EQ(box_->text(), std::string(120, 'a').substr(0, 119) + "x");
  EXPECT_FALSE(box_->markedTextRange());
}

TEST_F(QLSuggestionViewControllerTest, ABackgroundTapPutsTheKeyboardAwayOnlyWithText) {
  // Under the box, above the keyboard.
  const gfx::Point below{187, 350};
  // The box is still empty, so this tap leaves the keyboard up.
  ui::TouchDriver::tapAt(below);
  EXPECT_TRUE(box_->isFirstResponder());
  ui::TextInputDriver::typeText("好");
  // A tap into the box keeps the keyboard.
  ui::TouchDriver::tap(*box_);
  EXPECT_TRUE(box_->isFirstResponder());
  ui::TouchDriver::tapAt(below);
  EXPECT_FALSE(box_->isFirstResponder());
}

TEST_F(QLSuggestionViewControllerTest, SubmitPostsTheMessageThanksAndGoesBack) {
  ui::TextInputDriver::typeText("希望多些练习");
  ui::TouchDriver::tap(*page_->commitButton());
  ASSERT_EQ(sent(), 1u);
  EXPECT_EQ(last().method(), "POST");
  const std::string url = last().url();
  // Only the part before any query string is compared.
  EXPECT_EQ(url.substr(0, url.find('?')), std::string(kServer) + "/parent/user/feedback");
  auto body = fnd::Json::parse(last().body());
  EXPECT_EQ(body["message"], "希望多些练习");
  // The analytics event is recorded on the tap, before any answer.
  EXPECT_EQ(analytics::AnalyticsClient::shared().records().back().id, "me_feedback_submit");

  last().respond(200, "application/json", R"({"code":99999,"msg":"success","data":null})");
  ASSERT_TRUE(waitFor([&] { return shownTip() == "提交成功"; }));
  clock_.advance(1s);
  // One second after the thanks, only the root controller is left on the stack.
  EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(QLSuggestionViewControllerTest, AFailedSubmitShowsWhyAndKeepsTheText) {
  ui::TextInputDriver::typeText("希望多些练习");
  ui::TouchDriver::tap(*page_->commitButton());
  // The server's msg is what the tip shows.
  last().respond(200, "application/json", R"({"code":10003,"msg":"反馈内容应为1到120个字"})");
  ASSERT_TRUE(waitFor([&] { return shownTip() == "反馈内容应为1到120个字"; }));
  clock_.advance(1s);
  // After a refusal the page stays on top and keeps the text, so she can change it and send again.
  EXPECT_EQ(navigation_->topViewController(), page_);
  EXPECT_EQ(box_->text(), "希望多些练习");
}

// The parent sends her message and her sign-in ends before the answer. The next parent, or the
// start screen, hears neither thanks nor refusal, and no screen moves under him. A message the
// server took is done for her: at her return (at once when she is back already) the screen
// thanks her and goes back, as after the answer, and nothing is sent again.
TEST_F(QLSuggestionViewControllerTest, AnAnswerAfterHerSignOutIsShownToNobodyAndATakenOneIsDoneAtHerReturn) {
  // A reply the screen treats as taken, and one it treats as refused.
  constexpr const char* kTaken = R"({"code":99999,"msg":"success","data":null})";
  constexpr const char* kRefused = R"({"code":10003,"msg":"反馈内容应为1到120个字"})";
  enum class Then { Nobody, ZhangWei, HerReturn };
  struct Case {
    const char* name;
    const char* reply;
    Then then;
    bool doneForHer;
  };
  const Case cases[] = {
      {"refused, 张伟 signed in", kRefused, Then::ZhangWei, false},
      {"taken, 张伟 signed in", kTaken, Then::ZhangWei, false},
      {"taken, nobody signed in", kTaken, Then::Nobody, true},
      {"taken, she is back", kTaken, Then::HerReturn, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Her sign-in is user "100". Another parent comes back as user "200", and her return as "100"
    // with a new token.
    auto her = pushAnewFor("li-token", "100");
    box_ = page_->suggestionTextView();
    ui::TouchDriver::tap(*box_);
    ui::TextInputDriver::typeText("希望多些练习");
    const std::size_t before = sent();
    ui::TouchDriver::tap(*page_->commitButton());
    ASSERT_EQ(sent(), before + 1);
    auto& feedback = last();
    // Her sign-in ends while the request is still waiting for its answer.
    her.reset();
    std::unique_ptr<qltest::SignedInUser> next;
    if (c.then == Then::ZhangWei) next = std::make_unique<qltest::SignedInUser>("zw-token", "200");
    if (c.then == Then::HerReturn) next = std::make_unique<qltest::SignedInUser>("li-token-2", "100");

    {
      // The answer is read on the global queue, then lands.
      fnd::testing::StepExecutor background(fnd::globalQueue());
      // Responding inside the executor's scope makes the parsing run on the background queue at
      // runAll. Draining the main run loop then lets the result land before the checks.
      feedback.respond(200, "application/json", c.reply);
      background.runAll();
      fnd::RunLoop::main().runUntilIdle();
    }
    // The thanks shows at once only when she is already back.
    const bool doneAtOnce = c.doneForHer && c.then == Then::HerReturn;
    EXPECT_EQ(shownTip(), doneAtOnce ? "提交成功" : "");
    // Five seconds pass to show that no delayed tip or pop fires on its own.
    clock_.advance(5s);
    // With nobody signed in, the page waits; her signing in as "100" brings the thanks, and one
    // second later the pop.
    if (c.then == Then::Nobody) {
      EXPECT_EQ(navigation_->topViewController(), page_);
      next = std::make_unique<qltest::SignedInUser>("li-token-2", "100");
      EXPECT_EQ(shownTip(), "提交成功");
      clock_.advance(1s);
    }
    // A message done for her takes the stack back to the root. Otherwise the page and its text
    // stay as they were.
    if (c.doneForHer) {
      EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    } else {
      EXPECT_EQ(navigation_->topViewController(), page_);
      EXPECT_EQ(box_->text(), "希望多些练习");
    }
    // Nothing is sent again, whatever the case.
    EXPECT_EQ(sent(), before + 1);
    // Each iteration ends signed out and clean, so the next case starts with no leftover tip or
    // screen.
    next.reset();
    qltest::clearScreenLeftovers();
    clock_.advance(5s);
  }
}

}  // namespace
