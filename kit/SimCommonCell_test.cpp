/*
 * Checks the look and layout of SimCommonCell rows: the fonts and colours set on creation, how
 * frameBaseFrame merges a custom frame or an offset into the standard title frame, where
 * hairlines, badge dot, detail and accessory land, and how the screen class moves the image and
 * title. Each fixture test starts on the iPhone 5 screen, builds a titled row through the helper
 * and forces layout with layoutIfNeeded before reading frames. Frames with halves are compared
 * within 0.01; whole-point frames are compared exactly.
 */
#include "kit/SimCommonCell.h"

#include <gtest/gtest.h>

#include "gfx/Image.h"
#include "kit/QLBaseTableViewCell.h"
#include "kit/SimBadgeView.h"
#include "kit/SimLineView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

// Compares each component within 0.01 pt, so frames with halves such as 43.5 or 11.5 still pass
// after floating-point arithmetic; `what` labels the failing case.
void expectCellRect(const gfx::Rect& actual, const gfx::Rect& expected, const std::string& what = {}) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 0.01) << what;
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 0.01) << what;
  EXPECT_NEAR(actual.size.width, expected.size.width, 0.01) << what;
  EXPECT_NEAR(actual.size.height, expected.size.height, 0.01) << what;
}

// 320 × 44 rows on an iPhone 5.
class SimCommonCellTest : public ::testing::Test {
 protected:
  // Runs before every fixture test, so each one starts on the 320-pt iPhone 5 screen that the
  // expected frames are worked out for.
  void SetUp() override { ui::Screen::setMain(ui::ScreenClass::iPhone5); }
  // A row with reuse identifier "row" and a two-character title, in Default style unless another
  // style is asked for.
  static std::shared_ptr<SimCommonCell> titled(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default) {
    auto cell = SimCommonCell::initWithStyle(style, "row");
    cell->textLabel()->setText("标题");
    return cell;
  }
};

TEST_F(SimCommonCellTest, CreationFixesTheLook) {
  // Built through the QLBaseTableViewCell template argument, so the defaults checked below are
  // shown to hold for that class as well.
  auto cell = SimCommonCell::initWithStyle<QLBaseTableViewCell>(ui::TableViewCellStyle::Value1, "row");
  EXPECT_EQ(cell->backgroundColor(), gfx::Color::clear());
  EXPECT_FALSE(cell->backgroundView());
  EXPECT_EQ(cell->textLabel()->font().pointSize(), 16);
  EXPECT_EQ(cell->textLabel()->textColor(), gfx::Color::rgb(102, 102, 102));
  EXPECT_EQ(cell->detailTextLabel()->font().pointSize(), 15);
  EXPECT_EQ(cell->detailTextLabel()->textColor(), gfx::Color::rgb(170, 170, 170));
  // -1 is the default inset; as the hairline test shows, lines then start at the title's x.
  EXPECT_EQ(cell->lineOffX(), -1);
  EXPECT_TRUE(cell->enable());
  cell->setIndexPath(ui::IndexPath::forRow(3, 1));
  EXPECT_EQ(cell->indexPath(), ui::IndexPath::forRow(3, 1));
}

