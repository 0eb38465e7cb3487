#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "core/model/QLUser.h"
#include "core/model/QLUserStorageData.h"
#include "core/services/QLSignInEnd.h"
#include "fnd/Error.h"
#include "fnd/Json.h"

class QLLoadParameter;

namespace fnd {
class SecureStore;
class UserDefaults;
}  // namespace fnd

// Owns the signed-in parent and the per-user values, so every screen reads one truth. Both
// outlive the process (the token in the secure store, never in the plain defaults), and each
// change is announced before and after it happens (object: the service; user info
// {"user": the user's JSON}, and for a sign-out {"signInEnd": how it ended}) so observers can
// drop the old user's state. It also keeps how the last sign-in ended, which alone tells the
// screens whether the parent signed in now is the same one back. Main thread only.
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
  // Whether a parent is signed in and `user` is another account than hers.
  bool isAnotherAccount(const QLUser& user) const;

  // Each change below returns false when it could not be written to disk (a full disk); the
  // change still holds in memory.

  // Makes a copy of `user` current, with fresh per-user values. A different user signed in
  // before is signed out first (replaced). nullptr does nothing.
  [[nodiscard]] bool userWantLogin(const std::shared_ptr<QLUser>& user);
  // Ends the sign-in in use as `how` says, recorded before anyone hears of it. A sign-out is
  // hers unless the server's expiry says otherwise. Does nothing when nobody is signed in.
  // Removing needs no free space, so this fails only when the files cannot be changed at all.
  [[nodiscard]] bool userWantLogout(QLSignInEndKind how = QLSignInEndKind::Chosen);

  // Whether the sign-in in use now is the same parent back after her expiry (QLSignInEnd's
  // rule), or her own again over herself, so what stayed of hers is hers again; false for
  // every other sign-in and while nobody is signed in. Settled at the sign-in and true for as
  // long as it lasts: a screen may ask later than the sign-in itself (a cancellation of her
  // earlier sign-in's request that lands after her return).
  bool isHerReturn() const { return herReturn_; }
  // Takes the values `user` has into the current user, saves and announces it.
  [[nodiscard]] bool updateCurrentUserWithUser(const QLUser& user);

  // Changes at every sign-in and every sign-out, so whatever a parent began can tell that she
  // is no longer the one using the device. The storage epoch follows it: work of the platform
  // (picture downloads, page fetches, cookies) started under a sign-in keeps nothing once it
  // has ended.
  std::uint64_t signInSerial() const { return signInSerial_; }
  // `callback`, made to do nothing once the sign-in in use now has ended (her sign-out, or any
  // sign-in after it). API answers need none of it (the request layer drops those that outlive
  // their sign-in); it is for what reaches a parent by another road, as the picture storage's
  // answers to her upload. Only for the shared service, which outlives every callback.
  template <class Callback>
  auto forThisSignIn(Callback callback) const {
    return [this, serial = signInSerial_, callback = std::move(callback)](auto&&... arguments) {
      if (signInSerial_ == serial) callback(std::forward<decltype(arguments)>(arguments)...);
    };
  }

  [[nodiscard]] bool saveCurrentUser();
  // After changing the per-user values.
  [[nodiscard]] bool saveCurrentUserStorageData();

  // The account requests (QLUserService+Account.cpp). Each reports once to its completion:
  // no error on success. A bad argument found locally completes before the call returns and
  // sends nothing; a POST dropped because the same one is in flight completes never (the
  // earlier call's completion answers). A null load parameter shows no loading.
  using Completion = std::function<void(const fnd::OptionalError& error)>;

  // Action index 0 registers, 1 resets the password.
  void sendCode(long long actionIndex, const std::string& mobile,
                const std::shared_ptr<QLLoadParameter>& loadParameter, Completion complete);
  void verifyCode(long long actionIndex, const std::string& mobile, const std::string& checkCode,
                  const std::shared_ptr<QLLoadParameter>& loadParameter, Completion complete);
  // Succeeds when the number may register.
  void checkParentMobile(const std::string& mobile, Completion complete);
  // Register and sign in make the replied user the signed-in one. One that cannot be stored
  // fails (code 1), as the next start would not find it; it still holds for this run. Neither
  // request carries the token of a parent signed in before, and a sign-in that takes the
  // device from another parent ends hers on the server too.
  void registerWithMobile(const std::string& mobile, const std::string& password,
                          const std::string& checkCode,
                          const std::shared_ptr<QLLoadParameter>& loadParameter,
                          Completion complete);
  void loginWithMobile(const std::string& mobile, const std::string& password,
                       const std::shared_ptr<QLLoadParameter>& loadParameter, Completion complete);
  // Type 0 links the pupil account of `mobile` and `password`; type 1 the pupil registered
  // under the parent's own number (no password).
  void associateChildWithMobile(const std::string& mobile, const std::optional<std::string>& password,
                                long long associateType,
                                const std::shared_ptr<QLLoadParameter>& loadParameter,
                                Completion complete);
  // Signs the parent out on this device before it returns (a sign-out she chose), then asks
  // the server, with her token, to end her sign-in there too: an app ended while that request
  // is on its way starts with nobody signed in. The completion hears the server's answer,
  // which is nobody's (it changes no sign-in here). Until the server has answered, the logout
  // is owed (sendOwedLogouts). With nobody signed in, or no token, it completes at once.
  void logoutWithCompletion(Completion complete = nullptr);
  // Sends again the logouts owed by earlier runs: a sign-in this device left (her sign-out,
  // another parent's sign-in over hers) stays owed to the server, with its token in the secure
  // store, from before it ends here until the server has answered its logout, so that an app
  // ended in between (or a network that failed it) does not leave her token valid there. At
  // each start.
  void sendOwedLogouts();
  // The two steps of ending on the server a sign-in this device leaves (the account requests'):
  // its logout is owed before the sign-in ends here, then sent, and settled once the server
  // has answered it (its envelope, whatever its code); `complete` hears the answer.
  void oweLogout(const std::string& token, const fnd::Json& body);
  void sendLogout(const std::string& token, const fnd::Json& body, Completion complete);
  void resetMobile(const std::string& mobile, const std::string& password,
                   const std::string& checkCode,
                   const std::shared_ptr<QLLoadParameter>& loadParameter, Completion complete);

 private:
  // Tests read and forget how sign-ins ended through it (tests/support/QLUserServiceTestAccess.h).
  friend struct QLUserServiceTestAccess;
  [[nodiscard]] bool saveUserLocked();
  [[nodiscard]] bool saveStorageLocked();
  // `end`: of a sign-out, for its user info.
  void post(const char* name, const std::shared_ptr<QLUser>& user,
            const std::optional<QLSignInEnd>& end = std::nullopt);
  // A new sign-in serial and storage epoch.
  void endSignIn();
  // Once the server has answered the logout of `token`.
  void settleOwedLogout(const std::string& token);
  // The owed logouts, [{"token", "body"}], kept in the secure store.
  fnd::Json owedLogouts() const;
  void keepOwedLogouts(const fnd::Json& owed);

  fnd::UserDefaults& defaults_;
  fnd::SecureStore& secureStore_;
  mutable std::mutex mutex_;
  std::shared_ptr<QLUser> user_;
  bool userAvailable_ = false;
  std::shared_ptr<QLUserStorageData> storage_;
  std::uint64_t signInSerial_ = 0;
  // Whose sign-in ended last and how; none before the first end in this process.
  std::optional<QLSignInEnd> lastSignInEnd_;
  bool herReturn_ = false;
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
// Of the sign-out notifications: QLSignInEnd::toJson() of the sign-in they end.
inline constexpr const char* kQLUserNotificationSignInEndKey = "signInEnd";

// Where the signed-in user lives.
inline constexpr const char* kQLUserDefaultsKey = "com.orvane.user";
inline constexpr const char* kQLUserStorageDefaultsKey = "com.orvane.userstorage";
inline constexpr const char* kQLUserTokenSecureKey = "com.orvane.user.token";
// The logouts owed to the server (QLUserService::sendOwedLogouts), tokens and all.
inline constexpr const char* kQLOwedLogoutsSecureKey = "com.orvane.user.logouts-owed";

// Link types of associateChildWithMobile().
inline constexpr long long kQLAssociateTypeChildAccount = 0;
inline constexpr long long kQLAssociateTypeSameMobile = 1;
// SMS action indices.
inline constexpr long long kQLSmsActionRegister = 0;
inline constexpr long long kQLSmsActionForgetPassword = 1;
