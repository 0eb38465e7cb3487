#include "core/services/QLPushService.h"

#include "fnd/UserDefaults.h"

QLPushService& QLPushService::sharedInstance() {
  static QLPushService* service = new QLPushService();
  return *service;
}

QLPushService::QLPushService()
    : pushIdentifier_(QLPushIdentifier::readPushIdentifier(fnd::UserDefaults::standard())) {}
