#include "features/feed/QLFeedStatusViewController.h"

#include <mutex>

#include "core/model/QLUser.h"
#include "core/portal/QLRootTabBarController.h"
#include "core/portal/QLTabRootLink.h"
#include "core/services/QLUserService.h"
#include "features/account/QLAssociateView.h"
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

void QLFeedStatusViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  auto user = QLUserService::sharedUserService().user();
  if (user && user->hasAssociate()) return;
  std::weak_ptr<QLFeedStatusViewController> weak = sharedAs<QLFeedStatusViewController>();
  QLAssociateView::showInView(view(), [weak] {
    if (auto self = weak.lock()) self->refreshFeedList();
  });
}
