#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/QLBaseModel.h"

// One row of the mine tab's list: a row the server lists, or one of the app's own rows. The
// title alone decides what a tap opens; the server's "url" is carried but never opened.
class QLMenuModel : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  // 0 for the app's own rows; a server row's id otherwise, and its icon is then a URL.
  std::int64_t extID() const { return extID_.value_or(0); }
  void setExtID(std::int64_t v) { extID_ = v; }
  std::int64_t hasNew() const { return hasNew_.value_or(0); }
  std::string title() const { return title_.value_or(""); }
  void setTitle(std::string v) { title_ = std::move(v); }
  std::string txt() const { return txt_.value_or(""); }
  std::string url() const { return url_.value_or(""); }
  // A picture URL for a server row, a bundle picture name for the app's own.
  std::string icon() const { return icon_.value_or(""); }
  void setIcon(std::string v) { icon_ = std::move(v); }

 private:
  std::optional<std::int64_t> extID_;
  std::optional<std::int64_t> hasNew_;
  std::optional<std::string> title_;
  std::optional<std::string> txt_;
  std::optional<std::string> url_;
  std::optional<std::string> icon_;
};
