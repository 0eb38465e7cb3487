/*
 * Tests PickerView through a fake that is both its data source and its delegate: three wheels of
 * 30, 12 and 31 rows, 80, 60 and 60 points wide, each row titled "component:row", with every
 * reported user choice recorded. The picker is 320 by 216 in a visible window and is laid out
 * before each test. The manual clock moves animations only when a test advances it, and
 * TouchDriver drags reach the wheels' scroll handling.
 */
#include "ui/PickerView.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "ui/Label.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

class Wheels : public PickerViewDataSource, public PickerViewDelegate {
 public:
  std::size_t numberOfComponents(PickerView&) override { return rows.size(); }
  std::size_t numberOfRows(PickerView&, std::size_t component) override { return rows[component]; }
  std::optional<double> widthForComponent(PickerView&, std::size_t component) override {
    // With no widths there is no answer, and the picker shares its width equally.
    if (widths.empty()) return std::nullopt;
    return widths[component];
  }
  std::optional<std::string> titleForRow(PickerView&, std::size_t row, std::size_t component) override {
    return std::to_string(component) + ":" + std::to_string(row);
  }
  void didSelectRow(PickerView&, std::size_t row, std::size_t component) override {
    chosen.emplace_back(row, component);
  }
  std::vector<std::size_t> rows{30, 12, 31};
  std::vector<double> widths{80, 60, 60};
  // (row, component) pairs, in the order the picker reported them.
  std::vector<std::pair<std::size_t, std::size_t>> chosen;
};

class PickerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picker->setDataSource(wheels);
    picker->setDelegate(wheels);
    window->addSubview(picker);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
  }
  std::string shownTitle(std::size_t row, std::size_t component) {
    // Empty when the row has no view or its view is not a Label.
    auto label = std::dynamic_pointer_cast<Label>(picker->viewForRow(row, component));
    return label ? label->text() : "";
  }
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<Wheels> wheels = std::make_shared<Wheels>();
  std::shared_ptr<PickerView> picker = std::make_shared<PickerView>(gfx::Rect{0, 0, 320, 216});
  std::shared_ptr<Window> window = std::make_shared<Window>();
};

// 200 points of columns plus two 4-point gaps make 208, and (320 - 208) / 2 = 56 puts column 0 at
// 56, then 56 + 80 + 4 = 140 and 140 + 60 + 4 = 204. With no widths, two columns share 320 - 4, so
// each is 158 and the second starts at 158 + 4 = 162.
TEST_F(PickerViewTest, ColumnsAreCentredAsAGroup) {
  EXPECT_EQ(picker->rectForComponent(0), (gfx::Rect{56, 0, 80, 216}));
  EXPECT_EQ(picker->rectForComponent(1), (gfx::Rect{140, 0, 60, 216}));
  EXPECT_EQ(picker->rectForComponent(2), (gfx::Rect{204, 0, 60, 216}));
  wheels->widths.clear();
  wheels->rows = {5, 5};
  picker->reloadAllComponents();
  EXPECT_EQ(picker->numberOfComponents(), 2u);
  EXPECT_EQ(picker->rectForComponent(0), (gfx::Rect{0, 0, 158, 216}));
  EXPECT_EQ(picker->rectForComponent(1), (gfx::Rect{162, 0, 158, 216}));
}

// The band's top is (216 - 32) / 2 = 92, so the selected row shows at y 92 within its column.
TEST_F(PickerViewTest, TheSelectedRowSitsInTheMiddleBand) {
  picker->selectRow(3, 0, false);
  EXPECT_EQ(picker->selectedRow(0), 3);
  auto row = picker->viewForRow(3, 0);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->convertRect(row->bounds(), picker.get()), (gfx::Rect{56, 92, 80, 32}));
  EXPECT_EQ(shownTitle(3, 0), "0:3");
  EXPECT_TRUE(wheels->chosen.empty());  // selecting by code tells nobody
}

