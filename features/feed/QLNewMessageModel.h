/*
 * Holds one new-reply entry, filled through the mapping table. Every field is optional inside the
 * model, but the getters hand out an empty string or 0 when a value is absent, so callers never
 * see a missing value.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/QLBaseModel.h"

// One entry of the new replies: a like (type 1) or a comment (any other type) on a status
// that concerns the parent.
class QLNewMessageModel : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  std::string fragmentID() const { return fragmentID_.value_or(""); }
  std::string headPhoto() const { return headPhoto_.value_or(""); }
  std::string fromUserName() const { return fromUserName_.value_or(""); }
  std::string toUserName() const { return toUserName_.value_or(""); }
  std::int64_t type() const { return type_.value_or(0); }
  // Only type 1 is a like. A missing type reads 0 and so counts as a comment.
  bool isPraise() const { return type() == 1; }
  std::string fragmentPicture() const { return fragmentPicture_.value_or(""); }
  std::string fragmentContent() const { return fragmentContent_.value_or(""); }
  std::string replyContent() const { return replyContent_.value_or(""); }
  std::int64_t addTime() const { return addTime_.value_or(0); }

 private:
  // These names are the ones bound in classInfo's table; renaming a field means changing its
  // mapping there too.
  std::optional<std::string> fragmentID_, headPhoto_, fromUserName_, toUserName_,
      fragmentPicture_, fragmentContent_, replyContent_;
  std::optional<std::int64_t> type_, addTime_;
};
