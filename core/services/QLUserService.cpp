#include "core/services/QLUserService.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "fnd/MainThread.h"
#include "fnd/Log.h"
#include "fnd/NotificationCenter.h"
#include "fnd/SecureStore.h"
#include "fnd/StorageEpoch.h"
#include "fnd/UserDefaults.h"

namespace {

constexpr const char* kTokenKey = "token";

// The user id alone names an account: replies do not always carry the parent id, and a user
// without an id cannot be proven to be the signed-in one, so it counts as another account.
bool sameAccount(const QLUser& a, const QLUser& b) {
  return !a.userID().empty() && a.userID() == b.userID();
}

}  // namespace

QLUserService& QLUserService::sharedUserService() {
  static QLUserService* service =
      new QLUserService(fnd::UserDefaults::standard(), fnd::SecureStore::shared());
  return *service;
}

QLUserService::QLUserService(fnd::UserDefaults& defaults, fnd::SecureStore& secureStore)
    : defaults_(defaults), secureStore_(secureStore) {
  fnd::Json stored = defaults_.object(kQLUserDefaultsKey);
  if (!stored.is_null() && !stored.is_object()) {
    // Written by something else, or damaged: unusable, and no reason to refuse to start.
    fnd::log(std::string("QLUserService: the stored user is not an object; starting signed out"));
  } else if (!stored.is_null()) {
    auto token = secureStore_.get(kQLUserTokenSecureKey);
    if (token) stored[kTokenKey] = *token;
    const fnd::Json owed = owedLogouts();
    if (token && std::any_of(owed.begin(), owed.end(), [&](const fnd::Json& o) { return o["token"] == *token; })) {
      // She confirmed her sign-out and the app ended before it had ended here: it ends now.
      fnd::log(std::string("QLUserService: the stored user had signed out; starting signed out"));
      (void)secureStore_.remove(kQLUserTokenSecureKey);
      defaults_.remove(kQLUserDefaultsKey);
      defaults_.remove(kQLUserStorageDefaultsKey);
      (void)defaults_.synchronize();
    } else if (auto user = QLBaseModel::modelWithJson<QLUser>(stored)) {
      user_ = std::move(user);
      userAvailable_ = true;
    }
  }
  fnd::Json storage = defaults_.object(kQLUserStorageDefaultsKey);
  if (!storage.is_null()) storage_ = QLBaseModel::modelWithJson<QLUserStorageData>(storage);
  // A user restored without per-user values still needs somewhere to keep them.
  if (user_ && !storage_) storage_ = std::make_shared<QLUserStorageData>();
}

std::shared_ptr<QLUser> QLUserService::user() const {
  std::lock_guard lock(mutex_);
  return user_;
}

bool QLUserService::userAvailable() const {
  std::lock_guard lock(mutex_);
  return userAvailable_;
}

std::shared_ptr<QLUserStorageData> QLUserService::userStorege() const {
  std::lock_guard lock(mutex_);
  return storage_;
}

bool QLUserService::isAnotherAccount(const QLUser& user) const {
  auto current = this->user();
  return current && !sameAccount(*current, user);
}

void QLUserService::endSignIn() {
  ++signInSerial_;
  // Before the purge: what her work fetched until now is purged, what it fetches from now on
  // is not kept.
  fnd::StorageEpoch::renew();
}

bool QLUserService::userWantLogin(const std::shared_ptr<QLUser>& user) {
  FND_ASSERT_MAIN_THREAD();
  if (!user) return true;
  endSignIn();
  // Another account's token, caches and cookies must not outlive the switch.
  bool saved = true;
  const bool overHerself = this->user() && !isAnotherAccount(*user);
  if (isAnotherAccount(*user)) saved = userWantLogout(QLSignInEndKind::Replaced);
  // Before anyone hears of the sign-in: the observers of didlogin ask it.
  herReturn_ = overHerself || (lastSignInEnd_ && lastSignInEnd_->isReturnOf(user->userID()));

  // A token the server hands out again is no longer one to log out.
  if (!user->token().empty()) settleOwedLogout(user->token());
  post(kQLUserWillLoginNotification, user);
  {
    std::lock_guard lock(mutex_);
    user_ = user->copyUser();
    saved = saveUserLocked() && saved;
    userAvailable_ = true;
    // Observers of didlogin must read the new user's values, not the previous user's.
    storage_ = std::make_shared<QLUserStorageData>();
    saved = saveStorageLocked() && saved;
  }
  post(kQLUserDidLoginNotification, user);
  return saved;
}