// Row 20 puts the offset at 20 × 32 - 92 = 548, so the 216 points in sight span 548 to 764. Rows
// floor(548 / 32) = 17 through ceil(764 / 32) - 1 = 23 have views; rows 0 and 24 do not.
TEST_F(PickerViewTest, RowsOutOfSightHaveNoViews) {
  picker->selectRow(20, 0, false);
  EXPECT_FALSE(picker->viewForRow(0, 0));
  EXPECT_EQ(shownTitle(17, 0), "0:17");
  EXPECT_EQ(shownTitle(23, 0), "0:23");
  EXPECT_FALSE(picker->viewForRow(24, 0));
}

// The selection is recorded at once, but the row reaches the band only after the clock has run the
// scroll.
TEST_F(PickerViewTest, AnimatedSelectionArrivesOnTheClock) {
  picker->selectRow(10, 1, true);
  EXPECT_EQ(picker->selectedRow(1), 10);
  clock.advance(1s);
  auto row = picker->viewForRow(10, 1);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->convertRect(row->bounds(), picker.get()), (gfx::Rect{140, 92, 60, 32}));
}

// x 96 lies in column 0 (56 to 136). The drag lifts the content 64 points, two rows of 32, and the
// end of the drag snaps the rest to a whole row, so row 3 becomes 5 and is reported once.
TEST_F(PickerViewTest, ADragComesToRestOnARowAndIsReported) {
  picker->selectRow(3, 0, false);
  TouchDriver::drag({96, 150}, {96, 86}, 10, 0.3s);
  clock.advance(1s);
  EXPECT_EQ(picker->selectedRow(0), 5);
  ASSERT_EQ(wheels->chosen.size(), 1u);
  EXPECT_EQ(wheels->chosen[0], (std::pair<std::size_t, std::size_t>{5, 0}));
  auto row = picker->viewForRow(5, 0);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->convertRect(row->bounds(), picker.get()), (gfx::Rect{56, 92, 80, 32}));
}

// x 170 lies in column 1. A 190-point drag from row 9 would pass the wheel's 12th row, so the
// resting row is clamped to 11.
TEST_F(PickerViewTest, ADragPastTheEndRestsOnTheLastRow) {
  picker->selectRow(9, 1, false);
  TouchDriver::drag({170, 200}, {170, 10}, 10, 0.3s);
  clock.advance(1s);
  EXPECT_EQ(picker->selectedRow(1), 11);
  EXPECT_EQ(wheels->chosen, (std::vector<std::pair<std::size_t, std::size_t>>{{11, 1}}));
}

TEST_F(PickerViewTest, AUserChoiceTurnsTheWheelAndIsReported) {
  picker->userSelectRow(7, 2);
  EXPECT_EQ(picker->selectedRow(2), 7);
  EXPECT_EQ(wheels->chosen, (std::vector<std::pair<std::size_t, std::size_t>>{{7, 2}}));
  picker->userSelectRow(40, 2);  // no such row
  // Column 2 has 31 rows, so the wheel stays on 7 and nothing more is reported.
  EXPECT_EQ(wheels->chosen.size(), 1u);
}

// Row 30 of 31 is kept within 28 rows as row 27; with no rows left, the picker answers -1.
TEST_F(PickerViewTest, ReloadKeepsTheSelectionWithinTheRows) {
  picker->selectRow(30, 2, false);
  EXPECT_EQ(picker->selectedRow(2), 30);
  wheels->rows[2] = 28;
  picker->reloadComponent(2);
  EXPECT_EQ(picker->selectedRow(2), 27);
  EXPECT_EQ(shownTitle(27, 2), "2:27");
  wheels->rows[2] = 0;
  picker->reloadComponent(2);
  EXPECT_EQ(picker->selectedRow(2), -1);
}

// Both lines are 0.5 points high and as wide as the picker: one at the band's top (92), and one
// ending at its bottom (92 + 32 - 0.5 = 123.5).
TEST_F(PickerViewTest, SelectionIndicatorFramesTheBand) {
  picker->setShowsSelectionIndicator(true);
  picker->layoutIfNeeded();
  int lines = 0;
  for (auto& v : picker->subviews()) {
    if (v->frame() == gfx::Rect{0, 92, 320, 0.5} || v->frame() == gfx::Rect{0, 123.5, 320, 0.5}) ++lines;
  }
  EXPECT_EQ(lines, 2);
}

}  // namespace
}  // namespace ui
