/*
 * Drives TableView through gtest fixtures in which one object serves as both data source and
 * delegate and records what the table asks and reports, so each test can check the table's
 * geometry and its callbacks together. Rows serves a 320×440 table inside a window and leaves rows
 * at their default height, which the tests expect to be 44 points. StickyChapters and SizedRows
 * set header, footer and row heights of their own. Touch tests feed gestures through TouchDriver,
 * then advance the manual clock so scrolling and bouncing settle before offsets are read.
 */
#include "ui/TableView.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "fnd/Log.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// Section count comes from the size of counts, and each section's row count from its entry, so a
// test reshapes the table by assigning counts before a reload or update. The label text "row s.r"
// lets a test tell which row a reused cell now shows.
class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
  std::size_t numberOfSections(TableView&) override { return counts.size(); }
  std::size_t numberOfRows(TableView&, std::size_t section) override { return counts[section]; }
  std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath p) override {
    auto cell = table.dequeueReusableCell("Row", p);
    cell->textLabel()->setText("row " + std::to_string(p.section) + "." + std::to_string(p.row));
    return cell;
  }
  std::optional<std::string> titleForHeader(TableView&, std::size_t s) override {
    // Only section 1 has a title, so in the plain style section 0's header is zero high, as
    // SectionsHeadersInsertAndDelete checks.
    return s == 1 ? std::optional<std::string>("Second") : std::nullopt;
  }
  void didSelectRow(TableView&, IndexPath p) override { selected.push_back(p); }
  // Highlight and unhighlight are logged in order as "down N" and "up N", so a test can see that a
  // press both began and ended.
  void didHighlightRow(TableView&, IndexPath p) override { presses.push_back("down " + std::to_string(p.row)); }
  void didUnhighlightRow(TableView&, IndexPath p) override { presses.push_back("up " + std::to_string(p.row)); }
  // Keeps the smallest vertical offset ever reported, which records how far a pull past the top
  // went even after the bounce has returned the offset to 0.
  void scrollViewDidScroll(ScrollView& s) override { lowest = std::min(lowest, s.contentOffset().y); }

  std::vector<std::size_t> counts{30};
  std::vector<IndexPath> selected;
  std::vector<std::string> presses;
  // Incremented by the registered factory, so it counts cells newly built rather than handed back
  // from the reuse pool.
  int made = 0;
  double lowest = 0;
};

class TableViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table = std::make_shared<TableView>(gfx::Rect{0, 0, 320, 440});
    table->registerCell("Row", [this](const std::string& id) {
      ++rows->made;
      return std::make_shared<TableViewCell>(TableViewCellStyle::Default, id);
    });
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    window->makeKeyAndVisible();
    // Laying out here fills visibleCells before each test's first check, without any scrolling.
    window->layoutIfNeeded();
  }

  // Tests that drag advance this clock afterwards, for example by one second, before reading the
  // settled offset.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<Rows> rows = std::make_shared<Rows>();
  std::shared_ptr<TableView> table;
  std::shared_ptr<Window> window = std::make_shared<Window>();
};

// With rows of 44 in a 440-high table, rows 0 to 9 fill the view at offset 0, and each of them
// needs a newly made cell.
TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsAndScrolledOutCellsAreReused) {
  EXPECT_EQ(table->visibleCells().size(), 10u);  // 440 / 44
  EXPECT_EQ(rows->made, 10);
  EXPECT_EQ(table->contentSize().height, 30 * 44);
  std::set<TableViewCell*> first;
  for (auto& c : table->visibleCells()) first.insert(c.get());

  // Each step moves exactly one row out at the top and one in at the bottom, ending at offset 880
  // with rows 20 to 29 shown. The freed cell is dequeued for the incoming row, so made stays at
  // 10.
  for (int step = 1; step <= 20; ++step) table->setContentOffset({0, 44.0 * step});
  EXPECT_EQ(rows->made, 10);
  auto cell = table->cellForRow({0, 25});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->textLabel()->text(), "row 0.25");
  // Cell frames are in content coordinates: row 25 starts at 25 × 44 = 1100, not at its position
  // on screen.
  EXPECT_EQ(cell->frame(), (gfx::Rect{0, 25 * 44, 320, 44}));
  EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
  // The view now spans 462 to 902, showing part of row 10 (440–484), all of rows 11 to 19, and
  // part of row 20 (880–924). That is eleven rows, and with only ten cells to reuse one more must
  // be made.
  table->setContentOffset({0, 44.0 * 10 + 22});  // half rows at both ends: eleven show
  EXPECT_EQ(rows->made, 11);
  for (auto& c : table->visibleCells()) EXPECT_EQ(c->superview(), table);
}