bool QLUserService::userWantLogout(QLSignInEndKind how) {
  FND_ASSERT_MAIN_THREAD();
  std::shared_ptr<QLUser> old = user();
  if (!old) return true;
  // Before any observer runs: what it cancels must already find her sign-in ended, and how.
  endSignIn();
  const QLSignInEnd ended{old->userID(), how};
  lastSignInEnd_ = ended;
  herReturn_ = false;
  post(kQLUserWillLogoutNotification, old, ended);
  bool removed = true;
  {
    std::lock_guard lock(mutex_);
    userAvailable_ = false;
    user_.reset();
    // The token goes first: a user left behind without it cannot act as the account.
    removed = secureStore_.remove(kQLUserTokenSecureKey);
    defaults_.remove(kQLUserDefaultsKey);
    removed = defaults_.synchronize() && removed;
  }
  post(kQLUserDidLogoutNotification, old, ended);
  {
    std::lock_guard lock(mutex_);
    storage_.reset();
    defaults_.remove(kQLUserStorageDefaultsKey);
    removed = defaults_.synchronize() && removed;
  }
  return removed;
}

bool QLUserService::updateCurrentUserWithUser(const QLUser& user) {
  FND_ASSERT_MAIN_THREAD();
  post(kQLUserWillUpdateNotification, this->user());
  {
    std::lock_guard lock(mutex_);
    if (user_) user_->mergeValuesForKeysFromModel(user);
  }
  bool saved = saveCurrentUser();
  post(kQLUserDidUpdateNotification, this->user());
  return saved;
}

bool QLUserService::saveCurrentUser() {
  FND_ASSERT_MAIN_THREAD();
  std::lock_guard lock(mutex_);
  return saveUserLocked();
}

bool QLUserService::saveCurrentUserStorageData() {
  FND_ASSERT_MAIN_THREAD();
  std::lock_guard lock(mutex_);
  return saveStorageLocked();
}

bool QLUserService::saveUserLocked() {
  if (!user_) return true;
  fnd::Json stored = user_->modelToDictionary();
  // The token is a credential: it goes to the secure store, never to the plain defaults file.
  auto token = stored.find(kTokenKey);
  bool saved = true;
  if (token != stored.end()) {
    saved = secureStore_.set(kQLUserTokenSecureKey, token->get<std::string>());
    stored.erase(token);
  } else {
    saved = secureStore_.remove(kQLUserTokenSecureKey);
  }
  defaults_.set(kQLUserDefaultsKey, stored);
  // A value set but not written leaves the store dirty; synchronize() says so.
  return defaults_.synchronize() && saved;
}

bool QLUserService::saveStorageLocked() {
  if (!storage_) return true;
  defaults_.set(kQLUserStorageDefaultsKey, storage_->modelToDictionary());
  return defaults_.synchronize();
}

fnd::Json QLUserService::owedLogouts() const {
  fnd::Json owed = fnd::Json::array();
  auto text = secureStore_.get(kQLOwedLogoutsSecureKey);
  if (!text) return owed;
  const fnd::Json stored = fnd::Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!stored.is_array()) return owed;
  for (const fnd::Json& logout : stored) {
    if (logout.is_object() && logout.contains("token") && logout["token"].is_string() &&
        !logout["token"].get<std::string>().empty()) {
      owed.push_back({{"token", logout["token"]}, {"body", logout.value("body", fnd::Json())}});
    }
  }
  return owed;
}

void QLUserService::keepOwedLogouts(const fnd::Json& owed) {
  const bool kept = owed.empty() ? secureStore_.remove(kQLOwedLogoutsSecureKey)
                                 : secureStore_.set(kQLOwedLogoutsSecureKey, owed.dump());
  if (!kept) fnd::log(std::string("QLUserService: cannot keep the logouts owed to the server"));
}

void QLUserService::oweLogout(const std::string& token, const fnd::Json& body) {
  fnd::Json owed = owedLogouts();
  owed.push_back({{"token", token}, {"body", body}});
  keepOwedLogouts(owed);
}

void QLUserService::settleOwedLogout(const std::string& token) {
  fnd::Json owed = owedLogouts();
  const auto settled = std::remove_if(owed.begin(), owed.end(), [&](const fnd::Json& o) { return o["token"] == token; });
  if (settled == owed.end()) return;
  owed.erase(settled, owed.end());
  keepOwedLogouts(owed);
}

void QLUserService::post(const char* name, const std::shared_ptr<QLUser>& user, const std::optional<QLSignInEnd>& end) {
  fnd::Json userInfo;
  if (user) userInfo = {{kQLUserNotificationUserKey, user->modelToDictionary()}};
  if (end) userInfo[kQLUserNotificationSignInEndKey] = end->toJson();
  fnd::NotificationCenter::defaultCenter().post(name, this, userInfo);
}
