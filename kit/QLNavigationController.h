#pragma once
#include <functional>
#include <memory>

#include "kit/SimGesturePopNavVC.h"

namespace ui {
class BarButtonItem;
}  // namespace ui

// The navigation controller of every stack of the app: translucent bars over the app's
// bar picture without a hairline, and the tab bar gone as soon as a tab's root pushes.
class QLNavigationController : public SimGesturePopNavVC {
 public:
  using SimGesturePopNavVC::SimGesturePopNavVC;

  void viewDidLoad() override;
  // The first push from the root hides the bottom bar for the pushed screen.
  void pushViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) override;
  void willShowViewController(ui::NavigationController& navigationController, ui::ViewController& controller,
                              bool animated) override;

  // The back item given to non-root screens that bring no left item; none here, since the
  // screens bring their own. A subclass that answers one gets it on those screens.
  virtual std::shared_ptr<ui::BarButtonItem> backItemWithTarget(std::function<void()> action);
  // Pops one screen, animated.
  void _popBackWithAnimation();
};
