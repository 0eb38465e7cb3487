/*
 * Tests the alert card's layout, colours, pop-up behaviour and lifetime with a manual clock on the
 * default screen, which the centring case shows to be 375 by 667. Layout cases check frames worked
 * out from Chinese line heights. Behaviour cases show cards, tap buttons or points through
 * TouchDriver, and check which blocks ran, the card's superview and its popKit pointer. One case
 * renders the screen to a PNG and samples pixels, and another reads the log to see that the card
 * and its container are both destroyed after a close.
 */
#include "kit/SimAlertView.h"

#include <gtest/gtest.h>

#include "fnd-testing/KeptFolder.h"
#include "fnd/Bundle.h"
#include "fnd/Clock.h"
#include "fnd/Log.h"
#include "gfx/Image.h"
#include "kit/ScreenshotPixels_testing.h"
#include "kit/SimLineView.h"
#include "kit/SimPopKit.h"
#include "tests/support/ScreenLeftovers.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"
#include "QuillorBuildPaths.h"

namespace {

using namespace std::chrono_literals;

// Frames come from fractional text heights, so each edge is compared within 0.001.
void expectAlertRect(const gfx::Rect& actual, const gfx::Rect& expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 0.001);
  EXPECT_NEAR(actual.y(), expected.y(), 0.001);
  EXPECT_NEAR(actual.width(), expected.width(), 0.001);
  EXPECT_NEAR(actual.height(), expected.height(), 0.001);
}

// Finds the thin line by its type among the card's subviews, or null if there is none.
std::shared_ptr<SimLineView> alertLine(SimAlertView& alert) {
  for (const auto& sub : alert.subviews())
    if (auto line = sub->sharedAs<SimLineView>()) return line;
  return nullptr;
}

class SimAlertViewTest : public ::testing::Test {
 protected:
  void SetUp() override { window->makeKeyAndVisible(); }
  // A card or pop-up a test leaves would take the next test's window and taps.
  void TearDown() override {
    qltest::clearScreenLeftovers();
    // Advances past any close animation the clearing started.
    clock.advance(fnd::Seconds(1));
  }
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::vector<std::string> calls;
};

TEST_F(SimAlertViewTest, Layouts) {
  // A Chinese line is 1.4 em: 21 at 15 pt, 18.2 at 13 pt.
  struct Case {
    const char* title;
    gfx::Rect titleFrame;
    gfx::Rect messageFrame;
    double lineTop;
  } cases[] = {
      {"提示", {10, 10, 240, 21}, {10, 41, 240, 18.2}, 69.2},
      {"", {}, {10, 20, 240, 18.2}, 58.2},
  };
  // With a title, the title sits at 10 (21 high), the message at 41 (18.2 high) and the line at
  // 69.2; with no title the gap is 20, so the message starts at 20 and the line is at 58.2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    auto alert = SimAlertView::initWithTitle(c.title, "确定退出登录吗？", {"取消", "确定"});
    // A label exists only for non-empty text.
    EXPECT_EQ(alert->titleLabel() != nullptr, *c.title != '\0');
    if (alert->titleLabel()) expectAlertRect(alert->titleLabel()->frame(), c.titleFrame);
    expectAlertRect(alert->messageLabel()->frame(), c.messageFrame);
    ASSERT_TRUE(alertLine(*alert));
    expectAlertRect(alertLine(*alert)->frame(), {0, c.lineTop, 260, 0.5});
    expectAlertRect(alert->frame(), {0, 0, 260, c.lineTop + 46});
  }
}

// The primary colour is the process's: the card made before the setter needs a process in
// which nothing set it yet.
class SimAlertViewFreshProcessTest : public SimAlertViewTest {};