TEST_F(SimCommonCellTest, FrameRules) {
  // A positive custom component replaces the base one: x 20 replaces 15, while the zero y, width
  // and height keep 0, 290 and 44.
  EXPECT_EQ(SimCommonCell::frameBaseFrame(gfx::Rect{15, 0, 290, 44}, gfx::Rect{20, 0, 0, 0}),
            (gfx::Rect{20, 0, 290, 44}));
  // Zero or negative components keep the base: x -5 and width -1 fall back to 15 and 290, while y
  // 3 and height 30 are taken.
  EXPECT_EQ(SimCommonCell::frameBaseFrame(gfx::Rect{15, 0, 290, 44}, gfx::Rect{-5, 3, -1, 30}),
            (gfx::Rect{15, 3, 290, 30}));
  // A point is added to the base origin as an offset: 15 - 2 = 13 and 0 + 4 = 4, with the size
  // unchanged.
  EXPECT_EQ(SimCommonCell::frameBaseFrame(gfx::Rect{15, 0, 290, 44}, gfx::Point{-2, 4}), (gfx::Rect{13, 4, 290, 44}));

  // The standard layout puts the title at (15, 0, 290, 44); a custom x moves only x.
  auto custom = titled();
  custom->setTextLbCustomFrame({20, 0, 0, 0});
  custom->layoutIfNeeded();
  EXPECT_EQ(custom->textLabel()->frame(), (gfx::Rect{20, 0, 290, 44}));

  // An offset is applied once and the moved frame then stays, whatever the height does.
  auto offset = titled();
  offset->setTextLbOffset({0, 4});
  offset->layoutIfNeeded();
  EXPECT_EQ(offset->textLabel()->frame(), (gfx::Rect{15, 4, 290, 44}));
  offset->setFrame({0, 0, 320, 60});
  offset->layoutIfNeeded();
  EXPECT_EQ(offset->textLabel()->frame(), (gfx::Rect{15, 4, 290, 44}));
  // The stored custom frame is already the offset result, which is why the second layout does not
  // add the 4 pt again.
  EXPECT_EQ(offset->textLbCustomFrame(), (gfx::Rect{15, 4, 290, 44}));
}

TEST_F(SimCommonCellTest, HairlinesStartAtTheTitleOrTheInset) {
  // Each case pairs an inset with the x where both lines start: -1 follows the title's x of 15,
  // while 0 and 40 are used as given.
  struct Case {
    double lineOffX;
    double x;
  } cases[] = {{-1, 15}, {0, 0}, {40, 40}};
  for (const auto& c : cases) {
    auto cell = titled();
    cell->setBShowTopDivideLine(true);
    cell->setBShowBottomDivideLine(true);
    cell->setLineOffX(c.lineOffX);
    cell->layoutIfNeeded();
    std::string what = "lineOffX " + std::to_string(c.lineOffX);
    // The bottom line is 0.5 pt high and sits on the row's bottom edge: 44 - 0.5 = 43.5.
    expectCellRect(cell->bottomLine()->frame(), {c.x, 43.5, 320, 0.5}, what);
    expectCellRect(cell->topLine()->frame(), {c.x, 0, 320, 0.5}, what);
    // The bottom line is the content view's last subview, so it is drawn over everything else in
    // it.
    EXPECT_EQ(cell->contentView()->subviews().back(), cell->bottomLine()) << what;
  }
  auto cell = titled();
  cell->setBShowBottomDivideLine(true);
  // Turning the line off removes the view rather than hiding it, so bottomLine() becomes empty.
  cell->setBShowBottomDivideLine(false);
  EXPECT_FALSE(cell->bottomLine());
  EXPECT_FALSE(cell->bShowBottomDivideLine());
}

TEST_F(SimCommonCellTest, ValueOneTitleStopsBeforeItsDetail) {
  auto cell = titled(ui::TableViewCellStyle::Value1);
  cell->detailTextLabel()->setText("详情");
  // Only the width of 300 is taken from this custom frame; the detail then limits it.
  cell->setTextLbCustomFrame({0, 0, 300, 0});
  cell->layoutIfNeeded();
  // The detail fits its two 15-pt characters (30 × 21) against the right margin (305),
  // centred on the title's middle (22); the title ends 5 pt before it.
  expectCellRect(cell->detailTextLabel()->frame(), {275, 11.5, 30, 21});
  // The title width is what remains between the 15-pt left margin and the 5-pt gap before the
  // detail: 275 - 5 - 15 = 255.
  expectCellRect(cell->textLabel()->frame(), {15, 0, 255, 44});
}

