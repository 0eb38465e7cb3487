#pragma once
#include <memory>

#include "core/model/QLPushIdentifier.h"

// The app's side of the push channel. Today it keeps the bound ids, which signing out blanks
// so that a signed-out device stops receiving the parent's messages.
class QLPushService {
 public:
  static QLPushService& sharedInstance();

  QLPushService(const QLPushService&) = delete;
  QLPushService& operator=(const QLPushService&) = delete;

  // The process's one identifier, read from the defaults once. Main thread only.
  const std::shared_ptr<QLPushIdentifier>& pushIdentifier() const { return pushIdentifier_; }

 private:
  QLPushService();

  std::shared_ptr<QLPushIdentifier> pushIdentifier_;
};
