/*
 * Drives the knowledge-point page through ProfileScreenTestFixture. SetUp sets the grade before
 * the fixture's own SetUp, and by then the page's request has already been sent, as the first test
 * reads it at once. answer() replies to the last request and waits until the loading overlay has
 * gone. The tests cover the request URL, row and header contents, sticky-header geometry, bodies
 * that leave the table empty, and a tap that opens the class rank.
 */
#include "features/study/QLKnowledgePointViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsClient.h"
#include "features/mine/ProfileScreenTestFixture.h"
#include "features/study/QLClassRankViewController.h"
#include "features/study/QLKnowledgePointCell.h"
#include "features/study/QLKnowledgePointSectionModel.h"
#include "gfx/Font.h"
#include "kit/QLLine.h"
#include "tests/support/LoadingOver.h"
#include "ui/Label.h"

namespace {

// Three chapters: three points, one point, twelve points (so the list scrolls).
std::string knowledgePointChapters() {
  // Twelve points with ids 3501 to 3512, all at rate 70: enough rows to scroll the third chapter.
  fnd::Json third = fnd::Json::array();
  for (int i = 0; i < 12; ++i) {
    third.push_back({{"rightRate", 70}, {"sectionName", "解决问题" + std::to_string(i + 1)},
                     {"courseSectionID", std::to_string(3501 + i)}, {"parentID", "3500"}});
  }
  fnd::Json chapters = {
      {{"parentSectionName", "第一单元 20以内的加法"}, {"courseSectionID", "3100"},
       {"list", {{{"rightRate", 85.4}, {"sectionName", "认识钟表"}, {"courseSectionID", "3201"}},
                 {{"rightRate", 0}, {"sectionName", "找规律"}, {"courseSectionID", "3401"}},
                 {{"rightRate", 99.5}, {"sectionName", "100以内数的认识"}, {"courseSectionID", "3301"}}}}},
      {{"parentSectionName", "第二单元 认识钟表"}, {"courseSectionID", "3200"},
       {"list", {{{"rightRate", 78.5}, {"sectionName", "认识半时"}, {"courseSectionID", "3203"}}}}},
      {{"parentSectionName", "第五单元 解决问题"}, {"courseSectionID", "3500"}, {"list", third}},
  };
  // The chapters sit under "data", beside code and msg, in the body that answer() sends.
  return fnd::Json{{"code", 99999}, {"msg", ""}, {"data", chapters}}.dump();
}

// The id of the newest event counted (page views left out).
std::string knowledgePointLastEvent() {
  // Scanned newest first, skipping records that are not events.
  const auto records = analytics::AnalyticsClient::shared().records();
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (it->kind == analytics::AnalyticsClient::Kind::Event) return it->id;
  }
  return "";
}

class QLKnowledgePointViewControllerTest : public ProfileScreenTestFixture<QLKnowledgePointViewController> {
 protected:
  void SetUp() override {
    page_->setGradeName("ThirdGrade");
    ProfileScreenTestFixture::SetUp();
  }

  // The reply is read on another thread and reaches the page on a later turn of the main
  // loop, however long that takes: the page's loading starts to go as it does.
  void answer(const std::string& body) {
    // Checking that loading is showing before replying stops the wait below from passing before
    // the reply is even sent.
    ASSERT_TRUE(qltest::loadingShownOver(page_->view()));
    last().respond(200, "application/json", body);
    ASSERT_TRUE(waitFor([this] { return !qltest::loadingShownOver(page_->view()); }));
  }

  std::shared_ptr<QLKnowledgePointCell> knowledgePointCell(std::size_t section, std::size_t row) {
    return std::dynamic_pointer_cast<QLKnowledgePointCell>(page_->tableView()->cellForRow({section, row}));
  }
};

