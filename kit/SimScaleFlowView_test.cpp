/*
 * Drives a SimScaleFlowView in a 320 × 300 window with a manual clock and a fake that serves five
 * 100 × 150 cards, each covered by a button, and logs taps and delegate calls as strings. Scales
 * 0.8 and 1.2 and a gap of 10 are set before reloadData, so each test starts with 130-wide slots
 * and no current page. moveTo sets the offset and runs a layout pass directly, and the clock
 * drives fades and animations.
 */
#include "kit/SimScaleFlowView.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "kit/FlowScrollView.h"
#include "ui/Button.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

class Cards : public SimScaleFlowViewDataSource, public SimScaleFlowViewDelegate {
 public:
  gfx::Size sizeForFlowView(SimScaleFlowView&) override { return {100, 150}; }
  long numberOfPagesInFlowView(SimScaleFlowView&) override { return 5; }
  std::shared_ptr<ui::View> flowViewViewAtIndex(SimScaleFlowView&, long index) override {
    ++made;
    auto card = std::make_shared<ui::View>(gfx::Rect{0, 0, 100, 150});
    auto button = ui::Button::make(ui::ButtonType::Custom, {0, 0, 100, 150});
    button->addTarget([this, index](ui::Control&, const ui::Event*) { events.push_back("tap " + std::to_string(index)); },
                      ui::ControlEventTouchUpInside);
    card->addSubview(button);
    return card;
  }
  std::shared_ptr<ui::View> flowViewSeparateLineAtIndex(SimScaleFlowView&, long) override {
    ++separators;
    return std::make_shared<ui::View>(gfx::Rect{0, 0, 1, 100});
  }
  void flowViewWillDisppearPage(SimScaleFlowView&, long page) override {
    events.push_back("will-disappear " + std::to_string(page));
  }
  void flowViewDidShowPage(SimScaleFlowView&, long page) override { events.push_back("show " + std::to_string(page)); }

  int made = 0;
  int separators = 0;
  std::vector<std::string> events;
};

class SimScaleFlowViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    flow->setDataSource(cards);
    flow->setDelegate(cards);
    flow->setMinViewScale(0.8);
    flow->setMaxViewScale(1.2);
    flow->setViewGap(10);
    window->addSubview(flow);
    window->makeKeyAndVisible();
    flow->reloadData();
  }
  double scaleOf(long page) { return flow->viewForPage(page)->transform().a; }
  void moveTo(double x) {
    flow->scrollView()->setContentOffset({x, 0});
    flow->refreshLayoutView();
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<Cards> cards = std::make_shared<Cards>();
  std::shared_ptr<SimScaleFlowView> flow = SimScaleFlowView::initWithFrame({0, 100, 320, 300});
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

TEST_F(SimScaleFlowViewTest, SlotAndContentSizes) {
  // The slot is floor(100 × 1.2 + 10) = 130 by floor(150 × 1.2 + 10) = 190. The scroll view is
  // centred at (320 − 130) / 2 = 95, and five slots make the content 650 wide.
  EXPECT_EQ(flow->maxViewSize(), (gfx::Size{130, 190}));
  EXPECT_EQ(flow->scrollView()->frame(), (gfx::Rect{95, 0, 130, 300}));
  EXPECT_EQ(flow->scrollView()->contentSize(), (gfx::Size{650, 300}));
  EXPECT_EQ(flow->currentIndex(), SimScaleFlowView::kNoPage);
  EXPECT_TRUE(flow->clipsToBounds());
  EXPECT_FALSE(flow->scrollView()->clipsToBounds());
}

TEST_F(SimScaleFlowViewTest, CardsLoadAndScaleByTheirDistanceFromTheMiddle) {
  moveTo(0);
  EXPECT_DOUBLE_EQ(scaleOf(0), 1.2);
  EXPECT_EQ(flow->viewForPage(0)->center(), (gfx::Point{65, 150}));
  EXPECT_DOUBLE_EQ(scaleOf(1), 0.8);  // slot 225 to 355: out by 35, still in
  EXPECT_EQ(flow->viewForPage(1)->center(), (gfx::Point{195, 150}));
  EXPECT_EQ(flow->viewForPage(1)->tag(), 11);
  // Slot 2 spans 355 to 485 in the flow view, 165 past its 320 edge and beyond the default
  // offScreenX of 50.
  EXPECT_FALSE(flow->viewForPage(2));
  EXPECT_EQ(flow->allVisibleViews().size(), 2u);
  moveTo(32.5);
  // A quarter slot from the middle, card 0 has shrunk from 1.2 to 1.15.
  EXPECT_DOUBLE_EQ(scaleOf(0), 1.15);
}

TEST_F(SimScaleFlowViewTest, ASlotOutByOffScreenXOrMoreIsNotLoaded) {
  struct Case {
    double offset;  // card 2's slot then sticks out by 165 - offset
    bool loaded;
  } cases[] = {{120, true}, {115, false}};
  for (const auto& c : cases) {
    flow->reloadData();
    moveTo(c.offset);
    EXPECT_EQ(static_cast<bool>(flow->viewForPage(2)), c.loaded) << c.offset;
  }
}

TEST_F(SimScaleFlowViewTest, ACardBackDuringItsFadeIsLoadedAfresh) {
  moveTo(120);
  auto first = flow->viewForPage(2);
  ASSERT_TRUE(first);
  moveTo(0);
  EXPECT_FALSE(flow->viewForPage(2));
  EXPECT_EQ(first->superview(), flow->scrollView());  // fading out
  clock.advance(0.1s);
  // Coming back 0.1 s into the 0.2 s fade builds a new card rather than reviving the fading one.
  moveTo(120);
  auto second = flow->viewForPage(2);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  clock.advance(0.2s);
  EXPECT_FALSE(first->superview());
  EXPECT_EQ(second->superview(), flow->scrollView());
  EXPECT_EQ(flow->viewForPage(2), second);
  // When page 2 loads again it finds its separator still kept, so the data source is asked only
  // once per page.
  EXPECT_EQ(cards->separators, 3);  // pages 0, 1 and 2, each once
}

TEST_F(SimScaleFlowViewTest, AnAnimatedScrollToAPage) {
  flow->scrollToPage(0, false);
  cards->events.clear();
  flow->scrollToPage(3, true);
  EXPECT_FALSE(flow->isUserInteractionEnabled());
  clock.advance(1s);
  EXPECT_EQ(flow->currentIndex(), 3);
  EXPECT_TRUE(flow->isUserInteractionEnabled());
  // Only the pages at the two ends are reported, not the ones passed on the way.
  EXPECT_EQ(cards->events, (std::vector<std::string>{"will-disappear 0", "show 3"}));
  EXPECT_DOUBLE_EQ(scaleOf(3), 1.2);
  cards->events.clear();
  flow->scrollToPage(3, true);  // already there: only a layout pass
  EXPECT_TRUE(cards->events.empty());
}

TEST_F(SimScaleFlowViewTest, ASideCardTakesTapsAndDragsTurnTheCards) {
  flow->scrollToPage(0, false);
  clock.advance(1s);
  // Cards are placed by a layout pass, so one runs before the touches.
  window->layoutIfNeeded();
  cards->events.clear();
  // Window point (290, 250) is (290, 150) in the flow view. That is right of the scroll view's 95
  // to 225 and on card 1, whose centre is 95 + 195.
  ui::TouchDriver::tapAt({290, 250});  // card 1, beside the scroll view
  EXPECT_EQ(cards->events, (std::vector<std::string>{"tap 1"}));
  cards->events.clear();
  // A 140-point leftward drag that starts outside the scroll view still turns the flow by one
  // page.
  ui::TouchDriver::drag({290, 250}, {150, 250}, 10, 0.3s);
  clock.advance(1s);
  EXPECT_EQ(cards->events, (std::vector<std::string>{"will-disappear 0", "show 1"}));
  EXPECT_EQ(flow->currentIndex(), 1);
}

}  // namespace
