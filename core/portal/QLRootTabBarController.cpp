#include "core/portal/QLRootTabBarController.h"

namespace {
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
