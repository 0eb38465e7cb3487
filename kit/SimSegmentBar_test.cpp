/*
 * Tests SimSegmentBar through the TestSegmentSource and TestSegmentDelegate doubles. The fixture
 * builds a 320 by 49 bar on an iPhone 5 screen and wires both doubles in SetUp. Each test sets
 * source fields and then triggers a reload, either with reloadData or through show, which adds the
 * bar to a window. Layout is checked from a table of cases; the other tests check selection,
 * delegate logs, dividers and badges. itemFrames and selection read every item in order, so one
 * comparison covers the whole row.
 */
#include "kit/SimSegmentBar.h"

#include <gtest/gtest.h>

#include "kit/SimSegmentBarTestSource.h"
#include "kit/SimTabBarItem.h"
#include "kit/SimItemBadge.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using Log = std::vector<std::string>;

// A 320 × 49 bar whose data source and delegate the test sets before the first reload.
class SimSegmentBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone5);
    // Source and delegate are attached before any reload, so the first reload already consults
    // them. A field changed later takes effect on the next reload, because the source reads its
    // fields at call time.
    bar->setDataSource(source);
    bar->setDelegate(delegate);
  }
  // Adding it to the window reloads it.
  void show() {
    window->addSubview(bar);
    window->makeKeyAndVisible();
  }
  std::vector<gfx::Rect> itemFrames() const {
    std::vector<gfx::Rect> frames;
    for (const auto& item : bar->items()) frames.push_back(item->frame());
    return frames;
  }
  std::vector<bool> selection() const {
    std::vector<bool> selected;
    for (const auto& item : bar->items()) selected.push_back(item->isSelected());
    return selected;
  }

  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::shared_ptr<SimSegmentBar> bar = std::make_shared<SimSegmentBar>(gfx::Rect{0, 400, 320, 49});
  std::shared_ptr<TestSegmentSource> source = std::make_shared<TestSegmentSource>();
  std::shared_ptr<TestSegmentDelegate> delegate = std::make_shared<TestSegmentDelegate>();
};

// One row of the layout table: the four data-source answers, and the item frames expected after a
// reload. The name becomes the suffix of the test name.
struct LayoutCase {
  const char* name;
  std::ptrdiff_t count;
  std::optional<gfx::Size> unit;
  std::optional<gfx::Point> start;
  std::optional<double> gap;
  std::vector<gfx::Rect> expected;
};

class SimSegmentBarLayoutTest : public SimSegmentBarTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SimSegmentBarLayoutTest, ItemsArePlacedByTheDataSource) {
  const LayoutCase& p = GetParam();
  source->count = p.count;
  source->unit = p.unit;
  source->start = p.start;
  source->gap = p.gap;
  bar->reloadData();
  EXPECT_EQ(itemFrames(), p.expected);
}

// With no size, four items split 320 evenly into 80-wide, full-height cells. In StartPointAndGap
// the second x is 10 + 60 + 4 = 74. In OneSizedItemCentred the x is (320 − 60) / 2 = 130.
INSTANTIATE_TEST_SUITE_P(
    SizeStartAndGap, SimSegmentBarLayoutTest,
    ::testing::Values(
        LayoutCase{"DefaultSizeTiles", 4, {}, {}, {},
                   {{0, 0, 80, 49}, {80, 0, 80, 49}, {160, 0, 80, 49}, {240, 0, 80, 49}}},
        // (320 − 2·10 − 4·60) / 3 = 20 between the items.
        LayoutCase{"StartPointComputesTheGap", 4, gfx::Size{60, 40}, gfx::Point{10, 5}, {},
                   {{10, 5, 60, 40}, {90, 5, 60, 40}, {170, 5, 60, 40}, {250, 5, 60, 40}}},
        LayoutCase{"StartPointAndGap", 2, gfx::Size{60, 40}, gfx::Point{10, 5}, 4.0,
                   {{10, 5, 60, 40}, {74, 5, 60, 40}}},
        // Centred row: (320 − 240 − 30) / 2 = 25, (49 − 40) / 2 = 4.5.
        LayoutCase{"GapWithoutStartPointCentres", 4, gfx::Size{60, 40}, {}, 10.0,
                   {{25, 4.5, 60, 40}, {95, 4.5, 60, 40}, {165, 4.5, 60, 40}, {235, 4.5, 60, 40}}},
        LayoutCase{"OneSizedItemCentred", 1, gfx::Size{60, 40}, {}, {}, {{130, 4.5, 60, 40}}},
        // (320 − 3·60) / 4 = 35 for every gap and both margins.
        LayoutCase{"SizedItemsSpreadEvenly", 3, gfx::Size{60, 40}, {}, {},
                   {{35, 4.5, 60, 40}, {130, 4.5, 60, 40}, {225, 4.5, 60, 40}}}),
    [](const auto& info) { return info.param.name; });

