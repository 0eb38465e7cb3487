/*
 * Owns the child controllers, the selected index, the content view and the tab bar.
 * setViewControllers and setSelectedIndex both end in showSelected. showSelected swaps the visible
 * child's view in the content view and sends appearance calls in a fixed order. It then decides
 * whether the bar should be moved off the bottom. Taps reach the controller through didSelectItem,
 * which can veto the tap through the delegate and pops a navigation stack when its tab is tapped
 * again.
 */
#include "ui/TabBarController.h"

#include <algorithm>

#include "ui/NavigationController.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"

namespace ui {

TabBarController::TabBarController() = default;

const std::shared_ptr<TabBar>& TabBarController::tabBar() {
  // Created lazily at the bar's height and zero width; layoutContentAndBar gives it a real frame.
  if (!tabBar_) tabBar_ = std::make_shared<TabBar>(gfx::Rect{0, 0, 0, TabBar::kHeight});
  return tabBar_;
}

void TabBarController::loadView() {
  ViewController::loadView();
  auto v = viewIfLoaded();
  content_ = std::make_shared<View>(v->bounds());
  content_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  // The content view is added before the bar, so the bar sits above it.
  v->addSubview(content_);
  v->addSubview(tabBar());
  tabBar_->setDelegate(std::static_pointer_cast<TabBarController>(shared_from_this()));
  std::vector<std::shared_ptr<TabBarItem>> items;
  for (auto& c : controllers_) items.push_back(c->tabBarItem());
  tabBar_->setItems(items);
  layoutContentAndBar();
  // There is no previous child, so only the new child appears.
  showSelected(nullptr);
}

void TabBarController::layoutContentAndBar() {
  auto v = viewIfLoaded();
  if (!v) return;
  gfx::Rect b = v->bounds();
  // A bar moved out of sight stays out of sight at the new size.
  bool hidden = laidOutSize_.height > 0 && tabBar_->frame().y() >= laidOutSize_.height;
  laidOutSize_ = b.size;
  // A bar height set by code is kept; only a zero height falls back to 49.
  double h = tabBar_->frame().height() > 0 ? tabBar_->frame().height() : TabBar::kHeight;
  tabBar_->setFrame({0, hidden ? b.height() : b.height() - h, b.width(), h});
  content_->setFrame({0, 0, b.width(), hidden ? b.height() : b.height() - h});
}

void TabBarController::viewWillLayoutSubviews() {
  ViewController::viewWillLayoutSubviews();
  // Only a new size re-lays the bar: a frame given to it by code stays otherwise.
  if (auto v = viewIfLoaded(); v && v->bounds().size != laidOutSize_) layoutContentAndBar();
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                          bool /*animated*/) {
  auto old = selectedViewController();
  for (auto& c : controllers_)
    if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
      c->willMoveToParentViewController(nullptr);
      c->removeFromParentViewController();
    }
  controllers_.clear();
  for (auto& c : controllers)
    if (c && std::find(controllers_.begin(), controllers_.end(), c) == controllers_.end()) controllers_.push_back(c);
  for (auto& c : controllers_)
    if (c->parentViewController().get() != this) {
      addChildViewController(c);
      c->didMoveToParentViewController(this);
    }
  // The old selection stays when it is still a tab; else the first tab.
  auto it = std::find(controllers_.begin(), controllers_.end(), old);
  // Example: B was selected at index 1; in a new list {B, C} it stays selected at index 0. An
  // empty list selects nothing.
  selected_ = controllers_.empty() ? kNoSelection
              : it != controllers_.end() ? static_cast<std::size_t>(it - controllers_.begin()) : 0;
  // Before the view is loaded, loadView builds the items and shows the selection later.
  if (!isViewLoaded()) return;
  std::vector<std::shared_ptr<TabBarItem>> items;
  for (auto& c : controllers_) items.push_back(c->tabBarItem());
  tabBar_->setItems(items);
  showSelected(old);
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
  // kNoSelection is the largest size_t, so it always yields null.
  return selected_ < controllers_.size() ? controllers_[selected_] : nullptr;
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
  auto it = std::find(controllers_.begin(), controllers_.end(), controller);
  if (it != controllers_.end()) setSelectedIndex(static_cast<std::size_t>(it - controllers_.begin()));
}

