/*
 * Tests how QLLineSpacingLabel caps its height, where QLLabel's vertical alignment places text on
 * a recording context, and QLLabel's copy menu under simulated long presses.
 */
#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "gfx/Context.h"
#include "gfx/DrawOperation.h"
#include "kit/QLLabel.h"
#include "kit/QLLineSpacingLabel.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/MenuController.h"
#include "ui/Pasteboard.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// 13 CJK characters of 14 pt in 60 points: four lines of 19.6, 93.4 with a spacing of 5.
constexpr const char* kLabelsNotice = "今天作业已经完成请家长签字";

TEST(QLLineSpacingLabelTest, HeightIsCappedByTheLimit) {
  struct Case {
    gfx::Size limit;
    double height;
  } cases[] = {{{60, 200}, 94}, {{60, 50.5}, 51}, {{60, 94}, 94}, {{300, 200}, 20}};
  // The result is the text height capped by the limit and rounded up: 93.4 becomes 94, a 50.5 cap
  // becomes 51, and 300 points wide fits all 13 characters on one 19.6 line, so 20.
  for (const auto& c : cases)
    EXPECT_EQ(QLLineSpacingLabel::heihtWithText(kLabelsNotice, gfx::Font::systemFont(14), 5, c.limit), c.height)
        << c.limit.width << " × " << c.limit.height;
  auto label = std::make_shared<QLLineSpacingLabel>(gfx::Rect{0, 0, 60, 50});
  label->setFont(gfx::Font::systemFont(14));
  label->setLineSpacing(5);
  label->setText(kLabelsNotice);
  // The instance form is capped by its own 50-high frame.
  EXPECT_EQ(label->lineSpaceLabelHeight(), 50);
}

TEST(QLLabelTest, VerticalAlignmentPlacesTheFittedText) {
  // "你好" at 14 pt fits in 28 × 20; the 19.6-high line is centred in those 20.
  struct Case {
    int vertical;
    gfx::TextAlignment horizontal;
    double x, y;
  } cases[] = {
      {QLLabel::kBottom, gfx::TextAlignment::Right, 172, 80.2},
      {QLLabel::kTop, gfx::TextAlignment::Center, 86, 0.2},
      {QLLabel::kMiddle, gfx::TextAlignment::Left, 0, 40.2},
      {QLLabel::kNone, gfx::TextAlignment::Left, 0, 40.2},
  };
  // The 28 × 20 fitted box in a 200 × 100 label sits at x 172 when right-aligned, 86 when centred
  // and 0 when left-aligned. For y it sits at 80 at the bottom, 40 in the middle and 0 at the top,
  // and the line adds 0.2. kNone places text as kMiddle does.
  for (const auto& c : cases) {
    auto label = std::make_shared<QLLabel>(gfx::Rect{0, 0, 200, 100});
    label->setFont(gfx::Font::systemFont(14));
    label->setText("你好");
    label->setTextAlignment(c.horizontal);
    label->setVerticalAlignment(c.vertical);
    gfx::Context context({200, 100}, 1);
    label->draw(context, label->bounds());
    // The text run must be the only recorded operation, so operations()[0] is it.
    ASSERT_EQ(context.operations().size(), 1u);
    EXPECT_NEAR(context.operations()[0].rect.x(), c.x, 0.001) << c.vertical;
    EXPECT_NEAR(context.operations()[0].rect.y(), c.y, 0.001) << c.vertical;
  }
}

class QLLabelMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window->makeKeyAndVisible();
    label->setText("13812345678");
    window->addSubview(label);
  }
  // Members initialise in declaration order, so the manual clock is installed before the window
  // and label are made.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::shared_ptr<QLLabel> label = std::make_shared<QLLabel>(gfx::Rect{10, 100, 200, 30});
  ui::MenuController& menu = ui::MenuController::shared();
};

TEST_F(QLLabelMenuTest, OnlyAFullSecondOpensTheCopyMenu) {
  label->setMenuEnabled(true);
  // 0.9 s is short of the one-second threshold and opens nothing; the 1.2 s press below opens the
  // menu.
  ui::TouchDriver::longPress({50, 110}, 0.9s);
  EXPECT_FALSE(menu.isMenuVisible());
  ui::TouchDriver::longPress({50, 110}, 1.2s);
  EXPECT_TRUE(menu.isMenuVisible());
  EXPECT_TRUE(label->isFirstResponder());
  EXPECT_EQ(menu.visibleItems(), std::vector<ui::EditAction>{ui::EditAction::Copy});
  // The target rect is the label's frame, given in the window's coordinates.
  EXPECT_EQ(menu.targetRect(), (gfx::Rect{10, 100, 200, 30}));
  EXPECT_EQ(menu.targetView(), window);
  EXPECT_TRUE(menu.performAction(ui::EditAction::Copy));
  EXPECT_EQ(ui::Pasteboard::general().string(), "13812345678");

  // Once a copy block is set, its return value goes to the pasteboard in place of the label's
  // text.
  label->setDidSelectCopyMenu([] { return std::string("王小雨"); });
  ui::TouchDriver::longPress({50, 110}, 1.2s);
  EXPECT_TRUE(menu.performAction(ui::EditAction::Copy));
  EXPECT_EQ(ui::Pasteboard::general().string(), "王小雨");
}

TEST_F(QLLabelMenuTest, TheRecognizerIsMadeOnceAndADisabledMenuTakesNoTouches) {
  label->setMenuEnabled(false);
  // The recognizer exists even while the menu is disabled, and enabling the menu later reuses the
  // same object.
  auto recognizer = label->longPressGestureRecognizer();
  ASSERT_TRUE(recognizer);
  EXPECT_FALSE(recognizer->isEnabled());
  // A disabled menu also makes hit testing skip the label at a point inside its frame.
  EXPECT_NE(window->hitTest({50, 110}, nullptr), label);
  ui::TouchDriver::longPress({50, 110}, 1.2s);
  EXPECT_FALSE(menu.isMenuVisible());
  label->setMenuEnabled(true);
  EXPECT_EQ(label->longPressGestureRecognizer(), recognizer);
  EXPECT_TRUE(recognizer->isEnabled());
  EXPECT_EQ(window->hitTest({50, 110}, nullptr), label);
}

}  // namespace
