#include "core/services/QLRiskControlManager.h"

#include <nlohmann/json.hpp>

#include "core/portal/QLPortalRouter.h"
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

  // Removing needs no free space; what could not be removed was logged, and the parent is
  // signed out of this run either way.
  (void)QLUserService::sharedUserService().userWantLogout(QLSignInEndKind::Expired);

  if (!alert_) {
    alert_ = SimAlertView::initWithTitle(kReloginTitle, "", {kConfirmTitle}, [this](int) {
      alert_ = nullptr;
      // Nothing to run after the sign-in: the root hands the tabs to whoever signs in, and any
      // sign-in ends the handling.
      QLPortalRouter::sharedRouter().presentLoginControllerWithCompletion([] {}, [] {});
    });
  }
  alert_->show();
}