void TabBarController::setSelectedIndex(std::size_t index) {
  // An out-of-range index or the current index does nothing at all, with no appearance calls.
  if (index >= controllers_.size() || index == selected_) return;
  auto old = selectedViewController();
  selected_ = index;
  if (isViewLoaded()) showSelected(old);
}

void TabBarController::showSelected(const std::shared_ptr<ViewController>& old) {
  auto now = selectedViewController();
  // The bar's selection follows even when nothing else changes, so a vetoed or repeated tap still
  // shows the right tab.
  if (tabBar_) tabBar_->setSelectedItem(now ? now->tabBarItem() : nullptr);
  // The same child already shown in the content view needs no view swap or appearance calls.
  if (now == old && now && now->isViewLoaded() && now->viewIfLoaded()->superview() == content_) return;
  // Appearance calls are sent only while this controller has appeared; otherwise views are only
  // swapped.
  bool visible = appearanceState() == AppearanceState::Appeared;
  if (now) {
    // view() loads the child's view if it is not loaded yet, so viewIfLoaded below is non-null.
    auto v = now->view();
    v->setFrame(content_->bounds());
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  }
  if (visible && old && old != now) old->beginAppearanceTransition(false, false);
  if (visible && now) now->beginAppearanceTransition(true, false);
  if (old && old != now)
    if (auto v = old->viewIfLoaded()) v->removeFromSuperview();
  if (now) content_->addSubview(now->viewIfLoaded());
  if (visible && old && old != now) old->endAppearanceTransition();
  if (visible && now) now->endAppearanceTransition();
  // The new tab's stack decides the bar.
  bool hide = false;
  if (auto nav = std::dynamic_pointer_cast<NavigationController>(now)) {
    auto& stack = nav->viewControllers();
    // The root, index 0, is skipped; any controller pushed above it that asks hides the bar.
    for (std::size_t i = 1; i < stack.size(); ++i) hide = hide || stack[i]->hidesBottomBarWhenPushed();
  }
  setBottomBarHidden(hide, now.get());
}

void TabBarController::setBottomBarHidden(bool hidden, const ViewController* from) {
  // Requests from a stack that is not the selected tab are ignored.
  if (!from || from != selectedViewController().get() || !tabBar_) return;
  auto v = viewIfLoaded();
  if (!v) return;
  // The bar moves just below the view rather than hiding, so whoever reads its place (a
  // container that slides it away by code) sees the same state.
  double height = v->bounds().height();
  gfx::Rect bar = tabBar_->frame();
  // A bar already at the wanted place is left alone.
  if ((bar.y() == height) == hidden) return;
  tabBar_->setFrame({bar.x(), hidden ? height : height - bar.height(), bar.width(), bar.height()});
  gfx::Rect f = content_->frame();
  // With a 568-point view and a 49-point bar at content y 0, showing puts the bar at 519 and makes
  // the content 519 tall; hiding makes the content 568.
  content_->setFrame({f.x(), f.y(), f.width(), hidden ? height : height - bar.height() - f.y()});
}

std::vector<std::shared_ptr<ViewController>> TabBarController::appearanceChildren() const {
  // Only the selected child receives forwarded appearance calls.
  if (auto s = selectedViewController()) return {s};
  return {};
}

void TabBarController::didSelectItem(TabBar& /*bar*/, TabBarItem& item) {
  for (std::size_t i = 0; i < controllers_.size(); ++i) {
    if (controllers_[i]->tabBarItem().get() != &item) continue;
    auto controller = controllers_[i];
    auto d = delegate();
    if (d && !d->shouldSelectViewController(*this, *controller)) {
      // The bar already marked the tapped item selected, so a veto puts it back on the current
      // tab.
      tabBar_->setSelectedItem(selectedViewController() ? selectedViewController()->tabBarItem() : nullptr);
      return;
    }
    if (i == selected_) {
      // Tapping the selected tab again pops its stack to the root, animated.
      if (auto nav = std::dynamic_pointer_cast<NavigationController>(controller)) nav->popToRootViewController(true);
    } else {
      setSelectedIndex(i);
    }
    // The delegate hears of both a reselection and a switch.
    if (d) d->didSelectViewController(*this, *controller);
    return;
  }
}

}  // namespace ui
