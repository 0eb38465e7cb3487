/*
 * Checks the view helpers on real views: frame setters, screen positions through a scrolled scroll
 * view, searches up and down the tree, controller lookup, attached values and tap handling, plus
 * the scroll-view and window helpers. The tap tests run on a manual clock, so each tap is followed
 * by settle() before its result is checked.
 */
#include "core/util/View+SimCategory.h"

#include <gtest/gtest.h>

#include "core/util/ScrollView+SimCategory.h"
#include "core/util/View+QLFirstResponder.h"
#include "core/util/Window+SimCategory.h"
#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "ui/Application.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/TouchDriver.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

TEST(ViewSimCategoryTest, EdgeSettersKeepTheRestOfTheFrame) {
  auto view = std::make_shared<ui::View>(gfx::Rect{10, 20, 100, 50});
  // Setting the right edge moves the view and keeps its width: 320 − 100 gives a left edge of 220.
  // Likewise bottom 100 − height 50 gives top 50.
  setRight(*view, 320);
  EXPECT_EQ(view->frame(), (gfx::Rect{220, 20, 100, 50}));
  setBottom(*view, 100);
  EXPECT_EQ(view->frame(), (gfx::Rect{220, 50, 100, 50}));
  setLeft(*view, 0);
  setTop(*view, 5);
  setWidth(*view, 40);
  setHeight(*view, 30);
  EXPECT_EQ(view->frame(), (gfx::Rect{0, 5, 40, 30}));
  // Centres keep the size: 100 − 40/2 = 80 and 100 − 30/2 = 85.
  setCenterX(*view, 100);
  setCenterY(*view, 100);
  EXPECT_EQ(view->frame(), (gfx::Rect{80, 85, 40, 30}));
  setOrigin(*view, {1, 2});
  setSize(*view, {3, 4});
  EXPECT_EQ(view->frame(), (gfx::Rect{1, 2, 3, 4}));
  // Right and bottom are origin plus size: 1 + 3 and 2 + 4.
  EXPECT_EQ(right(*view), 4);
  EXPECT_EQ(bottom(*view), 6);
  setVisible(*view, false);
  EXPECT_TRUE(view->isHidden());
  EXPECT_FALSE(visible(*view));
}

TEST(ViewSimCategoryTest, ScreenPositionsTakeOffScrollOffsets) {
  auto root = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 480});
  auto scroll = std::make_shared<ui::ScrollView>(gfx::Rect{10, 20, 300, 400});
  scroll->setContentSize({300, 1000});
  scroll->setContentOffset({0, 100});
  auto child = std::make_shared<ui::View>(gfx::Rect{5, 150, 50, 50});
  root->addSubview(scroll);
  scroll->addSubview(child);
  // Screen X adds left edges up the chain: 0 + 10 + 5 = 15. Screen Y is 20 + 150 = 170, and the
  // View form takes off the scroll view's 100 content offset, giving 70.
  EXPECT_EQ(screenX(child.get()), 15);
  EXPECT_EQ(screenY(child.get()), 170);
  EXPECT_EQ(screenViewY(child.get()), 70);
  EXPECT_EQ(screenViewX(child.get()), 15);
  EXPECT_EQ(screenFrame(*child), (gfx::Rect{15, 70, 50, 50}));
  // A null view counts as position 0.
  EXPECT_EQ(screenX(nullptr), 0);
  // The ancestor itself is not counted, so only the child and the scroll view add up. Stopping at
  // the view itself gives no offset.
  EXPECT_EQ(offsetFromView(*child, root.get()), (gfx::Point{15, 170}));
  EXPECT_EQ(offsetFromView(*child, child.get()), (gfx::Point{0, 0}));
}

TEST(ViewSimCategoryTest, SearchUpAndDown) {
  auto root = std::make_shared<ui::View>();
  auto first = std::make_shared<ui::View>();
  auto grandchild = std::make_shared<ui::ScrollView>();
  auto second = std::make_shared<ui::View>();
  root->addSubview(first);
  first->addSubview(grandchild);
  root->addSubview(second);
  // Descendants come depth first, so the grandchild comes before the second child.
  EXPECT_EQ(descendantViews(*root), (std::vector<std::shared_ptr<ui::View>>{first, grandchild, second}));
  EXPECT_EQ(descendantOrSelfWithClass<ui::ScrollView>(*root), grandchild);
  EXPECT_EQ(descendantOrSelfWithClass<ui::TextField>(*root), nullptr);
  EXPECT_EQ(ancestorOrSelfWithClass<ui::ScrollView>(*grandchild), grandchild);
  // Neither second nor root is a scroll view, so the upward search ends empty at the root.
  EXPECT_EQ(ancestorOrSelfWithClass<ui::ScrollView>(*second), nullptr);
  removeAllSubviews(*root);
  EXPECT_TRUE(root->subviews().empty());
  // Removed subviews also lose their superview link.
  EXPECT_EQ(first->superview(), nullptr);
}

