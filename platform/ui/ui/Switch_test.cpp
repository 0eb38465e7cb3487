/*
 * Drives a switch, a slider and page dots through a manual clock and synthetic touches in a
 * visible window. Each test counts ValueChanged actions to tell user-driven changes from changes
 * made by code.
 */
#include "ui/Switch.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "ui/PageControl.h"
#include "ui/Slider.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// Switch, slider and page dots, driven by touches.
class SmallControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { window->makeKeyAndVisible(); }
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<Window> window = std::make_shared<Window>();
  int changes = 0;
  // Target shared by every test; it counts each ValueChanged it receives.
  ControlAction count = [this](Control&, const Event*) { ++changes; };
};

TEST_F(SmallControlsTest, SwitchFlipsOnTapOnlyAndKeepsItsSize) {
  auto s = std::make_shared<Switch>(gfx::Rect{10, 10, 200, 200});
  // The 200 × 200 frame given is cut to the fixed 51 × 31.
  EXPECT_EQ(s->frame(), (gfx::Rect{10, 10, 51, 31}));
  s->addTarget(count, ControlEventValueChanged);
  window->addSubview(s);
  TouchDriver::tap(*s);
  EXPECT_TRUE(s->isOn());
  EXPECT_EQ(changes, 1);
  // 0.3 s is past the 0.25 s flip, so the knob has reached its on frame, right edge 51 − 2.
  clock.advance(0.3s);
  EXPECT_EQ(s->knob()->frame().maxX(), 49);
  s->setOn(false);
  // A change made by code leaves the count at 1.
  EXPECT_EQ(changes, 1);
}

TEST_F(SmallControlsTest, SliderFollowsTheFinger) {
  auto slider = std::make_shared<Slider>(gfx::Rect{20, 100, 228, 31});
  slider->setMaximumValue(100);
  slider->addTarget(count, ControlEventValueChanged);
  window->addSubview(slider);
  // The thumb centre runs from 14 to 228 − 14 = 214, 200 points. Starting at x 20 + 14, the
  // value-0 centre, 100 points of travel is half way, so 50.
  TouchDriver::drag({20 + 14, 115}, {20 + 14 + 100, 115}, 5, 0.2s);
  EXPECT_FLOAT_EQ(slider->value(), 50);
  EXPECT_GE(changes, 1);
  EXPECT_EQ(slider->thumbRect().midX(), 14 + 100);
  slider->setValue(500);
  // Values past the maximum are clamped to it.
  EXPECT_FLOAT_EQ(slider->value(), 100);
}

TEST_F(SmallControlsTest, PageDotsStepOnTapsAndSize) {
  // The test expects three dots to need 39 × 37.
  EXPECT_EQ(PageControl::sizeForNumberOfPages(3), (gfx::Size{39, 37}));
  auto dots = std::make_shared<PageControl>(gfx::Rect{0, 300, 320, 37});
  dots->setNumberOfPages(3);
  dots->addTarget(count, ControlEventValueChanged);
  window->addSubview(dots);
  // The dots are centred in the 320-wide frame: (320 − 39) / 2 = 140.5, and y = (37 − 7) / 2 = 15.
  EXPECT_EQ(dots->dotRect(0), (gfx::Rect{140.5, 15, 7, 7}));
  TouchDriver::tapAt({250, 318});
  TouchDriver::tapAt({250, 318});
  TouchDriver::tapAt({250, 318});
  EXPECT_EQ(dots->currentPage(), 2u);
  // The test expects taps right of centre to step forward and a third tap on the last page to
  // change nothing, so two changes.
  EXPECT_EQ(changes, 2);
  TouchDriver::tapAt({50, 318});
  EXPECT_EQ(dots->currentPage(), 1u);
  dots->setHidesForSinglePage(true);
  dots->setNumberOfPages(1);
  EXPECT_TRUE(dots->isHidden());
}

}  // namespace
}  // namespace ui
