/*
 * Hosts a segment bar inside the system tab bar and keeps the two selections in step. A bar tap
 * arrives in segmentBarDidSelectIndex and calls setSelectedIndex. setSelectedIndex moves the bar
 * back only when the bar differs, with innerSet_ raised so the echoed callback is dropped. Every
 * layout pass strips the system bar's other subviews. The frame helpers grow the system bar to the
 * segment bar's height and fit the first subview of the view above it.
 */
#include "kit/SimBottomTabBarVC.h"

#include "fnd/Text.h"
#include "ui/NavigationController.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"

void SimBottomTabBarVC::setTabBarView(const std::shared_ptr<SimSegmentBar>& bar) {
  // Installing the same bar again skips the delegate step but still re-lays both frames.
  if (bar != tabBarView_) {
    tabBarView_ = bar;
    if (bar) bar->setDelegate(sharedAs<SimBottomTabBarVC>());
  }
  updateTabBar();
  updateContainerViewFrame();
}

void SimBottomTabBarVC::setViewControllers(std::vector<std::shared_ptr<ui::ViewController>> controllers,
                                           bool animated) {
  ui::TabBarController::setViewControllers(std::move(controllers), animated);
  // Until the view loads, this step is skipped and the layout passes do the clearing.
  if (isViewLoaded()) removeTabBarSubview();
}

void SimBottomTabBarVC::setSelectedIndex(std::size_t index) {
  if (index >= viewControllers().size()) return;
  // Repeat-selecting a navigation tab pops it to its root, animated, before the base selects.
  // Other controllers are left unchanged.
  if (index == selectedIndex())
    if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(selectedViewController()))
      nav->popToRootViewController(true);
  ui::TabBarController::setSelectedIndex(index);
  const auto barIndex = static_cast<std::ptrdiff_t>(index);
  if (tabBarView_ && tabBarView_->selectedIndex() != barIndex) {
    // Without this guard, the bar's callback would call setSelectedIndex again with the already
    // selected index, which would pop a navigation tab to its root.
    innerSet_ = true;
    tabBarView_->setSelectedIndex(barIndex);
    innerSet_ = false;
  }
}

void SimBottomTabBarVC::segmentBarDidSelectIndex(SimSegmentBar&, std::ptrdiff_t index, std::ptrdiff_t) {
  // Negative indexes are dropped before the cast to size_t.
  if (!innerSet_ && index >= 0) setSelectedIndex(static_cast<std::size_t>(index));
}

// Exact comparison; setTabBarHide places the bar's top at exactly the view height.
bool SimBottomTabBarVC::tabBarHide() { return tabBar()->frame().y() == view()->bounds().height(); }

void SimBottomTabBarVC::setTabBarHide(bool hide) {
  const gfx::Rect bar = tabBar()->frame();
  const double height = view()->bounds().height();
  // Hiding puts the bar's top at the view's bottom; showing puts its bottom there. With a view
  // height of 667 and a bar of 60, y is 667 or 607.
  tabBar()->setFrame({bar.x(), hide ? height : height - bar.height(), bar.width(), bar.height()});
  updateContainerViewFrame();
}

void SimBottomTabBarVC::setTabBarHide(bool hide, bool animated) {
  if (!animated) return setTabBarHide(hide);
  ui::ViewAnimation::animate(fnd::Seconds(0.3), [&] { setTabBarHide(hide); });
}

void SimBottomTabBarVC::setBadgeValue(const std::string& value, std::ptrdiff_t index) {
  if (!tabBarView_) return;
  // Only a text whose integer value is above 0 passes unchanged. Values like "0", "-2" or "abc"
  // become an empty string.
  tabBarView_->setBadgeValue(fnd::integerValue(value) > 0 ? value : std::string(), index);
}

std::string SimBottomTabBarVC::badgeValueForIndex(std::ptrdiff_t index) const {
  if (!tabBarView_) return {};
  std::string value = tabBarView_->badgeValueForIndex(index);
  // The value is filtered again on reading, so a count below 1 set on the bar directly also reads
  // as empty.
  return fnd::integerValue(value) < 1 ? std::string() : value;
}

void SimBottomTabBarVC::removeTabBarSubview() {
  const auto& bar = tabBar();
  // The loop runs over a copy because removeFromSuperview changes the subview list during the
  // loop.
  for (const auto& subview : std::vector<std::shared_ptr<ui::View>>(bar->subviews()))
    if (subview != tabBarView_) subview->removeFromSuperview();
}

void SimBottomTabBarVC::updateTabBar() {
  if (!tabBarView_) return;
  const auto& bar = tabBar();
  const gfx::Rect segment = tabBarView_->frame();
  // Only the size is kept; the bar sits at the system bar's origin.
  tabBarView_->setFrame({0, 0, segment.width(), segment.height()});
  bar->addSubview(tabBarView_);
  // The system bar takes the segment bar's height; its bottom edge stays.
  const double d = static_cast<float>(segment.height() - bar->frame().height());
  const gfx::Rect f = bar->frame();
  bar->setFrame({f.x(), f.y() - d, f.width(), f.height() + d});
}

void SimBottomTabBarVC::updateContainerViewFrame() {
  auto v = view();
  // Nothing is sized until the view has subviews. The first subview is taken as the content view.
  if (v->subviews().empty()) return;
  const auto& content = v->subviews().front();
  const gfx::Rect f = content->frame();
  const double height = v->bounds().height();
  // The content keeps its origin. It spans the full height while the bar is hidden, otherwise it
  // stops at the bar: 667 − 60 = 607.
  content->setFrame({f.x(), f.y(), f.width(), tabBarHide() ? height : height - tabBar()->frame().height()});
}

void SimBottomTabBarVC::viewWillLayoutSubviews() {
  ui::TabBarController::viewWillLayoutSubviews();
  // Runs after the base layout in both passes, so the segment bar remains the system bar's only
  // subview.
  removeTabBarSubview();
}

void SimBottomTabBarVC::viewDidLayoutSubviews() {
  ui::TabBarController::viewDidLayoutSubviews();
  removeTabBarSubview();
}
