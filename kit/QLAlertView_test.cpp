/*
 * Drives the alert box end to end on a 375 × 667 screen with a hand-stepped clock. Each test
 * builds or shows a box, steps time by a second so the transitions finish, then checks frames,
 * button styling, tap handling, image assignment and card rebuilding. The layout cases are
 * table-driven, and each box is dismissed before the next case shows its own.
 */
#include "kit/QLAlertView.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "gfx/Image.h"
#include "kit/QLAlertButtonContainerView.h"
#include "kit/QLAlertContainerView.h"
#include "kit/QLBlurView.h"
#include "tests/support/ScreenLeftovers.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/ScrollView.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// Compares the four rect fields within 0.001, so fractional heights like 23.8 pass despite
// floating error; a failure is tagged with `what`.
void qlAlertViewExpectRect(const gfx::Rect& actual, const gfx::Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 0.001) << what;
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 0.001) << what;
  EXPECT_NEAR(actual.size.width, expected.size.width, 0.001) << what;
  EXPECT_NEAR(actual.size.height, expected.size.height, 0.001) << what;
}

class QLAlertViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
  }
  // An alert a test leaves would keep the dimmed window and the queue for the next test.
  void TearDown() override {
    qltest::clearScreenLeftovers();
    clock.advance(fnd::Seconds(1));
  }

  // Tests step this clock by hand. One second covers both the 0.3 s transition in and the 0.25 s
  // transition out.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window;
  std::vector<std::string> chosen;
};

