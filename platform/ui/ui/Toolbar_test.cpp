/*
 * Tests Toolbar as a 320 by 44 bar in a visible window. Items are built from system items, spaces
 * and custom views, and the tests check the frames, colours and fonts of the views the bar makes
 * for them, that taps reach the item actions, and that a changed item is rebuilt.
 */
#include "ui/Toolbar.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

class ToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window->addSubview(bar);
    window->makeKeyAndVisible();
  }
  std::shared_ptr<BarButtonItem> fixed(double width) {
    auto item = BarButtonItem::systemItem(BarButtonSystemItem::FixedSpace);
    item->setWidth(width);
    return item;
  }
  std::shared_ptr<BarButtonItem> flexible() { return BarButtonItem::systemItem(BarButtonSystemItem::FlexibleSpace); }

  // Members initialise in declaration order, so the manual clock is in place before the bar and
  // window exist.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<Toolbar> bar = std::make_shared<Toolbar>(gfx::Rect{0, 100, 320, 44});
  std::shared_ptr<Window> window = std::make_shared<Window>();
  std::vector<std::string> actions;
};

TEST_F(ToolbarTest, SystemItemsCarryTheSystemTitles) {
  auto done = BarButtonItem::systemItem(BarButtonSystemItem::Done);
  auto cancel = BarButtonItem::systemItem(BarButtonSystemItem::Cancel);
  EXPECT_EQ(done->title(), "完成");
  EXPECT_EQ(done->style(), BarButtonItemStyle::Done);
  EXPECT_EQ(cancel->title(), "取消");
  EXPECT_EQ(cancel->style(), BarButtonItemStyle::Plain);
}

TEST_F(ToolbarTest, SpacesSpreadTheItems) {
  auto cancel = BarButtonItem::systemItem(BarButtonSystemItem::Cancel, [&](BarButtonItem&) { actions.push_back("cancel"); });
  auto done = BarButtonItem::systemItem(BarButtonSystemItem::Done, [&](BarButtonItem&) { actions.push_back("done"); });
  auto custom = std::make_shared<BarButtonItem>(std::make_shared<View>(gfx::Rect{0, 0, 100, 21}));
  // The title buttons are 50 wide. With a fixed 10 on each side the flexible space takes 320 − 120
  // = 200, putting done at 10 + 50 + 200 = 260; without them it takes 220 and done sits at 270.
  struct Case {
    std::vector<std::shared_ptr<BarButtonItem>> items;
    gfx::Rect cancel, done;
  } cases[] = {
      {{fixed(10), cancel, flexible(), done, fixed(10)}, {10, 0, 50, 44}, {260, 0, 50, 44}},
      {{cancel, flexible(), done}, {0, 0, 50, 44}, {270, 0, 50, 44}},
      // Two flexible spaces share what the title view leaves: (320 - 200) / 2 each.
      {{cancel, flexible(), custom, flexible(), done}, {0, 0, 50, 44}, {270, 0, 50, 44}},
  };
  for (auto& c : cases) {
    bar->setItems(c.items);
    // Views are made in setItems, but only layout sets their frames, so layout runs before the
    // frames are read.
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->viewForItem(*cancel)->frame(), c.cancel);
    EXPECT_EQ(bar->viewForItem(*done)->frame(), c.done);
  }
  // From the last case: 320 − 200 leaves 60 per flexible space, so the custom view sits at x = 50
  // + 60 = 110, centred at (44 − 21) / 2 = 11.5.
  EXPECT_EQ(bar->viewForItem(*custom)->frame(), (gfx::Rect{110, 11.5, 100, 21}));

  // Taps go through hit testing to the buttons made for the last case, and each runs only its own
  // item's action.
  TouchDriver::tap(*bar->viewForItem(*done));
  TouchDriver::tap(*bar->viewForItem(*cancel));
  EXPECT_EQ(actions, (std::vector<std::string>{"done", "cancel"}));

  // A custom button keeps its height too.
  auto customButton = std::make_shared<BarButtonItem>(Button::make(ButtonType::Custom, {0, 0, 60, 30}));
  bar->setItems({flexible(), customButton});
  bar->layoutIfNeeded();
  // The one flexible space takes 320 − 60 = 260, and the 30-high button is centred at (44 − 30) /
  // 2 = 7.
  EXPECT_EQ(bar->viewForItem(*customButton)->frame(), (gfx::Rect{260, 7, 60, 30}));
}

TEST_F(ToolbarTest, AStyleColoursTheBarUntilABackgroundColourIsSet) {
  EXPECT_EQ(bar->barStyle(), BarStyle::Default);
  EXPECT_EQ(bar->backgroundColor(), gfx::Color::rgb(248, 248, 248));
  bar->setBarStyle(BarStyle::BlackTranslucent);
  EXPECT_EQ(bar->backgroundColor(), gfx::Color::black());
  bar->setBackgroundColor(gfx::Color::rgb(55, 55, 55));
  EXPECT_EQ(bar->barStyle(), BarStyle::BlackTranslucent);
  EXPECT_EQ(bar->backgroundColor(), gfx::Color::rgb(55, 55, 55));
}

TEST_F(ToolbarTest, TitleColourAndFontComeFromTheItem) {
  auto cancel = BarButtonItem::systemItem(BarButtonSystemItem::Cancel);
  auto done = BarButtonItem::systemItem(BarButtonSystemItem::Done);
  done->setTintColor(gfx::Color::rgb(70, 183, 137));
  gfx::TextAttributes attributes;
  attributes.font = gfx::Font::systemFont(18);
  attributes.color = gfx::Color::rgb(1, 2, 3);
  cancel->setTitleTextAttributes(attributes);
  bar->setItems({cancel, flexible(), done});
  auto cancelButton = std::dynamic_pointer_cast<Button>(bar->viewForItem(*cancel));
  auto doneButton = std::dynamic_pointer_cast<Button>(bar->viewForItem(*done));
  ASSERT_TRUE(cancelButton && doneButton);
  // Cancel takes colour and font from its attributes; done has no attributes, so it takes its tint
  // as title colour and the bold font of the Done style.
  EXPECT_EQ(cancelButton->currentTitleColor(), gfx::Color::rgb(1, 2, 3));
  EXPECT_EQ(cancelButton->titleLabel()->font(), gfx::Font::systemFont(18));
  EXPECT_EQ(doneButton->currentTitleColor(), gfx::Color::rgb(70, 183, 137));
  EXPECT_EQ(doneButton->titleLabel()->font(), gfx::Font::boldSystemFont(17));
  // Index 1 is the flexible space, which has no view.
  EXPECT_FALSE(bar->viewForItem(*bar->items()[1]));
}

TEST_F(ToolbarTest, AChangedItemIsShownAgain) {
  auto cancel = BarButtonItem::systemItem(BarButtonSystemItem::Cancel);
  bar->setItems({cancel});
  // The title change runs the item's change handler, so the bar rebuilds, and the button read back
  // afterwards shows the new title.
  cancel->setTitle("关闭");
  auto button = std::dynamic_pointer_cast<Button>(bar->viewForItem(*cancel));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->currentTitle(), "关闭");
}

}  // namespace
}  // namespace ui