TEST_F(TableViewTest, DragScrollsAndTapSelects) {
  // The drag moves 220 points upward, from y 400 to y 180, in 10 steps over half a second.
  TouchDriver::drag({160, 400}, {160, 180}, 10, 0.5s);
  clock.advance(1s);
  EXPECT_EQ(table->contentOffset().y, 220);
  EXPECT_TRUE(rows->selected.empty());  // a drag selects nothing
  // Row 6 lies at 264–308 in the content, so at offset 220 it is on screen at 44–88.
  auto cell = table->cellForRow({0, 6});
  ASSERT_NE(cell, nullptr);
  TouchDriver::tap(*cell);
  EXPECT_EQ(rows->selected, (std::vector<IndexPath>{{0, 6}}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 6}));
  EXPECT_TRUE(cell->isSelected());
}

// A drag that begins on a row takes the touch from it: the delegate hears the end of that
// row's press as it would at a lift, and nothing is selected.
TEST_F(TableViewTest, ADragBegunOnARowEndsItsPress) {
  // At offset 0 the drag's starting point at y 400 falls in row 9 (396–440), so that row is
  // pressed first.
  TouchDriver::drag({160, 400}, {160, 180}, 10, 0.5s);
  clock.advance(1s);
  EXPECT_EQ(rows->presses, (std::vector<std::string>{"down 9", "up 9"}));
  EXPECT_TRUE(rows->selected.empty());
  // Row 9 still lies inside the visible range of 220 to 660, so cellForRow returns a cell and its
  // highlight can be read.
  EXPECT_FALSE(table->cellForRow({0, 9})->isHighlighted());
}

TEST_F(TableViewTest, DragPastTheTopBouncesBack) {
  // The drag pulls down 200 points while the table is already at the top, so the whole movement
  // lies past the edge.
  TouchDriver::drag({160, 100}, {160, 300}, 10, 0.5s);
  EXPECT_EQ(rows->lowest, -100);  // half of the 200 points past the top edge
  clock.advance(1s);
  EXPECT_EQ(table->contentOffset().y, 0);
}

// With no titles or heights from the delegate, section 0 holds rows 0–88 and no header. Section
// 1's titled header is 22 high at 88, so its first row begins at 110.
TEST_F(TableViewTest, SectionsHeadersInsertAndDelete) {
  rows->counts = {2, 3};
  table->reloadData();
  EXPECT_EQ(table->rectForHeader(0).height(), 0);  // plain, no title
  EXPECT_EQ(table->rectForHeader(1), (gfx::Rect{0, 88, 320, 22}));
  EXPECT_EQ(table->rectForRow({1, 0}), (gfx::Rect{0, 110, 320, 44}));

  table->selectRow(IndexPath{1, 1}, false, TableViewScrollPosition::None);
  rows->counts = {2, 4};
  // Inserting at 1.0 pushes every later row in section 1 down one, and the selection at 1.1 moves
  // with its row to 1.2.
  table->insertRows({{1, 0}}, TableViewRowAnimation::Automatic);
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{1, 2}));
  EXPECT_EQ(table->cellForRow({1, 3})->textLabel()->text(), "row 1.3");
  rows->counts = {2, 3};
  // Deleting the selected row clears the selection instead of moving it to a neighbour.
  table->deleteRows({{1, 2}}, TableViewRowAnimation::Automatic);
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
  EXPECT_EQ(table->numberOfRows(1), 3u);
}

