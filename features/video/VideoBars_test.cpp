/*
 * Checks the video tool bar and top bar on an iPhone 6 screen: time texts, the slider's range and
 * drag handshake, and the play button's reset. It also covers the bars' layout and the top bar's
 * fading. The manual clock moves only when a test advances it, and alpha is read after each 600 ms
 * advance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "features/video/VideoToolBarView.h"
#include "features/video/VideoTopView.h"
#include "fnd/Clock.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Slider.h"

namespace {

using namespace std::chrono_literals;

class VideoBarsTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::Screen::setMain(ui::ScreenClass::iPhone6); }

  std::string videoBarsTimeText() { return toolBar_->timeLabel()->text(); }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<VideoToolBarView> toolBar_ = VideoToolBarView::make({0, 0, 375, 200});
  std::shared_ptr<VideoTopView> topBar_ = VideoTopView::make({0, 0, 375, 200});
};

TEST_F(VideoBarsTest, TimeTextsWriteMinutesAndSecondsOnly) {
  // Minutes are taken modulo an hour and seconds truncated: 9.99 gives 00:09, and 3725 s (62 min 5
  // s) gives 02:05. NaN and negatives show 00:00, and the huge value's text is pinned as it comes
  // out.
  const std::pair<double, const char*> cases[] = {
      {0, "00:00/01:05"},   {9.99, "00:09/01:05"}, {65, "01:05/01:05"},
      {600, "10:00/01:05"}, {3725, "02:05/01:05"}, {std::nan(""), "00:00/01:05"},
      {-1, "00:00/01:05"},  {1e12, "14:07/01:05"},
  };
  toolBar_->setAllTime(65);
  for (const auto& [seconds, text] : cases) {
    toolBar_->setCurrentTime(seconds);
    EXPECT_EQ(videoBarsTimeText(), text) << seconds;
  }
}

TEST_F(VideoBarsTest, TheSliderRunsFromZeroToTenUntilADurationIsKnown) {
  EXPECT_EQ(videoBarsTimeText(), "00:00/00:00");
  EXPECT_EQ(toolBar_->slider()->minimumValue(), 0);
  // The default maximum is 10, not 0, until a duration replaces it.
  EXPECT_EQ(toolBar_->slider()->maximumValue(), 10);
  toolBar_->setAllTime(125);
  EXPECT_EQ(toolBar_->slider()->maximumValue(), 125);
}

TEST_F(VideoBarsTest, ADragIgnoresUpdatesAndEndsOnlyWhenTheSeekIsDone) {
  std::vector<std::string> events;
  toolBar_->setSliderDragStartBlock([&] { events.push_back("start"); });
  toolBar_->setSliderDragDoneBlock([&](double value) { events.push_back("done " + std::to_string(value)); });
  toolBar_->setAllTime(125);
  toolBar_->setCurrentTime(3);
  auto& slider = *toolBar_->slider();

  slider.sendActionsForControlEvents(ui::ControlEventTouchDown);
  // Touch-down starts the drag; from then on player updates leave both the time and the thumb at
  // 3.
  EXPECT_TRUE(toolBar_->isDraging());
  toolBar_->setCurrentTime(4);
  EXPECT_EQ(toolBar_->currentTime(), 3);
  EXPECT_EQ(slider.value(), 3);

  slider.setValue(70);
  slider.sendActionsForControlEvents(ui::ControlEventValueChanged);
  // Dragging to 70 s shows 01:10 against 125 s, 02:05.
  EXPECT_EQ(videoBarsTimeText(), "01:10/02:05");
  EXPECT_EQ(toolBar_->currentTime(), 3) << "the text follows the thumb, the time does not";

  slider.sendActionsForControlEvents(ui::ControlEventTouchDragExit);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "done 70.000000"}));
  // Leaving the slider reports the thumb's value and adopts it as the current time. The drag flag
  // stays set, though, so the update to 5 is still ignored.
  EXPECT_EQ(toolBar_->currentTime(), 70);
  EXPECT_TRUE(toolBar_->isDraging());
  toolBar_->setCurrentTime(5);
  EXPECT_EQ(videoBarsTimeText(), "01:10/02:05");

  // The owner clears the flag once its seek is done; updates then move text and thumb again.
  toolBar_->setIsDraging(false);
  toolBar_->setCurrentTime(71);
  EXPECT_EQ(videoBarsTimeText(), "01:11/02:05");
  EXPECT_EQ(slider.value(), 71);
}

TEST_F(VideoBarsTest, PlayFinishedShowsPlayAndTimeZero) {
  std::vector<bool> presses;
  toolBar_->setPlayBlock([&](bool selected) { presses.push_back(selected); });
  toolBar_->setAllTime(125);
  toolBar_->playBut()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_TRUE(toolBar_->btnPlayState());
  EXPECT_TRUE(toolBar_->playBut()->isSelected());
  toolBar_->setCurrentTime(65);

  toolBar_->playFinished();
  EXPECT_FALSE(toolBar_->btnPlayState());
  EXPECT_FALSE(toolBar_->playBut()->isSelected());
  EXPECT_EQ(videoBarsTimeText(), "00:00/02:05");
  // playFinished resets the button and time without calling the play block; only the tap was
  // reported.
  EXPECT_EQ(presses, std::vector<bool>{true}) << "the owner's calls report nothing";
}

TEST_F(VideoBarsTest, ToolBarPiecesOnAPhone) {
  EXPECT_EQ(toolBar_->frame(), (gfx::Rect{0, 0, 375, 44}));
  EXPECT_EQ(toolBar_->playBut()->frame(), (gfx::Rect{0, 0, 27, 44}));
  EXPECT_EQ(toolBar_->sliderMiniWidth(), 195);
  EXPECT_EQ(toolBar_->slider()->frame().width(), 229);  // 195 × 375 ÷ 320, rounded up
  // A 10-point slider centred in the 44-point bar: (44 − 10) ÷ 2 = 17.
  EXPECT_EQ(toolBar_->slider()->frame().y(), 17);
  EXPECT_EQ(toolBar_->slider()->frame().height(), 10);
  EXPECT_EQ(toolBar_->slider()->thumbRect().size, (gfx::Size{10, 10}));
  // The frame button sits at the right edge: 375 − 28 = 347.
  EXPECT_EQ(toolBar_->frameBut()->frame(), (gfx::Rect{347, 0, 28, 44}));
  EXPECT_EQ(toolBar_->alpha(), 1);
}

TEST_F(VideoBarsTest, TheTopBarNeverFadesInInMiniMode) {
  // The top bar starts hidden above the screen, its 50-point height placed at −50.
  EXPECT_EQ(topBar_->frame(), (gfx::Rect{0, -50, 375, 50}));
  EXPECT_EQ(topBar_->backBut()->frame(), (gfx::Rect{0, 0, 45, 50}));
  EXPECT_EQ(topBar_->alpha(), 0);
  for (int i = 0; i < 3; ++i) {
    topBar_->showOrHide();
    clock_.advance(600ms);
    // In mini mode showOrHide leaves alpha at 0 however often it is called.
    EXPECT_EQ(topBar_->alpha(), 0);
  }
  topBar_->setAllScreenStatus(true);
  topBar_->showOrHide();
  clock_.advance(600ms);
  EXPECT_EQ(topBar_->alpha(), 1);
  topBar_->showOrHide();
  clock_.advance(600ms);
  // In full screen each call toggles: shown after the first, hidden after the second.
  EXPECT_EQ(topBar_->alpha(), 0);
}

TEST_F(VideoBarsTest, BackHidesTheTopBarBeforeItsBlock) {
  topBar_->showImmediately();
  double alphaInBlock = -1;
  topBar_->setBackBlock([&] { alphaInBlock = topBar_->alpha(); });
  topBar_->backBut()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  // The block sees alpha 0, so the bar is hidden before the block runs.
  EXPECT_EQ(alphaInBlock, 0);
}

}  // namespace
