#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/study/QLClassReportLetterModel.h"
#include "modelmapper/Model.h"

// The class report of one grade. Absent texts read empty; the letter groups keep the
// server's order, which is the order of the chart's slices.
//
// Grades are numbered 1 to 6 in the app, named "FirstGrade" … "SixthGrade" by the server
// and titled "一年级" … "六年级" on screen; 0 stands for no grade and maps to the empty text.
class QLClassReportModel : public modelmapper::Model {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  // Exact, case-sensitive match; anything else is 0.
  static std::int64_t gradeIdFromGradeName(const std::optional<std::string>& gradeName);
  static std::string gradeNameFromGradeId(std::int64_t gradeId);
  static std::string gradeChineseNameFromGradeId(std::int64_t gradeId);

  // The class's average right rate in percent, as sent.
  std::string totalRightRate() const { return totalRightRate_.value_or(""); }
  void setTotalRightRate(std::string v) { totalRightRate_ = std::move(v); }
  std::string totalQuestionCount() const { return totalQuestionCount_.value_or(""); }
  void setTotalQuestionCount(std::string v) { totalQuestionCount_ = std::move(v); }
  // Knowledge points learnt.
  std::string totalSectionCount() const { return totalSectionCount_.value_or(""); }
  void setTotalSectionCount(std::string v) { totalSectionCount_ = std::move(v); }
  // The server's grade name.
  std::string grade() const { return grade_.value_or(""); }
  void setGrade(std::string v) { grade_ = std::move(v); }
  std::vector<std::shared_ptr<QLClassReportLetterModel>> levelList() const { return levelList_.value_or(Letters{}); }
  void setLevelList(std::vector<std::shared_ptr<QLClassReportLetterModel>> v) { levelList_ = std::move(v); }

 private:
  using Letters = std::vector<std::shared_ptr<QLClassReportLetterModel>>;
  std::optional<std::string> totalRightRate_;
  std::optional<std::string> totalQuestionCount_;
  std::optional<std::string> totalSectionCount_;
  std::optional<std::string> grade_;
  std::optional<Letters> levelList_;
};
