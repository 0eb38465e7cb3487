/*
 * Tests a view that grows with its text inside a window: its heights as lines are added, its
 * scrolling once the line limit is passed, the delegate calls made while typing, the return key
 * and the placeholder. A logging delegate records each call as a string and refuses the text "x",
 * so a test can compare the whole sequence of calls. The fixture sets the line limits, font,
 * placeholder and delegate, then puts the view in a key window; teardown ends editing and hides
 * the window.
 */
#include "growingtextview/GrowingTextView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "ui/Label.h"
#include "ui/TextInputDriver.h"
#include "ui/TextView.h"
#include "ui/Window.h"

namespace growingtextview {
namespace {

// Each delegate call becomes one string in `entries`, in the order the view makes the calls.
class GrowingTextViewLog : public GrowingTextViewDelegate {
 public:
  bool shouldChangeText(GrowingTextView&, gfx::TextRange range, const std::string& replacement) override {
    entries.push_back("change " + std::to_string(range.location) + "," + std::to_string(range.length) + " \"" +
                      replacement + "\"");
    // Refusing "x" lets the typing test check that a vetoed insertion gets no height or did entry.
    return replacement != "x";
  }
  void willChangeHeight(GrowingTextView& view, double height) override {
    // Logs the frame's current height next to the proposed one, so the entries show the height is
    // reported before the frame takes it.
    entries.push_back("height " + std::to_string(static_cast<int>(view.frame().height())) + " -> " +
                      std::to_string(static_cast<int>(height)));
  }
  void didChange(GrowingTextView& view) override { entries.push_back("did \"" + view.text() + "\""); }
  bool shouldReturn(GrowingTextView&) override { return endsOnReturn; }

  std::vector<std::string> entries;
  // False lets return insert a newline and keep editing.
  bool endsOnReturn = false;
};

// One bar-sized input, 1 to 5 lines of 15-point text (17.895 points a Latin line, 21 a
// Chinese one, 8 above and below).
class GrowingTextViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fnd::useManualClock();
    view_->setMinNumberOfLines(1);
    view_->setMaxNumberOfLines(5);
    view_->setFont(gfx::Font::systemFont(15));
    view_->setPlaceholder("评论");
    view_->setDelegate(log_);
    window_->addSubview(view_);
    window_->makeKeyAndVisible();
    window_->layoutIfNeeded();
  }
  // The window would stay on screen for the next test of the process, over its own; a text
  // view still editing would keep the keyboard up, taking the touches on the screen's bottom.
  void TearDown() override {
    window_->endEditing(true);
    window_->setHidden(true);
  }

  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>();
  // 34 is one Latin line rounded up, 17.895 + 16 = 33.895, so an empty or one-line text leaves the
  // frame as built.
  std::shared_ptr<GrowingTextView> view_ = GrowingTextView::make({15, 300, 276, 34});
  std::shared_ptr<GrowingTextViewLog> log_ = std::make_shared<GrowingTextViewLog>();
};

TEST_F(GrowingTextViewTest, GrowsLineByLineUpToTheMaximumAndThenScrolls) {
  struct Case {
    const char* text;
    double height;
    double offset;
  };
  // Heights round up: six Latin lines need 6 × 17.895 + 16 = 123.37 → 124, so the view stops at
  // 106 and scrolls 124 − 106 = 18; six Chinese lines need 142 against 121, which is 21.
  const Case cases[] = {
      {"", 34, 0},
      {"a", 34, 0},
      {"a\nb", 52, 0},                // 35.79 + 16
      {"a\nb\nc\nd\ne", 106, 0},      // 89.475 + 16
      {"a\nb\nc\nd\ne\nf", 106, 18},  // six lines need 124: the newest stays in sight
      {"你好", 37, 0},                 // 21 + 16
      {"一\n二\n三\n四\n五", 121, 0},
      {"一\n二\n三\n四\n五\n六", 121, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    view_->setText(c.text);
    EXPECT_EQ(view_->frame(), (gfx::Rect{15, 300, 276, c.height}));
    // The inner text view fills the outer view at its origin, at every height.
    EXPECT_EQ(view_->internalTextView()->frame(), (gfx::Rect{0, 0, 276, c.height}));
    EXPECT_EQ(view_->internalTextView()->contentOffset().y, c.offset);
    // Scrolling is on only when the text needs more than five lines.
    EXPECT_EQ(view_->internalTextView()->isScrollEnabled(), c.offset > 0);
  }
}

TEST_F(GrowingTextViewTest, TypingAsksTheDelegateAndReportsHeightsBeforeTakingThem) {
  // Typed text goes only to the first responder, so nothing below means anything without it.
  ASSERT_TRUE(view_->becomeFirstResponder());
  // "x" is refused at location 2, so "b" is then asked for at the same location.
  ui::TextInputDriver::typeText("a\nxb");
  ui::TextInputDriver::deleteBackward();
  // setText asks nothing of the delegate: it logs only the height and did entries.
  view_->setText("");
  EXPECT_EQ(log_->entries, (std::vector<std::string>{
                               "change 0,0 \"a\"", "did \"a\"",
                               "change 1,0 \"\n\"", "height 34 -> 52", "did \"a\n\"",
                               "change 2,0 \"x\"",
                               "change 2,0 \"b\"", "did \"a\nb\"",
                               "change 2,1 \"\"", "did \"a\n\"",
                               "height 52 -> 34", "did \"\"",
                           }));
}

TEST_F(GrowingTextViewTest, TheReturnKeyEndsEditingOnlyWhenTheDelegateSaysSo) {
  ASSERT_TRUE(view_->becomeFirstResponder());
  // With endsOnReturn false the newline is inserted and editing goes on.
  ui::TextInputDriver::typeText("a\n");
  EXPECT_EQ(view_->text(), "a\n");
  EXPECT_TRUE(view_->isEditing());

  log_->endsOnReturn = true;
  // Once the delegate returns true, return ends editing and adds no newline.
  ui::TextInputDriver::pressReturn();
  EXPECT_EQ(view_->text(), "a\n");
  EXPECT_FALSE(view_->isEditing());
}

TEST_F(GrowingTextViewTest, ThePlaceholderShowsOnlyOverAnEmptyText) {
  const auto& placeholder = view_->placeholderLabel();
  EXPECT_FALSE(placeholder->isHidden());
  // 8 from the top matches the text's inset, 266 is 276 less 5 on each side, 18 is one line of
  // 17.895 rounded up.
  EXPECT_EQ(placeholder->frame(), (gfx::Rect{5, 8, 266, 18}));
  ASSERT_TRUE(view_->becomeFirstResponder());
  ui::TextInputDriver::typeText("好");
  EXPECT_TRUE(placeholder->isHidden());
  // Clearing through setText, without typing, shows the placeholder again.
  view_->setText("");
  EXPECT_FALSE(placeholder->isHidden());
}

}  // namespace
}  // namespace growingtextview
