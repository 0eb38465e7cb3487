/*
 * Customises the app's navigation stacks. viewDidLoad makes this bar translucent and sets the
 * shared bar appearance, so the bar picture and the empty shadow apply to every navigation bar. A
 * push from the root marks the pushed screen to hide the bottom bar, and willShowViewController
 * offers a back item to non-root screens that have no left item.
 */
#include "kit/QLNavigationController.h"

#include "core/util/Image+Theme.h"
#include "gfx/Image.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"

void QLNavigationController::viewDidLoad() {
  SimGesturePopNavVC::viewDidLoad();
  navigationBar()->setTranslucent(true);
  auto& bars = ui::NavigationBar::appearance();
  bars.backgroundImage = simImageNamed("bg_navigation_bar");
  bars.shadowImage = gfx::Image::empty();
}

void QLNavigationController::pushViewController(const std::shared_ptr<ui::ViewController>& controller,
                                                bool animated) {
  // The count is 1 only while the root is alone on the stack, so deeper pushes keep whatever
  // setting the screen already has.
  if (controller && viewControllers().size() == 1) controller->setHidesBottomBarWhenPushed(true);
  SimGesturePopNavVC::pushViewController(controller, animated);
}

void QLNavigationController::willShowViewController(ui::NavigationController&, ui::ViewController& controller,
                                                    bool) {
  const auto& item = controller.navigationItem();
  if (item->leftBarButtonItem() || viewControllers().size() <= 1) return;
  std::weak_ptr<QLNavigationController> weakSelf = sharedAs<QLNavigationController>();
  if (auto back = backItemWithTarget([weakSelf] { if (auto nav = weakSelf.lock()) nav->_popBackWithAnimation(); }))
    item->setLeftBarButtonItem(back);
}

// Answers none, so willShowViewController leaves every navigation item as it is.
std::shared_ptr<ui::BarButtonItem> QLNavigationController::backItemWithTarget(std::function<void()>) {
  return nullptr;
}

void QLNavigationController::_popBackWithAnimation() { popViewController(true); }
