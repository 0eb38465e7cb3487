/*
 * Checks that the report payload maps onto the three model classes, including values sent with the
 * other JSON type. Also checks that grade numbers, names and titles convert both ways, with 0 or
 * empty text for anything unknown.
 */
#include "features/study/QLClassReportModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(QLClassReportModelTest, MapsThePayloadWithNumbersSentForTextsArrivingAsText) {
  // Numbers sent for text fields (87.5, 320, 501) read back as text. The rate sent as the string
  // "82.4" reads back as a double.
  auto report = modelmapper::modelFromJson<QLClassReportModel>(nlohmann::json::parse(R"({
    "avgRateCount": 87.5, "totalTimuCount": 320, "totalSectionCount": "12", "grade": "ThirdGrade",
    "levelList": [
      {"letter": "S", "data": [{"rightRate": 100, "sectionName": "两位数加法", "courseSectionID": 501}]},
      {"letter": "B", "data": [{"rightRate": "82.4", "sectionName": "认识时间", "courseSectionID": "502"},
                               {"sectionName": "长度单位"}]}
    ]})"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->totalRightRate(), "87.5");
  EXPECT_EQ(report->totalQuestionCount(), "320");
  EXPECT_EQ(report->totalSectionCount(), "12");
  EXPECT_EQ(report->grade(), "ThirdGrade");
  auto letters = report->levelList();
  ASSERT_EQ(letters.size(), 2u);
  EXPECT_EQ(letters[0]->letter(), "S");
  EXPECT_EQ(letters[1]->letter(), "B");
  ASSERT_EQ(letters[0]->data().size(), 1u);
  EXPECT_EQ(letters[0]->data()[0]->rightRate(), 100);
  EXPECT_EQ(letters[0]->data()[0]->sectionName(), "两位数加法");
  EXPECT_EQ(letters[0]->data()[0]->courseSectionID(), "501");
  auto points = letters[1]->data();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_DOUBLE_EQ(points[0]->rightRate(), 82.4);
  EXPECT_EQ(points[0]->courseSectionID(), "502");
  // The point without rightRate or courseSectionID reads as 0 and empty text.
  EXPECT_EQ(points[1]->rightRate(), 0);
  EXPECT_EQ(points[1]->courseSectionID(), "");
}

TEST(QLClassReportModelTest, APayloadWithoutLettersHasAnEmptyLevelList) {
  // A missing levelList and an empty one both read as empty, and an absent count reads as empty
  // text.
  for (const char* text : {R"({"grade": "FirstGrade"})", R"({"grade": "FirstGrade", "levelList": []})"}) {
    SCOPED_TRACE(text);
    auto report = modelmapper::modelFromJson<QLClassReportModel>(nlohmann::json::parse(text));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->levelList().empty());
    EXPECT_EQ(report->totalSectionCount(), "");
  }
}

TEST(QLClassReportModelTest, GradesTranslateBetweenNumberNameAndTitle) {
  struct Case {
    std::int64_t id;
    const char* name;
    const char* title;
  };
  const Case cases[] = {
      {1, "FirstGrade", "一年级"},  {2, "SecondGrade", "二年级"}, {3, "ThirdGrade", "三年级"},
      {4, "FourthGrade", "四年级"}, {5, "FifthGrade", "五年级"},  {6, "SixthGrade", "六年级"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Each id round-trips: name to id, id to name, and id to title.
    EXPECT_EQ(QLClassReportModel::gradeIdFromGradeName(std::string(c.name)), c.id);
    EXPECT_EQ(QLClassReportModel::gradeNameFromGradeId(c.id), c.name);
    EXPECT_EQ(QLClassReportModel::gradeChineseNameFromGradeId(c.id), c.title);
  }
}

TEST(QLClassReportModelTest, UnknownGradesMapToNothing) {
  // Matching is exact: a different case, a leading space, a seventh grade and empty text all give
  // 0.
  for (const char* name : {"firstGrade", "FIRSTGRADE", "SeventhGrade", "", " FirstGrade"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(QLClassReportModel::gradeIdFromGradeName(std::string(name)), 0);
  }
  EXPECT_EQ(QLClassReportModel::gradeIdFromGradeName(std::nullopt), 0);
  // 0, −1 and 7 fall outside 1 to 6 and give empty text from both tables.
  for (std::int64_t id : {0, -1, 7}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(QLClassReportModel::gradeNameFromGradeId(id), "");
    EXPECT_EQ(QLClassReportModel::gradeChineseNameFromGradeId(id), "");
  }
}

}  // namespace
