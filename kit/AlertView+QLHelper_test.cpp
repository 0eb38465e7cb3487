/*
 * Checks that the block-based alert runs the right block for each button, and only after it has
 * been dismissed. Also checks that the message-only alert carries no blocks. A manual clock lets
 * each test move time past the dismissal on purpose.
 */
#include "kit/AlertView+QLHelper.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// SetUp shows the key window before any alert appears. The calls field records each block's run in
// order.
class AlertViewQLHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { window->makeKeyAndVisible(); }
  std::shared_ptr<ui::AlertView> showCallAlert() {
    return showAlertViewWithTitle(
        std::nullopt, "400-000-0000", "取消", {"拨打", "稍后"},
        [this](int index) { calls.push_back("dismissed " + std::to_string(index)); },
        [this] { calls.push_back("canceled"); });
  }
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::vector<std::string> calls;
};

TEST_F(AlertViewQLHelperTest, ButtonsRunTheirBlocks) {
  struct Case {
    int tapped;
    std::vector<std::string> calls;
  } cases[] = {{0, {"canceled"}}, {1, {"dismissed 1"}}, {2, {"dismissed 2"}}};
  for (const auto& c : cases) {
    calls.clear();
    auto alert = showCallAlert();
    // A nullopt title shows as the empty string.
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(2), "稍后");
    EXPECT_TRUE(alert->isVisible());
    ui::TouchDriver::tap(*alert->buttonAtIndex(c.tapped));
    EXPECT_TRUE(calls.empty());  // the blocks wait for the alert to have gone
    // Advancing 1s lets the dismissal finish. After that, exactly the expected block has run,
    // once.
    clock.advance(1s);
    EXPECT_EQ(calls, c.calls) << c.tapped;
    EXPECT_FALSE(alert->isVisible());
  }
}

TEST_F(AlertViewQLHelperTest, MessageAlertHasOneButtonAndNoBlocks) {
  auto alert = showAlertViewWithMessage("发送过于频繁，请稍后再试");
  EXPECT_EQ(alert->numberOfButtons(), 1);
  EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "知道了");
  EXPECT_FALSE(cancelBlock(*alert));
  EXPECT_FALSE(dismissBlock(*alert));
  ui::TouchDriver::tap(*alert->buttonAtIndex(0));
  clock.advance(1s);
  EXPECT_FALSE(alert->isVisible());
}

}  // namespace
