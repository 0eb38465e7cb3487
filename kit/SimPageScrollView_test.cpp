/*
 * Tests the paging scroll view through one Pages object that serves views tagged with their page
 * number and records each delegate callback as a string. Each test drives the pager with
 * displayPage, deletePageAtIndex, a simulated drag or being added to a window. It then advances
 * the manual clock so delayed work can run, and checks the loaded pages, content size and offset,
 * frames and the event log. Right after a move only the shown page is loaded; its neighbours
 * arrive once 0.01 s has passed.
 */
#include "kit/SimPageScrollView.h"

#include <gtest/gtest.h>

#include <set>

#include "fnd/Clock.h"
#include "fnd/NotificationCenter.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// The pager asks for count each time it needs it, so tests change count before deleting a page so
// that the data source agrees with the pager.
class Pages : public SimPageScrollViewDataSource, public SimPageScrollViewDelegate {
 public:
  long numberOfPagesForPageScrollView(SimPageScrollView&) override { return count; }
  std::shared_ptr<ui::View> viewForScrollView(SimPageScrollView&, long page) override {
    // Every view starts 300 by 100, so the frames the tests check show which side the pager keeps
    // and which it replaces.
    auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 300, 100});
    view->setTag(static_cast<int>(page));
    return view;
  }
  void pageScrollViewWillRemoveView(SimPageScrollView&, ui::View& view, long page) override {
    events.push_back("will-remove " + std::to_string(page) + " tag " + std::to_string(view.tag()));
  }
  void pageScrollViewDidRemoveViewAtPage(SimPageScrollView&, long page) override {
    events.push_back("did-remove " + std::to_string(page));
  }
  void pageScrollViewDidShowPage(SimPageScrollView&, long page) override {
    events.push_back("show " + std::to_string(page));
  }
  void pageScrollViewDidDisappearPage(SimPageScrollView&, long page) override {
    events.push_back("disappear " + std::to_string(page));
  }
  void pageScrollViewDidScroll(SimPageScrollView&) override { ++scrolls; }
  void pageScrollViewEndScroll(SimPageScrollView&) override { events.push_back("end"); }

  long count = 10;
  std::vector<std::string> events;
  int scrolls = 0;
};

class SimPageScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pager->setDataSource(pages);
    pager->setPageDelegate(pages);
  }
  // The page numbers that have a view now, read from the keys of availablePages.
  std::set<long> loaded() const {
    std::set<long> result;
    for (auto& [page, view] : pager->availablePages()) result.insert(page);
    return result;
  }
  void showInWindow() {
    window->addSubview(pager);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
  }

  // With a manual clock, delayed loading and animations advance only when a test calls
  // clock.advance.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<Pages> pages = std::make_shared<Pages>();
  std::shared_ptr<SimPageScrollView> pager = SimPageScrollView::initWithFrame({0, 0, 320, 480});
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

// Page 5 has both neighbours, so the content is 3 × 320 = 960 wide and the offset of 320 puts the
// shown page in the middle slot. Page 0 and page 9 each have one neighbour, giving 640. Page 9
// sits in the second slot at offset 320, and page 0 in the first at 0.
TEST_F(SimPageScrollViewTest, AWindowOfPagesAroundTheShownOne) {
  struct Case {
    long page;
    std::set<long> delayed;
    double contentWidth;
    double offset;
  } cases[] = {
      {5, {4, 5, 6}, 960, 320},
      {0, {0, 1}, 640, 0},
      {9, {8, 9}, 640, 320},
  };
  for (const auto& c : cases) {
    // Each case uses a new pager so that pages loaded by the last case cannot leak into this one;
    // it gets the data source but no delegate.
    auto fresh = SimPageScrollView::initWithFrame({0, 0, 320, 480});
    fresh->setDataSource(pages);
    pager = fresh;
    pager->displayPage(c.page, false);
    EXPECT_EQ(pager->currentPageIndex(), c.page);
    EXPECT_EQ(loaded(), (std::set<long>{c.page})) << c.page;
    clock.advance(0.01s);
    EXPECT_EQ(loaded(), c.delayed) << c.page;
    EXPECT_EQ(pager->contentSize(), (gfx::Size{c.contentWidth, 480})) << c.page;
    EXPECT_EQ(pager->contentOffset(), (gfx::Point{c.offset, 0})) << c.page;
  }
  // Each page keeps its own width and takes the pager's height, in its slot of the window.
  EXPECT_EQ(pager->viewForPage(8)->frame(), (gfx::Rect{0, 0, 300, 480}));
  // The last case showed page 9, so page 8 holds slot 0 and the shown page holds slot 1 at x 320.
  EXPECT_EQ(pager->curPageView()->frame(), (gfx::Rect{320, 0, 300, 480}));
}

// Nothing was shown before, so there is no disappear event, only show then end.
TEST_F(SimPageScrollViewTest, EnteringAWindowShowsTheFirstPage) {
  showInWindow();
  EXPECT_EQ(pager->currentPageIndex(), 0);
  EXPECT_EQ(pages->events, (std::vector<std::string>{"show 0", "end"}));
}

// With two pages, both stay loaded whichever one is shown. The reusable view count stays at 2 even
// after count goes back to 10 and page 5 is shown.
TEST_F(SimPageScrollViewTest, TwoPagesLowerTheWindowForGood) {
  pages->count = 2;
  for (long page : {0L, 1L, 0L}) {
    pager->displayPage(page, false);
    clock.advance(0.01s);
    EXPECT_EQ(loaded(), (std::set<long>{0, 1})) << page;
  }
  EXPECT_EQ(pager->numberOfReusableViews(), 2);
  pages->count = 10;
  pager->displayPage(5, false);
  EXPECT_EQ(pager->numberOfReusableViews(), 2);
}