TEST_F(SimAlertViewFreshProcessTest, TwoButtonsShareTheWidthAndThePrimaryColourComesFromTheSetter) {
  // Built before the setter runs, so it keeps the built-in primary colour.
  auto before = SimAlertView::initWithTitle("提示", "", {"取消", "拨打"});
  SimAlertViewSetDefaultBtnTitleColor(gfx::Color::rgb(39, 184, 244));
  auto after = SimAlertView::initWithTitle("提示", "", {"取消", "拨打"});
  // Title only: 20 above and below a 21-high title, so the line is at 61.
  ASSERT_EQ(before->buttons().size(), 2u);
  // Half of 260 is 130 for each button, and both start 2 below the line at 61.
  expectAlertRect(before->buttons()[0]->frame(), {0, 63, 130, 44});
  expectAlertRect(before->buttons()[1]->frame(), {130, 63, 130, 44});
  std::vector<gfx::Rect> separators;
  for (const auto& sub : before->subviews())
    if (sub->sharedAs<ui::ImageView>()) separators.push_back(sub->frame());
  // There is one separator, after the first button: its right edge of 130 less 1.
  EXPECT_EQ(separators, std::vector<gfx::Rect>{(gfx::Rect{129, 63, 1, 40})});
  EXPECT_EQ(before->buttons()[0]->titleColorForState(ui::ControlStateNormal), gfx::Color::rgb(133, 133, 133));
  EXPECT_EQ(before->buttons()[1]->titleColorForState(ui::ControlStateNormal), gfx::Color::rgb(70, 183, 137));
  EXPECT_EQ(after->buttons()[0]->titleColorForState(ui::ControlStateNormal), gfx::Color::rgb(133, 133, 133));
  EXPECT_EQ(after->buttons()[1]->titleColorForState(ui::ControlStateNormal), gfx::Color::rgb(39, 184, 244));
  EXPECT_EQ(after->buttons()[1]->titleLabel()->font(), gfx::Font::boldSystemFont(15));
}

TEST_F(SimAlertViewTest, ControlBlockDecidesWhetherTheCardCloses) {
  // Runs once with the control block refusing and once with it accepting.
  for (bool answer : {false, true}) {
    calls.clear();
    auto alert = SimAlertView::initWithTitleControlDismissBlock("提示", "有新版本", {"取消", "更新"},
                                                               [&](int index) {
                                                                 calls.push_back("control " + std::to_string(index));
                                                                 return answer;
                                                               });
    alert->setDimissBlock([&](int index) { calls.push_back("dismiss " + std::to_string(index)); });
    alert->show();
    clock.advance(1s);
    ui::TouchDriver::tap(*alert->buttons()[1]);
    clock.advance(1s);
    // The dismiss block never runs because a control block is set.
    EXPECT_EQ(calls, std::vector<std::string>{"control 1"});
    // Refusing keeps both the container and the card on screen.
    EXPECT_EQ(alert->popKit() != nullptr, !answer);
    EXPECT_EQ(alert->superview() != nullptr, !answer) << answer;
    // Closes the refused card so the next round starts empty.
    alert->dismissAlertView();
    clock.advance(1s);
  }
}

TEST_F(SimAlertViewTest, ShownCentredAndADimAreaTapLeavesIt) {
  auto alert = SimAlertView::initWithTitle("提示", "确定退出登录吗？", {"确定"},
                                           [&](int index) { calls.push_back("dismiss " + std::to_string(index)); });
  alert->show();
  auto kit = alert->popKit();
  ASSERT_TRUE(kit);
  alert->show();  // a second show while shown changes nothing
  EXPECT_EQ(alert->popKit(), kit);
  clock.advance(1s);
  // Centred on 375 by 667: (375 - 260) / 2 = 57.5 and (667 - 115.2) / 2 = 275.9.
  expectAlertRect(alert->frame(), {57.5, 275.9, 260, 115.2});
  // The point (20, 20) is outside the card, and tap-dismiss is off.
  ui::TouchDriver::tapAt({20, 20});
  clock.advance(1s);
  EXPECT_EQ(alert->superview(), kit);
  EXPECT_TRUE(calls.empty());
}

// The shown card's container holds the card; only the window may hold the container.
TEST_F(SimAlertViewTest, ACardWhoseWindowGoesWhileShownIsFreed) {
  std::weak_ptr<SimAlertView> gone;
  {
    auto alert = SimAlertView::initWithTitle("提示", "确定退出登录吗？", {"确定"}, [](int) {});
    alert->show();
    clock.advance(1s);
    ASSERT_TRUE(alert->popKit());
    // Only a weak pointer outlives the scope; the card now lives through its container.
    gone = alert;
  }
  // The pop-up's own window, in front.
  auto window = ui::Application::shared().windows().back();
  // The pop-up's window is in front and is not the key window.
  ASSERT_NE(window, ui::Application::shared().keyWindow());
  // Iterates a copy because removing views changes the subviews list; dropping the container frees
  // the card, which holds the container only weakly.
  for (auto shown = window->subviews(); const auto& view : shown) view->removeFromSuperview();
  EXPECT_TRUE(gone.expired());
}

