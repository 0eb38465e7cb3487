#pragma once
#include <optional>
#include <string>

#include "core/model/QLBaseModel.h"

// A product row of the learning park. Its type picks the analytics event of a tap; whether
// it is bought picks the badge's look.
class QLLearningParkMenuModel : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  std::string type() const { return type_.value_or(""); }
  std::string title() const { return title_.value_or(""); }
  std::string pic() const { return pic_.value_or(""); }
  std::string desc() const { return desc_.value_or(""); }
  std::string isBuyDesc() const { return isBuyDesc_.value_or(""); }
  std::string purchaseNumberDesc() const { return purchaseNumberDesc_.value_or(""); }
  std::string url() const { return url_.value_or(""); }
  bool isBuy() const { return isBuy_.value_or(false); }

 private:
  std::optional<std::string> type_;
  std::optional<std::string> title_;
  std::optional<std::string> pic_;
  std::optional<std::string> desc_;
  std::optional<std::string> isBuyDesc_;
  std::optional<std::string> purchaseNumberDesc_;
  std::optional<std::string> url_;
  std::optional<bool> isBuy_;
};
