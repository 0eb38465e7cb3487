/*
 * Applies the app-wide launch settings in two steps. The interface step sets the status bar, the
 * navigation bar title style and the default colours of the alert buttons and kit lines. The
 * environment step starts the crash reporter, sets the server address, runs the environment's
 * start-up work, sends owed logouts, sets the image cache age, starts analytics and ends with the
 * rating prompt. The launch screen calls the interface step first and the environment step right
 * after it, so the server address is still empty while the interface step runs.
 */
#include "app/QLLauchSettings.h"

#include "analytics/AnalyticsClient.h"
#include "core/model/QLEnviroment.h"
#include "core/model/QLVersion.h"
#include "core/net/QLCommonRequest.h"
#include "core/services/QLUserService.h"
#include "fnd/Settings.h"
#include "crashreporter/CrashReporter.h"
#include "gfx/Font.h"
#include "kit/QLNavigationController.h"
#include "kit/SimAlertView.h"
#include "kit/SimLineView.h"
#include "ratingprompt/RatingPrompt.h"
#include "ui/Application.h"
#include "webimage/ImageCache.h"

namespace {

constexpr const char* kAnalyticsChannel = "App Store";
// The analytics service's code for its send policy at launch.
constexpr int kAnalyticsSendPolicy = 6;

}  // namespace

void QLLauchSettings::launchUIInterfaceSetting() {
  auto& application = ui::Application::shared();
  application.setStatusBarHidden(false);
  application.setStatusBarStyle(ui::StatusBarStyle::Default);
  QLNavigationController::setFont(gfx::Font::systemFont(18), gfx::Color::black());
  SimAlertViewSetDefaultBtnTitleColor(gfx::Color::rgb(39, 184, 244));
  SimLineViewSetDefaultLineColor(gfx::Color::rgb(218, 218, 218));
}

void QLLauchSettings::launchEnviromentSetting() {
  // Started first, with the app version, so it is already running when the remaining steps
  // execute.
  crashreporter::CrashReporter::start(QLVersion::version());
  QLCommonRequest::setServerAddress(fnd::Settings::shared().serverURL);
  QLEnviroment::enviroment().doStartUpConfigurationIfNeed();
  // The launch-settings test shows a cut-short album save (a ".tmp-" file in the photo folder)
  // gone only once the global queue is idle.
  QLEnviroment::removeAbandonedTemporaryFiles();
  QLUserService::sharedUserService().sendOwedLogouts();
  webimage::ImageCache::shared().setMaxCacheAge(fnd::Seconds(2592000));
  auto& analytics = analytics::AnalyticsClient::shared();
  // The version is set before start, so the client reports this version from its first event.
  analytics.setAppVersion(QLVersion::version());
  // The key comes from the settings, crash reports are on, and the channel and policy are the
  // constants above.
  analytics.start({fnd::Settings::shared().analyticsAppKey, kAnalyticsChannel,
                   /*crashReportEnabled=*/true, kAnalyticsSendPolicy});
  setupAppStoreRecommend();
}

void QLLauchSettings::setupAppStoreRecommend() {
  ratingprompt::Configuration configuration;
  configuration.messageTitle = "说说Quillor";
  configuration.message = "感谢您对Quillor以及在线教育的支持， 赏个评价可否？";
  configuration.cancelButtonLabel = "忍痛拒绝";
  configuration.remindButtonLabel = "以后再说啦~";
  configuration.rateButtonLabel = "好的，么么哒";
  configuration.usesPerWeekForPrompt = 10.0;
  configuration.daysUntilPrompt = 3.0;
  configuration.promptAtLaunch = false;
  configuration.onlyPromptIfLatestVersion = false;
  // Taken from the settings at this point, so an override made before the launch reaches the
  // prompt.
  configuration.appStoreID = fnd::Settings::shared().appStoreId;
  configuration.promptForNewVersionIfUserRated = true;
  ratingprompt::RatingPrompt::shared().setConfiguration(std::move(configuration));
}
