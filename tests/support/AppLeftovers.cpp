#include "tests/support/AppLeftovers.h"

#include <string_view>

#include "components-testing/ImageDownloaderTestAccess.h"
#include "core/model/QLConfigService.h"
#include "core/model/QLEnviroment.h"
#include "core/model/QLPushIdentifier.h"
#include "core/services/QLPushService.h"
#include "core/services/QLUserService.h"
#include "core/util/Device+Hardware.h"
#include "core/util/Device+UIConfigure.h"
#include "features/account/QLAssociateView.h"
#include "features/child/QLChildActivityManager.h"
#include "tests/support/QLRiskControlManagerTestAccess.h"
#include "tests/support/QLUserServiceTestAccess.h"
#include "tests/support/ScreenLeftovers.h"
#include "fnd/Paths.h"
#include "fnd/UserDefaults.h"
#include "kit/SimCommonData.h"
#include "ui/Device.h"
#include "ui-testing/UiLeftovers.h"
#include "webimage/ImageDownloader.h"

namespace qltest {

void AppLeftovers::OnTestStart(const ::testing::TestInfo& test) {
  if (deviceRead_ || std::string_view(test.test_suite_name()).ends_with("FreshProcessTest")) return;
  deviceRead_ = true;
  auto& device = ui::Device::current();
  (void)SimCommonData::systemFloatVersion();
  (void)ql_UIConfigPlatformString(device);
  (void)isPad();
  (void)modelName();
  (void)systemVersion();
  (void)ql_platform(device);
}

void AppLeftovers::OnTestEnd(const ::testing::TestInfo&) {
  // A fixture's temporary home is gone by now: what putting things back stores goes to the
  // environment's home, not to a deleted folder (each failed write is logged, and tried
  // again in the next test).
  fnd::Paths::resetHome();
  // Gone before the sign-out: a fading tip still holds its screen's view, whose panels and
  // blocks the sign-out lets go only when that view is gone.
  clearScreenLeftovers();
  // The link panels of the test's screens, gone with it, would stay listed until a sign-out,
  // with blocks that hold those screens.
  QLAssociateView::dropPanelsWhoseHostIsGone();
  QLRiskControlManagerTestAccess::reset();
  forgetPushRegistration();
  // The last configuration read stays with the service when the next home has none: its
  // tabs would be the next test's.
  QLConfigService::sharedConfigService().setConfigModel(nullptr);
  // The children tab's lists are the process's, emptied by its screen at a sign-out: a screen
  // gone with its test leaves them full for the next test's, whose first pages seem landed
  // before they are.
  QLChildActivityManager::shareManager()->removeAllRecords();
  auto& users = QLUserService::sharedUserService();
  // Removing needs no free space; what could not be removed was logged.
  if (users.user()) (void)users.userWantLogout();
  // How this test's last sign-in ended would make the next test's first sign-in a return.
  QLUserServiceTestAccess::forgetSignInEnds(users);
  // Pictures a test's views asked for outlive them: one still looking on disk would ask the
  // next test's transport, and one on the network would be joined by the next test's caller
  // of the same address and hand it this test's answer.
  auto& pictures = webimage::ImageDownloader::shared();
  webimage::ImageDownloaderTestAccess::cancelAllDownloads(pictures);
  pictures.setTransport(nullptr);
}

void forgetPushRegistration() {
  const auto& pushIds = QLPushService::sharedInstance().pushIdentifier();
  if (!pushIds->isInvalid()) (void)pushIds->cleanIdentifier(fnd::UserDefaults::standard());
  QLEnviroment::enviroment().setPushToken("");
}

void installAppLeftoverChecks() {
  installUiLeftoverChecks();
  ::testing::UnitTest::GetInstance()->listeners().Append(new AppLeftovers);
}

}  // namespace qltest
