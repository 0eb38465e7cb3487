/*
 * Models a push channel in memory: registration keeps the API key and the hex device token under
 * one mutex, each public call appends a record, and binding derives decimal ids from the key and
 * the token rather than asking a service. Completions are posted to the main queue, so none runs
 * inside the call that asked for it.
 */
#include "push/PushClient.h"

#include <cstdint>
#include <cstdio>

#include "fnd/Digest.h"
#include "fnd/JsonDepth.h"
#include "fnd/RunLoop.h"

namespace push {

namespace {

// Two lowercase hex digits per byte, e.g. bytes {0x00, 0x0a} give "000a"; the pair buffer needs
// its third char for snprintf's terminator.
std::string pushClientHex(const std::vector<unsigned char>& bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", b);
    text += pair;
  }
  return text;
}

// A decimal id from the digest of the key and the token, as the service's numeric ids look.
std::string pushClientId(const std::string& kind, const std::string& apiKey, const std::string& tokenHex) {
  // Only the first 15 hex digits are parsed: 60 bits stay below 2^60, so stoull cannot overflow.
  // The kind prefix makes the user and channel ids differ for one key and token.
  const std::string digest = fnd::md5Hex(kind + ":" + apiKey + ":" + tokenHex, false);
  return std::to_string(std::stoull(digest.substr(0, 15), nullptr, 16));
}

// A payload nested deeper than replies may be is kept as null: copying it into a record
// would recurse once per level and can exhaust the stack.
const fnd::Json& boundedPayload(const fnd::Json& payload) {
  // One shared default value, returned by reference so the result outlives the call.
  static const fnd::Json dropped;
  return fnd::jsonValueTooDeep(payload) ? dropped : payload;
}

}  // namespace

PushClient& PushClient::shared() {
  static PushClient client;
  return client;
}

void PushClient::record(std::string method, fnd::Json arguments) {
  std::lock_guard lock(mutex_);
  calls_.push_back({std::move(method), std::move(arguments)});
}

void PushClient::registerChannel(const fnd::Json& launchOptions, const std::string& apiKey, int pushMode) {
  {
    std::lock_guard lock(mutex_);
    apiKey_ = apiKey;
  }
  // Recorded after the lock is released, since record takes the same mutex; the key is kept out of
  // the arguments.
  record("registerChannel", {{"launchOptions", boundedPayload(launchOptions)}, {"pushMode", pushMode}});
}

void PushClient::registerDeviceToken(const std::vector<unsigned char>& token) {
  const std::string hex = pushClientHex(token);
  {
    std::lock_guard lock(mutex_);
    tokenHex_ = hex;
  }
  record("registerDeviceToken", {{"deviceToken", hex}});
}

void PushClient::bindChannel(BindCompletion completion) {
  // Recorded before the state check, so a failed or unanswered bind still shows in calls().
  record("bindChannel", nullptr);
  fnd::Json result = fnd::Json::object();
  fnd::OptionalError error;
  {
    std::lock_guard lock(mutex_);
    if (apiKey_.empty() || tokenHex_.empty()) {
      error = fnd::Error{kErrorDomain, kNotRegisteredCode, "The channel or the device token is not registered."};
    } else {
      result = {{"user_id", pushClientId("user", apiKey_, tokenHex_)},
                {"channel_id", pushClientId("channel", apiKey_, tokenHex_)}};
    }
  }
  if (!completion) return;
  // Result and error are copied into the task; the answer comes on a later turn of the main queue.
  fnd::mainQueue().async([completion = std::move(completion), result, error] { completion(result, error); });
}

void PushClient::unbindChannel(BindCompletion completion) {
  // The key and token are left as they are, so a later bind yields the same ids again.
  record("unbindChannel", nullptr);
  if (!completion) return;
  fnd::mainQueue().async([completion = std::move(completion)] { completion(fnd::Json::object(), std::nullopt); });
}

void PushClient::handleNotification(const fnd::Json& payload) {
  record("handleNotification", boundedPayload(payload));
}

std::vector<PushClient::Call> PushClient::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

bool PushClient::isRegisteredWithApiKey(const std::string& apiKey) const {
  std::lock_guard lock(mutex_);
  // An empty key never counts as registered, even when an empty key is asked about.
  return !apiKey_.empty() && apiKey_ == apiKey;
}

}  // namespace push
