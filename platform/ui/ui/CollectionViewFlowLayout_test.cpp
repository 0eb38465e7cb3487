/*
 * Checks the flow layout through a real collection view in a window. Each test builds the view
 * with makeCollection, which wires one FlowTestSource as both data source and delegate and keeps
 * every cell the factory makes. The tests then drive the view by layout passes, simulated touches
 * or scroll calls on a manual clock. Frames are read from the layout itself, and offsets,
 * selection and cell identity from the collection view.
 */
#include "ui/CollectionViewFlowLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "ui/CollectionView.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

// Items of the counts given, sizes from `sizes` where given; keeps what it heard.
class FlowTestSource : public CollectionViewDataSource, public CollectionViewDelegate {
 public:
  // The number of sections is the length of counts, and each section's item count is its entry, so
  // counts {5, 1} lays out two sections of five items and one.
  std::size_t numberOfSections(CollectionView&) override { return counts.size(); }
  std::size_t numberOfItems(CollectionView&, std::size_t section) override { return counts[section]; }
  std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view, IndexPath path) override {
    // Cells come from the pool under the one registered identifier; the tag records the row, so a
    // test can tell which item a reused cell shows.
    auto cell = view.dequeueReusableCell("page", path);
    cell->setTag(static_cast<int>(path.row));
    return cell;
  }
  std::optional<gfx::Size> sizeForItem(CollectionView&, CollectionViewLayout&, IndexPath path) override {
    auto it = sizes.find(path.row);
    if (it == sizes.end()) return std::nullopt;
    return it->second;
  }
  // Only the row equal to refused is turned down; the default 99 is beyond every count used here,
  // so nothing is refused unless a test sets it.
  bool shouldSelectItem(CollectionView&, IndexPath path) override { return path.row != refused; }
  void didSelectItem(CollectionView&, IndexPath path) override { heard.push_back("select " + std::to_string(path.row)); }
  void didDeselectItem(CollectionView&, IndexPath path) override {
    heard.push_back("deselect " + std::to_string(path.row));
  }

  std::vector<std::size_t> counts{1};
  std::map<std::size_t, gfx::Size> sizes;
  std::size_t refused = 99;
  std::vector<std::string> heard;
};

// Counts what it is asked to make ready again.
class FlowTestCell : public CollectionViewCell {
 public:
  using CollectionViewCell::CollectionViewCell;
  void prepareForReuse() override { ++reused; }
  int reused = 0;
};

class CollectionViewFlowLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setMain(ScreenClass::iPhone6);
    window->makeKeyAndVisible();
  }

  // Builds on the current layout member, so a test that replaces layout must do so before calling
  // this; the view is added to the window so touches reach it.
  std::shared_ptr<CollectionView> makeCollection(const gfx::Rect& frame) {
    auto collection = std::make_shared<CollectionView>(frame, layout);
    collection->registerCell("page", [this](const std::string& id, const gfx::Rect& f) {
      auto cell = std::make_shared<FlowTestCell>(f, id);
      made.push_back(cell);
      return cell;
    });
    collection->setDataSource(source);
    collection->setDelegate(source);
    window->addSubview(collection);
    return collection;
  }

  // Time moves only when a test advances this clock, so motion started by a drag settles exactly
  // when the test asks.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<Window> window = std::make_shared<Window>();
  std::shared_ptr<CollectionViewFlowLayout> layout = std::make_shared<CollectionViewFlowLayout>();
  std::shared_ptr<FlowTestSource> source = std::make_shared<FlowTestSource>();
  std::vector<std::shared_ptr<FlowTestCell>> made;
};

