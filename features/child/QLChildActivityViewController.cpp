#include "features/child/QLChildActivityViewController.h"

#include <cstdlib>
#include <mutex>

#include "core/model/QLConfigService.h"
#include "core/model/QLUser.h"
#include "core/portal/QLRootTabBarController.h"
#include "core/portal/QLTabRootLink.h"
#include "core/services/QLUserService.h"
#include "features/account/QLAssociateView.h"
#include "kit/QLNavigationController.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace {

constexpr std::size_t kQLChildrenTabIndex = 0;

// The "tab" of a link's query as an integer: leading digits, 0 when missing or not a number.
long childActivityTabOf(const fnd::Url& url) {
  for (const auto& [key, value] : url.queryItems()) {
    if (key == "tab") return value ? std::strtol(value->c_str(), nullptr, 10) : 0;
  }
  return 0;
}

}  // namespace

void QLChildActivityViewController::load() {
  static std::once_flag once;
  std::call_once(once, [] {
    ql_registerTabRootLink(
        "/behavior",
        [](QLRootTabBarController& root) -> std::shared_ptr<ui::NavigationController> {
          return root.childActivityNavigationController();
        },
        kQLChildrenTabIndex,
        [](const fnd::Url& url, const std::shared_ptr<ui::ViewController>& target) {
          if (auto screen = std::dynamic_pointer_cast<QLChildActivityViewController>(target)) {
            screen->showSubPage(childActivityTabOf(url));
          }
        });
  });
}

void QLChildActivityViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  view()->addSubview(backScrollView());
  std::weak_ptr<QLChildActivityViewController> weak = sharedAs<QLChildActivityViewController>();
  auto reload = [weak](const fnd::Notification&) {
    if (auto self = weak.lock()) self->reloadData();
  };
  auto& center = fnd::NotificationCenter::defaultCenter();
  didLoginObserver_ = center.addObserver(kQLUserDidLoginNotification, nullptr, reload);
  tabbarReloadObserver_ = center.addObserver(kQLConfigTabbarReloadNotification, nullptr, reload);
  reloadData();
}

const std::shared_ptr<ui::ScrollView>& QLChildActivityViewController::backScrollView() {
  if (!backScrollView_) {
    const auto screen = ui::Screen::main().bounds().size;
    backScrollView_ = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, screen.width, screen.height});
    backScrollView_->setPagingEnabled(true);
    backScrollView_->setContentSize({screen.width * 2, screen.height});
  }
  return backScrollView_;
}

void QLChildActivityViewController::showSubPage(long index) {
  if (index != 0 && index != 1) return;
  const double width = ui::Screen::main().bounds().size.width;
  backScrollView()->setContentOffset({width * static_cast<double>(index), 0}, true);
}

void QLChildActivityViewController::reloadData() {
  auto user = QLUserService::sharedUserService().user();
  const bool linked = user && user->hasAssociate();
  backScrollView()->setHidden(!linked);
  if (linked) return;
  std::weak_ptr<QLChildActivityViewController> weak = sharedAs<QLChildActivityViewController>();
  QLAssociateView::showInView(view(), [weak] {
    if (auto self = weak.lock()) self->reloadData();
  });
}