// Heights: a line of Chinese text is 1.4 em, so the bold 17-pt title is 23.8, a 16-pt message
// line 22.4; buttons are at least 45 tall. Rows sit 32 apart, the foot is 16, and the card is
// centred on the 375 × 667 screen, its top rounded up.
TEST_F(QLAlertViewTest, TheCardsLayouts) {
  // Traced for the first case: the content row starts at 32 + 23.8 + 32 = 87.8 and the strip at
  // 87.8 + 22.4 + 32 = 142.2. The card height is 142.2 + 45 + 16 = 203.2, its top (667 − 203.2) /
  // 2 = 231.9 rounded up to 232, and its x (375 − 280) / 2 = 47.5.
  struct Case {
    const char* name;
    std::string title, message, cancel, other;
    gfx::Rect card, titleRow, contentRow, strip;
    std::vector<gfx::Rect> buttons;
  } cases[] = {
      {"title, message and two buttons", "提示", "确定要退出登录吗？", "取消", "确定",
       {47.5, 232, 280, 203.2}, {0, 32, 280, 23.8}, {0, 87.8, 280, 22.4}, {0, 142.2, 280, 45},
       {{7.5, 0, 125, 45}, {147.5, 0.5, 125, 45}}},
      // 9 lines are 201.6 tall: the row stops at 180 and scrolls.
      {"a tall message", "提示", "一\n二\n三\n四\n五\n六\n七\n八\n九", "知道了", "",
       {47.5, 154, 280, 360.8}, {0, 32, 280, 23.8}, {0, 87.8, 280, 180}, {0, 299.8, 280, 45},
       {{15, 0.5, 250, 45}}},
      {"no title, one button", "", "确定要退出登录吗？", "", "好的",
       {47.5, 260, 280, 147.4}, {}, {0, 32, 280, 22.4}, {0, 86.4, 280, 45}, {{15, 0.5, 250, 45}}},
      // Twelve 17-pt characters take two lines in 125 pt: 47.6, and the strip grows with it.
      {"a long button title", "提示", "确定要退出登录吗？", "取消", "这是一个非常长的按钮标题",
       {47.5, 231, 280, 205.8}, {0, 32, 280, 23.8}, {0, 87.8, 280, 22.4}, {0, 142.2, 280, 47.6},
       {{7.5, 0, 125, 45}, {147.5, 0.5, 125, 47.6}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto box = QLAlertView::showAlertViewWithTitle(c.title, c.message, c.cancel, c.other, {}, {});
    // Lets the transition in finish, so the frames checked are the settled ones.
    clock.advance(1s);
    qlAlertViewExpectRect(box->frame(), {0, 0, 375, 667}, "box");
    qlAlertViewExpectRect(box->containerView()->frame(), c.card, "card");
    qlAlertViewExpectRect(box->blurView()->frame(), c.card, "blur");
    // An empty title takes the title row out of the card entirely, rather than leaving it at zero
    // height.
    if (c.title.empty()) {
      EXPECT_EQ(box->topScrollView()->superview(), nullptr);
    } else {
      qlAlertViewExpectRect(box->topScrollView()->frame(), c.titleRow, "title row");
    }
    qlAlertViewExpectRect(box->contentScrollView()->frame(), c.contentRow, "content row");
    qlAlertViewExpectRect(box->bottomScrollView()->frame(), c.strip, "strip");
    ASSERT_EQ(box->buttons().size(), c.buttons.size());
    // Two buttons split the 280 pt as 7.5 + 125 + 15 + 125 + 7.5; a single button spans 250
    // between 15-pt margins.
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
      qlAlertViewExpectRect(box->buttons()[i]->frame(), c.buttons[i], "button " + std::to_string(i));
    }
    // Dismissing and waiting out the transition empties the queue before the next case shows its
    // box.
    box->dismiss();
    clock.advance(1s);
  }
}

TEST_F(QLAlertViewTest, ATallMessageScrollsInItsRow) {
  auto box = QLAlertView::showAlertViewWithTitle("提示", "一\n二\n三\n四\n五\n六\n七\n八\n九");
  clock.advance(1s);
  // Nine 22.4-pt lines make 201.6 of content in a 180-pt row, so that row scrolls; the 23.8-pt
  // title fits under its 50-pt cap and does not.
  EXPECT_TRUE(box->contentScrollView()->isScrollEnabled());
  EXPECT_NEAR(box->contentScrollView()->contentSize().height, 201.6, 0.001);
  EXPECT_FALSE(box->topScrollView()->isScrollEnabled());
}

TEST_F(QLAlertViewTest, TheBoxTopFixesTheCard) {
  // A fixed top is rounded down, 100.7 giving 100, unlike the centred top, which is rounded up.
  // The height stays 203.2, that of a title, a one-line message and two buttons.
  for (auto [top, expected] : {std::pair{100.0, 100.0}, std::pair{100.7, 100.0}}) {
    auto box = QLAlertView::initWithTitle("提示", "确定要退出登录吗？", gfx::TextAlignment::Center, "取消");
    box->setBoxTop(top);
    box->show();
    clock.advance(1s);
    qlAlertViewExpectRect(box->containerView()->frame(), {47.5, expected, 280, 203.2}, "card");
    box->dismiss();
    clock.advance(1s);
  }
}

TEST_F(QLAlertViewTest, ATapStartsTheDismissalAndRunsTheBlockAtOnce) {
  struct Case {
    const char* button;
    std::vector<std::string> chosen;
  } cases[] = {{"取消", {"canceled"}}, {"看看", {"dismissed"}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.button);
    chosen.clear();
    auto box = QLAlertView::showAlertViewWithTitle(
        "", "王老师发布了新的班级动态", "取消", "看看",
        [this](QLAlertView& alert, QLAlertButtonItem& button) {
          chosen.push_back("dismissed");
          EXPECT_EQ(button.title(), "看看");
          EXPECT_TRUE(alert.isVisible());
        },
        [this](QLAlertView&, QLAlertButtonItem&) { chosen.push_back("canceled"); });
    clock.advance(1s);
    // The cancel button is added first, so it is at index 0, on the left.
    auto& button = box->buttons()[std::string(c.button) == "取消" ? 0 : 1];
    ui::TouchDriver::tap(*button);
    // Right after the tap, only the tapped button's block has run and the box is still visible,
    // but the dimming window is already gone.
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(QLAlertContainerView::backgroundWindow(), nullptr);
    // Once the transition out ends, the box is hidden, the queue is empty and the app's window is
    // key again.
    clock.advance(1s);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(QLAlertContainerView::sharedQueue().empty());
    EXPECT_TRUE(window->isKeyWindow());
  }
}

TEST_F(QLAlertViewTest, ALongButtonTitleWrapsInsideItsButton) {
  auto box = QLAlertView::showAlertViewWithTitle("提示", "确定要退出登录吗？", "取消", "这是一个非常长的按钮标题", {}, {});
  clock.advance(1s);
  auto& button = box->buttons()[1];
  // Forces the pending layout so the title label has a frame. Its 3-pt x is (125 − 119) / 2, and
  // its height is two 23.8-pt lines.
  button->layoutIfNeeded();
  // Two lines of 17-pt Chinese, 7 characters (119 pt) each, centred in the 125-pt button.
  qlAlertViewExpectRect(button->titleLabel()->frame(), {3, 0, 119, 47.6}, "title");
}

TEST_F(QLAlertViewTest, ABoxWithoutButtonTitlesStillCloses) {
  // The clock is not advanced here; the fallback cancel button is already the box's only button.
  auto box = QLAlertView::showAlertViewWithTitle("", "收到一条消息", "", "", {}, {});
  ASSERT_EQ(box->buttons().size(), 1u);
  EXPECT_EQ(box->buttons()[0]->title(), "知道了");
  EXPECT_EQ(box->buttons()[0]->type(), QLAlertButtonItem::kTypeCancel);
}

TEST_F(QLAlertViewTest, APressedButtonTurnsLightGreyAndItsTitleFades) {
  auto box = QLAlertView::showAlertViewWithTitle("", "收到一条消息", "取消", "看看", {}, {});
  auto& button = box->buttons()[1];
  EXPECT_EQ(button->backgroundColor(), gfx::Color::whiteColor());
  // Highlighting swaps the white background for grey 242 and drops the title to 0.8 alpha;
  // unhighlighting restores both.
  button->setHighlighted(true);
  EXPECT_EQ(button->backgroundColor(), gfx::Color::rgb(242, 242, 242));
  EXPECT_EQ(button->currentTitleColor(), gfx::Color::rgb(39, 184, 244, 0.8));
  button->setHighlighted(false);
  EXPECT_EQ(button->backgroundColor(), gfx::Color::whiteColor());
  EXPECT_EQ(button->currentTitleColor(), gfx::Color::rgb(39, 184, 244));
}

TEST_F(QLAlertViewTest, TheClassWideLookReachesABoxBuiltBeforeIt) {
  auto box = QLAlertView::initWithTitle("提示", "确定要退出登录吗？", gfx::TextAlignment::Center, "取消");
  // These changes do nothing to the built box until show puts it in a window, which pushes the new
  // values through the setters to the button and to the card's layer.
  QLAlertView::appearance().cancelButtonColor = gfx::Color::rgb(255, 0, 0);
  QLAlertView::appearance().cornerRadius = 4;
  EXPECT_EQ(box->buttons()[0]->currentTitleColor(), gfx::Color::rgb(39, 184, 244));
  box->show();
  EXPECT_EQ(box->buttons()[0]->currentTitleColor(), gfx::Color::rgb(255, 0, 0));
  EXPECT_EQ(box->cornerRadius(), 4);
  EXPECT_EQ(box->containerView()->layer()->cornerRadius(), 4);
}

TEST_F(QLAlertViewTest, ButtonImagesGoToTheButtonsOfTheirTypeThatExistThen) {
  auto box = QLAlertView::initWithTitle("提示", "确定要退出登录吗？", gfx::TextAlignment::Center, "取消");
  box->addButtonWithTitle("好", QLAlertButtonItem::kTypeDefault, {});
  box->addButtonWithTitle("去看看", QLAlertButtonItem::kTypeCustom, {});
  auto red = gfx::Image::filled(2, 2, 1, gfx::Color::rgb(255, 0, 0));
  auto green = gfx::Image::filled(2, 2, 1, gfx::Color::rgb(0, 255, 0));
  auto blue = gfx::Image::filled(2, 2, 1, gfx::Color::rgb(0, 0, 255));
  box->setCancelButtonImage(red, ui::ControlStateNormal);
  box->setDefaultButtonImage(green, ui::ControlStateHighlighted);
  box->setCustomButtonImage(blue, ui::ControlStateNormal);
  // Added after the images were set, so it gets none.
  box->addButtonWithTitle("再来", QLAlertButtonItem::kTypeCustom, {});

  const auto& buttons = box->buttons();
  ASSERT_EQ(buttons.size(), 4u);
  // Cancel, default, custom, and a custom one added after the images were set.
  using ImagePtr = std::shared_ptr<const gfx::Image>;
  // The default button has only a highlighted image, and the later custom button has none in
  // either state.
  const ImagePtr normal[] = {red, nullptr, blue, nullptr};
  const ImagePtr highlighted[] = {red, green, blue, nullptr};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(buttons[i]->title());
    EXPECT_EQ(buttons[i]->backgroundImageForState(ui::ControlStateNormal), normal[i]);
    // A state without an image of its own shows the normal one, as any button does.
    EXPECT_EQ(buttons[i]->backgroundImageForState(ui::ControlStateHighlighted), highlighted[i]);
  }
}

TEST_F(QLAlertViewTest, SetupTwiceLeavesOneCard) {
  auto box = QLAlertView::showAlertViewWithTitle("提示", "确定要退出登录吗？");
  clock.advance(1s);
  // A second setup must replace the card, not stack another one. Afterwards the box holds only the
  // blur plate and the card, in that order, and the rows hang from the newest card.
  box->setup();
  box->setup();
  clock.advance(1s);
  ASSERT_EQ(box->subviews().size(), 2u);
  EXPECT_EQ(box->subviews()[0], box->blurView());
  EXPECT_EQ(box->subviews()[1], box->containerView());
  EXPECT_EQ(box->topScrollView()->superview(), box->containerView());
  EXPECT_EQ(box->bottomScrollView()->superview(), box->containerView());
}

}  // namespace
