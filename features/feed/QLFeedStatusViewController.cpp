#include "features/feed/QLFeedStatusViewController.h"

#include <mutex>

#include "core/portal/QLRootTabBarController.h"
#include "core/portal/QLTabRootLink.h"
#include "kit/QLNavigationController.h"

void QLFeedStatusViewController::load() {
  static std::once_flag once;
  std::call_once(once, [] {
    ql_registerTabRootLink(
        "/feedstatus",
        [](QLRootTabBarController& root) -> std::shared_ptr<ui::NavigationController> {
          return root.classNewsNavigationController();
        },
        1);
  });
}
