#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fnd/Error.h"
#include "fnd/Json.h"

namespace push {

// The push service's client as the app sees it: register the channel, hand over the
// device token, bind the channel (which yields the ids the app's server sends messages
// to), unbind, and take every payload that arrives. It reaches no outside service: a
// binding answers on the main queue with ids derived stably from the API key and the
// token, so the same install binds to the same ids in every process. Every call is
// recorded for tests; the API key is kept for the derivation only and never recorded or
// logged. Thread-safe.
class PushClient {
 public:
  // Production; the only mode the app uses.
  static constexpr int kPushModeProduction = 1;
  static constexpr long kNotRegisteredCode = 30600;
  static constexpr const char* kErrorDomain = "push.client";

  struct Call {
    std::string method;
    fnd::Json arguments;
    bool operator==(const Call&) const = default;
  };
  // The result carries "user_id" and "channel_id" on success; on failure it is empty and
  // the error says why.
  using BindCompletion = std::function<void(const fnd::Json& result, const fnd::OptionalError& error)>;

  static PushClient& shared();

  void registerChannel(const fnd::Json& launchOptions, const std::string& apiKey, int pushMode);
  void registerDeviceToken(const std::vector<unsigned char>& token);
  // Needs a registered channel and a device token; answers on a later turn of the main queue.
  void bindChannel(BindCompletion completion);
  void unbindChannel(BindCompletion completion = {});
  // A payload (or launch options) nested deeper than fnd::kMaxJsonDepth is recorded as null.
  void handleNotification(const fnd::Json& payload);

  std::vector<Call> calls() const;
  // Whether the channel was registered with this key (tests compare without reading it).
  bool isRegisteredWithApiKey(const std::string& apiKey) const;

 private:
  void record(std::string method, fnd::Json arguments);

  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::string apiKey_;
  std::string tokenHex_;
};

}  // namespace push
