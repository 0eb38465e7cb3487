/*
 * Tests QLChatBoxView as the comment bar, placed in a 375 by 667 window on an iPhone 6 screen
 * while a manual clock holds time still. Each test first makes the bar's input the editing one.
 * The ChatBoxOwner delegate records every text the bar offers and every height change, and moves
 * the bar up by each change so its bottom edge stays put. The tests check the starting layout, the
 * character counter, marked pinyin text, emoji refusal, sending by key or by button, and growth up
 * to five lines.
 */
#include "features/feed/QLChatBoxView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "kit/SimOverlay.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TextInputDriver.h"
#include "ui/TextView.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

// Takes or refuses what the bar sends, and keeps the bar's bottom where it is as it grows.
class ChatBoxOwner : public QLChatBoxViewDelegate {
 public:
  // Each offered text is recorded before `accepts` is returned, so a refused send still shows up
  // in `sent`.
  bool chatBoxViewShouldSendText(QLChatBoxView&, const std::string& text) override {
    sent.push_back(text);
    return accepts;
  }
  void chatBoxViewHeightWillChange(QLChatBoxView& bar, double difference) override {
    differences.push_back(difference);
    gfx::Rect f = bar.frame();
    // Moving y up by the difference keeps the bottom fixed: a difference of 72 moves y from 300 to
    // 228, and 228 + 122 = 300 + 50.
    bar.setFrame({f.x(), f.y() - difference, f.width(), f.height()});
  }
  std::vector<std::string> sent;
  std::vector<double> differences;
  bool accepts = true;
};

// Returns the empty string when `times` is zero or negative.
std::string chatBoxRepeated(const std::string& unit, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += unit;
  return text;
}

// The comment screen's bar on an iPhone 6, editing, above the keyboard as the screen puts it.
class QLChatBoxViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    bar_->setDelegate(owner_);
    window_->addSubview(bar_);
    window_->makeKeyAndVisible();
    // ASSERT_TRUE ends the test here if the input cannot become first responder, since the typing
    // and marked text below need an editing input.
    ASSERT_TRUE(bar_->inputTextView()->becomeFirstResponder());
  }
  // This is the inner text view, where the tests set marked text, insert text, and read insets and
  // scrolling.
  ui::TextView& chatBoxTextView() { return *bar_->inputTextView()->internalTextView(); }
  // Returns the label text of the last shown overlay that has non-empty text, or "" when there is
  // none.
  std::string chatBoxTip() {
    std::string tip;
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      if (overlay->label() && !overlay->label()->text().empty()) tip = overlay->label()->text();
    }
    return tip;
  }

  // With the manual clock, time moves only through advance().
  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(gfx::Rect{0, 0, 375, 667});
  // The bar's bottom is at 350 (300 + 50); the growth test expects it to come back to this frame.
  std::shared_ptr<QLChatBoxView> bar_ = QLChatBoxView::initWithFrame({0, 300, 375, 50});
  std::shared_ptr<ChatBoxOwner> owner_ = std::make_shared<ChatBoxOwner>();
};

TEST_F(QLChatBoxViewTest, IsBuiltAsTheCommentBar) {
  auto& input = *bar_->inputTextView();
  // The input runs from 15 to 291. The button runs from 303 to 360, so there is a 12 gap between
  // them and 15 at the right, and 9 + 32 + 9 = 50 fills the bar's height.
  EXPECT_EQ(input.frame(), (gfx::Rect{15, 8, 276, 34}));
  EXPECT_EQ(input.placeholder(), "评论");
  EXPECT_EQ(input.returnKeyType(), ui::ReturnKeyType::Send);
  EXPECT_EQ(chatBoxTextView().scrollIndicatorInsets(), (gfx::EdgeInsets{6, 0, 6, 0}));
  EXPECT_EQ(chatBoxTextView().tintColor(), gfx::Color::rgb(39, 184, 244));
  EXPECT_EQ(bar_->sendButton()->frame(), (gfx::Rect{303, 9, 57, 32}));
  EXPECT_EQ(bar_->sendButton()->titleForState(ui::ControlStateNormal), std::optional<std::string>("发送"));
  EXPECT_TRUE(bar_->leftInputCountLabel()->isHidden());
  EXPECT_EQ(bar_->backgroundColor(), gfx::Color::white(1, 0.96));
}

