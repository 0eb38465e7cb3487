#include "app/QLLauchSettings.h"

#include "core/model/QLEnviroment.h"
#include "core/net/QLCommonRequest.h"
#include "fnd/Settings.h"
#include "gfx/Font.h"
#include "kit/QLNavigationController.h"
#include "kit/SimLineView.h"
#include "ui/Application.h"
#include "webimage/ImageCache.h"

void QLLauchSettings::launchUIInterfaceSetting() {
  auto& application = ui::Application::shared();
  application.setStatusBarHidden(false);
  application.setStatusBarStyle(ui::StatusBarStyle::Default);
  QLNavigationController::setFont(gfx::Font::systemFont(18), gfx::Color::black());
  SimLineViewSetDefaultLineColor(gfx::Color::rgb(218, 218, 218));
}

void QLLauchSettings::launchEnviromentSetting() {
  QLCommonRequest::setServerAddress(fnd::Settings::shared().serverURL);
  QLEnviroment::enviroment().doStartUpConfigurationIfNeed();
  webimage::ImageCache::shared().setMaxCacheAge(fnd::Seconds(2592000));
}
