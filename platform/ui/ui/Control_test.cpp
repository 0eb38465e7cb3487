/*
 * Tests how Control turns touches into control events, how its state flags combine, and how long
 * its targets live. SetUp registers five targets that log each event as a word into `events`, so
 * each test checks the exact order of events. The "down" entry gets "+hl" only when the control is
 * already highlighted as the TouchDown actions run.
 */
#include "ui/Control.h"

#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window->makeKeyAndVisible();
    window->addSubview(control);
    control->addTarget(
        [this](Control& c, const Event*) {
          events.push_back("down" + std::string(c.isHighlighted() ? "+hl" : ""));
        },
        ControlEventTouchDown);
    control->addTarget([this](Control&, const Event*) { events.push_back("upInside"); }, ControlEventTouchUpInside);
    control->addTarget([this](Control&, const Event*) { events.push_back("upOutside"); }, ControlEventTouchUpOutside);
    control->addTarget([this](Control&, const Event*) { events.push_back("exit"); }, ControlEventTouchDragExit);
    control->addTarget([this](Control&, const Event*) { events.push_back("enter"); }, ControlEventTouchDragEnter);
  }
  // Declared before the window and control, so the manual clock is in place when they are built.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<Window> window = std::make_shared<Window>();
  // Frame spans x 100–200 and y 100–140, so a drag starting at (150, 120) begins inside it.
  std::shared_ptr<Control> control = std::make_shared<Control>(gfx::Rect{100, 100, 100, 40});
  std::vector<std::string> events;
};

TEST_F(ControlTest, TapSendsDownThenUpInsideAndHighlightsMeanwhile) {
  TouchDriver::tap(*control);
  EXPECT_EQ(events, (std::vector<std::string>{"down+hl", "upInside"}));
  EXPECT_FALSE(control->isHighlighted());
  EXPECT_FALSE(control->isTracking());
}

TEST_F(ControlTest, ReleaseFarOutsideIsUpOutsideButNearCountsAsInside) {
  // The release at y 200 is 60 pt below the bottom edge at y 140.
  TouchDriver::drag({150, 120}, {150, 200}, 4, 0.2s);  // 60 pt below: within the allowance
  EXPECT_EQ(events.back(), "upInside");
  events.clear();
  // The release at y 300 is 160 pt below the edge, beyond the allowance, so the drag exits and
  // ends outside with no "enter".
  TouchDriver::drag({150, 120}, {150, 300}, 4, 0.2s);
  EXPECT_EQ(events, (std::vector<std::string>{"down+hl", "exit", "upOutside"}));
}

TEST_F(ControlTest, DisabledControlSendsNothing) {
  control->setEnabled(false);
  // The disabled state is the only flag set, with no highlighted or selected bit left over.
  EXPECT_EQ(control->state(), ControlStateDisabled);
  TouchDriver::tap(*control);
  EXPECT_TRUE(events.empty());
}

TEST_F(ControlTest, StatesCombine) {
  control->setSelected(true);
  control->setHighlighted(true);
  EXPECT_EQ(control->state(), ControlStateSelected | ControlStateHighlighted);
}

TEST_F(ControlTest, TargetsLiveAsLongAsTheirOwnerAndCanBeRemoved) {
  auto owner = std::make_shared<int>(1);
  int valueChanges = 0;
  control->addTarget(owner, [&](Control&, const Event*) { ++valueChanges; }, ControlEventValueChanged);
  control->sendActionsForControlEvents(ControlEventValueChanged);
  EXPECT_EQ(valueChanges, 1);
  // The target is removed by its owner's raw pointer, so no callback fires on the next send.
  control->removeTarget(owner.get(), ControlEventValueChanged);
  control->sendActionsForControlEvents(ControlEventValueChanged);
  EXPECT_EQ(valueChanges, 1);
  control->addTarget(owner, [&](Control&, const Event*) { ++valueChanges; }, ControlEventValueChanged);
  // Dropping the last reference to the owner silences its target without removeTarget.
  owner.reset();
  control->sendActionsForControlEvents(ControlEventValueChanged);
  EXPECT_EQ(valueChanges, 1);
  // allControlEvents holds only the bits of registered events; no target asked for EditingChanged.
  EXPECT_EQ(control->allControlEvents() & ControlEventEditingChanged, 0u);
}

}  // namespace
}  // namespace ui