// Chinese text wraps past five lines, so the bar stands at its tallest: the input 121
// high, the bar 50 + 87 and the button 87 lower (top 96), the counter's bottom 15 above it.
TEST_F(QLChatBoxViewTest, TheCounterAppearsAtTheLimitAndCountsBelowZero) {
  struct Case {
    int characters;
    bool hidden;
    const char* text;
  };
  // The counter shows 140 minus the count. It stays hidden at 139, shows "0" at 140 and "-5" at
  // 145.
  const Case cases[] = {{139, true, ""}, {140, false, "0"}, {145, false, "-5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.characters);
    // The text is cleared before each case, so counts do not carry over from one case to the next.
    bar_->inputTextView()->setText("");
    ui::TextInputDriver::typeText(chatBoxRepeated("字", c.characters));
    const auto& counter = bar_->leftInputCountLabel();
    EXPECT_EQ(counter->isHidden(), c.hidden);
    if (!c.hidden) {
      EXPECT_EQ(counter->text(), c.text);
      // The counter sits at y 66: the button's top of 96, less the 15 gap, less its own height of
      // 15.
      EXPECT_EQ(counter->frame(), (gfx::Rect{303, 66, 57, 15}));
    }
  }
  // The bar is 137 high here. 96 + 32 = 128 leaves the same bottom margin of 9 as at the start.
  EXPECT_EQ(bar_->sendButton()->frame(), (gfx::Rect{303, 96, 57, 32}));
}

TEST_F(QLChatBoxViewTest, TheCounterWaitsWhileAPinyinIsStillBeingChosen) {
  ui::TextInputDriver::typeText(chatBoxRepeated("字", 139));
  // At 139 committed characters, the uncommitted "zi" must not count. Committing one character
  // then reaches 140 and shows "0".
  chatBoxTextView().setMarkedText("zi");
  EXPECT_TRUE(bar_->leftInputCountLabel()->isHidden());
  chatBoxTextView().insertText("字");
  EXPECT_FALSE(bar_->leftInputCountLabel()->isHidden());
  EXPECT_EQ(bar_->leftInputCountLabel()->text(), "0");
}

TEST_F(QLChatBoxViewTest, EmojiAreRefusedWithATipAsTheyArrive) {
  struct Case {
    const char* input;
    bool refused;
  };
  const Case cases[] = {
      {"\U0001F600", true},    // a face from the supplementary planes
      {"1\u20E3", true},       // a keycap
      {"\u2600", false},       // the sun of the basic plane
      {"a\U0001F600", false},  // only the start is looked at
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // Each case starts from one character with overlays hidden and the clock moved on. A tip left
    // by the previous case would otherwise be counted.
    bar_->inputTextView()->setText("好");
    SimOverlay::hideOverlayInView(nullptr);
    clock_.advance(fnd::Seconds(5));
    chatBoxTextView().insertText(c.input);
    // Refused input leaves the text as it was; accepted input is appended.
    EXPECT_EQ(bar_->inputTextView()->text(), c.refused ? std::string("好") : std::string("好") + c.input);
    EXPECT_EQ(chatBoxTip(), c.refused ? "暂时不支持表情" : "");
  }
}

TEST_F(QLChatBoxViewTest, TheSendKeySendsLikeTheButtonAndNeitherLeavesALineBreak) {
  struct Case {
    bool byKey;
    bool accepted;
    const char* left;
  };
  const Case cases[] = {
      {true, true, ""}, {true, false, "谢谢老师"}, {false, true, ""}, {false, false, "谢谢老师"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.byKey ? "key " : "button ") + (c.accepted ? "taken" : "refused"));
    owner_->sent.clear();
    owner_->accepts = c.accepted;
    bar_->inputTextView()->setText("谢谢老师");
    if (c.byKey) {
      ui::TextInputDriver::pressReturn();
    } else {
      ui::TouchDriver::tap(*bar_->sendButton());
    }
    // Exactly one text is sent per case, because `sent` is cleared above, and it carries no line
    // break even when the return key was used.
    EXPECT_EQ(owner_->sent, (std::vector<std::string>{"谢谢老师"}));
    EXPECT_EQ(bar_->inputTextView()->text(), c.left);
    // The placeholder is hidden exactly when text is left in the bar.
    EXPECT_TRUE(bar_->inputTextView()->placeholderLabel()->isHidden() == !std::string(c.left).empty());
  }
}

// A Latin line is 17.895 high: five lines ask 106 of the input, 72 more than one; a sixth
// scrolls inside it.
TEST_F(QLChatBoxViewTest, GrowsUpwardByTheInputsDifferenceUpToFiveLines) {
  // The input grows from 34 to 106, a difference of 72. The bar becomes 50 + 72 = 122 high at y
  // 300 - 72 = 228, and the button moves to 122 - 9 - 32 = 81.
  chatBoxTextView().insertText("a\nb\nc\nd\ne");
  EXPECT_EQ(owner_->differences, (std::vector<double>{72}));
  EXPECT_EQ(bar_->frame(), (gfx::Rect{0, 228, 375, 122}));
  EXPECT_EQ(bar_->inputTextView()->frame(), (gfx::Rect{15, 8, 276, 106}));
  EXPECT_EQ(bar_->sendButton()->frame(), (gfx::Rect{303, 81, 57, 32}));

  // A sixth line reports no new difference. The input scrolls its content by about one line (18)
  // instead of growing.
  chatBoxTextView().insertText("\nf");
  EXPECT_EQ(owner_->differences, (std::vector<double>{72}));
  EXPECT_EQ(bar_->frame(), (gfx::Rect{0, 228, 375, 122}));
  EXPECT_EQ(chatBoxTextView().contentOffset().y, 18);

  // Clearing the text reports -72 and brings the bar back to its starting frame.
  bar_->inputTextView()->setText("");
  EXPECT_EQ(owner_->differences, (std::vector<double>{72, -72}));
  EXPECT_EQ(bar_->frame(), (gfx::Rect{0, 300, 375, 50}));
}

}  // namespace
