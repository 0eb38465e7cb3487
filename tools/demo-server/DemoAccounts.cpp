/*
 * Keeps the demo's parent and pupil accounts and answers the account requests against them. Every
 * public operation validates its input, takes mutex_, and works through the *Locked helpers, which
 * assume the lock is held. A verification code is keyed by mobile and action. Register and reset
 * check it with codeRefusalLocked and then spend it, while verify only checks. Sign-ins are stored
 * by the SHA-256 of their token and passwords by salted PBKDF2, with seeded passwords hashed
 * lazily. state() and restore() save and reload this, and restore() puts back codes spent after
 * the saved point.
 */
#include "tools/demo-server/DemoAccounts.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <stdexcept>
#include <cstdio>

#include "tools/demo-server/DemoServerState.h"

namespace {

constexpr const char* kBadMobileText = "手机号错误";
constexpr const char* kBadPasswordText = "密码长度应为6到20位";
constexpr const char* kBadParametersText = "参数错误";

// Digits of the ASCII range only: the server is the strict side.
bool demoIsMobile(const std::string& text) {
  // Requires 11 characters, starting with '1', all of them ASCII digits. "13800000000" passes,
  // while "+8613800000" and a 12-digit number fail.
  return text.size() == 11 && text[0] == '1' &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Characters, not bytes: a password may hold any text.
bool demoIsPasswordLength(const std::string& text) {
  std::size_t characters = std::count_if(text.begin(), text.end(), [](char c) {
    // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), so each character counts
    // once. Six three-byte characters are 18 bytes but count as 6.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  return characters >= 6 && characters <= 20;
}

// The text under `key`, or the empty text when it is missing or not a text.
std::string demoText(const fnd::Json& body, const char* key) {
  // A missing key or a wrong type reads as "", which the mobile, action and code checks then
  // reject.
  if (!body.is_object()) return "";
  auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : "";
}

bool demoIsSmsAction(const std::string& action) {
  // Only these two actions get codes. Codes are keyed by action too, so a "register" code can
  // never pay for a reset.
  return action == "register" || action == "forgetpwd";
}

DemoReply demoBadParameters(const char* text = kBadParametersText) {
  return DemoReply::error(DemoReply::kBadParameters, text);
}

fnd::Seconds demoNow() { return fnd::Clock::current().now(); }

std::string hexOf(const unsigned char* bytes, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < size; ++i) {
    // Each byte becomes two lowercase digits, high nibble first: 0x3A gives "3a".
    hex += digits[bytes[i] >> 4];
    hex += digits[bytes[i] & 0xF];
  }
  return hex;
}

// Sign-ins are kept by the token's hash: a random token needs no salt or stretching.
std::string tokenKey(const std::string& token) {
  // Every lookup hashes the presented token first, so tokens_ never holds a token itself.
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
  return hexOf(digest, sizeof digest);
}

// PBKDF2-HMAC-SHA256: a person may register with a password used elsewhere.
constexpr int kPasswordHashRounds = 2000;

std::string passwordHash(const std::string& password, const std::string& salt) {
  unsigned char digest[32];
  // Gives a 32-byte key after 2000 rounds, returned as 64 hex digits.
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                    reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                    kPasswordHashRounds, EVP_sha256(), sizeof digest, digest);
  return hexOf(digest, sizeof digest);
}

// Compared in full whatever differs first.
bool sameText(const std::string& a, const std::string& b) {
  // A length mismatch returns at once. Equal lengths are XORed over every byte, so the time does
  // not depend on where the first difference is.
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

DemoAccounts::DemoAccounts(const fnd::Json& seed, SmsSender sms)
    : sms_(std::move(sms)), random_(std::random_device{}()) {
  // A seed that is not an object, null included, leaves no parents and no pupils.
  if (!seed.is_object()) return;
  for (const auto& entry : seed.value("parents", fnd::Json::array())) {
    // The plain seeded password goes to seededPassword, with salt and hash left empty until
    // setPasswordLocked hashes it.
    Parent parent{entry.at("user"), "", "", entry.at("password").get<std::string>(),
                  entry.value("children", fnd::Json::array()).get<std::vector<std::string>>()};
    // A seeded token stays valid until that parent signs out, so helpers can sign in without
    // the server.
    std::string token = parent.user.value("token", "");
    // A seeded token is stored only by its hash, mapped to the parent's mobile.
    if (!token.empty()) tokens_[tokenKey(token)] = parent.user.at("mobile").get<std::string>();
    // The stored user keeps "token" empty. Replies put the token in through userWithTokenLocked.
    parent.user["token"] = "";
    parents_.push_back(std::move(parent));
  }
  for (const auto& pupil : seed.value("pupils", fnd::Json::array())) pupils_.push_back(pupil);
}

DemoReply DemoAccounts::sendCode(const fnd::Json& body) {
  const std::string mobile = demoText(body, "mobile");
  const std::string action = demoText(body, "actionType");
  // The number is checked before the action, so a bad number always gets the bad-mobile text.
  if (!demoIsMobile(mobile)) return demoBadParameters(kBadMobileText);
  if (!demoIsSmsAction(action) || demoText(body, "userType") != "parent") return demoBadParameters();
  std::string code;
  {
    std::lock_guard lock(mutex_);
    // Registering needs an unknown number and a reset needs a known one. Both replies come before
    // any code is made or counted.
    const bool registered = parentOfMobileLocked(mobile) != nullptr;
    if (action == "register" && registered) {
      return DemoReply::error(kMobileRegistered, "该手机号已注册");
    }
    if (action == "forgetpwd" && !registered) {
      return DemoReply::error(kMobileUnregistered, "该手机号未注册");
    }
    const CodeKey key{mobile, action};
    auto sent = codes_.find(key);
    // Sending is limited per mobile and action. After a send at t = 100, a request at t = 158 (58
    // < 59) is refused, while one at 159 succeeds.
    if (sent != codes_.end() && demoNow() - sent->second.sentAt < kSendInterval) {
      return DemoReply::error(kSendingTooOften, "发送过于频繁，请稍后再试");
    }
    char digits[8];
    // Six digits, zero-padded: a draw of 4217 gives "004217". The buffer holds the six digits and
    // the NUL.
    std::snprintf(digits, sizeof digits, "%06u", static_cast<unsigned>(random_() % 1000000));
    code = digits;
    // Replaces any earlier code for the same key, so only the latest code sent is accepted.
    codes_[key] = SentCode{code, demoNow()};
  }
  // The SMS goes out after the lock is released, so a slow sender does not hold up other requests.
  if (sms_) sms_(mobile, "您的验证码是" + code + "，5分钟内有效。");
  return DemoReply::ok(nullptr);
}

DemoReply DemoAccounts::verifyCode(const fnd::Json& body) {
  const std::string action = demoText(body, "actionType");
  if (!demoIsSmsAction(action)) return demoBadParameters();
  std::lock_guard lock(mutex_);
  // The mobile is not validated here; a malformed one simply has no code. The code is not spent,
  // so registration or reset can still use it.
  if (auto refusal = codeRefusalLocked({demoText(body, "mobile"), action}, demoText(body, "code"))) {
    return *refusal;
  }
  return DemoReply::ok(nullptr);
}

DemoReply DemoAccounts::checkMobile(const std::string& mobile) {
  if (!demoIsMobile(mobile)) return demoBadParameters(kBadMobileText);
  std::lock_guard lock(mutex_);
  if (parentOfMobileLocked(mobile)) return DemoReply::error(kMobileRegistered, "该手机号已注册");
  return DemoReply::ok(nullptr);
}

DemoReply DemoAccounts::registerParent(const fnd::Json& body) {
  const std::string mobile = demoText(body, "mobile");
  const std::string password = demoText(body, "password");
  if (!demoIsMobile(mobile)) return demoBadParameters(kBadMobileText);
  if (!demoIsPasswordLength(password)) return demoBadParameters(kBadPasswordText);
  std::lock_guard lock(mutex_);
  // An existing number is refused before the code is looked at, and the code is spent only after
  // every check has passed.
  if (parentOfMobileLocked(mobile)) return DemoReply::error(kMobileRegistered, "该手机号已注册");
  const CodeKey key{mobile, "register"};
  if (auto refusal = codeRefusalLocked(key, demoText(body, "code"))) return *refusal;
  spendCodeLocked(key);

  // Ids count up from nextId_: the first registration gets "200001" and parentID "P200001".
  const std::string id = std::to_string(nextId_++);
  // The name is a fixed prefix plus the number's last four digits. "existStudent" tells whether a
  // pupil already uses this number.
  Parent parent{{{"userID", id},
                 {"parentID", "P" + id},
                 {"userName", "家长" + mobile.substr(7)},
                 {"loginName", mobile},
                 {"headPhoto", ""},
                 {"sex", 0},
                 {"birthDay", 0},
                 {"existStudent", pupilWithMobileLocked(mobile)},
                 {"hasbindStudent", false},
                 {"token", ""},
                 {"mobile", mobile}},
                "",
                "",
                "",
                {}};
  setPasswordLocked(parent, password);
  parents_.push_back(std::move(parent));
  // Registration signs the parent in at once with a fresh token.
  const std::string token = newTokenLocked();
  tokens_[tokenKey(token)] = mobile;
  notifyChangeLocked();
  return DemoReply::ok(userWithTokenLocked(parents_.back(), token));
}

DemoReply DemoAccounts::login(const fnd::Json& body) {
  const std::string mobile = demoText(body, "mobile");
  if (!demoIsMobile(mobile)) return demoBadParameters(kBadMobileText);
  std::lock_guard lock(mutex_);
  Parent* parent = parentOfMobileLocked(mobile);
  if (!parent) return DemoReply::error(kMobileUnregistered, "该手机号未注册");
  // Covers both a hashed password and a seeded one not yet hashed.
  if (!passwordMatchesLocked(*parent, demoText(body, "password"))) {
    return DemoReply::error(kWrongPassword, "密码错误");
  }
  const std::string token = newTokenLocked();
  tokens_[tokenKey(token)] = mobile;
  notifyChangeLocked();
  return DemoReply::ok(userWithTokenLocked(*parent, token));
}

DemoReply DemoAccounts::linkChild(const std::string& token, const fnd::Json& body) {
  std::lock_guard lock(mutex_);
  // An empty token is refused even if the hash of "" happened to be stored.
  auto signedIn = tokens_.find(tokenKey(token));
  if (token.empty() || signedIn == tokens_.end()) {
    return signInInvalid();
  }
  Parent* parent = parentOfMobileLocked(signedIn->second);
  // "type" must be a JSON integer; 1.0 or "1" is a bad parameter.
  if (!parent || !body.is_object() || !body.contains("type") || !body["type"].is_number_integer()) {
    return demoBadParameters();
  }
  const long long type = body["type"].get<long long>();
  if (type != 0 && type != 1) return demoBadParameters();
  // Type 1 is the pupil under the parent's own number, whatever number the request names.
  const std::string mobile = type == 1 ? signedIn->second : demoText(body, "mobile");
  auto pupil = std::find_if(pupils_.begin(), pupils_.end(), [&](const fnd::Json& p) {
    return p.value("mobile", "") == mobile;
  });
  if (pupil == pupils_.end()) return DemoReply::error(kPupilUnknown, "学生账号不存在");
  // A type-0 link compares the pupil's seeded password as plain text; type 1 skips the check.
  if (type == 0 && pupil->value("password", "") != demoText(body, "password")) {
    return DemoReply::error(kPupilPasswordWrong, "学生账号或密码错误");
  }
  const std::string pupilId = pupil->value("studentID", "");
  // Linking the same pupil twice is refused, so children holds no duplicates.
  if (std::find(parent->children.begin(), parent->children.end(), pupilId) != parent->children.end()) {
    return DemoReply::error(kPupilAlreadyLinked, "该学生账号已关联");
  }
  parent->children.push_back(pupilId);
  parent->user["hasbindStudent"] = true;
  notifyChangeLocked();
  return DemoReply::ok(userWithTokenLocked(*parent, token));
}

DemoReply DemoAccounts::logout(const std::string& token) {
  std::lock_guard lock(mutex_);
  // Unknown tokens still succeed, and the listener hears only of a real removal.
  if (tokens_.erase(tokenKey(token)) > 0) notifyChangeLocked();
  return DemoReply::ok(nullptr);
}

DemoReply DemoAccounts::resetPassword(const fnd::Json& body) {
  const std::string mobile = demoText(body, "mobile");
  const std::string password = demoText(body, "newPassword");
  if (!demoIsMobile(mobile)) return demoBadParameters(kBadMobileText);
  if (!demoIsPasswordLength(password)) return demoBadParameters(kBadPasswordText);
  std::lock_guard lock(mutex_);
  Parent* parent = parentOfMobileLocked(mobile);
  if (!parent) return DemoReply::error(kMobileUnregistered, "该手机号未注册");
  const CodeKey key{mobile, "forgetpwd"};
  if (auto refusal = codeRefusalLocked(key, demoText(body, "passwordCode"))) return *refusal;
  spendCodeLocked(key);
  setPasswordLocked(*parent, password);
  notifyChangeLocked();
  return DemoReply::ok(nullptr);
}

void DemoAccounts::expireSignInsOf(const std::string& mobile) {
  std::lock_guard lock(mutex_);
  // Removes every token mapped to this mobile and notifies once if any went.
  if (std::erase_if(tokens_, [&mobile](const auto& signedIn) { return signedIn.second == mobile; }) > 0) {
    notifyChangeLocked();
  }
}

DemoReply DemoAccounts::changePassword(const std::string& token, const std::string& password,
                                       const std::string& newPassword) {
  std::lock_guard lock(mutex_);
  auto signedIn = tokens_.find(tokenKey(token));
  if (token.empty() || signedIn == tokens_.end()) {
    return signInInvalid();
  }
  Parent* parent = parentOfMobileLocked(signedIn->second);
  if (!parent) return signInInvalid();
  // Checks go in order: sign-in, new length, then the current password. A short new password is
  // refused even when the current one is wrong.
  if (!demoIsPasswordLength(newPassword)) return demoBadParameters(kBadPasswordText);
  if (!passwordMatchesLocked(*parent, password)) {
    return DemoReply::error(kCurrentPasswordWrong, "原密码错误");
  }
  setPasswordLocked(*parent, newPassword);
  notifyChangeLocked();
  return DemoReply::ok(userWithTokenLocked(*parent, token));
}

std::optional<fnd::Json> DemoAccounts::userOfToken(const std::string& token) const {
  std::lock_guard lock(mutex_);
  auto signedIn = tokens_.find(tokenKey(token));
  if (token.empty() || signedIn == tokens_.end()) return std::nullopt;
  for (const Parent& parent : parents_) {
    if (parent.user.value("mobile", "") == signedIn->second) return userWithTokenLocked(parent, token);
  }
  return std::nullopt;
}

std::optional<fnd::Json> DemoAccounts::linkedPupilOfToken(const std::string& token) const {
  std::lock_guard lock(mutex_);
  auto signedIn = tokens_.find(tokenKey(token));
  if (token.empty() || signedIn == tokens_.end()) return std::nullopt;
  for (const Parent& parent : parents_) {
    if (parent.user.value("mobile", "") != signedIn->second) continue;
    // Children are searched in link order, and ids with no pupil are skipped. Once the parent is
    // found, none found gives a null Json rather than nullopt.
    for (const std::string& child : parent.children) {
      for (const fnd::Json& pupil : pupils_) {
        if (pupil.value("studentID", "") == child) return pupil;
      }
    }
    return fnd::Json();
  }
  return std::nullopt;
}

DemoAccounts::Parent* DemoAccounts::parentOfMobileLocked(const std::string& mobile) {
  for (Parent& parent : parents_) {
    if (parent.user.value("mobile", "") == mobile) return &parent;
  }
  return nullptr;
}

std::optional<DemoReply> DemoAccounts::codeRefusalLocked(const CodeKey& key,
                                                         const std::string& code) const {
  auto sent = codes_.find(key);
  // A missing, empty or wrong code is reported before expiry, so a wrong guess never learns
  // whether a code is live. Expiry uses >, so a code exactly 300 s old still passes.
  if (sent == codes_.end() || code.empty() || sent->second.code != code) {
    return DemoReply::error(kWrongCode, "验证码错误");
  }
  if (demoNow() - sent->second.sentAt > kCodeLifetime) {
    return DemoReply::error(kCodeExpired, "验证码已过期");
  }
  return std::nullopt;
}

void DemoAccounts::spendCodeLocked(const CodeKey& key) {
  // The live code must exist, which codeRefusalLocked returning nullopt guarantees; `sent` is
  // dereferenced below.
  auto sent = codes_.find(key);
  // One that has expired since could never be used again.
  std::erase_if(spentCodes_, [](const SpentCode& spent) { return demoNow() - spent.sent.sentAt > kCodeLifetime; });
  // Ordinals count up across spends and match codesSpent_ after the increment, which restore()
  // compares against.
  spentCodes_.push_back({++codesSpent_, key, sent->second});
  codes_.erase(sent);
}

std::optional<fnd::Json> DemoAccounts::setHeadPhoto(const std::string& token,
                                                     const std::string& address) {
  std::lock_guard lock(mutex_);
  auto signedIn = tokens_.find(tokenKey(token));
  if (token.empty() || signedIn == tokens_.end()) return std::nullopt;
  Parent* parent = parentOfMobileLocked(signedIn->second);
  if (!parent) return std::nullopt;
  parent->user["headPhoto"] = address;
  notifyChangeLocked();
  return userWithTokenLocked(*parent, token);
}

void DemoAccounts::setResourceBase(std::function<std::string()> base) {
  resourceBase_ = std::move(base);
}

fnd::Json DemoAccounts::userWithTokenLocked(const Parent& parent, const std::string& token) const {
  fnd::Json user = parent.user;
  user["token"] = token;
  const std::string photo = user.value("headPhoto", "");
  // Only a headPhoto starting with "/" is prefixed: "/resources/a.png" becomes the base followed
  // by that path. A full address or "" is left as it is.
  if (resourceBase_ && photo.starts_with("/")) user["headPhoto"] = resourceBase_() + photo;
  return user;
}

std::string DemoAccounts::newTokenLocked() {
  char text[24];
  // "demo-" plus 16 hex digits of one 64-bit draw is 21 characters, which fits the buffer with its
  // NUL.
  std::snprintf(text, sizeof text, "demo-%016llx", static_cast<unsigned long long>(random_()));
  return text;
}

bool DemoAccounts::pupilWithMobileLocked(const std::string& mobile) const {
  return std::any_of(pupils_.begin(), pupils_.end(),
                     [&](const fnd::Json& p) { return p.value("mobile", "") == mobile; });
}

void DemoAccounts::setPasswordLocked(Parent& parent, const std::string& password) {
  unsigned char salt[16];
  // Each salt byte is the low byte of a separate draw, giving 16 bytes and 32 hex digits.
  for (unsigned char& byte : salt) byte = static_cast<unsigned char>(random_());
  parent.passwordSalt = hexOf(salt, sizeof salt);
  parent.passwordHash = passwordHash(password, parent.passwordSalt);
  // Clearing the plain password makes passwordMatchesLocked use the hash from now on.
  parent.seededPassword.clear();
}

bool DemoAccounts::passwordMatchesLocked(const Parent& parent, const std::string& password) const {
  // No hash yet means the seeded comparison, where an empty password never matches.
  if (parent.passwordHash.empty()) return !password.empty() && sameText(parent.seededPassword, password);
  return sameText(parent.passwordHash, passwordHash(password, parent.passwordSalt));
}

void DemoAccounts::notifyChangeLocked() const {
  // The listener runs with mutex_ held; a call back into this object from it would block on the
  // same non-recursive mutex.
  if (changeListener_) changeListener_();
}

void DemoAccounts::setChangeListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  changeListener_ = std::move(listener);
}

fnd::Json DemoAccounts::state() {
  std::lock_guard lock(mutex_);
  fnd::Json parents = fnd::Json::array();
  for (Parent& parent : parents_) {
    // Seeded passwords are hashed on the first save, so the saved state never holds a plain
    // password.
    if (parent.passwordHash.empty()) setPasswordLocked(parent, parent.seededPassword);
    parents.push_back({{"user", parent.user},
                       {"passwordSalt", parent.passwordSalt},
                       {"passwordHash", parent.passwordHash},
                       {"children", parent.children}});
  }
  // signIns is saved as the map from token hash to mobile, so no token appears in the state.
  return {{"parents", std::move(parents)}, {"signIns", tokens_}, {"nextId", nextId_}, {"codesSpent", codesSpent_}};
}

void DemoAccounts::restore(const fnd::Json& state) {
  // Everything is parsed and checked into locals before the lock is taken, so a throw leaves this
  // object unchanged.
  std::vector<Parent> parents;
  for (const auto& entry : state.at("parents")) {
    Parent parent{entry.at("user"), entry.at("passwordSalt").get<std::string>(),
                  entry.at("passwordHash").get<std::string>(), "",
                  entry.at("children").get<std::vector<std::string>>()};
    // A parent needs an object user with a text "mobile"; without one, lookups by number could
    // never find it.
    if (!parent.user.is_object() || !parent.user.value("mobile", fnd::Json()).is_string()) {
      throw std::runtime_error("a parent without a mobile number");
    }
    if (parent.passwordHash.empty() || parent.passwordSalt.empty()) {
      throw std::runtime_error("a parent without a password");
    }
    parents.push_back(std::move(parent));
  }
  auto tokens = state.at("signIns").get<std::map<std::string, std::string>>();
  const long long nextId = DemoServerState::readSavedId(state.at("nextId"));
  // Missing from what a server before the count wrote.
  const long long codesSpent =
      state.contains("codesSpent") ? DemoServerState::readSavedNumber(state["codesSpent"], 0, "a count of codes") : 0;
  // The lock is held only to swap in the parsed values.
  std::lock_guard lock(mutex_);
  parents_ = std::move(parents);
  tokens_ = std::move(tokens);
  nextId_ = nextId;
  // The codes of the changes undone are usable again, unless sent anew since.
  std::erase_if(spentCodes_, [&](const SpentCode& spent) {
    if (spent.ordinal <= codesSpent) return false;
    codes_.try_emplace(spent.key, spent.sent);
    return true;
  });
  codesSpent_ = codesSpent;
}

DemoReply DemoAccounts::signInInvalid() {
  return DemoReply::error(kSignInInvalid, "登录信息已失效");
}