// A zero count leaves the items vector at its former four. None of them stays a subview, and
// curItem becomes null.
TEST_F(SimSegmentBarTest, NothingToShowKeepsTheOldItemsOffScreen) {
  bar->reloadData();
  ASSERT_EQ(bar->items().size(), 4u);
  source->count = 0;
  bar->reloadData();
  EXPECT_EQ(bar->items().size(), 4u);
  EXPECT_TRUE(bar->subviews().empty());
  EXPECT_EQ(bar->curItem(), nullptr);
}

// The initial index applies on the first reload, and the delegate hears it with no previous index.
TEST_F(SimSegmentBarTest, FirstReloadSelectsTheInitialIndexAndTapsMoveTheSelection) {
  bar->setInitIndex(1);
  show();
  EXPECT_EQ(delegate->log, (Log{"1<-none"}));
  EXPECT_EQ(selection(), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(bar->curItem(), bar->itemAtIndex(1));

  // The selected item takes no touches, so tapping it does nothing.
  ui::TouchDriver::tap(*bar->itemAtIndex(1));
  EXPECT_EQ(delegate->log, (Log{"1<-none"}));
  ui::TouchDriver::tap(*bar->itemAtIndex(3));
  EXPECT_EQ(delegate->log, (Log{"1<-none", "3<-1"}));
  // Touch flags swap with the selection: the old item takes taps again and the new one stops.
  EXPECT_TRUE(bar->itemAtIndex(1)->isUserInteractionEnabled());
  EXPECT_FALSE(bar->itemAtIndex(3)->isUserInteractionEnabled());

  // With the source's same flag false, selecting the current index again produces no delegate
  // call.
  bar->setSelectedIndex(3);
  EXPECT_EQ(delegate->log.size(), 2u) << "same index";
  bar->reloadData();
  EXPECT_EQ(delegate->log.size(), 2u) << "a later reload keeps the selection silently";
  EXPECT_EQ(selection(), (std::vector<bool>{false, false, false, true}));
}

// The veto refuses index 2 and allows any other. The refusal leaves selectedIndex at 0.
// Re-selecting 0 is then reported even though same is false, so the veto's answer takes precedence
// over that check.
TEST_F(SimSegmentBarTest, TheDataSourceDecidesAloneOnceItAnswers) {
  source->veto = [](std::ptrdiff_t index, std::ptrdiff_t) { return std::optional<bool>(index != 2); };
  show();
  bar->setSelectedIndex(2);
  EXPECT_EQ(bar->selectedIndex(), 0);
  bar->setSelectedIndex(0);
  EXPECT_EQ(delegate->log, (Log{"0<-none", "0<-0"})) << "even the same index";
}

// With same true, the selected item keeps taking touches, so tapping it reports 0<-0 and it stays
// selected.
TEST_F(SimSegmentBarTest, SameIndexAllowedKeepsItemsTouchable) {
  source->same = true;
  show();
  ui::TouchDriver::tap(*bar->itemAtIndex(0));
  EXPECT_EQ(delegate->log, (Log{"0<-none", "0<-0"}));
  EXPECT_TRUE(bar->itemAtIndex(0)->isSelected());
}

// Index 7 of four items: selectedIndex still reads 7, no item is selected and the delegate hears
// nothing. The next reload selects 0 and logs 7 as the previous index.
TEST_F(SimSegmentBarTest, IndexOutOfRangeClearsTheSelectionUntilTheNextReload) {
  show();
  bar->setSelectedIndex(7);
  EXPECT_EQ(bar->selectedIndex(), 7);
  EXPECT_EQ(selection(), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(delegate->log, (Log{"0<-none"}));
  bar->reloadData();
  EXPECT_EQ(delegate->log, (Log{"0<-none", "0<-7"}));
}

// With bar type 1, the first reload neither selects nor logs. Each tap, repeats included, is
// reported with a previous index of -1, and no item ever becomes selected.
TEST_F(SimSegmentBarTest, ButtonRowReportsEveryTapAndSelectsNothing) {
  bar->setBarType(1);
  show();
  EXPECT_EQ(delegate->log, Log{});
  ui::TouchDriver::tap(*bar->itemAtIndex(2));
  ui::TouchDriver::tap(*bar->itemAtIndex(2));
  EXPECT_EQ(delegate->log, (Log{"2<--1", "2<--1"}));
  EXPECT_EQ(selection(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(SimSegmentBarTest, TouchDownSelectsWhenTheDataSourceSaysSo) {
  // Touch down as the selecting event still gives exactly one report per tap.
  source->events = ui::ControlEventTouchDown;
  show();
  ui::TouchDriver::tap(*bar->itemAtIndex(2));
  EXPECT_EQ(delegate->log, (Log{"0<-none", "2<-0"}));
}

// A divider given for index 2 keeps its y, width and height but gets x 160, the left edge of item
// 2. It is the only entry in divideViews.
TEST_F(SimSegmentBarTest, SeparatorsGivenDefaultOrNone) {
  auto divider = std::make_shared<ui::View>(gfx::Rect{3, 10, 2, 29});
  source->dividers[2] = divider;
  bar->reloadData();
  ASSERT_EQ(bar->divideViews().size(), 1u);
  EXPECT_EQ(divider->frame(), (gfx::Rect{160, 10, 2, 29}));
  EXPECT_EQ(bar->subviews().size(), 5u) << "four items and the given separator";

  // Without source dividers, the bar adds its own 1-point lines centred on the three inner
  // boundaries (80 − 0.5 = 79.5, 240 − 0.5 = 239.5). They come after the four items in subview
  // order, and they are not listed in divideViews.
  source->dividers.clear();
  bar->reloadData();
  EXPECT_TRUE(bar->divideViews().empty());
  ASSERT_EQ(bar->subviews().size(), 7u);
  EXPECT_EQ(bar->subviews()[4]->frame(), (gfx::Rect{79.5, 0, 1, 49}));
  EXPECT_EQ(bar->subviews()[6]->frame(), (gfx::Rect{239.5, 0, 1, 49}));
  EXPECT_EQ(bar->subviews()[4]->backgroundColor(), gfx::Color::white(0.5, 1));

  // A nullopt line colour turns the default lines off, leaving just the four items.
  bar->setDivideLineColor(std::nullopt);
  bar->reloadData();
  EXPECT_EQ(bar->subviews().size(), 4u);
}

TEST_F(SimSegmentBarTest, BadgesByIndex) {
  bar->reloadData();
  bar->setBadgeValue("3", 1);
  // Index -1 and index 4, one past the end, change nothing, so index 4 reads back as an empty
  // string.
  bar->setBadgeValue("9", -1);
  bar->setBadgeValue("9", 4);
  EXPECT_EQ(bar->badgeValueForIndex(1), "3");
  EXPECT_EQ(bar->badgeValueForIndex(4), "");
  auto badge = bar->itemAtIndex(1)->badgeView();
  ASSERT_TRUE(badge);
  // "3" in bold 11 pt: 6.49 × 13.123 (bold digits advance 0.59 em; a Latin line is 1.193 em
  // high), plus 12 × 6; placed 5 in from the item's right edge at x 80.
  EXPECT_NEAR(badge->frame().width(), 18.49, 0.001);
  EXPECT_NEAR(badge->frame().height(), 19.123, 0.001);
  EXPECT_NEAR(badge->frame().x(), 56.51, 0.001);
  EXPECT_EQ(badge->frame().y(), 5);

  // An empty value detaches the badge view from both the item and the view tree.
  bar->setBadgeValue("", 1);
  EXPECT_EQ(bar->itemAtIndex(1)->badgeView(), nullptr);
  EXPECT_EQ(badge->superview(), nullptr);
}

}  // namespace