TEST_F(SimCommonCellTest, BadgeDotFollowsTheSwitch) {
  auto cell = titled();
  // By the merge rules the title becomes (15, 10, 100, 24), since x 0 keeps 15; its right edge is
  // therefore 115.
  cell->setTextLbCustomFrame({0, 10, 100, 24});
  cell->setShowBadge(true);
  cell->layoutIfNeeded();
  ASSERT_TRUE(cell->badgeView());
  // Centred 6 pt after the title's right edge (115), at its top (10).
  EXPECT_EQ(cell->badgeView()->frame(), (gfx::Rect{118, 7, 6, 6}));
  EXPECT_EQ(cell->badgeView()->superview(), cell->contentView());
  auto dot = cell->badgeView();
  // Turning the badge off and laying out again takes the dot out of the content view and clears
  // the cell's reference to it.
  cell->setShowBadge(false);
  cell->layoutIfNeeded();
  EXPECT_FALSE(cell->badgeView());
  EXPECT_FALSE(dot->superview());
}

TEST_F(SimCommonCellTest, SwitchesSetTouchesAndSelectionLook) {
  auto cell = titled();
  cell->setEnable(false);
  EXPECT_FALSE(cell->isUserInteractionEnabled());
  EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
  // The select effect brings back the Default selection style even while the cell stays disabled.
  cell->setEnableSelectEffect(true);
  EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::Default);
  // The colour goes both to the cell and to a background view created for it.
  cell->setCellBgColor(gfx::Color::rgb(250, 250, 250));
  EXPECT_EQ(cell->backgroundColor(), gfx::Color::rgb(250, 250, 250));
  ASSERT_TRUE(cell->backgroundView());
  EXPECT_EQ(cell->backgroundView()->backgroundColor(), gfx::Color::rgb(250, 250, 250));
  cell->setAccessoryViewLeft(280);
  cell->showCommonAccessoryView(true);
  ASSERT_TRUE(cell->accessoryView());
  cell->layoutIfNeeded();
  // x comes from setAccessoryViewLeft; y centres the 13-pt accessory in the 44-pt row: (44 - 13) /
  // 2 = 15.5.
  EXPECT_EQ(cell->accessoryView()->frame(), (gfx::Rect{280, 15.5, 8, 13}));
  // Hiding removes the accessory view rather than keeping a hidden one.
  cell->showCommonAccessoryView(false);
  EXPECT_FALSE(cell->accessoryView());
}

// The screen class is decided once per process, so each class is a case of its own.
struct CellLayoutCase {
  // The screen class each case sets, with the image and title frames expected under it.
  ui::ScreenClass screen;
  gfx::Rect image;
  gfx::Rect title;
};

class SimCommonCellLayoutFreshProcessTest : public ::testing::TestWithParam<CellLayoutCase> {};

TEST_P(SimCommonCellLayoutFreshProcessTest, ImageAndTitleByScreenClass) {
  // The case sets its screen class before it builds or lays out anything.
  ui::Screen::setMain(GetParam().screen);
  auto cell = SimCommonCell::initWithStyle(ui::TableViewCellStyle::Default, "row");
  cell->textLabel()->setText("标题");
  // The image lays out as 20 × 20 pt and is centred vertically in the 44-pt row: (44 - 20) / 2 =
  // 12.
  cell->imageView()->setImage(gfx::Image::filled(40, 40, 2, gfx::Color::red()));
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->imageView()->frame(), GetParam().image);
  EXPECT_EQ(cell->textLabel()->frame(), GetParam().title);
}

// The phone keeps the standard layout (15 pt between image and title); the pad puts the
// title 10 pt after the image.
INSTANTIATE_TEST_SUITE_P(ScreenClasses, SimCommonCellLayoutFreshProcessTest,
                         ::testing::Values(CellLayoutCase{ui::ScreenClass::iPhone5, {15, 12, 20, 20}, {50, 0, 255, 44}},
                                           CellLayoutCase{ui::ScreenClass::iPad, {15, 12, 20, 20}, {45, 0, 255, 44}}),
                         [](const ::testing::TestParamInfo<CellLayoutCase>& info) {
                           // Names the two cases iPhone5 and iPad so each can be selected by
                           // filter.
                           return info.param.screen == ui::ScreenClass::iPad ? "iPad" : "iPhone5";
                         });

}  // namespace
