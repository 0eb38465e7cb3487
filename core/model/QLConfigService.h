#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/model/QLConfigModel.h"
#include "fnd/Json.h"

namespace fnd {
class UserDefaults;
}  // namespace fnd

namespace net {
class HttpTask;
}  // namespace net

// The app configuration: fetched from the server, kept in the user defaults exactly as the
// server sent it, and read back as a model on every access, so the model always follows the
// last stored reply. A new configuration rebuilds the tabs and is then announced. Main
// thread only.
class QLConfigService {
 public:
  static QLConfigService& sharedConfigService();

  // Reads the stored configuration of `defaults`.
  explicit QLConfigService(fnd::UserDefaults& defaults);
  QLConfigService(const QLConfigService&) = delete;
  QLConfigService& operator=(const QLConfigService&) = delete;

  // The model of the stored configuration; with none stored, the last one set (null at
  // first). A stored value that is no object gives null.
  std::shared_ptr<QLConfigModel> configModel();
  void setConfigModel(std::shared_ptr<QLConfigModel> model) { configModel_ = std::move(model); }

  // Asks the server; a failure leaves the stored configuration as it is. The request, null
  // when none was sent.
  std::shared_ptr<net::HttpTask> getAppConfig();
  // Stores the payload of a configuration reply, rebuilds the tabs and posts
  // kQLConfigTabbarReloadNotification. A payload that is not an object (array, null: no
  // configuration at all) is dropped, so a broken reply cannot wipe a good configuration.
  void dealWithJsonData(const fnd::Json& payload);
  // Forgets the configuration (sign-out); the next rebuild shows the default tabs.
  void clearAppConfig();
  // Runs `work` once no configuration request is on its way: at once when none is, else
  // when the last one has ended, after the tabs its reply rebuilt. A reply rebuilds the tabs
  // on the children tab whenever it lands, so a screen brought forward before would be
  // left for the children tab.
  void afterFetchesEnd(std::function<void()> work);

  // Rebuilds the root's tabs from the configuration; the shared service rebuilds the app's
  // registered root (QLRootTabBarController::appRoot), so making the root does not make the
  // service before its turn at launch.
  void setTabsRebuilder(std::function<void()> rebuild) { rebuildTabs_ = std::move(rebuild); }

 private:
  void fetchEnded();

  fnd::UserDefaults& defaults_;
  std::shared_ptr<QLConfigModel> configModel_;
  std::function<void()> rebuildTabs_;
  int fetchesOnTheirWay_ = 0;
  std::vector<std::function<void()>> afterFetches_;
};

inline constexpr const char* kQLConfigStorageKey = "com.orvane.configStorage";
inline constexpr const char* kQLConfigTabbarReloadNotification =
    "com.orvane.notification.config.tabbarReload";
inline constexpr const char* kQLConfigPath = "/parent/app/config";