TEST_F(SimAlertViewTest, ASecondTapDuringTheCloseDoesNothing) {
  fnd::LogCapture log;
  {
    auto alert = SimAlertView::initWithTitle("提示", "确定退出登录吗？", {"取消", "确定"},
                                             [&](int index) { calls.push_back("dismiss " + std::to_string(index)); });
    alert->show();
    clock.advance(1s);
    ui::TouchDriver::tap(*alert->buttons()[1]);
    // 0.05 s is still inside the close animation.
    clock.advance(0.05s);
    EXPECT_EQ(alert->superview()->superview(), ui::Application::shared().windows().back());  // still closing
    // This second tap lands while the card is closing; popKit_ is already cleared, so it answers
    // nothing.
    ui::TouchDriver::tap(*alert->buttons()[0]);
    clock.advance(1s);
    EXPECT_EQ(calls, std::vector<std::string>{"dismiss 1"});
    EXPECT_EQ(alert->superview(), nullptr);
  }
  // Both the card and its container are gone.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"dealloc", "dealloc"}));
}

TEST_F(SimAlertViewTest, WithoutButtonTitlesOneButtonCloses) {
  auto alert = SimAlertView::initWithTitle("", "已发送", {});
  ASSERT_EQ(alert->buttons().size(), 1u);
  EXPECT_EQ(alert->buttons()[0]->titleForState(ui::ControlStateNormal), "知道了");
  // Message only: 20 + 18.2 + 20 puts the line at 58.2 and the full-width button at 60.2.
  expectAlertRect(alert->buttons()[0]->frame(), {0, 60.2, 260, 44});
  alert->show();
  clock.advance(1s);
  ui::TouchDriver::tap(*alert->buttons()[0]);
  clock.advance(1s);
  EXPECT_EQ(alert->superview(), nullptr);
  EXPECT_EQ(alert->popKit(), nullptr);
}

TEST_F(SimAlertViewTest, RenderedCardOverTheDimmedPage) {
  // Points resources at the test tree so the separator image loads.
  fnd::Bundle::main().setResourcesDir(std::string(QUILLOR_TEST_SOURCE_DIR) + "/resources");
  window->setBackgroundColor(gfx::Color::whiteColor());
  SimAlertViewSetDefaultBtnTitleColor(gfx::Color::rgb(39, 184, 244));
  auto alert = SimAlertView::initWithTitle("发现新版本", "新版本修复了已知问题，是否现在更新？", {"以后再说", "立即更新"});
  alert->show();
  clock.advance(1s);
  auto screenshot = ui::Renderer::renderScreen();
  ASSERT_TRUE(screenshot);
  const qltest::KeptFolder kept(QUILLOR_TEST_BINARY_DIR);
  // The PNG is kept in the build tree for inspection.
  EXPECT_TRUE(ui::Renderer::writePNG(*screenshot, (kept / "kit-alert.png").string()));
  gfx::Rect card = alert->frame();
  double lineTop = alertLine(*alert)->frame().y();
  // White under black at 0.3 around the card; the card itself white.
  expectColourNear(screenshotPixelAt(*screenshot, 20, 20), gfx::Color::white(0.7, 1));
  expectColourNear(screenshotPixelAt(*screenshot, card.x() + 4, card.y() + 4), gfx::Color::whiteColor());
  // The separator between the buttons, in the line grey.
  expectColourNear(screenshotPixelAt(*screenshot, card.x() + 129.5, card.y() + lineTop + 22),
                        gfx::Color::rgb(218, 218, 218));
}

TEST_F(SimAlertViewTest, ClosedWithEveryPopUpACardAnswersNothingAndCanShowAgain) {
  std::vector<int> answers;
  auto alert = SimAlertView::initWithTitle("提示", "回复内容不能为空哦", {"取消", "确定"},
                                           [&](int index) { answers.push_back(index); });
  alert->show();
  clock.advance(1s);
  // Closing every pop-up runs the kit's dismiss block, which clears popKit_ without calling the
  // card's blocks.
  SimPopKit::dismissAllExcept({});
  EXPECT_EQ(alert->window(), nullptr);
  EXPECT_EQ(alert->popKit(), nullptr);
  clock.advance(1s);
  EXPECT_TRUE(answers.empty());

  // popKit_ has expired, so show pops the card again.
  alert->show();
  clock.advance(1s);
  ASSERT_TRUE(alert->window());
  // Calling the handler directly answers 1 and closes the card.
  alert->didClickOnBtn(1);
  EXPECT_EQ(answers, std::vector<int>{1});
}

}  // namespace

