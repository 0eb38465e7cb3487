#pragma once
#include <optional>
#include <string>

#include "core/model/QLBaseModel.h"

// A banner of the learning park: its picture and the page it opens.
class QLLearningParkAdModel : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  std::string pic() const { return pic_.value_or(""); }
  std::string title() const { return title_.value_or(""); }
  std::string url() const { return url_.value_or(""); }

 private:
  std::optional<std::string> pic_;
  std::optional<std::string> title_;
  std::optional<std::string> url_;
};
