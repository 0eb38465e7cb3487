/*
 * Declares the parent user model: each field is an optional, its getter returns "", 0 or false
 * when the field is empty, and its setter fills it. classInfo and modelClass give the property
 * table built in QLUser.cpp, and copyUser gives a copy of the same type.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/model/QLBaseModel.h"

// The signed-in parent as the server sends it. Absent texts read empty, so screens need no
// checks; the user id alone identifies the account.
class QLUser : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  // A copy typed as QLUser, made through the base model's copy().
  std::shared_ptr<QLUser> copyUser() const;

  std::string userID() const { return userID_.value_or(""); }
  void setUserID(std::string v) { userID_ = std::move(v); }
  std::string parentID() const { return parentID_.value_or(""); }
  void setParentID(std::string v) { parentID_ = std::move(v); }
  std::string userName() const { return userName_.value_or(""); }
  void setUserName(std::string v) { userName_ = std::move(v); }
  std::string loginName() const { return loginName_.value_or(""); }
  void setLoginName(std::string v) { loginName_ = std::move(v); }
  // Picture URL.
  std::string avatar() const { return avatar_.value_or(""); }
  void setAvatar(std::string v) { avatar_ = std::move(v); }
  // 0 when unset, so an unknown sex and a sent 0 read the same.
  std::int64_t sex() const { return sex_.value_or(0); }
  void setSex(std::int64_t v) { sex_ = v; }
  std::int64_t birthDay() const { return birthDay_.value_or(0); }
  void setBirthDay(std::int64_t v) { birthDay_ = v; }
  // false when unset, as hasAssociate is.
  bool hasSameMobileChild() const { return hasSameMobileChild_.value_or(false); }
  void setHasSameMobileChild(bool v) { hasSameMobileChild_ = v; }
  // A child's account is linked.
  bool hasAssociate() const { return hasAssociate_.value_or(false); }
  void setHasAssociate(bool v) { hasAssociate_ = v; }
  // The sign-in token sent with every request.
  std::string token() const { return token_.value_or(""); }
  void setToken(std::string v) { token_ = std::move(v); }
  std::string mobile() const { return mobile_.value_or(""); }
  void setMobile(std::string v) { mobile_ = std::move(v); }

 private:
  // Empty until set or read in; only these fields, not the getters, tell an absent value from ""
  // or 0.
  std::optional<std::string> userID_;
  std::optional<std::string> parentID_;
  std::optional<std::string> userName_;
  std::optional<std::string> loginName_;
  std::optional<std::string> avatar_;
  std::optional<std::int64_t> sex_;
  std::optional<std::int64_t> birthDay_;
  std::optional<bool> hasSameMobileChild_;
  std::optional<bool> hasAssociate_;
  std::optional<std::string> token_;
  std::optional<std::string> mobile_;
};
