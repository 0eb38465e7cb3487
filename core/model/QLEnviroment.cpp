#include "core/model/QLEnviroment.h"

#include <filesystem>
#include <vector>

#include "core/model/QLUser.h"
#include "core/model/QLVersion.h"
#include "core/net/QLCommonRequest.h"
#include "core/services/QLUploadTokenFiles.h"
#include "core/services/QLUserService.h"
#include "core/util/Device+Hardware.h"
#include "core/util/Dictionary+QLSafe.h"
#include "fnd/AtomicFile.h"
#include "fnd/DispatchQueue.h"
#include "fnd/Log.h"
#include "fnd/Paths.h"
#include "fnd/SystemNotifications.h"
#include "net/CookieStore.h"
#include "net/URLCache.h"
#include "ui/ImagePickerController.h"
#include "webimage/ImageCache.h"
#include "webview/WebView.h"

namespace {
// Posted by the user service after the user signs out.
constexpr const char* kUserDidLogoutNotification = "com.orvane.notification.user.didlogout";
}  // namespace

QLEnviroment& QLEnviroment::enviroment() {
  static QLEnviroment* environment = new QLEnviroment();  // lives as long as the process
  return *environment;
}

QLEnviroment::QLEnviroment() { registerNotifications(); }

void QLEnviroment::registerNotifications() {
  didLogoutObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
      kUserDidLogoutNotification, nullptr, [this](const fnd::Notification&) {
        clearCache();
        clearCookie();
        // The storage token was handed to the parent who left.
        QLUploadTokenFiles::removeAll();
        removeAbandonedTemporaryFiles();
      });
  willLoginObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
      kQLUserWillLoginNotification, nullptr, [](const fnd::Notification&) {
        // Every sign-in has a web session of its own: nothing a page did before it (while
        // nobody was signed in, say) is there for it.
        webview::WebView::endSession();
      });
}

std::shared_ptr<const QLAppInfo> QLEnviroment::appInfo() const {
  std::lock_guard lock(mutex_);
  return appInfo_;
}

void QLEnviroment::doStartUpConfigurationIfNeed() {
  std::call_once(startUpOnce_, [this] {
    auto info = std::make_shared<const QLAppInfo>(QLAppInfo::current());
    std::lock_guard lock(mutex_);
    appInfo_ = std::move(info);
  });
}

std::string QLEnviroment::pushToken() const {
  std::lock_guard lock(mutex_);
  return pushToken_;
}

void QLEnviroment::setPushToken(std::string token) {
  std::lock_guard lock(mutex_);
  pushToken_ = std::move(token);
}

fnd::Json QLEnviroment::commonParameter() const {
  auto info = appInfo();
  auto optional = [&](auto member) -> std::optional<std::string> {
    if (!info) return std::nullopt;
    return member(*info);
  };
  fnd::Json parameters = fnd::Json::object();
  ql_safeSetObject(parameters, "source", "rAZIDIzidiv");
  ql_safeSetObject(parameters, "version", QLVersion::apiVersion());
  ql_safeSetObject(parameters, "appVersion", QLVersion::shortVersion());
  ql_safeSetObject(parameters, "buildVersion", QLVersion::buildVersion());
  ql_safeSetObject(parameters, "platform", optional([](const QLAppInfo& i) { return i.platform(); }));
  ql_safeSetObject(parameters, "appName", "DODorudo");
  ql_safeSetObject(parameters, "packageName",
                   optional([](const QLAppInfo& i) { return std::optional(i.packageName()); }));
  ql_safeSetObject(parameters, "channel", optional([](const QLAppInfo& i) { return i.channel(); }));
  ql_safeSetObject(parameters, "deviceId", IDFA());
  ql_safeSetObject(parameters, "deviceVersion", systemVersion());
  ql_safeSetObject(parameters, "deviceType",
                   optional([](const QLAppInfo& i) { return std::optional(i.platformString()); }));
  if (auto user = QLUserService::sharedUserService().user(); user && !user->token().empty())
    parameters["token"] = user->token();
  return parameters;
}

void QLEnviroment::clearCache() {
  fnd::NotificationCenter::defaultCenter().post(fnd::kMemoryWarningNotification);
  QLCommonRequest::clearCache();
  net::URLCache::shared().removeAllCachedResponses();
  // Class photos and avatars on disk belong to the parent who signs out.
  webimage::ImageCache::shared().clearDisk();
}

void QLEnviroment::removeAbandonedTemporaryFiles() {
  // Every folder the app writes into atomically, with what each holds: a cut write's temp file
  // may hold as much as the file (her token, in the secure store's).
  std::vector<std::filesystem::path> folders = {
      // Library, and every folder under it: the secure store (the token), the device token,
      // Preferences (the user defaults), the upload service's tokens (TessalyDB), and the
      // caches (pictures, replies, crash reports).
      fnd::Paths::library(),
      // The photo album's saved pictures.
      ui::ImagePickerController::photoFolder(),
  };
  fnd::globalQueue().async([folders = std::move(folders)] {
    for (const auto& folder : folders) {
      if (const std::size_t removed = fnd::removeAbandonedTemporaryFiles(folder)) {
        fnd::log("QLEnviroment: removed " + std::to_string(removed) + " temp files of cut writes under " +
                 folder.string());
      }
    }
  });
}

void QLEnviroment::clearCookie() {
  net::CookieStore::shared().deleteAllCookies();
  // Her pages stop, and their own session goes too, so the next parent inherits none of it.
  webview::WebView::endSession();
}
