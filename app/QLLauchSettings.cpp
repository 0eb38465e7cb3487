#include "app/QLLauchSettings.h"

#include "core/model/QLEnviroment.h"
#include "core/net/QLCommonRequest.h"
#include "fnd/Settings.h"
#include "ui/Application.h"
#include "webimage/ImageCache.h"

void QLLauchSettings::launchUIInterfaceSetting() {
  auto& application = ui::Application::shared();
  application.setStatusBarHidden(false);
  application.setStatusBarStyle(ui::StatusBarStyle::Default);
}

void QLLauchSettings::launchEnviromentSetting() {
  QLCommonRequest::setServerAddress(fnd::Settings::shared().serverURL);
  QLEnviroment::enviroment().doStartUpConfigurationIfNeed();
  webimage::ImageCache::shared().setMaxCacheAge(fnd::Seconds(2592000));
}
