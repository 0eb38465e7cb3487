/*
 * Shows action sheets in a window on the iPhone5 screen class (320 by 568 points) and checks their
 * layout, which labels become rows, what row and backdrop taps report and when the sheet leaves,
 * the sweep that closes every sheet, and the colours a cell takes from its style. A manual clock
 * runs the animations, and showSheet logs each selected index and each dismissal into events,
 * which the tests compare.
 */
#include "kit/QLActionSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fnd/Clock.h"
#include "gfx/Image.h"
#include "kit/QLActionSheetCell.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

class QLActionSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone5);
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
  }
  // A title goes in only when it is non-empty; every label gets style 0 and the one dismiss flag.
  // The 0.2 s advance ends the coming-in, so frames and hit areas are read with the sheet at rest.
  std::shared_ptr<QLActionSheet> showSheet(const std::string& title, std::vector<fnd::Json> labels,
                                           bool dismissRows = true) {
    auto sheet = QLActionSheet::showWithItemBlock(
        [&](QLActionSheetItemsProtocol& items) {
          if (!title.empty()) items.addItemsTitle(title);
          for (const auto& label : labels) items.addItemWithLabelText(label, 0, dismissRows);
        },
        [this](long index) { events.push_back("selected " + std::to_string(index)); },
        [this] { events.push_back("dismissed"); });
    clock.advance(fnd::Seconds(0.2));
    return sheet;
  }
  // A row scrolled out has no cell: cellForRow then gives null (see AReusedCellLosesTheMark).
  std::shared_ptr<QLActionSheetCell> actionSheetCell(QLActionSheet& sheet, std::size_t row) {
    return std::static_pointer_cast<QLActionSheetCell>(
        sheet.selectionTableView()->cellForRow(ui::IndexPath::forRow(row, 0)));
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window;
  std::vector<std::string> events;
};