TEST_F(QLKnowledgePointViewControllerTest, AsksForTheGradeAndListsItsChaptersWithWholePercentRates) {
  EXPECT_EQ(page_->title(), "全部知识点");
  const std::string url = last().url();
  // Only the path before '?' is compared; the grade must appear as a query parameter.
  EXPECT_EQ(url.substr(0, url.find('?')), std::string(kServer) + "/parent/xueqing/get-grade-all-section");
  EXPECT_NE(url.find("grade=ThirdGrade"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(answer(knowledgePointChapters()));
  ASSERT_EQ(page_->tableView()->numberOfSections(), 3u);

  struct Case {
    std::size_t row;
    std::string title;
    std::string detail;
    bool lineHidden;
  };
  // Rates 85.4, 0 and 99.5 round to 85%, 0% and 100%; only the last row, row 2, hides its line.
  for (const Case& c : {Case{0, "认识钟表", "85%正确率", false}, Case{1, "找规律", "0%正确率", false},
                        Case{2, "100以内数的认识", "100%正确率", true}}) {
    auto cell = knowledgePointCell(0, c.row);
    ASSERT_TRUE(cell) << c.row;
    EXPECT_EQ(cell->textLabel()->text(), c.title);
    ASSERT_TRUE(cell->detailTextLabel()->attributedText());
    EXPECT_EQ(cell->detailTextLabel()->attributedText()->string(), c.detail);
    EXPECT_EQ(cell->lineView()->isHidden(), c.lineHidden) << c.row;
  }
  // The big percent, then the small caption.
  const auto& runs = knowledgePointCell(0, 0)->detailTextLabel()->attributedText()->runs();
  ASSERT_EQ(runs.size(), 2u);
  // Range {0, 3} covers the three characters of "85%".
  EXPECT_EQ(runs[0].range, (gfx::TextRange{0, 3}));
  EXPECT_EQ(runs[0].attributes.font, gfx::Font::boldSystemFont(17));
  EXPECT_EQ(runs[1].attributes.font, gfx::Font::systemFont(12));

  // A chapter of one point: its row has no line of its own; the footer's line closes it.
  EXPECT_TRUE(knowledgePointCell(1, 0)->lineView()->isHidden());
  // Table header 20, plus chapter 0 (40 + 3 × 50 + 20 = 210), gives 230; then header 40 and one
  // row 50 give 320.
  EXPECT_EQ(page_->tableView()->rectForFooter(1), (gfx::Rect{0, 320, 375, 20}));
  auto header = page_->tableView()->headerViewForSection(1);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->frame().size, (gfx::Size{375, 40}));
  auto title = std::dynamic_pointer_cast<ui::Label>(header->subviews().at(0));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "第二单元 认识钟表");
  // Inset 10 from a 375-wide header, so 365 wide.
  EXPECT_EQ(title->frame(), (gfx::Rect{10, 0, 365, 40}));
  EXPECT_EQ(title->font(), gfx::Font::boldSystemFont(15));
}

TEST_F(QLKnowledgePointViewControllerTest, HeadersStickWhileTheChaptersScrollUnderThem) {
  ASSERT_NO_FATAL_FAILURE(answer(knowledgePointChapters()));
  // The list starts 20 points down; chapters end at 230, 340 and 1000.
  struct Case {
    double visibleTop;
    std::vector<double> headerY;
  };
  // Each header's y is the visible top, clamped between its chapter's start and the chapter's end
  // minus 40. At 200, chapter 0 gives min(200, 230 − 40) = 190. At 320, chapter 1 gives min(320,
  // 340 − 40) = 300. Chapter 2 stays at 340 while the top is above it.
  for (const Case& c : {Case{0, {20, 230, 340}}, Case{100, {100, 230, 340}}, Case{200, {190, 230, 340}},
                        Case{250, {190, 250, 340}}, Case{320, {190, 300, 340}}}) {
    SCOPED_TRACE(c.visibleTop);
    // The content inset is subtracted so that visibleTop is measured from the table's content
    // origin.
    page_->tableView()->setContentOffset({0, c.visibleTop - page_->tableView()->contentInset().top});
    for (std::size_t s = 0; s < 3; ++s) {
      EXPECT_EQ(page_->tableView()->headerViewForSection(s)->frame().y(), c.headerY[s]) << s;
    }
  }
}

TEST_F(QLKnowledgePointViewControllerTest, PayloadsThatAreNotChapterListsAndFailuresLeaveTheListEmpty) {
  // "data" here is an object, not an array of chapters, so no sections are built.
  ASSERT_NO_FATAL_FAILURE(answer(R"({"code":99999,"msg":"","data":{"list":[]}})"));
  EXPECT_EQ(page_->tableView()->numberOfSections(), 0u);

  auto again = std::make_shared<QLKnowledgePointViewController>();
  again->setGradeName("FifthGrade");
  // Pushing a second page loads it, so it sends its own request, which becomes last().
  navigation_->pushViewController(again, false);
  clock_.advance(fnd::Seconds(1));
  // An error reply shows its msg as the tip and leaves the new page's list empty.
  last().respond(200, "application/json", R"({"code":10003,"msg":"年级错误"})");
  fnd::RunLoop::main().runUntil([this] { return !shownTip().empty(); }, fnd::Seconds(1));
  EXPECT_EQ(shownTip(), "年级错误");
  EXPECT_EQ(again->tableView()->numberOfSections(), 0u);
}

TEST_F(QLKnowledgePointViewControllerTest, ATappedPointOpensItsClassRank) {
  ASSERT_NO_FATAL_FAILURE(answer(knowledgePointChapters()));
  auto cell = knowledgePointCell(1, 0);
  ASSERT_TRUE(cell);
  // The tap goes through didSelectRow, as a user's tap would.
  page_->tableView()->cellWasTapped(*cell);
  EXPECT_EQ(knowledgePointLastEvent(), "analysis_knowledge_desc");
  auto rank = std::dynamic_pointer_cast<QLClassRankViewController>(navigation_->topViewController());
  ASSERT_TRUE(rank);
  EXPECT_EQ(rank->title(), "认识半时");
  EXPECT_EQ(rank->courseSectionID(), "3203");
  // The row was deselected as part of handling the tap.
  EXPECT_FALSE(page_->tableView()->indexPathForSelectedRow());
}

}  // namespace
