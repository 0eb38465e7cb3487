/*
 * Keeps the app's root tab bar in a process-wide weak slot and pops every tab stack it has to its
 * root.
 */
#include "core/portal/QLRootTabBarController.h"

#include "kit/QLNavigationController.h"

namespace {
// Made on first use; weak, so the slot never keeps the root alive, and `appRoot` answers null
// before `setAppRoot` or once the root is gone.
std::weak_ptr<QLRootTabBarController>& appRootSlot() {
  static std::weak_ptr<QLRootTabBarController> root;
  return root;
}
}  // namespace

std::shared_ptr<QLRootTabBarController> QLRootTabBarController::appRoot() {
  return appRootSlot().lock();
}

void QLRootTabBarController::setAppRoot(const std::shared_ptr<QLRootTabBarController>& root) {
  appRootSlot() = root;
}

void QLRootTabBarController::popEveryTabToRoot() {
  for (const auto& stack : {childActivityNavigationController(), classNewsNavigationController(),
                            studyAnalyticsNavigationController(), learningParkNavigationController(),
                            mineNavigationController()}) {
    // A tab the app lacks has a null stack and is skipped; pops run without animation.
    if (stack) stack->popToRootViewController(false);
  }
}