TEST(ViewSimCategoryTest, ViewControllerStartsAboveTheView) {
  auto outer = std::make_shared<ui::ViewController>();
  auto inner = std::make_shared<ui::ViewController>();
  outer->view()->addSubview(inner->view());
  auto subview = std::make_shared<ui::View>();
  inner->view()->addSubview(subview);
  // The lookup starts at the superview, so the inner controller's own view yields the outer
  // controller. The outer view has no superview and yields null.
  EXPECT_EQ(viewController(*inner->view()), outer);
  EXPECT_EQ(viewController(*subview), inner);
  EXPECT_EQ(findFirstViewControllerOfClass<ui::ViewController>(*subview), inner);
  EXPECT_EQ(viewController(*outer->view()), nullptr);
}

TEST(ViewSimCategoryTest, UserInfoLivesWithTheView) {
  auto view = std::make_shared<ui::View>();
  EXPECT_FALSE(userInfo(*view).has_value());
  setUserInfo(*view, 42);
  EXPECT_EQ(std::any_cast<int>(userInfo(*view)), 42);
  // A new view made after the first is released must not see the old value.
  view.reset();
  auto other = std::make_shared<ui::View>();
  EXPECT_FALSE(userInfo(*other).has_value());
}

// A window with a text field inside a container that ends editing on taps.
class ViewTapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
    container_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 480});
    field_ = std::make_shared<ui::TextField>(gfx::Rect{20, 100, 280, 40});
    window_->addSubview(container_);
    container_->addSubview(field_);
    window_->makeKeyAndVisible();
  }
  // Past the wait for a second tap.
  void settle() { clock_.advance(fnd::Seconds(1)); }
  // Installed for each test so that settle() can move time forward by hand.
  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::View> container_;
  std::shared_ptr<ui::TextField> field_;
};

TEST_F(ViewTapTest, TapOnTheViewEndsEditingButTapOnTheFieldDoesNot) {
  tapResignFirstResponder(*container_);
  ASSERT_TRUE(field_->becomeFirstResponder());
  // The field lies at y 100–140. A tap on it must leave it editing, because the container's
  // recognizer takes only touches on the container itself.
  ui::TouchDriver::tap(*field_);
  settle();
  EXPECT_TRUE(field_->isFirstResponder());
  EXPECT_EQ(findViewThatIsFirstResponder(*container_), field_);
  // Point (160, 300) is below the field, on the container itself, so this tap ends editing.
  ui::TouchDriver::tapAt({160, 300});
  settle();
  EXPECT_FALSE(field_->isFirstResponder());
  EXPECT_EQ(findViewThatIsFirstResponder(*container_), nullptr);
}

TEST_F(ViewTapTest, TapBlockRunsOnEveryTap) {
  int taps = 0;
  setTapBlock(*container_, [&] { ++taps; });
  ASSERT_TRUE(tapBlock(*container_));
  // Both taps land outside the field. Settling after each one lets it be recognised before the
  // next tap.
  ui::TouchDriver::tapAt({160, 300});
  settle();
  ui::TouchDriver::tapAt({160, 400});
  settle();
  EXPECT_EQ(taps, 2);
}

TEST(ScrollViewSimCategoryTest, ScrollsToTheEndOrTheStart) {
  auto scroll = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, 100, 200});
  scroll->setContentInset({10, 5, 20, 15});
  scroll->setContentSize({300, 1000});
  // The bottom offset is content height minus bounds height plus the bottom inset: 1000 − 200 + 20
  // = 820. Right is 300 − 100 + 15 = 215. As the expected values show, each call also sets the
  // other axis to 0.
  scrollToBottom(*scroll, false);
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 820}));
  scrollToRight(*scroll, false);
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{215, 0}));
  scroll->setContentSize({50, 100});
  scrollToBottom(*scroll, false);
  // Content smaller than the bounds stops at minus the top or left inset. So 100 − 200 + 20 = −80
  // becomes −10, and 50 − 100 + 15 = −35 becomes −5.
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, -10}));
  scrollToRight(*scroll, false);
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{-5, 0}));
}

TEST(WindowSimCategoryTest, TopWindowIgnoresHighLevels) {
  auto normal = std::make_shared<ui::Window>();
  auto low = std::make_shared<ui::Window>();
  low->setWindowLevel(2);
  auto alert = std::make_shared<ui::Window>();
  alert->setWindowLevel(ui::WindowLevelAlert);
  // No window is shown yet, so there is no top window.
  EXPECT_EQ(getTopWindow(), nullptr);
  normal->makeKeyAndVisible();
  low->setHidden(false);
  alert->setHidden(false);
  ui::Screen::main().setSystemVersion("10.0");
  // From system 9 on, level 2 is allowed and beats the normal window, while the alert window stays
  // ignored. Below 9 only level 0 counts, so the normal window wins.
  EXPECT_EQ(getTopWindow(), low);
  ui::Screen::main().setSystemVersion("8.4");
  EXPECT_EQ(getTopWindow(), normal);
}

}  // namespace
