#pragma once
#include <cstdint>
#include <optional>

#include "core/model/QLBaseModel.h"

// The choices a parent makes on screens that outlive her sign-in, kept with her sign-in so
// the next parent starts from his own (the store is renewed at every sign-in).
class QLUserStorageData : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  // The grade last chosen on the class report; 0 when none.
  std::int64_t reportGradeId() const { return reportGradeId_.value_or(0); }
  void setReportGradeId(std::int64_t v) { reportGradeId_ = v; }
  // The days back the children tab's lists reach (1, 7 or 30); 0 when none chosen.
  std::int64_t activityTimeType() const { return activityTimeType_.value_or(0); }
  void setActivityTimeType(std::int64_t v) { activityTimeType_ = v; }

 private:
  std::optional<std::int64_t> reportGradeId_;
  std::optional<std::int64_t> activityTimeType_;
};