// The expectations show that deletions are numbered against the rows before the batch and
// insertions against the rows after it. Selected row 5 loses the two deleted rows above it and
// becomes 3, then the insertion at 0 makes it 4. The final count is 30 − 2 + 1 = 29, which matches
// the data source, so nothing is logged.
TEST_F(TableViewTest, BatchUpdatesAreCheckedAndAppliedOnceAtTheirEnd) {
  fnd::LogCapture log;
  table->selectRow(IndexPath{0, 5}, false, TableViewScrollPosition::None);
  table->beginUpdates();
  rows->counts = {29};  // rows 1 and 3 gone, a new row 0
  table->deleteRows({{0, 1}, {0, 3}}, TableViewRowAnimation::Automatic);
  table->beginUpdates();
  table->insertRows({{0, 0}}, TableViewRowAnimation::Automatic);
  table->endUpdates();
  EXPECT_EQ(table->numberOfRows(0), 30u);  // the outer batch is still open
  table->endUpdates();
  EXPECT_EQ(table->numberOfRows(0), 29u);
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 4}));
  EXPECT_EQ(table->cellForRow({0, 4})->textLabel()->text(), "row 0.4");
  EXPECT_EQ(log.lines(), std::vector<std::string>{});

  // From 30 rows, one deletion should leave 29, but the data source now reports 31. The table logs
  // the mismatch and reloads everything from the data source.
  table->beginUpdates();
  rows->counts = {31};
  table->deleteRows({{0, 0}}, TableViewRowAnimation::Automatic);
  table->endUpdates();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"TableView: row update does not match the data source; reloading"}));
  EXPECT_EQ(table->numberOfRows(0), 31u);
  table->endUpdates();  // unbalanced: changes nothing
  EXPECT_EQ(table->numberOfRows(0), 31u);
}

TEST_F(TableViewTest, StandardCellStylesFollowTheFixedLayout) {
  struct Case { TableViewCellStyle style; gfx::Rect text; gfx::Rect detail; };
  // Builds a 320×44 cell of the given style and sets the detail text only for styles that have a
  // detail label, then lays it out so that the frames can be read.
  auto cell = [](TableViewCellStyle s) {
    auto c = std::make_shared<TableViewCell>(s, "x");
    c->setFrame({0, 0, 320, 44});
    c->textLabel()->setText("Title");
    if (auto d = c->detailTextLabel()) d->setText("Detail");
    c->layoutIfNeeded();
    return c;
  };
  auto def = cell(TableViewCellStyle::Default);
  // With no image asked for, the text runs from the 15-point margin to 305, a width of 320 − 15 −
  // 15 = 290.
  EXPECT_EQ(def->textLabel()->frame(), (gfx::Rect{15, 0, 290, 44}));
  EXPECT_EQ(def->detailTextLabel(), nullptr);
  auto value1 = cell(TableViewCellStyle::Value1);
  EXPECT_EQ(value1->detailTextLabel()->frame().maxX(), 305);
  EXPECT_EQ(value1->textLabel()->frame().x(), 15);
  auto subtitle = cell(TableViewCellStyle::Subtitle);
  gfx::Rect t = subtitle->textLabel()->frame(), d = subtitle->detailTextLabel()->frame();
  EXPECT_EQ(t.maxY(), d.minY());
  // The top gap equals the bottom gap, 44 − d.maxY, so the stacked pair sits centred in the row.
  EXPECT_DOUBLE_EQ(t.minY(), 44 - d.maxY());  // centred as a pair
  auto withAccessory = cell(TableViewCellStyle::Default);
  withAccessory->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
  withAccessory->layoutIfNeeded();
  // The disclosure indicator takes 33 points on the right, leaving the content view 287 wide.
  EXPECT_EQ(withAccessory->contentView()->frame().width(), 320 - TableViewCell::kAccessoryWidth);
}

