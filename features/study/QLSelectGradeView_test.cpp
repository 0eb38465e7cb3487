/*
 * Pins three things about the grade panel on an iPhone 6 screen: its layout, its colouring of the
 * current grade, and how it reports taps. Each test starts from a freshly made and laid-out panel,
 * and reads rows back through its table view as grade cells.
 */
#include "features/study/QLSelectGradeView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/util/View+SimCategory.h"
#include "features/study/QLSelectGradeCell.h"
#include "fnd/Clock.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

const gfx::Color kSelectGradeBlue = gfx::Color::rgb(39, 184, 244);

class QLSelectGradeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    panel = QLSelectGradeView::init();
    panel->layoutIfNeeded();
  }

  // Casts the table's cell to the grade cell; a cell of another class gives a null pointer, which
  // the layout test asserts against.
  std::shared_ptr<QLSelectGradeCell> gradeRow(std::size_t row) {
    return std::dynamic_pointer_cast<QLSelectGradeCell>(panel->tableView()->cellForRow({0, row}));
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<QLSelectGradeView> panel;
};

TEST_F(QLSelectGradeViewTest, AnArrowOverSixRowsThatFillTheListWithoutScrolling) {
  // The 8-point arrow on top, the 300-point list under it.
  EXPECT_EQ(panel->frame(), (gfx::Rect{0, 0, 290, 308}));
  // The 16-point arrow is centred over the 290-point width: (290 − 16) ÷ 2 = 137.
  EXPECT_EQ(panel->arrowImageView()->frame(), (gfx::Rect{137, 0, 16, 8}));
  EXPECT_EQ(panel->tableView()->frame(), (gfx::Rect{0, 8, 290, 300}));
  EXPECT_FALSE(panel->tableView()->isScrollEnabled());
  ASSERT_EQ(panel->tableView()->numberOfRows(0), 6u);
  // Six 50-point rows: the last starts at 5 × 50 = 250 and ends exactly at the list's 300, so
  // nothing is left to scroll.
  EXPECT_EQ(panel->tableView()->rectForRow({0, 5}), (gfx::Rect{0, 250, 290, 50}));
  EXPECT_EQ(panel->tableView()->contentSize().height, 300);
  const std::vector<std::string> titles = {"一年级", "二年级", "三年级", "四年级", "五年级", "六年级"};
  for (std::size_t row = 0; row < 6; ++row) {
    auto cell = gradeRow(row);
    ASSERT_TRUE(cell);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->textLabel()->text(), titles[row]);
    // Three 14-point characters, 42 wide and 19.6 (fitted up to 20) high, centred in the row.
    EXPECT_EQ(cell->textLabel()->frame(), (gfx::Rect{124, 15, 42, 20}));
  }
}

TEST_F(QLSelectGradeViewTest, OnlyTheCurrentGradesRowIsBlue) {
  // 6 and −1 lie outside 0 … 5 and must leave every row uncoloured.
  for (std::int64_t index : {0, 2, 5, 6, -1}) {
    SCOPED_TRACE(index);
    panel->setGradeIndex(index);
    for (std::size_t row = 0; row < 6; ++row) {
      const bool current = static_cast<std::int64_t>(row) == index;
      EXPECT_EQ(gradeRow(row)->isSelected(), current) << row;
      // Rows other than the current one keep the dark grey 51, 51, 51 text.
      EXPECT_EQ(gradeRow(row)->textLabel()->textColor(), current ? kSelectGradeBlue : gfx::Color::rgb(51, 51, 51));
    }
  }
}

TEST_F(QLSelectGradeViewTest, ATappedRowGoesToTheBlockEvenWhenItIsTheCurrentOne) {
  std::vector<std::int64_t> picked;
  panel->setSelectGradeBlock([&picked](std::int64_t row) { picked.push_back(row); });
  panel->setGradeIndex(2);
  // Row 2 is the current grade yet still reaches the block, and the table keeps no selection
  // afterwards.
  for (std::size_t row : {2u, 4u, 0u}) panel->tableView()->cellWasTapped(*gradeRow(row));
  EXPECT_EQ(picked, (std::vector<std::int64_t>{2, 4, 0}));
  EXPECT_FALSE(panel->tableView()->indexPathForSelectedRow());
}

}  // namespace
