#pragma once
#include <optional>
#include <string>

#include "core/model/QLBaseModel.h"
#include "fnd/Json.h"

namespace fnd {
class UserDefaults;
}  // namespace fnd

// The ids the push channel was bound with. They are only of use as a pair, so an identifier
// missing either one is stored as nothing at all.
class QLPushIdentifier : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  // Filled from what `defaults` keeps, or empty.
  static std::shared_ptr<QLPushIdentifier> readPushIdentifier(fnd::UserDefaults& defaults);

  std::string bPushUserID() const { return bPushUserID_.value_or(""); }
  void setBPushUserID(std::string v) { bPushUserID_ = std::move(v); }
  std::string bPushChannelID() const { return bPushChannelID_.value_or(""); }
  void setBPushChannelID(std::string v) { bPushChannelID_ = std::move(v); }

  // True unless both ids are non-empty.
  bool isInvalid() const;
  // Both ids, or null when the identifier is invalid.
  fnd::Json toDictionary() const;
  // Stores toDictionary(), or removes the stored entry when it is null.
  [[nodiscard]] bool writePushIdentifier(fnd::UserDefaults& defaults) const;
  // Removes the stored entry and forgets both ids.
  [[nodiscard]] bool cleanIdentifier(fnd::UserDefaults& defaults);

 private:
  std::optional<std::string> bPushUserID_;
  std::optional<std::string> bPushChannelID_;
};

inline constexpr const char* kQLPushIdentifierDefaultsKey = "com.orvane.push.indentifer";
