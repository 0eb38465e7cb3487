/*
 * Checks the switch's layout on three screen classes and its tap behaviour in a visible window
 * under a manual clock. makeSwitch sets the screen class before building the view, so scaled sizes
 * follow it. It also notes how many analytics records already exist, so countedEvents returns only
 * the events logged since. Taps report through the click block into clicked. Each step advances
 * the clock by the 0.2 s animation, so frames are final when read.
 */
#include "features/child/QLActivityNavButtonView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "ui/Button.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

class QLActivityNavButtonViewTest : public ::testing::Test {
 protected:
  void makeSwitch(ui::ScreenClass screenClass, double width) {
    ui::Screen::setMain(screenClass);
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    navSwitch = QLActivityNavButtonView::initWithFrame({0, 0, width, 44});
    navSwitch->setClickBlock([this](long index) { clicked.push_back(index); });
    window->addSubview(navSwitch);
    // Records logged before this point are skipped by countedEvents.
    seenRecords = analytics::AnalyticsClient::shared().records().size();
  }
  std::vector<std::string> countedEvents() {
    std::vector<std::string> ids;
    const auto records = analytics::AnalyticsClient::shared().records();
    for (std::size_t i = seenRecords; i < records.size(); ++i) ids.push_back(records[i].id);
    return ids;
  }

  // Counted events are kept in the home's analytics log.
  qltest::TemporaryHome home;
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<QLActivityNavButtonView> navSwitch;
  std::vector<long> clicked;
  std::size_t seenRecords = 0;
};

TEST_F(QLActivityNavButtonViewTest, ButtonsSizedToTheirTitlesWithTheUnderlineUnderTheStudyRecords) {
  struct Case {
    ui::ScreenClass screen;
    double width;  // s(165)
    gfx::Rect view, record, behaviour, line;
  } cases[] = {
      // Four 14-, 16- or 18-point Chinese characters; 35 points between the titles, scaled.
      {ui::ScreenClass::iPhone5, 141, {0, 0, 142, 44}, {0, 0, 56, 44}, {85, 0, 56, 44}, {0, 42, 54, 2}},
      {ui::ScreenClass::iPhone6, 165, {0, 0, 163, 44}, {0, 0, 64, 44}, {101, 0, 64, 44}, {0, 42, 62, 2}},
      {ui::ScreenClass::iPhone6Plus, 183, {0, 0, 183, 44}, {0, 0, 72, 44}, {111, 0, 72, 44}, {0, 42, 70, 2}},
  };
  // For iPhone6 the titles are 64 wide and the view is 64 + 35 + 64 = 163. The behaviour button
  // sits at 165 − 64 = 101 from the width passed in, and the underline is 64 − 2 = 62 wide at y 44
  // − 2 = 42. The gap scales to 30 on iPhone5 (142 − 112) and 39 on iPhone6Plus (183 − 144).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    makeSwitch(c.screen, c.width);
    EXPECT_EQ(navSwitch->frame(), c.view);
    EXPECT_EQ(navSwitch->recordBtn()->frame(), c.record);
    EXPECT_EQ(navSwitch->behaviourBtn()->frame(), c.behaviour);
    EXPECT_EQ(navSwitch->horizontalLineView()->frame(), c.line);
    EXPECT_EQ(navSwitch->selectIndex(), 0);
    EXPECT_TRUE(navSwitch->recordBtn()->isSelected());
    EXPECT_FALSE(navSwitch->behaviourBtn()->isSelected());
    // The selected title is blue, the other dark grey.
    EXPECT_EQ(navSwitch->recordBtn()->currentTitleColor(), gfx::Color::rgb(39, 184, 244));
    EXPECT_EQ(navSwitch->behaviourBtn()->currentTitleColor(), gfx::Color::rgb(51, 51, 51));
  }
}

TEST_F(QLActivityNavButtonViewTest, TapsCountAndReportWhileSelectingMovesTheMarksSilently) {
  makeSwitch(ui::ScreenClass::iPhone6, 165);
  ui::TouchDriver::tap(*navSwitch->behaviourBtn());
  // 0.2 s is the switch's animation duration, so the underline has finished moving.
  clock.advance(fnd::Seconds(0.2));
  EXPECT_EQ(clicked, std::vector<long>{1});
  EXPECT_EQ(navSwitch->selectIndex(), 1);
  // The underline sits at 163 − 62 = 101, the right edge of the switch.
  EXPECT_EQ(navSwitch->horizontalLineView()->frame(), (gfx::Rect{101, 42, 62, 2}));
  EXPECT_FALSE(navSwitch->recordBtn()->isSelected());
  EXPECT_TRUE(navSwitch->behaviourBtn()->isSelected());

  ui::TouchDriver::tap(*navSwitch->recordBtn());
  clock.advance(fnd::Seconds(0.2));
  EXPECT_EQ(clicked, (std::vector<long>{1, 0}));
  EXPECT_EQ(navSwitch->horizontalLineView()->frame(), (gfx::Rect{0, 42, 62, 2}));
  // Each tap logs one event, in tap order.
  EXPECT_EQ(countedEvents(), (std::vector<std::string>{"children_school_award", "children_study_record"}));

  // Called directly, the same mark animation runs as for a tap.
  navSwitch->selectButtonIndex(1);
  clock.advance(fnd::Seconds(0.2));
  EXPECT_TRUE(navSwitch->behaviourBtn()->isSelected());
  EXPECT_EQ(navSwitch->horizontalLineView()->frame(), (gfx::Rect{101, 42, 62, 2}));
  EXPECT_EQ(clicked, (std::vector<long>{1, 0})) << "no block for a silent selection";
  EXPECT_EQ(countedEvents().size(), 2u) << "no event for a silent selection";
}

}  // namespace
