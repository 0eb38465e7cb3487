#pragma once
#include <cstdint>
#include <string>

#include "core/util/QLBaseViewController.h"

// The root of the study-situation tab: the class report of the grade the parent last chose.
class QLClassReportViewController : public QLBaseViewController {
 public:
  // Without a linked child the link prompt covers the report until one is linked.
  void viewDidLoad() override;
  // Asks for the class report of `gradeId()`. The report itself is not built yet: nothing
  // to ask for.
  void requestClassReport() {}

  // The grade shown, read from the parent's storage when the view loads; 0 when never chosen.
  std::int64_t gradeId() const { return gradeId_; }

  std::string className() const override { return "QLClassReportViewController"; }

 private:
  std::int64_t gradeId_ = 0;
};
