#pragma once
#include <cstdint>
#include <string>

#include "core/util/QLBaseViewController.h"

// The root of the study-situation tab: the class report of the grade the parent last chose.
class QLClassReportViewController : public QLBaseViewController {
 public:
  void viewDidLoad() override;

  // The grade shown, read from the parent's storage when the view loads; 0 when never chosen.
  std::int64_t gradeId() const { return gradeId_; }

  std::string className() const override { return "QLClassReportViewController"; }

 private:
  std::int64_t gradeId_ = 0;
};
