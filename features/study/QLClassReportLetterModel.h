#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/study/QLClassReportDetailModel.h"
#include "modelmapper/Model.h"

// The knowledge points of a class report that share one letter grade ("S" to "E", or "N"
// while the class has learnt none), in the server's order.
class QLClassReportLetterModel : public modelmapper::Model {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  std::string letter() const { return letter_.value_or(""); }
  void setLetter(std::string v) { letter_ = std::move(v); }
  std::vector<std::shared_ptr<QLClassReportDetailModel>> data() const { return data_.value_or(Points{}); }
  void setData(std::vector<std::shared_ptr<QLClassReportDetailModel>> v) { data_ = std::move(v); }

 private:
  using Points = std::vector<std::shared_ptr<QLClassReportDetailModel>>;
  std::optional<std::string> letter_;
  std::optional<Points> data_;
};
