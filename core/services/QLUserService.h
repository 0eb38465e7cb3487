#pragma once
#include <memory>
#include <mutex>

#include "core/model/QLUser.h"
#include "core/model/QLUserStorageData.h"
#include "fnd/Json.h"

namespace fnd {
class SecureStore;
class UserDefaults;
}  // namespace fnd

// Owns the signed-in parent and the per-user values, so every screen reads one truth. Both
// outlive the process (the token in the secure store, never in the plain defaults), and each
// change is announced before and after it happens (object: the service; user info
// {"user": the user's JSON}) so observers can drop the old user's state. Main thread only.
class QLUserService {
 public:
  static QLUserService& sharedUserService();

  // Restores what `defaults` and `secureStore` hold.
  QLUserService(fnd::UserDefaults& defaults, fnd::SecureStore& secureStore);
  QLUserService(const QLUserService&) = delete;
  QLUserService& operator=(const QLUserService&) = delete;

  // nullptr when nobody is signed in.
  std::shared_ptr<QLUser> user() const;
  bool userAvailable() const;
  std::shared_ptr<QLUserStorageData> userStorege() const;

  // Each change below returns false when it could not be written to disk (a full disk); the
  // change still holds in memory.

  // Makes a copy of `user` current, with fresh per-user values. A different user signed in
  // before is signed out first. nullptr does nothing.
  bool userWantLogin(const std::shared_ptr<QLUser>& user);
  // Does nothing when nobody is signed in. Removing needs no free space, so this fails only
  // when the files cannot be changed at all.
  bool userWantLogout();
  // Takes the values `user` has into the current user, saves and announces it.
  bool updateCurrentUserWithUser(const QLUser& user);

  bool saveCurrentUser();
  // After changing the per-user values.
  bool saveCurrentUserStorageData();

 private:
  bool saveUserLocked();
  bool saveStorageLocked();
  void post(const char* name, const std::shared_ptr<QLUser>& user);

  fnd::UserDefaults& defaults_;
  fnd::SecureStore& secureStore_;
  mutable std::mutex mutex_;
  std::shared_ptr<QLUser> user_;
  bool userAvailable_ = false;
  std::shared_ptr<QLUserStorageData> storage_;
};

inline constexpr const char* kQLUserWillLoginNotification = "com.orvane.notification.user.willlogin";
inline constexpr const char* kQLUserDidLoginNotification = "com.orvane.notification.user.didlogin";
inline constexpr const char* kQLUserWillLogoutNotification =
    "com.orvane.notification.user.willlogout";
inline constexpr const char* kQLUserDidLogoutNotification = "com.orvane.notification.user.didlogout";
inline constexpr const char* kQLUserWillUpdateNotification =
    "com.orvane.notification.user.willupdate";
inline constexpr const char* kQLUserDidUpdateNotification = "com.orvane.notification.user.didupdate";
inline constexpr const char* kQLUserNotificationUserKey = "user";

// Where the signed-in user lives.
inline constexpr const char* kQLUserDefaultsKey = "com.orvane.user";
inline constexpr const char* kQLUserStorageDefaultsKey = "com.orvane.userstorage";
inline constexpr const char* kQLUserTokenSecureKey = "com.orvane.user.token";
