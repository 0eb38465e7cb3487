/*
 * Checks DemoStudyReport against the "xueqing" seed in the default demo data folder, so the
 * expected letters, counts, ids and names follow that data and must change with it. A fixture
 * builds one report with a fixed base URL, and each test reads replies through studyReportPayload,
 * which yields the "data" of a success and null otherwise. The tests cover the letter grouping and
 * totals of each grade, the totals a report carries, the refusal of unknown names, the chapter
 * list, the order of a ranking and its odd cases, and the letter bands.
 */
#include "tools/demo-server/DemoStudyReport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tools/demo-server/DemoData.h"

namespace {

// The payload of a reply of `report`, null for a refusal.
fnd::Json studyReportPayload(const DemoReply& reply) {
  // Every reply body must parse as JSON and hold a "code"; otherwise at() throws and the test
  // fails.
  fnd::Json body = fnd::Json::parse(reply.body);
  return body.at("code") == DemoReply::kSuccess ? body.at("data") : fnd::Json();
}

class DemoStudyReportTest : public ::testing::Test {
 protected:
  // The fixed URL makes avatar links predictable, which the ranking test checks.
  DemoStudyReport report{DemoData(DemoData::defaultFolder()).at("xueqing"),
                         [] { return std::string("http://127.0.0.1:8123"); }};
};

TEST_F(DemoStudyReportTest, EachGradeHasItsLettersAndTheCountsAddUpToTheTotal) {
  struct Case {
    std::string grade;
    std::string answeredGrade;
    std::vector<std::string> letters;
    std::vector<std::size_t> counts;
    int total;
  };
  // The empty grade stands for the seed's current grade, answered as ThirdGrade; FifthGrade has no
  // points, so it has no letters and a total of 0.
  const std::vector<Case> cases = {
      {"", "ThirdGrade", {"S", "A", "B", "C", "D"}, {2, 4, 3, 2, 1}, 12},
      {"ThirdGrade", "ThirdGrade", {"S", "A", "B", "C", "D"}, {2, 4, 3, 2, 1}, 12},
      {"FourthGrade", "FourthGrade", {"S", "A", "B", "C", "D"}, {2, 4, 3, 2, 1}, 12},
      {"SecondGrade", "SecondGrade", {"B"}, {3}, 3},
      // "totalSectionCount" counts the learnt points only: "N" is not learnt yet.
      {"FirstGrade", "FirstGrade", {"N"}, {3}, 0},
      {"FifthGrade", "FifthGrade", {}, {}, 0},
      {"SixthGrade", "SixthGrade", {"S", "A", "B", "D", "E", "N"}, {1, 1, 1, 1, 1, 2}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grade);
    fnd::Json data = studyReportPayload(report.studyStatus(c.grade));
    EXPECT_EQ(data.at("grade"), c.answeredGrade);
    EXPECT_EQ(data.at("totalSectionCount"), c.total);
    std::vector<std::string> letters;
    std::vector<std::size_t> counts;
    // Groups are read in reply order, so the test also checks that they run from S to N and that
    // empty ones are left out.
    for (const auto& level : data.at("levelList")) {
      letters.push_back(level.at("letter"));
      counts.push_back(level.at("data").size());
    }
    EXPECT_EQ(letters, c.letters);
    EXPECT_EQ(counts, c.counts);
  }
}

TEST_F(DemoStudyReportTest, TheThirdGradeReportCarriesItsTotalsAndPoints) {
  fnd::Json data = studyReportPayload(report.studyStatus("ThirdGrade"));
  // Compared as a string because studyStatus copies the seed's value without converting it.
  EXPECT_EQ(data.at("avgRateCount"), "87");
  EXPECT_EQ(data.at("totalTimuCount"), 1260);
  // Entry 1 of the S group, since within a letter the points keep their chapter order.
  EXPECT_EQ(data.at("levelList")[0].at("data")[1],
            (fnd::Json{{"rightRate", 100}, {"sectionName", "认识整时"}, {"courseSectionID", "3202"}}));
  // A grade nothing has been learnt in has no totals.
  fnd::Json first = studyReportPayload(report.studyStatus("FirstGrade"));
  EXPECT_FALSE(first.contains("avgRateCount"));
  EXPECT_FALSE(first.contains("totalTimuCount"));
}

TEST_F(DemoStudyReportTest, UnknownGradesAndPointsAreRefused) {
  // Includes a grade name in another case, the empty grade for gradeAllSections, which has no
  // current-grade fallback, and both an unknown and an empty section id.
  for (const DemoReply& reply : {report.studyStatus("SeventhGrade"), report.studyStatus("thirdgrade"),
                                 report.gradeAllSections(""), report.sectionRank("9999"),
                                 report.sectionRank("")}) {
    EXPECT_EQ(fnd::Json::parse(reply.body).at("code"), DemoReply::kBadParameters);
  }
}

TEST_F(DemoStudyReportTest, ChaptersListTheirPointsWithTheirChapterId) {
  fnd::Json chapters = studyReportPayload(report.gradeAllSections("ThirdGrade"));
  ASSERT_EQ(chapters.size(), 5u);
  EXPECT_EQ(chapters[0].at("parentSectionName"), "第一单元 20以内的加法");
  EXPECT_EQ(chapters[3].at("list").size(), 1u);
  // The first point of the second chapter carries that chapter's id as parentID.
  EXPECT_EQ(chapters[1].at("list")[0],
            (fnd::Json{{"rightRate", 85.4}, {"sectionName", "认识钟表"}, {"courseSectionID", "3201"},
                       {"parentID", "3200"}}));
  // A grade without chapters gives an empty array, not a refusal.
  EXPECT_EQ(studyReportPayload(report.gradeAllSections("FifthGrade")), fnd::Json::array());
}

TEST_F(DemoStudyReportTest, ARankingListsTheWholeClassInOrderWithTheChildMarked) {
  fnd::Json data = studyReportPayload(report.sectionRank("3201"));
  const fnd::Json& list = data.at("list");
  // The ranking of 3201 holds all 40 pupils of the class, the child included.
  ASSERT_EQ(list.size(), 40u);
  EXPECT_EQ(data.at("studentNum"), 40);
  int selfRows = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].at("rank"), i + 1);
    // Rates must never rise further down the list.
    if (i > 0) EXPECT_GE(list[i - 1].at("rightRate").get<double>(), list[i].at("rightRate").get<double>());
    // Exactly one row may be the child's, and studentSelf must repeat that row's rank and rate.
    if (list[i].at("isMyself").get<bool>()) {
      ++selfRows;
      EXPECT_EQ(list[i].at("userName"), "王小雨");
      EXPECT_EQ(data.at("studentSelf").at("rank"), i + 1);
      EXPECT_EQ(data.at("studentSelf").at("rightRate"), list[i].at("rightRate"));
    }
  }
  EXPECT_EQ(selfRows, 1);
  // Uses "isVip", the spelling studentSelf has.
  EXPECT_EQ(data.at("studentSelf").at("isVip"), 1);
  EXPECT_EQ(data.at("studentSelf").at("headPhoto"), "http://127.0.0.1:8123/resources/avatars/300912.png");
}