// Three chapters with 40-point header views, 50-point rows and 20-point footers: section 0
// runs 0-210 (rows 40-190), section 1 210-370, section 2 370-580.
class StickyChapters : public TableViewDataSource, public TableViewDelegate {
 public:
  std::size_t numberOfSections(TableView&) override { return 3; }
  std::size_t numberOfRows(TableView&, std::size_t section) override { return section == 1 ? 2 : 3; }
  std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath p) override {
    return table.dequeueReusableCell("Row", p);
  }
  std::optional<double> heightForRow(TableView&, IndexPath) override { return 50; }
  std::optional<double> heightForHeader(TableView&, std::size_t) override { return 40; }
  std::optional<double> heightForFooter(TableView&, std::size_t) override { return 20; }
  // A new view per request, as the screens make them; the latest one per section is kept.
  std::shared_ptr<View> viewForHeader(TableView&, std::size_t section) override {
    // Storing each view under its section lets the test read the frame of the view most recently
    // handed to the table.
    headers[section] = std::make_shared<View>();
    return headers[section];
  }
  std::map<std::size_t, std::shared_ptr<View>> headers;
};

TEST(TableViewStickyHeaders, PlainHeadersStickToTheTopUntilTheirSectionEndsPushesThemUp) {
  fnd::useManualClock();
  auto chapters = std::make_shared<StickyChapters>();
  auto table = std::make_shared<TableView>(gfx::Rect{0, 0, 320, 200});
  table->registerCell("Row", [](const std::string& id) { return std::make_shared<TableViewCell>(TableViewCellStyle::Default, id); });
  table->setDataSource(chapters);
  table->setDelegate(chapters);
  table->reloadData();
  struct Case {
    double insetTop;
    double offset;
    std::vector<double> headerY;
  };
  // A header's y is the visible top, offset plus top inset, clamped between its section's start
  // and its section's end minus the 40-point header. At offset 190, header 0 would sit at 190, but
  // section 0 ends at 210, so it stops at 170. At offset 380, header 1 is held at 370 − 40 = 330
  // while header 2 sticks at 380. With inset 64 and offset 36, the visible top is 100.
  const std::vector<Case> cases = {
      {0, 0, {0, 210, 370}},
      {0, 100, {100, 210, 370}},  // the first header rides along over its rows
      {0, 190, {170, 210, 370}},  // pushed up by the end of its section
      {0, 250, {170, 250, 370}},
      {0, 380, {170, 330, 380}},
      {0, -30, {0, 210, 370}},  // pulled down: headers stay with their sections
      {64, -64, {0, 210, 370}},
      {64, 36, {100, 210, 370}},  // under the inset, not under the offset
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE adds the case's offset to any failure reported inside this loop.
    SCOPED_TRACE(c.offset);
    table->setContentInset({c.insetTop, 0, 0, 0});
    table->setContentOffset({0, c.offset});
    // Placing all three headers requires a view for every section, even for sections scrolled out
    // of sight.
    ASSERT_EQ(chapters->headers.size(), 3u);
    for (std::size_t s = 0; s < 3; ++s) {
      EXPECT_EQ(chapters->headers[s]->frame(), (gfx::Rect{0, c.headerY[s], 320, 40})) << s;
    }
  }
  // A reload places the new header views at once.
  table->setContentInset({});
  table->setContentOffset({0, 250});
  const std::shared_ptr<View> before = chapters->headers[1];
  // The reload asks for fresh header views, and the new section-1 view must already stand at the
  // sticky position of 250 without another scroll.
  table->reloadData();
  ASSERT_NE(chapters->headers[1], before);
  EXPECT_EQ(chapters->headers[1]->frame(), (gfx::Rect{0, 250, 320, 40}));
}