// Panel height is title plus table, and its top is 568 minus that: 47 + 168 = 215 at 353, 47 + 222
// = 269 at 299, 0 + 114 at 454. Six rows stop at 222, one 54-point row more than three, and
// scroll; with no title the table starts at 0 with a 10-point top inset.
TEST_F(QLActionSheetTest, PanelHeights) {
  struct Case {
    const char* name;
    const char* title;
    int rows;
    gfx::Rect titleView;
    gfx::Rect table;
    double topInset;
    bool scrolls;
    gfx::Rect panel;  // at rest, at the bottom of the 568-pt window
  } cases[] = {
      // One 15-pt line of Chinese is 21 high, with 13 above and below.
      {"three rows with a title", "选择来源", 3, {0, 0, 320, 47}, {0, 47, 320, 168}, 0, false, {0, 353, 320, 215}},
      {"six rows", "选择来源", 6, {0, 0, 320, 47}, {0, 47, 320, 222}, 0, true, {0, 299, 320, 269}},
      {"no title", "", 2, {0, 0, 320, 0}, {0, 0, 320, 114}, 10, false, {0, 454, 320, 114}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<fnd::Json> labels;
    for (int i = 0; i < c.rows; ++i) labels.push_back("选项" + std::to_string(i));
    auto sheet = showSheet(c.title, labels);
    EXPECT_EQ(sheet->frame(), (gfx::Rect{0, 0, 320, 568}));
    EXPECT_EQ(sheet->titleView()->isHidden(), std::string(c.title).empty());
    EXPECT_EQ(sheet->titleView()->frame(), c.titleView);
    EXPECT_EQ(sheet->selectionTableView()->frame(), c.table);
    EXPECT_EQ(sheet->selectionTableView()->contentInset().top, c.topInset);
    EXPECT_EQ(sheet->selectionTableView()->isScrollEnabled(), c.scrolls);
    EXPECT_EQ(sheet->containerView()->frame(), c.panel);
    EXPECT_EQ(sheet->backgroundView()->backgroundColor(), gfx::Color::black().withAlpha(0.4));
    sheet->removeFromSuperview();
  }
}

// 42 and null are not strings and add no row: two of the four remain, and the second string sits
// at index 1 in both the items and cell 1.
TEST_F(QLActionSheetTest, NonStringLabelsAreDropped) {
  auto sheet = showSheet("", {"拍照", 42, nullptr, "相册"});
  ASSERT_EQ(sheet->items().count(), 2);
  EXPECT_EQ(sheet->items().itemsArray()[1].labelText, "相册");
  EXPECT_EQ(actionSheetCell(*sheet, 1)->itemButton()->titleForState(ui::ControlStateNormal), "相册");
}

TEST_F(QLActionSheetTest, ARowRunsTheSelectedBlockAndClosesOnlyWhenItShould) {
  auto sheet = showSheet("", {"留下", "关闭"}, false);
  ui::TouchDriver::tap(*actionSheetCell(*sheet, 1)->itemButton());
  clock.advance(fnd::Seconds(1));
  EXPECT_EQ(events, std::vector<std::string>{"selected 1"});
  EXPECT_EQ(sheet->superview(), window) << "a row that does not dismiss leaves the sheet open";

  events.clear();
  // Stacked over the first sheet, which is still open. Its dismissing row reports at once, leaves
  // only when its 0.2 s way out ends, and calls no dismissal block.
  auto closing = showSheet("", {"拍照", "相册"}, true);
  ui::TouchDriver::tap(*actionSheetCell(*closing, 0)->itemButton());
  EXPECT_EQ(closing->superview(), window) << "leaves at the end of the animation";
  clock.advance(fnd::Seconds(0.2));
  EXPECT_EQ(closing->superview(), nullptr);
  EXPECT_TRUE(closing->isHidden());
  EXPECT_EQ(events, std::vector<std::string>{"selected 0"}) << "no dismiss block for a row";
}

TEST_F(QLActionSheetTest, BackdropTapDismissesAndPanelTapDoesNothing) {
  auto sheet = showSheet("选择来源", {"拍照", "相册"});
  // Panel top 568 - (47 + 114) = 407; the title line is at 407..454.
  ui::TouchDriver::tapAt({160, 420});
  ui::TouchDriver::tapAt({5, 480}) ;  // beside the buttons, which start 15 in
  // Taps on the title line and in the 15-point margin beside the buttons land on the panel, not
  // the backdrop: nothing is reported and nothing closes.
  clock.advance(fnd::Seconds(1));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(sheet->superview(), window);

  // Above the panel top at 407 is backdrop: the dismissal block runs at once, and 0.2 s later the
  // sheet is gone, its panel slid down to 568.
  ui::TouchDriver::tapAt({160, 100});
  EXPECT_EQ(events, std::vector<std::string>{"dismissed"});
  clock.advance(fnd::Seconds(0.2));
  EXPECT_EQ(sheet->superview(), nullptr);
  EXPECT_EQ(sheet->containerView()->frame().origin.y, 568);
}

TEST_F(QLActionSheetTest, ClosingAllTakesEverySheetAwayAtOnceChoosingNothing) {
  auto period = showSheet("", {"本周", "本月"});
  auto head = showSheet("更换头像", {"拍照", "相册"});
  auto closing = showSheet("", {"删除我的评论"});
  ui::TouchDriver::tapAt({160, 100});  // the top sheet's backdrop: it starts to leave
  // Drops the leaving sheet's dismissal, so the log holds only what follows the sweep.
  events.clear();

  QLActionSheet::dismissAll();
  // All three leave at once, the leaving one too; a second later its way out has reported nothing
  // and put nothing back.
  for (const auto& sheet : {period, head, closing}) {
    EXPECT_EQ(sheet->window(), nullptr);
    EXPECT_TRUE(sheet->isHidden());
  }
  EXPECT_TRUE(window->subviews().empty());
  clock.advance(fnd::Seconds(1));
  EXPECT_TRUE(events.empty()) << "neither a choice nor a dismissal";
  EXPECT_TRUE(window->subviews().empty());

  auto next = showSheet("", {"拍照"});
  EXPECT_EQ(next->superview(), window) << "a sheet shown afterwards shows";
}

// Style 3 marks the first of nine rows; no dismissal block is given.
TEST_F(QLActionSheetTest, AReusedCellLosesTheMark) {
  auto sheet = QLActionSheet::showWithItemBlock(
      [](QLActionSheetItemsProtocol& items) {
        items.addItemWithLabelText("全部", 3, true);
        for (int i = 1; i < 9; ++i) items.addItemWithLabelText("第" + std::to_string(i) + "周", 0, true);
      },
      {});
  clock.advance(fnd::Seconds(0.2));
  auto marked = actionSheetCell(*sheet, 0);
  auto markedBackground = marked->itemButton()->backgroundImageForState(ui::ControlStateNormal);
  // Inside the border, at the scale of the screen.
  EXPECT_EQ(markedBackground->pixelColor(40, 40), gfx::Color::rgb(225, 245, 253));
  EXPECT_EQ(marked->itemButton()->titleColorForState(ui::ControlStateNormal), gfx::Color::rgb(51, 51, 51));

  // Scrolling by five 54-point rows (270) takes row 0 out and frees its marked cell for reuse;
  // every visible cell must show the plain white background.
  sheet->selectionTableView()->setContentOffset({0, 54 * 5});
  sheet->selectionTableView()->layoutIfNeeded();
  for (const auto& cell : sheet->selectionTableView()->visibleCells()) {
    auto sheetCell = std::static_pointer_cast<QLActionSheetCell>(cell);
    SCOPED_TRACE(sheetCell->sheetItem().labelText);
    EXPECT_EQ(sheetCell->itemButton()->backgroundImageForState(ui::ControlStateNormal)->pixelColor(40, 40),
              gfx::Color::whiteColor());
  }
  EXPECT_EQ(sheet->selectionTableView()->cellForRow(ui::IndexPath::forRow(0, 0)), nullptr) << "scrolled out";
}

// A cell made on its own: its button spans 320 less 15 on each side, so it is 290 wide and 45
// high.
TEST(QLActionSheetCellTest, StylesColourTheTitle) {
  ui::Screen::setMain(ui::ScreenClass::iPhone5);
  struct Case {
    unsigned style;
    gfx::Color title;
  } cases[] = {{0, gfx::Color::rgb(51, 51, 51)}, {1, gfx::Color::rgb(255, 59, 48)}, {2, gfx::Color::rgb(39, 184, 244)},
               {7, gfx::Color::rgb(39, 184, 244)}};  // 7: left as the row before had it
  auto cell = QLActionSheetCell::make("id");
  EXPECT_EQ(cell->itemButton()->frame(), (gfx::Rect{15, 0, 290, 45}));
  // One cell takes the styles in order. Style 7 sets no colour, so it keeps style 2's blue, which
  // ties its expectation to the case before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    cell->setSheetItem({"相册", c.style, true});
    EXPECT_EQ(cell->itemButton()->titleColorForState(ui::ControlStateNormal), c.title);
  }
}

}  // namespace
