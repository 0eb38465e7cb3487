/*
 * Registers the class report's JSON keys with the model mapper and converts grades between the
 * app's numbers, the server's names and the screen titles. Both grade tables are indexed by number
 * − 1, so their orders must stay in step.
 */
#include "features/study/QLClassReportModel.h"

#include <array>
#include <string_view>

#include "modelmapper/ModelTable.h"

namespace {
constexpr std::array<std::string_view, 6> kGradeNames = {"FirstGrade",  "SecondGrade", "ThirdGrade",
                                                         "FourthGrade", "FifthGrade",  "SixthGrade"};
constexpr std::array<std::string_view, 6> kGradeTitles = {"一年级", "二年级", "三年级",
                                                          "四年级", "五年级", "六年级"};

std::string gradeEntry(const std::array<std::string_view, 6>& table, std::int64_t gradeId) {
  // The range check comes before indexing, so 0, negatives and 7 or more give empty text; 3 reads
  // index 2.
  if (gradeId < 1 || gradeId > static_cast<std::int64_t>(table.size())) return "";
  return std::string(table[static_cast<std::size_t>(gradeId - 1)]);
}
}  // namespace

const modelmapper::ModelClass& QLClassReportModel::classInfo() {
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLClassReportModel>("QLClassReportModel")
          .property("totalRightRate", &QLClassReportModel::totalRightRate_, "avgRateCount")
          .property("totalQuestionCount", &QLClassReportModel::totalQuestionCount_, "totalTimuCount")
          .property("totalSectionCount", &QLClassReportModel::totalSectionCount_, "totalSectionCount")
          .property("grade", &QLClassReportModel::grade_)
          .property("levelList", &QLClassReportModel::levelList_)
          .build();
  return table;
}

std::int64_t QLClassReportModel::gradeIdFromGradeName(const std::optional<std::string>& gradeName) {
  if (!gradeName) return 0;
  for (std::size_t i = 0; i < kGradeNames.size(); ++i) {
    // The matched position plus one is the id, so ThirdGrade at index 2 gives 3.
    if (*gradeName == kGradeNames[i]) return static_cast<std::int64_t>(i) + 1;
  }
  return 0;
}

std::string QLClassReportModel::gradeNameFromGradeId(std::int64_t gradeId) {
  return gradeEntry(kGradeNames, gradeId);
}

std::string QLClassReportModel::gradeChineseNameFromGradeId(std::int64_t gradeId) {
  return gradeEntry(kGradeTitles, gradeId);
}
