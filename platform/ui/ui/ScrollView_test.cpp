#include "ui/ScrollView.h"

#include <gtest/gtest.h>

#include <memory>

#include "fnd/Clock.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

// Two pages side by side, each a list that scrolls down: the pages' own scroll view moves
// sideways only, the lists up and down only.
class NestedScrollViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setMain(ScreenClass::iPhone6);
    window->makeKeyAndVisible();
    pages->setPagingEnabled(true);
    pages->setContentSize({750, 0});
    list->setContentSize({375, 2000});
    pages->addSubview(list);
    window->addSubview(pages);
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<Window> window = std::make_shared<Window>();
  std::shared_ptr<ScrollView> pages = std::make_shared<ScrollView>(gfx::Rect{0, 0, 375, 667});
  std::shared_ptr<ScrollView> list = std::make_shared<ScrollView>(gfx::Rect{0, 0, 375, 667});
};

TEST_F(NestedScrollViewsTest, EachDragMovesTheScrollViewThatGoesItsWay) {
  struct Case {
    const char* name;
    gfx::Point from, to;
    gfx::Point pagesOffset, listOffset;
  } cases[] = {
      {"a swipe to the left turns the page", {340, 400}, {40, 400}, {375, 0}, {0, 0}},
      {"a drag up scrolls the list", {187, 500}, {187, 300}, {0, 0}, {0, 200}},
      {"a slanting swipe, more sideways", {300, 400}, {100, 330}, {375, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pages->setContentOffset({0, 0});
    list->setContentOffset({0, 0});
    TouchDriver::drag(c.from, c.to);
    clock.advance(fnd::Seconds(1));
    EXPECT_EQ(pages->contentOffset(), c.pagesOffset);
    EXPECT_EQ(list->contentOffset(), c.listOffset);
  }
}

TEST_F(NestedScrollViewsTest, AScrollViewOfBothOrNeitherAxisTakesEveryDrag) {
  list->setContentSize({375, 667});
  list->setAlwaysBounceVertical(true);
  list->setAlwaysBounceHorizontal(true);
  EXPECT_TRUE(list->panMayBegin({100, 0}));
  EXPECT_TRUE(list->panMayBegin({0, 100}));
  list->setAlwaysBounceVertical(false);
  list->setAlwaysBounceHorizontal(false);
  EXPECT_TRUE(list->panMayBegin({100, 0}));
  EXPECT_TRUE(list->panMayBegin({0, 100}));
  list->setContentSize({375, 2000});
  EXPECT_FALSE(list->panMayBegin({100, 10}));
  EXPECT_TRUE(list->panMayBegin({10, 100}));
}

}  // namespace
}  // namespace ui
