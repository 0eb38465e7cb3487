#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "core/model/QLAppInfo.h"
#include "fnd/Json.h"
#include "fnd/NotificationCenter.h"

// What every request says about the app, the device and the user, gathered in one place so
// the server sees the same facts from every screen; and the sign-out clean-up of caches,
// cookies, web pages and the upload token, so no trace of one user serves the next (the web
// session also ends at every sign-in).
class QLEnviroment {
 public:
  static QLEnviroment& enviroment();

  // Null until doStartUpConfigurationIfNeed() has run; then fixed for the process.
  std::shared_ptr<const QLAppInfo> appInfo() const;
  // Reads the app's identity, the first time only.
  void doStartUpConfigurationIfNeed();

  // The device token of remote notifications as lower-case hex.
  std::string pushToken() const;
  void setPushToken(std::string token);

  // A new object of the parameters every request carries; entries without a value are left
  // out ("token" without a signed-in user or with an empty token, "platform" and "channel"
  // without DefaultAppInfo).
  fnd::Json commonParameter() const;

  // Empties the in-memory caches (through the memory warning), the reply cache, the URL
  // cache and the pictures' disk cache.
  void clearCache();
  // Deletes every cookie, and ends the web session: the pages stop, and their cookies, cache
  // and storage go.
  void clearCookie();
  // In the background: removes the temp files that writes cut short by an earlier end of the
  // process left in every folder the app writes into atomically (the list is in this
  // function: the Library with the stores and caches under it, and the photo album;
  // fnd::removeAbandonedTemporaryFiles); a write still running keeps its own. At each start
  // and each sign-out. The folders are looked up on the calling thread, under the home in use.
  static void removeAbandonedTemporaryFiles();

 private:
  QLEnviroment();
  void registerNotifications();

  mutable std::mutex mutex_;
  std::once_flag startUpOnce_;
  std::shared_ptr<const QLAppInfo> appInfo_;
  std::string pushToken_;
  fnd::ObserverToken didLogoutObserver_;
  fnd::ObserverToken willLoginObserver_;
};
