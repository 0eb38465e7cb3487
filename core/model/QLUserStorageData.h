#pragma once
#include <cstdint>
#include <optional>

#include "core/model/QLBaseModel.h"

// Values kept per signed-in user.
class QLUserStorageData : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  // The grade last chosen on the class report; 0 when none.
  std::int64_t reportGradeId() const { return reportGradeId_.value_or(0); }
  void setReportGradeId(std::int64_t v) { reportGradeId_ = v; }

 private:
  std::optional<std::int64_t> reportGradeId_;
};
