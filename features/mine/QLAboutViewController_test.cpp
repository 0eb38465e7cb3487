/*
 * Tests the about screen on an iPhone 6 screen: each row's title, text, colour and lines, the row
 * and logo geometry, that taps do nothing, and where the legal notice sits as the table scrolls.
 * The fixture pushes the screen over a plain root on the manual clock. It advances the clock a
 * second so the push completes before any check.
 */
#include "features/mine/QLAboutViewController.h"

#include <gtest/gtest.h>

#include "features/mine/QLAboutCell.h"
#include "fnd/Clock.h"
#include "fnd-testing/TemporaryHome.h"
#include "kit/QLLine.h"
#include "kit/QLNavigationController.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

class QLAboutViewControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    navigation_ = std::make_shared<QLNavigationController>(std::make_shared<QLBaseViewController>());
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
    navigation_->pushViewController(page_, false);
    clock_.advance(1s);
  }

  // Casts the table's cell at section 0 and the given row. The result is an empty pointer when
  // that cell is not a QLAboutCell.
  std::shared_ptr<QLAboutCell> aboutCell(std::size_t row) {
    return std::dynamic_pointer_cast<QLAboutCell>(page_->tableView()->cellForRow({0, row}));
  }

  qltest::TemporaryHome home_;
  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>();
  std::shared_ptr<QLNavigationController> navigation_;
  std::shared_ptr<QLAboutViewController> page_ = std::make_shared<QLAboutViewController>();
};

TEST_F(QLAboutViewControllerTest, FourFixedRowsUnderTheLogo) {
  EXPECT_EQ(page_->title(), "关于");
  struct Row {
    const char* title;
    const char* content;
    gfx::Color contentColor;
    bool insetLine;
  };
  const gfx::Color grey = gfx::Color::rgb(144, 150, 158);
  const gfx::Color theme = gfx::Color::rgb(39, 184, 244);
  // The short version of the bundle, and the product's texts.
  const Row rows[] = {
      {"当前版本", "V2.3.0", grey, true},
      {"客服电话", "400-828-6016", theme, true},
      {"邮箱", "kf@orvane.com", theme, true},
      {"公众号", "Quillor家长", grey, false},
  };
  // Asserts the count first, so the loop below never indexes past the expected rows.
  ASSERT_EQ(page_->tableView()->numberOfRows(0), 4u);
  for (std::size_t row = 0; row < 4; ++row) {
    SCOPED_TRACE(rows[row].title);
    auto cell = aboutCell(row);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLab()->text(), rows[row].title);
    EXPECT_EQ(cell->contentLab()->text(), rows[row].content);
    EXPECT_EQ(cell->contentLab()->textColor(), rows[row].contentColor);
    EXPECT_EQ(cell->bottomLine()->isHidden(), !rows[row].insetLine);
    // The two lines are exact opposites, matching setIsShowBottomLine.
    EXPECT_EQ(cell->seperateLine()->isHidden(), rows[row].insetLine);
    // 124 of header and 18 of the grouped section's header above the first row.
    EXPECT_EQ(page_->tableView()->rectForRow({0, row}), (gfx::Rect{0, 142 + 49.0 * row, 375, 49}));
  }
}

TEST_F(QLAboutViewControllerTest, TheLogoStartsUnderTheBar) {
  // The table is inset by the bars' 64 points, so its content starts beneath them.
  EXPECT_EQ(page_->tableView()->contentInset().top, 64);
  auto logo = page_->tableView()->tableHeaderView()->subviews().front();
  // 76 × 76 in the middle of the 124-point header, the header at the bar's bottom.
  EXPECT_EQ(logo->convertRect(logo->bounds(), window_.get()), (gfx::Rect{149.5, 88, 76, 76}));
}

TEST_F(QLAboutViewControllerTest, CellLaysOutTitleValueAndLines) {
  auto cell = aboutCell(1);
  ASSERT_TRUE(cell);
  cell->layoutIfNeeded();
  // (49 - 30) / 2 = 9.5 down. The content label's right edge is 375 - 15 = 360.
  EXPECT_EQ(cell->titleLab()->frame(), (gfx::Rect{15, 9.5, 80, 30}));
  EXPECT_EQ(cell->contentLab()->frame(), (gfx::Rect{240, 9.5, 120, 30}));
  // One device pixel on a 2x screen.
  EXPECT_EQ(cell->bottomLine()->frame(), (gfx::Rect{10, 48.5, 365, 0.5}));
  EXPECT_EQ(cell->seperateLine()->frame(), (gfx::Rect{0, 48.5, 375, 0.5}));
}

TEST_F(QLAboutViewControllerTest, RowsAreInert) {
  // Taps the hotline row, one of the stressed rows, to show that even those open nothing.
  ui::TouchDriver::tap(*aboutCell(1));
  clock_.advance(1s);
  EXPECT_EQ(navigation_->topViewController(), page_);
  EXPECT_FALSE(page_->tableView()->indexPathForSelectedRow());
  // No highlight lingers after the tap either, besides no selection and no push.
  EXPECT_FALSE(aboutCell(1)->isHighlighted());
}

TEST_F(QLAboutViewControllerTest, TheLegalNoticeScrollsWithTheTable) {
  auto notice = page_->copyrightLabel();
  EXPECT_EQ(notice->text(), "Orvane 版权所有 © 2016");
  EXPECT_EQ(notice->superview(), page_->tableView());
  // 100 above the foot of the 667-point screen, centred.
  EXPECT_EQ(notice->frame().y(), 567);
  EXPECT_DOUBLE_EQ(notice->frame().midX(), 187.5);
  // Under the 64 points of bars at rest, 40 higher once the table has moved 40.
  EXPECT_EQ(notice->convertRect(notice->bounds(), window_.get()).y(), 631);
  // The offset at rest is -64, so -24 scrolls the table 40 points, and 631 - 40 = 591.
  page_->tableView()->setContentOffset({0, -24});
  EXPECT_EQ(notice->convertRect(notice->bounds(), window_.get()).y(), 591);
}

}  // namespace
