#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fnd/Clock.h"
#include "fnd/Json.h"
#include "tools/demo-server/DemoReply.h"

// The parents and pupils of the demo, with what changes as people use it: registrations,
// links, passwords, sign-in tokens and SMS codes. Each operation takes the request's
// parameters and answers the reply, so the account paths stay one line each. State is
// locked: the server's threads call in at once. Time comes from the process clock, so a test
// on a manual clock moves code expiry and the send limit itself. Passwords are kept as salted
// hashes and sign-ins by their tokens' hashes, so the saved state() holds neither in the
// clear.
class DemoAccounts {
 public:
  // Failure codes of the account paths (none of them a code the app acts on).
  static constexpr int kMobileRegistered = 20101;
  static constexpr int kMobileUnregistered = 20102;
  static constexpr int kWrongPassword = 20103;
  static constexpr int kWrongCode = 20104;
  static constexpr int kCodeExpired = 20105;
  static constexpr int kSendingTooOften = 20106;
  static constexpr int kPupilUnknown = 20107;
  static constexpr int kPupilPasswordWrong = 20108;
  static constexpr int kPupilAlreadyLinked = 20109;
  static constexpr int kCurrentPasswordWrong = 20110;
  // The app signs the parent out on this code.
  static constexpr int kSignInInvalid = 20003;
  static DemoReply signInInvalid();

  static constexpr fnd::Seconds kCodeLifetime{300};
  // The app offers a resend 59 s after the send succeeded, so a code may go again 59 s
  // after it went out: a later limit would refuse the app's first resend.
  static constexpr fnd::Seconds kSendInterval{59};

  using SmsSender = std::function<void(const std::string& mobile, const std::string& text)>;

  // `seed` is the demo data "account": {"parents": [{"user", "password", "children"}],
  // "pupils": [...]}; null gives nobody. Codes go out through `sms`, outside the lock.
  DemoAccounts(const fnd::Json& seed, SmsSender sms);

  // "/common/sms/sendcode" and "/common/sms/verifycode": {"mobile", "actionType", "userType",
  // "code"}. Verifying leaves the code usable.
  DemoReply sendCode(const fnd::Json& body);
  DemoReply verifyCode(const fnd::Json& body);
  // "/parent/user/check-mobile": succeeds when `mobile` may register.
  DemoReply checkMobile(const std::string& mobile);
  // "/parent/user/register" {"mobile", "password", "code"} and "/parent/user/login"
  // {"mobile", "password"}: the parent's user object with a new token.
  DemoReply registerParent(const fnd::Json& body);
  DemoReply login(const fnd::Json& body);
  // "/parent/user/relation-student" {"mobile", "password", "type"} by the parent of `token`.
  DemoReply linkChild(const std::string& token, const fnd::Json& body);
  // "/parent/user/logout": revokes `token`; succeeds for any token.
  DemoReply logout(const std::string& token);
  // "/parent/user/forget-password" {"mobile", "newPassword", "passwordCode"}.
  DemoReply resetPassword(const fnd::Json& body);

  // Revokes every sign-in of the parent of `mobile`, as when it expires on the real server:
  // requests with those tokens then get kSignInInvalid.
  void expireSignInsOf(const std::string& mobile);
  // "/parent/user/modify-password" by the parent of `token`, with the current password and
  // the new one (the query's "password" and "newPassword"): her user object.
  DemoReply changePassword(const std::string& token, const std::string& password,
                           const std::string& newPassword);

  // The user object of the parent `token` signs in, or nullopt: for paths that need a user.
  std::optional<fnd::Json> userOfToken(const std::string& token) const;
  // The pupil object of the child that parent linked first; null when she has linked none,
  // nullopt for a token that signs nobody in.
  std::optional<fnd::Json> linkedPupilOfToken(const std::string& token) const;
  // Sets that parent's "headPhoto"; the updated user object, or nullopt for a bad token.
  std::optional<fnd::Json> setHeadPhoto(const std::string& token, const std::string& address);
  // A "headPhoto" that is a path ("/resources/...") is answered under the address this gives:
  // the server's own, known only once it listens.
  void setResourceBase(std::function<std::string()> base);

  // What requests changed and a later server goes on with: the parents with their links and
  // passwords, the sign-ins, and how many SMS codes registrations and resets used up. The
  // codes are left out: they live minutes.
  fnd::Json state();
  // Takes over a state() in place of the seed's parents and sign-ins; throws
  // std::runtime_error or a JSON error when it is not one, leaving this unchanged. A code
  // used up since that state() is usable again: the change it paid for is undone.
  void restore(const fnd::Json& state);
  // Called, under this object's lock, after each change state() would show.
  void setChangeListener(std::function<void()> listener);

 private:
  struct Parent {
    fnd::Json user;  // the eleven keys of the app's user, "token" empty
    std::string passwordSalt;  // hex
    std::string passwordHash;  // hex, of the password with the salt; empty until hashed
    // The demo data's password, hashed only when first saved or changed: hashing is slow on
    // purpose, and the start of every server should not pay for it.
    std::string seededPassword;
    std::vector<std::string> children;  // pupil ids
  };
  struct SentCode {
    std::string code;
    fnd::Seconds sentAt{0};
  };
  using CodeKey = std::pair<std::string, std::string>;  // mobile, action type
  struct SpentCode {
    long long ordinal = 0;  // the count of codes used up, this one included
    CodeKey key;
    SentCode sent;
  };

  // Both need `mutex_` held.
  Parent* parentOfMobileLocked(const std::string& mobile);
  // nullopt when `code` is the live one for `key`, else the refusal.
  std::optional<DemoReply> codeRefusalLocked(const CodeKey& key, const std::string& code) const;
  // Uses up the live code for `key`, keeping it until it expires in case its change is undone.
  void spendCodeLocked(const CodeKey& key);
  fnd::Json userWithTokenLocked(const Parent& parent, const std::string& token) const;
  std::string newTokenLocked();
  bool pupilWithMobileLocked(const std::string& mobile) const;
  void setPasswordLocked(Parent& parent, const std::string& password);
  bool passwordMatchesLocked(const Parent& parent, const std::string& password) const;
  void notifyChangeLocked() const;

  const SmsSender sms_;
  std::function<std::string()> resourceBase_;  // set before serving
  mutable std::mutex mutex_;
  std::vector<Parent> parents_;
  std::vector<fnd::Json> pupils_;
  std::map<std::string, std::string> tokens_;  // hash of the token -> mobile of the parent
  std::map<CodeKey, SentCode> codes_;
  std::vector<SpentCode> spentCodes_;  // oldest first
  long long codesSpent_ = 0;
  std::mt19937_64 random_;
  long long nextId_ = 200001;
  std::function<void()> changeListener_;
};