TEST(TableViewStickyHeaders, GroupedHeadersScrollWithTheirRows) {
  fnd::useManualClock();
  auto chapters = std::make_shared<StickyChapters>();
  auto table = std::make_shared<TableView>(gfx::Rect{0, 0, 320, 200}, TableViewStyle::Grouped);
  table->registerCell("Row", [](const std::string& id) { return std::make_shared<TableViewCell>(TableViewCellStyle::Default, id); });
  table->setDataSource(chapters);
  table->setDelegate(chapters);
  table->reloadData();
  // In the grouped style, headers keep their places in the content, 0 and 210, whatever the
  // offset.
  table->setContentOffset({0, 250});
  EXPECT_EQ(chapters->headers[0]->frame(), (gfx::Rect{0, 0, 320, 40}));
  EXPECT_EQ(chapters->headers[1]->frame(), (gfx::Rect{0, 210, 320, 40}));
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// Rows of heights set per row, counting the heights asked.
class SizedRows : public TableViewDataSource, public TableViewDelegate {
 public:
  // Only numberOfRows is given, and every test here reads section 0 alone.
  std::size_t numberOfRows(TableView&, std::size_t) override { return heights.size(); }
  std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath p) override {
    return table.dequeueReusableCell("Sized", p);
  }
  std::optional<double> heightForRow(TableView&, IndexPath p) override {
    // Recording each asked row shows whether an update measured one row or every row.
    asked.push_back(p.row);
    return heights[p.row];
  }
  std::vector<double> heights;
  std::vector<std::size_t> asked;
};

class SizedTableViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Rows run 0–100, 100–100 (no height), 100–150, 150–300, then 100 each up to 700.
    rows->heights = {100, 0, 50, 150, 100, 100, 100, 100};
    table->registerCell("Sized", [](const std::string& id) {
      return std::make_shared<TableViewCell>(TableViewCellStyle::Default, id);
    });
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->reloadData();
  }
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<SizedRows> rows = std::make_shared<SizedRows>();
  std::shared_ptr<TableView> table = std::make_shared<TableView>(gfx::Rect{0, 0, 320, 200});
};

// y 100 finds row 2, not the zero-height row 1, and y 700 is past the last row. A point at x 320
// lies on the right edge, outside the 320-wide rows.
TEST_F(SizedTableViewTest, RowsAreFoundAtTheirEdgesPastRowsOfNoHeight) {
  struct Case {
    gfx::Point point;
    std::optional<std::size_t> row;
  } cases[] = {
      {{10, 0}, 0},     {{10, 99.5}, 0}, {{10, 100}, 2},  {{10, 149.9}, 2}, {{10, 150}, 3},
      {{10, 699.9}, 7}, {{10, 700}, {}}, {{10, -1}, {}},  {{320, 10}, {}},
  };
  for (const Case& c : cases) {
    auto found = table->indexPathForRowAt(c.point);
    EXPECT_EQ(found ? std::optional<std::size_t>(found->row) : std::nullopt, c.row) << c.point.y;
  }
  auto visibleRows = [&] {
    std::vector<std::size_t> out;
    for (auto& p : table->indexPathsForVisibleRows()) out.push_back(p.row);
    return out;
  };
  // At offset 0 the view covers 0 to 200, which reaches rows 0, 2 and 3; row 1 has no height and
  // is not listed.
  EXPECT_EQ(visibleRows(), (std::vector<std::size_t>{0, 2, 3}));
  table->setContentOffset({0, 150});  // 150 to 350: the third row starts at the top edge
  // Row 2 ends exactly at 150, so it no longer counts as visible.
  EXPECT_EQ(visibleRows(), (std::vector<std::size_t>{3, 4}));
}

TEST_F(SizedTableViewTest, AReloadedRowAsksOnlyItsHeightAndMovesTheRowsBelow) {
  rows->asked.clear();
  rows->heights[2] = 80;
  // Only row 2 is measured again. At 80 high it spans 100–180, and every row below it moves down
  // 30, so the content grows from 700 to 730.
  table->reloadRows({{0, 2}}, TableViewRowAnimation::None);
  EXPECT_EQ(rows->asked, (std::vector<std::size_t>{2}));
  EXPECT_EQ(table->rectForRow({0, 2}), (gfx::Rect{0, 100, 320, 80}));
  EXPECT_EQ(table->rectForRow({0, 3}), (gfx::Rect{0, 180, 320, 150}));
  EXPECT_EQ(table->rectForRow({0, 7}), (gfx::Rect{0, 630, 320, 100}));
  EXPECT_EQ(table->contentSize().height, 730);
  // Row 3 now starts at 180, inside the 200-high view, so its cell exists and has been moved along
  // with its row.
  EXPECT_EQ(table->cellForRow({0, 3})->frame(), (gfx::Rect{0, 180, 320, 150}));

  // A count that changed meanwhile: every height is asked again.
  rows->heights.push_back(10);
  rows->asked.clear();
  // Nine rows now stand where eight were measured, so each height is asked again, and the content
  // grows by the new row's 10 points to 740.
  table->reloadRows({{0, 2}}, TableViewRowAnimation::None);
  EXPECT_EQ(rows->asked.size(), 9u);
  EXPECT_EQ(table->contentSize().height, 740);
}

