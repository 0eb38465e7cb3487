/*
 * Tests TextView in a window brought up on the manual clock, with taps and typing fed through the
 * touch and text-input drivers so edits arrive as a user's would. Delegates record or refuse
 * changes, so the tests can check which edits reach shouldChangeText, didChange and the change
 * notification, and which, like text set by code, reach none of them. A fixture starts each
 * composition test editing, with one character already typed and the log cleared.
 */
#include "ui/TextView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "fnd/NotificationCenter.h"
#include "fnd/SystemNotifications.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/TextInputDriver.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

// At most 5 characters, as the feedback box limits its words.
class Limit : public TextViewDelegate {
 public:
  // Deletions (an empty replacement) always pass; any other edit passes only while the byte count
  // of the current text plus the replacement stays at or under 5.
  bool shouldChangeText(TextView& v, gfx::TextRange, const std::string& s) override {
    return s.empty() || v.text().size() + s.size() <= 5;
  }
  void didChange(TextView&) override { ++changes; }
  int changes = 0;
};

TEST(TextViewTest, TapEditsThroughTheDelegateAndGrowsTheContent) {
  fnd::useManualClock();
  auto window = std::make_shared<Window>();
  auto view = std::make_shared<TextView>(gfx::Rect{10, 100, 300, 120});
  auto limit = std::make_shared<Limit>();
  view->setTextViewDelegate(limit);
  window->addSubview(view);
  window->makeKeyAndVisible();
  int posted = 0;
  auto token = fnd::NotificationCenter::defaultCenter().addObserver(
      fnd::kTextViewTextDidChangeNotification, view.get(), [&](const fnd::Notification&) { ++posted; });
  double empty = view->contentSize().height;
  TouchDriver::tap(*view);
  ASSERT_TRUE(view->isEditing());
  // Each character is its own edit: a, b, the newline, c and d bring the text to 5 bytes, then e
  // and f are refused, giving 5 changes and 5 notifications.
  TextInputDriver::typeText("ab\ncdef");
  EXPECT_EQ(view->text(), "ab\ncd");
  EXPECT_EQ(limit->changes, 5);
  EXPECT_EQ(posted, 5);
  EXPECT_GT(view->contentSize().height, empty);
  view->setText("x");
  EXPECT_EQ(posted, 5);
}

// Records every change the delegate hears with the composition pending at that moment.
class TextViewCompositionLog : public TextViewDelegate {
 public:
  bool shouldChangeText(TextView&, gfx::TextRange, const std::string& s) override {
    return s != "veto";
  }
  // Appends the pending range as [location,length] in UTF-16 units, so an entry without brackets
  // means no composition was pending.
  void didChange(TextView& v) override {
    std::string entry = v.text();
    if (auto marked = v.markedTextRange()) {
      entry += " [" + std::to_string(marked->location) + "," + std::to_string(marked->length) + "]";
    }
    entries.push_back(entry);
  }
  std::vector<std::string> entries;
};

class TextViewCompositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fnd::useManualClock();
    view_->setTextViewDelegate(log_);
    window_->addSubview(view_);
    window_->makeKeyAndVisible();
    TouchDriver::tap(*view_);
    ASSERT_TRUE(view_->isEditing());
    // One committed character sits before every composition, so marked ranges in these tests start
    // at location 1.
    TextInputDriver::typeText("我");
    log_->entries.clear();
  }

  std::shared_ptr<Window> window_ = std::make_shared<Window>();
  std::shared_ptr<TextView> view_ = std::make_shared<TextView>(gfx::Rect{10, 100, 300, 120});
  std::shared_ptr<TextViewCompositionLog> log_ = std::make_shared<TextViewCompositionLog>();
};

TEST_F(TextViewCompositionTest, CompositionIsTextUntilAChoiceReplacesIt) {
  view_->setMarkedText("m");
  view_->setMarkedText("men");
  view_->insertText("们");
  // Each marked change is a user edit whose range grows in place from location 1; the chosen text
  // replaces the whole composition and leaves nothing marked.
  EXPECT_EQ(log_->entries, (std::vector<std::string>{"我m [1,1]", "我men [1,3]", "我们"}));
  EXPECT_FALSE(view_->markedTextRange());
}

TEST_F(TextViewCompositionTest, EndingACompositionKeepsOrDropsItsText) {
  struct Case {
    const char* name;
    std::function<void(TextView&)> end;
    std::vector<std::string> entries;
  };
  // Every case opens with the same pending two-unit composition; unmarking or emptying ends it in
  // one change, each deletion shrinks it by one unit per change, and neither setText nor a vetoed
  // change produces an entry.
  const Case cases[] = {
      {"unmarked as typed", [](TextView& v) { v.unmarkText(); }, {"我ab [1,2]", "我ab"}},
      {"emptied", [](TextView& v) { v.setMarkedText(""); }, {"我ab [1,2]", "我"}},
      {"deleted to nothing",
       [](TextView& v) { v.deleteBackward(); v.deleteBackward(); },
       {"我ab [1,2]", "我a [1,1]", "我"}},
      {"set by code", [](TextView& v) { v.setText("x"); }, {"我ab [1,2]"}},
      {"vetoed", [](TextView& v) { v.setMarkedText("veto"); }, {"我ab [1,2]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Text set by code is not logged, so each case starts from the same text with an empty log and
    // records only its own changes.
    view_->setText("我");
    log_->entries.clear();
    view_->setMarkedText("ab");
    c.end(*view_);
    EXPECT_EQ(log_->entries, c.entries);
  }
  // The vetoed change left the composition pending as it was.
  EXPECT_EQ(view_->markedTextRange(), (gfx::TextRange{1, 2}));
}

TEST_F(TextViewCompositionTest, InputModeLanguageIsTheKeyboards) {
  EXPECT_EQ(Keyboard::shared()->primaryLanguage(), "en-US");
  Keyboard::shared()->setPrimaryLanguage("zh-Hans");
  EXPECT_EQ(Keyboard::shared()->primaryLanguage(), "zh-Hans");
}

TEST(TextViewContentTest, SubviewsScrollWithTheText) {
  fnd::useManualClock();
  auto window = std::make_shared<Window>();
  auto view = std::make_shared<TextView>(gfx::Rect{10, 100, 300, 120});
  window->addSubview(view);
  auto counter = std::make_shared<Label>(gfx::Rect{170, 90, 120, 30});
  view->insertSubview(counter, 0);
  view->setText(std::string(40, '\n'));
  // Forty newlines make the content taller than the 120-point frame, so the offset set below is
  // within scrolling reach.
  ASSERT_GT(view->contentSize().height, 120);
  // The label sits in the view's content coordinates: 10 + 170 = 180 and 100 + 90 = 190 in the
  // window; scrolling down 50 then moves it up to 140.
  EXPECT_EQ(counter->convertRect(counter->bounds(), window.get()), (gfx::Rect{180, 190, 120, 30}));
  view->setContentOffset({0, 50});
  EXPECT_EQ(counter->convertRect(counter->bounds(), window.get()), (gfx::Rect{180, 140, 120, 30}));
  // Inserted at index 0, the label is still first among the subviews after the text was set.
  EXPECT_EQ(view->subviews().front(), counter);
}

}  // namespace
}  // namespace ui
