#include "features/park/QLLearningParkViewController.h"

#include <mutex>

#include "core/portal/QLRootTabBarController.h"
#include "core/portal/QLTabRootLink.h"
#include "kit/QLNavigationController.h"

void QLLearningParkViewController::load() {
  static std::once_flag once;
  std::call_once(once, [] {
    ql_registerTabRootLink(
        "/learningpark",
        [](QLRootTabBarController& root) -> std::shared_ptr<ui::NavigationController> {
          // A hidden tab cannot be shown: the link is not taken, rather than landing the
          // parent on whatever tab holds its index.
          if (!root.isShowLearningPark()) return nullptr;
          return root.learningParkNavigationController();
        },
        3);
  });
}
