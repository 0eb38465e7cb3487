/*
 * Registers, once per process, a hook run on every view-will-appear that shows the navigation bar
 * again, animated, when the appearing controller is the top of its navigation stack.
 */
#include "kit/ViewController+QLCustomNavBar.h"

#include <mutex>

#include "ui/NavigationController.h"
#include "ui/ViewController.h"

void ql_customNavibarViewWillAppear(ui::ViewController& controller, bool /*animated*/) {
  auto nav = controller.navigationController();
  if (nav && nav->topViewController().get() == &controller) nav->setNavigationBarHidden(false, true);
}

void ql_customNavibarLoad() {
  static std::once_flag once;
  std::call_once(once, [] { ui::ViewController::addViewWillAppearHook(ql_customNavibarViewWillAppear); });
}
