#include "core/services/QLRiskControlManager.h"

#include <nlohmann/json.hpp>

#include "core/portal/QLPortalRouter.h"
#include "core/portal/QLRootTabBarController.h"
#include "core/services/QLUserService.h"
#include "kit/SimAlertView.h"

namespace {
constexpr const char* kReloginTitle = "登录信息已失效，需重新登录";
constexpr const char* kConfirmTitle = "确认";
}  // namespace

QLRiskControlManager& QLRiskControlManager::shareManager() {
  static QLRiskControlManager* manager = new QLRiskControlManager();
  return *manager;
}

QLRiskControlManager::QLRiskControlManager()
    : didLoginObserver_(fnd::NotificationCenter::defaultCenter().addObserver(
          kQLUserDidLoginNotification, nullptr,
          [this](const fnd::Notification&) { handling_ = false; })) {}

void QLRiskControlManager::handleRiskError(long) {
  if (handling_) return;
  handling_ = true;

  auto& users = QLUserService::sharedUserService();
  const std::string previousMobile = users.user() ? users.user()->mobile() : std::string();
  // Removing needs no free space; what could not be removed was logged, and the parent is
  // signed out of this run either way.
  (void)users.userWantLogout();

  if (!alert_) {
    alert_ = SimAlertView::initWithTitle(kReloginTitle, "", {kConfirmTitle}, [this, previousMobile](int) {
      alert_ = nullptr;
      presentStartScreen(previousMobile);
    });
  }
  alert_->show();
}

void QLRiskControlManager::reset() {
  handling_ = false;
  alert_ = nullptr;
}

void QLRiskControlManager::presentStartScreen(const std::string& previousMobile) {
  QLPortalRouter::sharedRouter().presentLoginControllerWithCompletion([] {}, [this, previousMobile] {
    auto user = QLUserService::sharedUserService().user();
    if (user && user->mobile() != previousMobile) {
      if (auto root = QLRootTabBarController::appRoot()) {
        // Nothing the previous parent opened may stay reachable under the new one's tabs.
        root->popEveryTabToRoot();
        root->resetViewControllers();
      }
    }
    handling_ = false;
  });
}