TEST_F(DemoStudyReportTest, OddRankings) {
  // 3502 takes the branch without a ranking: there are no rows, yet there is a studentSelf with
  // rank 0.
  fnd::Json empty = studyReportPayload(report.sectionRank("3502"));
  EXPECT_EQ(empty.at("list"), fnd::Json::array());
  EXPECT_EQ(empty.at("studentNum"), 0);
  EXPECT_EQ(empty.at("studentSelf").at("rank"), 0);

  // 3401 leaves the child out, so there are 39 rows and no studentSelf.
  fnd::Json withoutSelf = studyReportPayload(report.sectionRank("3401"));
  EXPECT_FALSE(withoutSelf.contains("studentSelf"));
  EXPECT_EQ(withoutSelf.at("list").size(), 39u);
  EXPECT_EQ(withoutSelf.at("studentNum"), 39);

  // Not learnt yet: nobody to rank.
  EXPECT_EQ(studyReportPayload(report.sectionRank("1101")).at("list"), fnd::Json::array());
}

TEST(DemoStudyReportLetters, RatesFallInTheirBands) {
  struct Case {
    double rate;
    const char* letter;
  };
  // Each band is tried at its lower edge and 0.1 below it.
  for (const Case& c : {Case{100, "S"}, Case{99.9, "A"}, Case{90, "A"}, Case{89.9, "B"}, Case{80, "B"},
                        Case{79.9, "C"}, Case{70, "C"}, Case{69.9, "D"}, Case{60, "D"}, Case{59.9, "E"},
                        Case{0, "E"}}) {
    EXPECT_EQ(DemoStudyReport::letterOfRate(c.rate), c.letter) << c.rate;
  }
}

}  // namespace