// In the first case three items need 100 + 5 + 100 + 5 + 100 = 310 against 300, so each line holds
// two, at x 10 and 210. Lines sit at y 20, 110 and 200. The section ends at 280 plus its 30 bottom
// inset, the next starts 20 lower at 330, and content ends at 410 + 30 = 440. In the columns case
// two 90s with 10 between fit in 200, columns sit 60 + 20 = 80 apart, and content is 160 + 60 =
// 220 wide.
TEST_F(CollectionViewFlowLayoutTest, PlacesItemsInLinesWithTheSpacingsAndInsets) {
  struct Case {
    const char* name;
    CollectionViewScrollDirection direction;
    gfx::Size bounds;
    gfx::Size itemSize;
    double lineSpacing, interitemSpacing;
    gfx::EdgeInsets sectionInset, contentInset;
    std::vector<std::size_t> counts;
    std::map<std::size_t, gfx::Size> sizes;
    std::vector<gfx::Rect> frames;  // section by section
    gfx::Size contentSize;
  } cases[] = {
      // 300 across inside the insets: two 100s with 5 between fit, a third does not; the
      // full lines spread to both edges, the last starts at the left.
      {"down, in two sections",
       CollectionViewScrollDirection::Vertical, {320, 480}, {100, 80}, 10, 5, {20, 10, 30, 10}, {}, {5, 1}, {},
       {{10, 20, 100, 80}, {210, 20, 100, 80}, {10, 110, 100, 80}, {210, 110, 100, 80}, {10, 200, 100, 80},
        {10, 330, 100, 80}},
       {320, 440}},
      // Pages as wide as the view, the last 50 points of each left black between pictures.
      {"sideways, a page each",
       CollectionViewScrollDirection::Horizontal, {425, 667}, {425, 667}, 0, 0, {}, {}, {3}, {},
       {{0, 0, 425, 667}, {425, 0, 425, 667}, {850, 0, 425, 667}},
       {1275, 667}},
      // Columns of two 90s spread over 200, 20 between columns.
      {"sideways, in columns",
       CollectionViewScrollDirection::Horizontal, {320, 200}, {60, 90}, 20, 10, {}, {}, {5}, {},
       {{0, 0, 60, 90}, {0, 110, 60, 90}, {80, 0, 60, 90}, {80, 110, 60, 90}, {160, 0, 60, 90}},
       {220, 200}},
      // 280 across inside the content insets; the 40 high item sits in the middle of its
      // 60 high line; the 200 wide one starts the next line.
      {"down, sizes from the delegate, content insets",
       CollectionViewScrollDirection::Vertical, {320, 480}, {50, 50}, 10, 10, {}, {0, 20, 0, 20}, {4},
       {{0, {100, 40}}, {1, {100, 60}}, {2, {200, 50}}},
       {{0, 10, 100, 40}, {180, 0, 100, 60}, {0, 70, 200, 50}, {210, 70, 50, 50}},
       {280, 120}},
  };
  // Each case gets a new layout and a new collection view, and the old view leaves the window at
  // the end, so no settings or cells carry over; only the shared source's counts and sizes are
  // replaced.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    layout = std::make_shared<CollectionViewFlowLayout>();
    layout->setScrollDirection(c.direction);
    layout->setItemSize(c.itemSize);
    layout->setMinimumLineSpacing(c.lineSpacing);
    layout->setMinimumInteritemSpacing(c.interitemSpacing);
    layout->setSectionInset(c.sectionInset);
    source->counts = c.counts;
    source->sizes = c.sizes;
    auto collection = makeCollection({{0, 0}, c.bounds});
    collection->setContentInset(c.contentInset);
    collection->layoutIfNeeded();
    std::vector<gfx::Rect> frames;
    for (std::size_t s = 0; s < c.counts.size(); ++s) {
      for (std::size_t i = 0; i < c.counts[s]; ++i) {
        frames.push_back(layout->layoutAttributesForItemAtIndexPath(IndexPath::forRow(i, s))->frame);
      }
    }
    // In the last case the first line is as deep as its 60 high item, so the 40 high one sits (60
    // − 40) / 2 = 10 down and the next line starts at 60 + 10 = 70.
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(collection->contentSize(), c.contentSize);
    collection->removeFromSuperview();
  }
}

TEST_F(CollectionViewFlowLayoutTest, PagingReusesTheCellsThatLeave) {
  layout->setScrollDirection(CollectionViewScrollDirection::Horizontal);
  layout->setItemSize({425, 667});
  layout->setMinimumLineSpacing(0);
  layout->setMinimumInteritemSpacing(0);
  source->counts = {10};
  auto collection = makeCollection({0, 0, 425, 667});
  collection->setPagingEnabled(true);
  collection->layoutIfNeeded();
  ASSERT_EQ(made.size(), 1u);

  std::vector<std::string> shown;
  for (int page = 1; page <= 3; ++page) {
    // A 300 point leftward drag with paging on moves one page; advancing the clock a second lets
    // the motion settle before the visible cells are read.
    TouchDriver::drag({350, 300}, {50, 300});
    clock.advance(fnd::Seconds(1));
    auto cells = collection->visibleCells();
    ASSERT_EQ(cells.size(), 1u);
    shown.push_back(std::to_string(cells[0]->tag()) + " at " + std::to_string(static_cast<int>(cells[0]->frame().origin.x)) +
                    " by " + (cells[0] == made[0] ? "the first cell" : "the second cell"));
    EXPECT_EQ(collection->indexPathForCell(*cells[0]), IndexPath::forRow(page, 0));
  }
  EXPECT_EQ(collection->contentOffset(), (gfx::Point{1275, 0}));
  // Two cells alternate. The second is made for page 1, since the first is still visible while
  // page 1 slides in. The first, pooled once page 0 left, returns for page 2, and the second
  // returns for page 3; the two returns are the 2 counted in reused.
  EXPECT_EQ(shown, (std::vector<std::string>{"1 at 425 by the second cell", "2 at 850 by the first cell",
                                             "3 at 1275 by the second cell"}));
  EXPECT_EQ(made.size(), 2u) << "two cells at most are ever seen at once";
  EXPECT_EQ(made[0]->reused + made[1]->reused, 2);
  EXPECT_EQ(collection->indexPathForCell(*made[0]), std::nullopt) << "pooled";
}

