/*
 * Checks that a dismiss block runs once with the pressed index and that blocks stay with their own
 * alert.
 */
#include "core/util/AlertView+SimCategory.h"

#include <gtest/gtest.h>

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/TouchDriver.h"

namespace {

using namespace std::chrono_literals;

TEST(AlertViewSimCategoryTest, DismissBlockRunsOnceWithThePressedIndex) {
  fnd::ManualClock& clock = fnd::useManualClock();
  auto alert = std::make_shared<ui::AlertView>("提示", "确定退出吗？", std::weak_ptr<ui::AlertViewDelegate>(),
                                               "取消", std::vector<std::string>{"退出"});
  std::vector<int> pressed;
  setDidmissBlock(*alert, [&](int index) { pressed.push_back(index); });
  EXPECT_TRUE(didmissBlock(*alert));
  alert->show();
  // A real tap on button 1 goes through the shared delegate; the clock advance precedes the check.
  ui::TouchDriver::tap(*alert->buttonAtIndex(1));
  clock.advance(1s);
  EXPECT_EQ(pressed, std::vector<int>{1});
  EXPECT_FALSE(didmissBlock(*alert));
  // Asked again, the handler finds no block.
  alert->delegate()->clickedButtonAtIndex(*alert, 0);
  EXPECT_EQ(pressed, std::vector<int>{1});
}

TEST(AlertViewSimCategoryTest, BlocksBelongToTheirOwnAlert) {
  auto first = std::make_shared<ui::AlertView>("", "", std::weak_ptr<ui::AlertViewDelegate>(), "好的");
  auto second = std::make_shared<ui::AlertView>("", "", std::weak_ptr<ui::AlertViewDelegate>(), "好的");
  std::vector<std::string> calls;
  setDidmissBlock(*first, [&](int index) { calls.push_back("first " + std::to_string(index)); });
  setDidmissBlock(*second, [&](int index) { calls.push_back("second " + std::to_string(index)); });
  // Calling the second alert first shows that dispatch follows the alert passed in, not the order
  // the blocks were set.
  second->delegate()->clickedButtonAtIndex(*second, 0);
  first->delegate()->clickedButtonAtIndex(*first, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"second 0", "first 0"}));
}

}  // namespace
