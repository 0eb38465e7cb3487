#pragma once
#include <optional>
#include <string>

#include "modelmapper/Model.h"

// One knowledge point of a class report. Absent values read empty or 0.
class QLClassReportDetailModel : public modelmapper::Model {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  // The class's right rate on this point, in percent (0 to 100).
  double rightRate() const { return rightRate_.value_or(0); }
  void setRightRate(double v) { rightRate_ = v; }
  std::string sectionName() const { return sectionName_.value_or(""); }
  void setSectionName(std::string v) { sectionName_ = std::move(v); }
  // The id the class-rank request asks by.
  std::string courseSectionID() const { return courseSectionID_.value_or(""); }
  void setCourseSectionID(std::string v) { courseSectionID_ = std::move(v); }

 private:
  std::optional<double> rightRate_;
  std::optional<std::string> sectionName_;
  std::optional<std::string> courseSectionID_;
};
