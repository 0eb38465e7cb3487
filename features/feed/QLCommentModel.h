/*
 * Holds one comment as optional fields that the model mapper fills through the table classInfo
 * builds, and modelClass exposes that same table through the QLBaseModel interface. Each getter
 * turns an absent field into an empty string, zero or false, so a missing key and an empty value
 * read the same. Each setter stores its value, even an empty one.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/QLBaseModel.h"

// One comment under a status. `toUserName` is empty when it answers the status itself.
class QLCommentModel : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  std::string replyID() const { return replyID_.value_or(""); }
  void setReplyID(const std::string& v) { replyID_ = v; }
  std::string fragmentID() const { return fragmentID_.value_or(""); }
  void setFragmentID(const std::string& v) { fragmentID_ = v; }
  std::string content() const { return content_.value_or(""); }
  void setContent(const std::string& v) { content_ = v; }
  std::int64_t addTime() const { return addTime_.value_or(0); }
  void setAddTime(std::int64_t v) { addTime_ = v; }
  std::string fromUserName() const { return fromUserName_.value_or(""); }
  void setFromUserName(const std::string& v) { fromUserName_ = v; }
  std::string toUserName() const { return toUserName_.value_or(""); }
  void setToUserName(const std::string& v) { toUserName_ = v; }
  std::string headPhoto() const { return headPhoto_.value_or(""); }
  void setHeadPhoto(const std::string& v) { headPhoto_ = v; }
  // Written by the signed-in parent.
  bool isAuthor() const { return isAuthor_.value_or(false); }
  void setIsAuthor(bool v) { isAuthor_ = v; }

 private:
  // These stay unset until mapping or a setter writes them. The getters apply the defaults, not
  // the fields.
  std::optional<std::string> replyID_, fragmentID_, content_, fromUserName_, toUserName_,
      headPhoto_;
  std::optional<std::int64_t> addTime_;
  std::optional<bool> isAuthor_;
};
