#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/QLBaseModel.h"

// One parent's like of a status, in the list of its praisers. `praiseID` is the list's
// paging cursor; servers have sent it as "praiseID" and as "prizeId", as a number or text.
class QLPraiseModel : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  std::string praiseID() const { return praiseID_.value_or(""); }
  void setPraiseID(const std::string& v) { praiseID_ = v; }
  bool isAuthor() const { return isAuthor_.value_or(false); }
  std::int64_t userType() const { return userType_.value_or(0); }
  std::string userName() const { return userName_.value_or(""); }
  std::string headPhoto() const { return headPhoto_.value_or(""); }

 private:
  std::optional<std::string> praiseID_, userName_, headPhoto_;
  std::optional<bool> isAuthor_;
  std::optional<std::int64_t> userType_;
};