// Dragging from x 300 to x 100 moves one page forward. Page 5 disappears first; page 4, now two
// away, is removed; then 6 is shown. Page 7 is loaded only after the delay.
TEST_F(SimPageScrollViewTest, ASwipeToTheNextPage) {
  showInWindow();
  pager->displayPage(5, false);
  clock.advance(0.01s);
  pages->events.clear();
  std::vector<fnd::Json> left;
  auto token = fnd::NotificationCenter::defaultCenter().addObserver(
      kSimPageScrollViewWillDisappearPageNoti, nullptr,
      [&](const fnd::Notification& n) { left.push_back(n.userInfo); });

  ui::TouchDriver::drag({300, 200}, {100, 200}, 10, 0.3s);
  clock.advance(0.3s);
  EXPECT_EQ(pager->currentPageIndex(), 6);
  EXPECT_EQ(pages->events, (std::vector<std::string>{"disappear 5", "will-remove 4 tag 4", "did-remove 4",
                                                     "show 6", "end"}));
  EXPECT_EQ(left, (std::vector<fnd::Json>{5}));
  EXPECT_EQ(loaded(), (std::set<long>{5, 6}));
  clock.advance(0.01s);
  EXPECT_EQ(loaded(), (std::set<long>{5, 6, 7}));
  EXPECT_GT(pages->scrolls, 0);
  EXPECT_TRUE(pager->isUserInteractionEnabled());
}

// Asking for the page already shown sends no show or disappear, only end.
TEST_F(SimPageScrollViewTest, ShowingTheShownPageOnlyLaysOutAgain) {
  pager->displayPage(5, false);
  pages->events.clear();
  pager->displayPage(5, true);
  EXPECT_EQ(pages->events, (std::vector<std::string>{"end"}));
  EXPECT_EQ(pager->currentPageIndex(), 5);
}

// While the animation runs, touches are off and the index still reads 5; both change only when the
// clock reaches the end.
TEST_F(SimPageScrollViewTest, AnAnimatedMoveShowsThePageWhenItArrives) {
  showInWindow();
  pager->displayPage(5, false);
  pages->events.clear();
  pager->displayPage(6, true);
  EXPECT_FALSE(pager->isUserInteractionEnabled());
  EXPECT_EQ(pager->currentPageIndex(), 5);
  clock.advance(1s);
  EXPECT_EQ(pager->currentPageIndex(), 6);
  EXPECT_TRUE(pager->isUserInteractionEnabled());
  EXPECT_EQ(pages->events.back(), "end");
}

// Deleting the shown last page makes page 8 current with its own view (tag 8) in slot 1. Only page
// 9's removal is reported.
TEST_F(SimPageScrollViewTest, DeletingPages) {
  pager->displayPage(9, false);
  clock.advance(0.01s);
  pages->events.clear();
  pages->count = 9;
  pager->deletePageAtIndex(9);  // the last page: the one before it is shown
  EXPECT_EQ(pager->currentPageIndex(), 8);
  EXPECT_EQ(pager->curPageView()->tag(), 8);
  clock.advance(0.01s);
  EXPECT_EQ(loaded(), (std::set<long>{7, 8}));
  EXPECT_EQ(pager->contentOffset(), (gfx::Point{320, 0}));
  EXPECT_EQ(pages->events, (std::vector<std::string>{"will-remove 9 tag 9", "did-remove 9"}));

  // A page before the shown one: the views after it move one number down.
  pages->count = 8;
  // Page 8's view is renumbered to 7 but keeps its tag and its slot at x 320.
  pager->deletePageAtIndex(7);
  EXPECT_EQ(pager->currentPageIndex(), 7);
  EXPECT_EQ(pager->curPageView()->tag(), 8);
  EXPECT_EQ(pager->curPageView()->frame(), (gfx::Rect{320, 0, 300, 480}));
}

// With no page left, the index is kNoPage and the content size and offset fall to zero.
TEST_F(SimPageScrollViewTest, DeletingTheOnlyPageLeavesNoPage) {
  pages->count = 1;
  pager->displayPage(0, false);
  EXPECT_EQ(loaded(), (std::set<long>{0}));
  pages->count = 0;
  pager->deletePageAtIndex(0);
  EXPECT_EQ(pager->currentPageIndex(), SimPageScrollView::kNoPage);
  EXPECT_TRUE(loaded().empty());
  EXPECT_EQ(pager->contentSize(), (gfx::Size{0, 0}));
  EXPECT_EQ(pager->contentOffset(), (gfx::Point{0, 0}));
}

// The axes swap: 3 × 480 = 1440 high, offset 480, and page 6 at y 960 keeps its height of 100 and
// takes the pager's width.
TEST_F(SimPageScrollViewTest, VerticalPagesFollowDownwards) {
  pager->setVerticalScroll(true);
  pager->displayPage(5, false);
  clock.advance(0.01s);
  EXPECT_EQ(pager->contentSize(), (gfx::Size{320, 1440}));
  EXPECT_EQ(pager->contentOffset(), (gfx::Point{0, 480}));
  EXPECT_EQ(pager->viewForPage(6)->frame(), (gfx::Rect{0, 960, 320, 100}));
}

}  // namespace