TEST_F(CollectionViewFlowLayoutTest, TapsSelectOneItemOrSeveral) {
  layout->setItemSize({100, 80});
  source->counts = {4};
  source->refused = 3;
  auto collection = makeCollection({0, 100, 320, 300});
  collection->layoutIfNeeded();
  auto tapItem = [&](std::size_t row) { TouchDriver::tap(*collection->cellForItem(IndexPath::forRow(row, 0))); };
  auto selectedRows = [&] {
    std::vector<std::size_t> rows;
    for (const auto& path : collection->indexPathsForSelectedItems()) rows.push_back(path.row);
    return rows;
  };

  // Without multiple selection, tapping another item deselects the first, and the delegate hears
  // row 0's deselection before row 1's selection.
  tapItem(0);
  tapItem(1);
  EXPECT_EQ(selectedRows(), std::vector<std::size_t>{1});
  EXPECT_FALSE(collection->cellForItem(IndexPath::forRow(0, 0))->isSelected());
  EXPECT_TRUE(collection->cellForItem(IndexPath::forRow(1, 0))->isSelected());

  // With multiple selection a tap toggles: row 2 is added, a second tap on row 1 removes it, and
  // the refused row 3 changes nothing and is not reported.
  collection->setAllowsMultipleSelection(true);
  tapItem(2);
  tapItem(1);
  tapItem(3);
  EXPECT_EQ(selectedRows(), std::vector<std::size_t>{2});
  EXPECT_EQ(source->heard, (std::vector<std::string>{"select 0", "deselect 0", "select 1", "select 2", "deselect 1"}));

  collection->selectItem(IndexPath::forRow(0, 0), false, CollectionViewScrollPosition::None);
  EXPECT_EQ(selectedRows(), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(source->heard.size(), 5u) << "selection in code tells the delegate nothing";

  source->counts = {2};
  collection->reloadData();
  EXPECT_EQ(selectedRows(), std::vector<std::size_t>{0}) << "the third item is gone";
  EXPECT_TRUE(collection->cellForItem(IndexPath::forRow(0, 0))->isSelected());
}

// Content is 10 rows of 100, so 1000 high, and the visible area is 200 − 50 − 20 = 130, starting
// 50 down. Top puts row 3's 300 at offset 250. Centre puts its middle 350 at 50 + 65 below the
// offset, giving 235, and Bottom puts its end 400 at 180 below, giving 220. Offsets stay between
// −50 and 1000 + 20 − 200 = 820.
TEST_F(CollectionViewFlowLayoutTest, ScrollingToAnItemPutsItWhereAskedWithinTheContent) {
  struct Case {
    const char* name;
    std::size_t row;
    CollectionViewScrollPosition position;
    gfx::Point offset;
  } down[] = {
      // Rows 100 high; the visible area is 130 high, 50 below the top of the bounds.
      {"top", 3, CollectionViewScrollPosition::Top, {0, 250}},
      {"centre", 3, CollectionViewScrollPosition::CenteredVertically, {0, 235}},
      {"bottom", 3, CollectionViewScrollPosition::Bottom, {0, 220}},
      {"the last at the top stops at the end", 9, CollectionViewScrollPosition::Top, {0, 820}},
      {"the first at the top, above the inset", 0, CollectionViewScrollPosition::Top, {0, -50}},
      {"none stays", 6, CollectionViewScrollPosition::None, {0, -50}},
  };
  layout->setItemSize({320, 100});
  layout->setMinimumLineSpacing(0);
  source->counts = {10};
  auto collection = makeCollection({0, 0, 320, 200});
  collection->setContentInset({50, 0, 20, 0});
  for (const auto& c : down) {
    SCOPED_TRACE(c.name);
    collection->scrollToItem(IndexPath::forRow(c.row, 0), c.position, false);
    EXPECT_EQ(collection->contentOffset(), c.offset);
  }

  Case across[] = {
      {"left", 5, CollectionViewScrollPosition::Left, {500, 0}},
      {"centre", 5, CollectionViewScrollPosition::CenteredHorizontally, {400, 0}},
      {"right", 5, CollectionViewScrollPosition::Right, {300, 0}},
  };
  // Each column holds one 100 by 200 item in the 200 high view, so row 5 spans x 500 to 600 and
  // the content is 1000 wide. Left gives 500, Centre 550 − 150 = 400 and Right 600 − 300 = 300.
  layout->setScrollDirection(CollectionViewScrollDirection::Horizontal);
  layout->setItemSize({100, 200});
  collection->setContentInset({});
  collection->setFrame({0, 0, 300, 200});
  for (const auto& c : across) {
    SCOPED_TRACE(c.name);
    collection->scrollToItem(IndexPath::forRow(c.row, 0), c.position, false);
    EXPECT_EQ(collection->contentOffset(), c.offset);
  }

  // Row 9 at the left would need 900, beyond the largest offset 1000 − 300 = 700, so the offset
  // stops there.
  collection->selectItem(IndexPath::forRow(9, 0), true, CollectionViewScrollPosition::Left);
  EXPECT_EQ(collection->contentOffset(), (gfx::Point{700, 0})) << "as far as the content goes";
  EXPECT_EQ(collection->indexPathsForSelectedItems(), std::vector<IndexPath>{IndexPath::forRow(9, 0)});
}

}  // namespace
}  // namespace ui
