/*
 * Tests the time-filter chooser on three screen classes: layout and title colours, a button
 * reporting its index before the chooser leaves, taps outside the buttons closing without a
 * choice, and the panel's slide timing. Each test first shows a chooser with three titles, the
 * third selected, in a fresh key window. A manual clock drives the animations, so timing checks
 * advance it explicitly.
 */
#include "features/child/QLActivityTimeFilterView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

class QLActivityTimeFilterViewTest : public ::testing::Test {
 protected:
  // The screen class must be set before the window and the chooser are made, because both size
  // themselves from the main screen.
  void showFilter(ui::ScreenClass screenClass) {
    ui::Screen::setMain(screenClass);
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    // A `selectIndex` of 2 makes the last title blue in the normal state.
    filter = QLActivityTimeFilterView::initWithTitle("时间周期筛选", {"今日", "近7日", "近30日"}, 2);
    filter->setClickButtonBlock([this](long index) { chosen.push_back(index); });
    filter->showInView(*window);
  }

  // Animations and their completions advance only through `clock.advance`, so removal after 0.2 s
  // can be pinned to the instant.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<QLActivityTimeFilterView> filter;
  std::vector<long> chosen;
};

TEST_F(QLActivityTimeFilterViewTest, PanelButtonTopsAndTitleColours) {
  const gfx::Color dark = gfx::Color::rgb(51, 51, 51);
  const gfx::Color blue = gfx::Color::rgb(39, 184, 244);
  struct Case {
    ui::ScreenClass screen;
    gfx::Rect view;
    gfx::Rect panel;
    gfx::Rect title;
    std::vector<gfx::Rect> buttons;
  } cases[] = {
      // 265, 42, 45 and 15 points of the 375-point design, rounded up on the narrower screen.
      {ui::ScreenClass::iPhone5, {0, 0, 320, 568}, {0, 341, 320, 227}, {0, 0, 320, 36},
       {{13, 36, 294, 39}, {13, 84, 294, 39}, {13, 132, 294, 39}}},
      {ui::ScreenClass::iPhone6, {0, 0, 375, 667}, {0, 402, 375, 265}, {0, 0, 375, 42},
       {{15, 42, 345, 45}, {15, 96, 345, 45}, {15, 150, 345, 45}}},
      {ui::ScreenClass::iPhone6Plus, {0, 0, 414, 736}, {0, 443, 414, 293}, {0, 0, 414, 47},
       {{17, 47, 380, 50}, {17, 106, 380, 50}, {17, 165, 380, 50}}},
  };
  // The same fixture is reused for each screen class; `showFilter` replaces the window and the
  // chooser.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view.size.width);
    showFilter(c.screen);
    EXPECT_EQ(filter->superview(), window);
    EXPECT_EQ(filter->frame(), c.view);
    EXPECT_EQ(filter->backgroundColor(), gfx::Color::black().withAlpha(0.4));
    EXPECT_EQ(filter->buttonView()->frame(), c.panel);
    EXPECT_EQ(filter->buttonView()->backgroundColor(), gfx::Color::whiteColor().withAlpha(0.96));
    EXPECT_EQ(filter->titleLabel()->frame(), c.title);
    EXPECT_EQ(filter->titleLabel()->text(), "时间周期筛选");
    ASSERT_EQ(filter->buttons().size(), 3u);
    const char* titles[] = {"今日", "近7日", "近30日"};
    for (std::size_t i = 0; i < 3; ++i) {
      const auto& button = filter->buttons()[i];
      EXPECT_EQ(button->frame(), c.buttons[i]) << i;
      EXPECT_EQ(button->tag(), static_cast<int>(i));
      EXPECT_EQ(button->currentTitle(), titles[i]);
      EXPECT_EQ(button->titleColorForState(ui::ControlStateNormal), i == 2 ? blue : dark) << i;
      EXPECT_EQ(button->titleColorForState(ui::ControlStateHighlighted), blue);
    }
    // Detaches this case's chooser without animation before the next screen class is set.
    filter->removeFromSuperview();
  }
}

TEST_F(QLActivityTimeFilterViewTest, AButtonReportsItsIndexThenThePanelLeaves) {
  showFilter(ui::ScreenClass::iPhone6);
  ui::TouchDriver::tap(*filter->buttons()[1]);
  EXPECT_EQ(chosen, std::vector<long>{1});
  // Right after the tap, the model already reads the dismissed state, while the removal waits for
  // the animation's end.
  EXPECT_EQ(filter->alpha(), 0);
  EXPECT_EQ(filter->buttonView()->frame(), (gfx::Rect{0, 667, 375, 265})) << "below the screen";
  // 0.19 s is just short of `kAnimationDuration` (0.2 s), so the completion has not run yet.
  clock.advance(fnd::Seconds(0.19));
  EXPECT_EQ(filter->superview(), window) << "still fading";
  clock.advance(fnd::Seconds(0.01));
  EXPECT_EQ(filter->superview(), nullptr);
  EXPECT_EQ(chosen, std::vector<long>{1});
}

// Each point hits the chooser or its panel but not a button, so the chooser's tap recognizer
// dismisses it. On the 375×667 screen the panel starts at y 402, the title covers 402–444, and
// buttons start at x 15.
TEST_F(QLActivityTimeFilterViewTest, TapsOutsideTheButtonsCloseWithoutAChoice) {
  struct Case {
    const char* name;
    gfx::Point point;
  } cases[] = {
      {"the dimmed backdrop", {187, 200}},
      {"the panel's title", {187, 420}},
      {"beside a button", {5, 470}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    showFilter(ui::ScreenClass::iPhone6);
    ui::TouchDriver::tapAt(c.point);
    clock.advance(fnd::Seconds(0.2));
    EXPECT_EQ(filter->superview(), nullptr);
    EXPECT_TRUE(chosen.empty());
  }
}

TEST_F(QLActivityTimeFilterViewTest, ThePanelSlidesOnTheKeyboardCurve) {
  showFilter(ui::ScreenClass::iPhone6);
  clock.advance(fnd::Seconds(0.2));
  filter->disMissTimeFilterView();
  // The presentation layer gives the in-flight position, while the model frame already holds the
  // end value.
  auto shownPanelTop = [this] { return filter->buttonView()->layer()->presentationLayer()->frame().origin.y; };
  // At the start the panel is still shown: 667 − 265 = 402.
  EXPECT_EQ(shownPanelTop(), 402);
  // Half the time in, the keyboard's curve has gone 93 % of the way (linear would be 534.5).
  clock.advance(fnd::Seconds(0.1));
  EXPECT_NEAR(shownPanelTop(), 648.7, 0.5);
  clock.advance(fnd::Seconds(0.1));
  // At 0.2 s the panel top reaches the screen height, 667.
  EXPECT_EQ(shownPanelTop(), 667);
}

}  // namespace
