/*
 * Tests the picker panel on a 320-wide iPhone 5 screen: how the blocks shape its columns, the
 * order of its callbacks when toolbar buttons are tapped, and the toolbar items for each system
 * version. show gives the panel its full 260-pt height in a visible window, so that taps and
 * layout work.
 */
#include "kit/SimPickerView.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Toolbar.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

class SimPickerViewTest : public ::testing::Test {
 protected:
  // The screen's width sets the width that initWithTitle gives the panel.
  void SetUp() override { ui::Screen::setMain(ui::ScreenClass::iPhone5); }
  void show(const std::shared_ptr<SimPickerView>& panel) {
    panel->setFrame({0, 308, 320, 260});
    window->addSubview(panel);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
  }
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

TEST_F(SimPickerViewTest, ColumnsComeFromTheBlocks) {
  auto panel = SimPickerView::initWithTitle("");
  // The panel's height is 44 for the toolbar plus 216 for the wheel.
  EXPECT_EQ(panel->frame(), (gfx::Rect{0, 0, 320, 260}));
  EXPECT_EQ(panel->pickerView()->numberOfComponents(), 0u);  // no blocks

  auto other = SimPickerView::initWithTitle("");
  other->setNumberOfCol([] { return 2; });
  other->setNumberOfRowForCol([](long col) { return col == 0 ? 3 : 5; });
  other->setContentForColWithRow([](long col, long row) { return std::to_string(col) + "-" + std::to_string(row); });
  other->pickerView()->reloadAllComponents();
  EXPECT_EQ(other->pickerView()->numberOfComponents(), 2u);
  // Two 60-wide columns with a 4-pt gap take 124 pt, centred in 320: (320 − 124) / 2 = 98, and the
  // second starts at 98 + 60 + 4 = 162.
  EXPECT_EQ(other->pickerView()->rectForComponent(0), (gfx::Rect{98, 0, 60, 216}));
  EXPECT_EQ(other->pickerView()->rectForComponent(1), (gfx::Rect{162, 0, 60, 216}));
  EXPECT_EQ(other->pickerView()->numberOfRows(1), 5u);
  other->scrollToRows({2, 4}, false);
  EXPECT_EQ(other->selectedRows(), (std::vector<long>{2, 4}));
  EXPECT_EQ(other->selectedContents(), (std::vector<std::string>{"0-2", "1-4"}));
  other->setContentForColWithRow({});
  EXPECT_EQ(other->selectedContents(), (std::vector<std::string>{"", ""}));
}

TEST_F(SimPickerViewTest, DoneRunsTheSelectionThenTheFinishAndCancelRunsNeither) {
  // With a title on a modern system there are 7 items, spacer, Cancel, flex, title, flex, Done,
  // spacer, so Cancel is item 1 and Done is item 5.
  auto panel = SimPickerView::initWithTitle("选择年级");
  std::vector<std::string> calls;
  panel->setNumberOfCol([] { return 1; });
  panel->setNumberOfRowForCol([](long) { return 6; });
  panel->setContentForColWithRow([](long, long row) { return std::to_string(row + 1) + "年级"; });
  panel->setSelecteBlock([&](SimPickerView& p) { calls.push_back("select " + p.selectedContents()[0]); });
  panel->setFinishBlock([&](SimPickerView&) { calls.push_back("finish"); });
  panel->setCancelBlock([&] { calls.push_back("cancel"); });
  show(panel);
  const auto& items = panel->toolbar()->items();
  ui::TouchDriver::tap(*panel->toolbar()->viewForItem(*items[1]));  // Cancel
  EXPECT_EQ(calls, (std::vector<std::string>{"cancel"}));
  // Row 2 reads "3年级" because of row + 1. The user selection runs the selection block once and
  // Done runs it again, which is why it appears twice.
  panel->pickerView()->userSelectRow(2, 0);
  ui::TouchDriver::tap(*panel->toolbar()->viewForItem(*items[5]));  // Done
  EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "select 3年级", "select 3年级", "finish"}));
  // Done leaves the panel in place; taking it away is up to the caller.
  EXPECT_TRUE(panel->superview());
}

// The toolbar's items follow the system version, read once per process.
struct ItemsCase {
  const char* version;
  const char* title;
  std::size_t items;
  gfx::Rect cancel;
  gfx::Rect done;
  double titleX;  // negative: no title item
};

class SimPickerViewItemsFreshProcessTest : public SimPickerViewTest, public ::testing::WithParamInterface<ItemsCase> {};

TEST_P(SimPickerViewItemsFreshProcessTest, ToolbarItems) {
  const auto& c = GetParam();
  ui::Screen::main().setSystemVersion(c.version);
  auto panel = SimPickerView::initWithTitle(c.title);
  show(panel);
  const auto& items = panel->toolbar()->items();
  ASSERT_EQ(items.size(), c.items);
  EXPECT_EQ(panel->toolbar()->backgroundColor(), gfx::Color::rgb(244, 244, 244));
  std::shared_ptr<ui::View> cancel, done, title;
  for (auto& item : items) {
    if (item->systemItemKind() == ui::BarButtonSystemItem::Cancel) cancel = panel->toolbar()->viewForItem(*item);
    if (item->systemItemKind() == ui::BarButtonSystemItem::Done) done = panel->toolbar()->viewForItem(*item);
    if (item->customView()) title = item->customView();
  }
  ASSERT_TRUE(cancel && done);
  EXPECT_EQ(cancel->frame(), c.cancel);
  EXPECT_EQ(done->frame(), c.done);
  // Only 9.3 adds the trailing 10-pt spacer.
  EXPECT_EQ(items.back()->systemItemKind() == ui::BarButtonSystemItem::FixedSpace, std::string(c.version) == "9.3");
  if (c.titleX < 0) {
    EXPECT_FALSE(title);
  } else {
    ASSERT_TRUE(title);
    EXPECT_EQ(title->frame().origin.x, c.titleX);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(title)->textColor(), gfx::Color::rgb(102, 102, 102));
  }
}

// On 9.3 the spacers put Cancel at 10 and Done at 320 − 10 − 50 = 260. On 6.1 they sit at 0 and
// 270. The title adds two items and lands at x 132 in both.
INSTANTIATE_TEST_SUITE_P(
    Versions, SimPickerViewItemsFreshProcessTest,
    ::testing::Values(ItemsCase{"9.3", "", 5, {10, 0, 50, 44}, {260, 0, 50, 44}, -1},
                      ItemsCase{"9.3", "选择年级", 7, {10, 0, 50, 44}, {260, 0, 50, 44}, 132},
                      ItemsCase{"6.1", "", 3, {0, 0, 50, 44}, {270, 0, 50, 44}, -1},
                      ItemsCase{"6.1", "选择年级", 5, {0, 0, 50, 44}, {270, 0, 50, 44}, 132}),
    [](const auto& info) {
      // Names come from the version's first digit and from whether the title is empty.
      return std::string(info.param.version[0] == '9' ? "System9" : "System6") +
             (*info.param.title ? "Titled" : "Untitled");
    });

}  // namespace
