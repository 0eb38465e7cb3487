/*
 * Reads, writes and removes the pair of push ids kept under one defaults key; classInfo maps both
 * fields for the JSON reading, and an invalid pair is never written, only removed.
 */
#include "core/model/QLPushIdentifier.h"

#include <nlohmann/json.hpp>

#include "fnd/UserDefaults.h"
#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLPushIdentifier::classInfo() {
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLPushIdentifier>("QLPushIdentifier")
          .property("bPushUserID", &QLPushIdentifier::bPushUserID_)
          .property("bPushChannelID", &QLPushIdentifier::bPushChannelID_)
          .build();
  return table;
}

std::shared_ptr<QLPushIdentifier> QLPushIdentifier::readPushIdentifier(fnd::UserDefaults& defaults) {
  // When the stored object gives no model, a new empty identifier comes back, so callers never get
  // null and read both ids as empty.
  auto identifier = modelWithJson<QLPushIdentifier>(defaults.object(kQLPushIdentifierDefaultsKey));
  return identifier ? identifier : std::make_shared<QLPushIdentifier>();
}

bool QLPushIdentifier::isInvalid() const { return bPushUserID().empty() || bPushChannelID().empty(); }

fnd::Json QLPushIdentifier::toDictionary() const {
  if (isInvalid()) return nullptr;
  return {{"bPushChannelID", bPushChannelID()}, {"bPushUserID", bPushUserID()}};
}

bool QLPushIdentifier::writePushIdentifier(fnd::UserDefaults& defaults) const {
  fnd::Json dictionary = toDictionary();
  if (dictionary.is_null()) {
    defaults.remove(kQLPushIdentifierDefaultsKey);
  } else {
    defaults.set(kQLPushIdentifierDefaultsKey, dictionary);
  }
  // The result is that of defaults.synchronize(); either way the entry was set or removed before
  // it.
  return defaults.synchronize();
}

bool QLPushIdentifier::cleanIdentifier(fnd::UserDefaults& defaults) {
  defaults.remove(kQLPushIdentifierDefaultsKey);
  bPushUserID_.reset();
  bPushChannelID_.reset();
  return defaults.synchronize();
}