// A table under a 64-point bar with a 50-point bar below it: 480 high, so the rows show from
// 64 to 430 of its bounds (366 points, centred at 247). Rows of 44, but row 10 is 400 high:
// rows 0-9 at 0-440, row 10 at 440-840, rows 11-19 at 840-1236. Offsets run from -64 to
// 1236 + 50 - 480 = 806.
TEST_F(SizedTableViewTest, ScrollingToARowBringsItBetweenTheInsets) {
  rows->heights.assign(20, 44);
  rows->heights[10] = 400;
  table->setFrame({0, 0, 320, 480});
  table->setContentInset({64, 0, 50, 0});
  table->reloadData();
  struct Case {
    const char* name;
    std::size_t row;
    TableViewScrollPosition position;
    double from;
    double offset;
  } cases[] = {
      {"top: the first row just below the bar", 0, TableViewScrollPosition::Top, 0, -64},
      {"top: row 5 (220) at 64", 5, TableViewScrollPosition::Top, -64, 156},
      {"top: the last row (1192) stops at the end", 19, TableViewScrollPosition::Top, -64, 806},
      {"middle: row 12 (884-928) centred at 247", 12, TableViewScrollPosition::Middle, -64, 659},
      {"middle: the tall row (440-840) centred", 10, TableViewScrollPosition::Middle, -64, 393},
      {"middle: row 3 (132-176) stops at the top", 3, TableViewScrollPosition::Middle, 300, -64},
      {"bottom: row 12 ends at 430", 12, TableViewScrollPosition::Bottom, -64, 498},
      {"bottom: the last row ends above the lower bar", 19, TableViewScrollPosition::Bottom, -64, 806},
      {"bottom: the first row stops at the top", 0, TableViewScrollPosition::Bottom, 300, -64},
      {"none: a row wholly shown stays", 3, TableViewScrollPosition::None, -64, -64},
      {"none: a row under the lower bar (352-396) rises above it", 8, TableViewScrollPosition::None, -64, -34},
      {"none: a row half under the top bar (88-132) comes below it", 2, TableViewScrollPosition::None, 50, 24},
      {"none: a row above comes to the top", 5, TableViewScrollPosition::None, 300, 156},
      {"none: a row below comes to the bottom", 11, TableViewScrollPosition::None, 300, 454},
      {"none: a row whose top is the area's top stays", 9, TableViewScrollPosition::None, 332, 332},
      {"none: a row whose bottom is the area's bottom stays", 8, TableViewScrollPosition::None, -34, -34},
      {"none: a row taller than the area shows its top", 10, TableViewScrollPosition::None, -64, 376},
      {"none: and from below it too", 10, TableViewScrollPosition::None, 500, 376},
  };
  for (const Case& c : cases) {
    // Each case starts from its own offset, because the None position depends on where the row
    // lies before the call.
    table->setContentOffset({0, c.from});
    // The shown area spans the offset plus 64 to the offset plus 430. For Middle, row 12's centre
    // at 906 goes to 247, giving offset 659. For None, row 8's bottom at 396 is brought to 430,
    // giving −34. Row 10, taller than the area, has its top at 440 placed at 64, giving 376. Every
    // result is clamped to the range from −64 to 806.
    table->scrollToRow({0, c.row}, c.position, false);
    EXPECT_EQ(table->contentOffset().y, c.offset) << c.name;
  }
}

}  // namespace
}  // namespace ui
