/*
 * Tests SimSegmentPageScrollView on a 320 by 480 view with a manual clock, so animations advance
 * only when the test moves time. The content block builds each page as a 435-high view with a list
 * at its top. The list is 200 high with 2000 of content, is tagged with its page, and forwards
 * every DidScroll to triggerSegmentPageScrollView. Lists are stored by page so a test can move
 * them directly. The show block records page numbers in order.
 */
#include "kit/SimSegmentPageScrollView.h"

#include <gtest/gtest.h>

#include <map>

#include "fnd/Clock.h"
#include "kit/ScrollView+SegmentPageScrollView.h"
#include "kit/SimBottomLineSegmentView.h"
#include "ui/Button.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// Three pages with a list 200 pt high at their top that reports its scrolling; below the
// lists the pager itself takes the touches.
class SimSegmentPageScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone5);
    segmentPage->setConentViewAtIndexBlock([this](long page) {
      auto list = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, 320, 200});
      list->setContentSize({320, 2000});
      list->setTag(static_cast<int>(page));
      list->addScrollObserver([](ui::ScrollView& scrolled, ui::ScrollView::ScrollEvent event) {
        if (event == ui::ScrollView::ScrollEvent::DidScroll) triggerSegmentPageScrollView(scrolled);
      });
      lists[page] = list;
      auto content = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 435});
      content->addSubview(list);
      return content;
    });
    segmentPage->setShowViewAtIndexBlock([this](long page) { shown.push_back(page); });
    window->addSubview(segmentPage);
    window->makeKeyAndVisible();
    // Lets the first load settle, so the list of page 0 exists and shown already holds 0.
    clock.advance(100ms);
  }
  // With the 100-high header at top h, the segment header sits at h + 100 and the pager runs from
  // h + 145 to the bottom at 480.
  void expectTops(double header, const std::string& what) {
    EXPECT_EQ(header_->frame().y(), header) << what;
    EXPECT_EQ(segmentPage->segmentView()->frame().y(), header + 100) << what;
    EXPECT_EQ(segmentPage->pageScrollView()->frame(), (gfx::Rect{0, header + 145, 320, 480 - header - 145})) << what;
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::shared_ptr<SimSegmentPageScrollView> segmentPage =
      SimSegmentPageScrollView::initWithFrame({0, 0, 320, 480}, {"全部", "作业", "通知"});
  std::shared_ptr<ui::View> header_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 100});
  std::map<long, std::shared_ptr<ui::ScrollView>> lists;
  std::vector<long> shown;
};

TEST_F(SimSegmentPageScrollViewTest, HeaderAndPagerStayInStep) {
  EXPECT_EQ(segmentPage->segmentView()->frame(), (gfx::Rect{0, 0, 320, 45}));
  EXPECT_EQ(segmentPage->pageScrollView()->frame(), (gfx::Rect{0, 45, 320, 435}));
  EXPECT_EQ(segmentPage->items(), (std::vector<std::string>{"全部", "作业", "通知"}));
  EXPECT_EQ(segmentPage->pageScrollView()->currentPageIndex(), 0);

  // The segment with tag 12 leads to page 2, which is reached only after the clock advances.
  ui::TouchDriver::tap(*segmentPage->segmentView()->viewWithTag(12));
  EXPECT_EQ(segmentPage->pageScrollView()->currentPageIndex(), 0) << "the pager slides first";
  clock.advance(1s);
  EXPECT_EQ(segmentPage->pageScrollView()->currentPageIndex(), 2);
  EXPECT_EQ(shown, (std::vector<long>{0, 2}));

  // A swipe to the right goes back a page and selects its segment.
  ui::TouchDriver::drag({20, 400}, {260, 400}, 10, 0.3s);
  clock.advance(1s);
  EXPECT_EQ(segmentPage->pageScrollView()->currentPageIndex(), 1);
  EXPECT_EQ(segmentPage->segmentView()->selectedSegmentIndex(), 1);
  EXPECT_EQ(shown.back(), 1);
}

TEST_F(SimSegmentPageScrollViewTest, HeaderFollowsTheListInStyleZero) {
  segmentPage->setHeaderView(header_);
  expectTops(0, "placed");
  // The first offset change of page 0's list registers it and leaves the header where it is.
  auto list = lists.at(0);
  // The first report only names the list that reports.
  list->setContentOffset({0, 1});
  list->setContentOffset({0, 0});
  expectTops(0, "registered");

  // A 30-point drag up the list moves the header up by the same 30.
  ui::TouchDriver::drag({160, 300}, {160, 270}, 10, 0.3s);
  expectTops(-30, "dragged up by 30");
  clock.advance(2s);
  expectTops(-30, "the glide after the finger lifts moves nothing");

  // Offset 0 first makes the last offset 0. Then −20 with the header at −30 gives −30 + 20 = −10
  // and pins the list back at 0.
  list->setContentOffset({0, 0});
  list->setContentOffset({0, -20});
  expectTops(-10, "pulled down by 20 at the start");
  EXPECT_EQ(list->contentOffset().y, 0);

  // A 200-point drag would reach −210; the clamp stops the header at −100.
  ui::TouchDriver::drag({160, 300}, {160, 100}, 10, 0.3s);
  expectTops(-100, "never above minus its height");
}

// With no header, a registered list that scrolls never moves the segment header or the pager.
TEST_F(SimSegmentPageScrollViewTest, WithoutAHeaderTheSegmentStaysOnTop) {
  auto list = lists.at(0);
  list->setContentOffset({0, 1});
  ui::TouchDriver::drag({160, 200}, {160, 100}, 10, 0.3s);
  EXPECT_EQ(segmentPage->segmentView()->frame().y(), 0);
  EXPECT_EQ(segmentPage->pageScrollView()->frame(), (gfx::Rect{0, 45, 320, 435}));
}

}  // namespace
