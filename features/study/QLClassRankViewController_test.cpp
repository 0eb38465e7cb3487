/*
 * Checks the class rank screen through a fixture that answers its one request: the URL, the header
 * switching between 142 and 100 points high, the footer count, the empty-ranking message and the
 * failure tip. A second fixture builds cells and headers straight from JSON on an iPhone 6 screen
 * to check place text, medals, rate colours, member badges and name narrowing. The helpers
 * classRankPupil and classRankSelf build list and own entries, which spell the member key
 * differently.
 */
#include "features/study/QLClassRankViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "features/mine/ProfileScreenTestFixture.h"
#include "features/study/QLClassRankCell.h"
#include "features/study/QLClassRankDetailModel.h"
#include "features/study/QLClassRankHeaderView.h"
#include "features/study/QLClassRankModel.h"
#include "features/study/QLClassRankSelfModel.h"
#include "kit/QLLineSpacingLabel.h"
#include "modelmapper/Model.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

// Expected rate colours, compared against every run of the attributed rate text: blue only for the
// own child, grey for everyone else.
const gfx::Color kClassRankBlue = gfx::Color::rgb(39, 184, 244);
const gfx::Color kClassRankGrey = gfx::Color::rgb(144, 150, 158);

fnd::Json classRankPupil(const std::string& name, int rank, int isVIP, bool isMyself) {
  // studentID is derived from rank so each pupil differs. A rightRate of 85.5 exercises the
  // rounding that the colour test expects as "86%".
  return {{"userName", name}, {"studentID", std::to_string(300000 + rank)}, {"headPhoto", ""},
          {"level", 12}, {"rank", rank}, {"isVIP", isVIP}, {"isMyself", isMyself}, {"rightRate", 85.5}};
}

fnd::Json classRankSelf(int rank, int isVip, const std::string& name = "王小雨") {
  // With the defaults, the header reads "92%正确率" for 92.5 and "本知识点进行了18道题" for 18.
  return {{"userName", name}, {"headPhoto", ""}, {"rank", rank}, {"rightRate", 92.5},
          {"questionCount", 18}, {"level", 12}, {"isVip", isVip}};
}

std::string classRankReply(const fnd::Json& data) {
  // The reply envelope. The success callback sees only the "data" object, which dealWithJsonDic
  // maps directly.
  return fnd::Json{{"code", 99999}, {"msg", ""}, {"data", data}}.dump();
}

class QLClassRankViewControllerTest : public ProfileScreenTestFixture<QLClassRankViewController> {
 protected:
  void SetUp() override {
    // The title and id are set before the base SetUp, because the request carrying section_id has
    // already been sent when each test body starts.
    page_->setTitle("认识钟表");
    page_->setCourseSectionID("3201");
    ProfileScreenTestFixture::SetUp();
  }

  void answer(const fnd::Json& data) {
    last().respond(200, "application/json", classRankReply(data));
    // dealWithJsonDic sets rankModel_ on every successful reply, so its presence marks the reply
    // as handled. The wait is capped at one second.
    fnd::RunLoop::main().runUntil([this] { return page_->rankModel() != nullptr; }, fnd::Seconds(1));
  }
};

TEST_F(QLClassRankViewControllerTest, AskedByThePointsIdShowsTheCardTheRowsAndTheClassSize) {
  const std::string url = last().url();
  // The path is compared without the query string, and section_id is then found inside the query.
  EXPECT_EQ(url.substr(0, url.find('?')), std::string(kServer) + "/parent/xueqing/get-section-rank");
  EXPECT_NE(url.find("section_id=3201"), std::string::npos);
  fnd::Json list = fnd::Json::array();
  for (int rank = 1; rank <= 5; ++rank) list.push_back(classRankPupil("同学" + std::to_string(rank), rank, 0, rank == 3));
  // The own entry is third of five pupils and a member, in a class of 38.
  answer({{"studentSelf", classRankSelf(3, 1)}, {"list", list}, {"studentNum", 38}});

  ASSERT_TRUE(page_->headerView());
  EXPECT_EQ(page_->tableView()->tableHeaderView(), page_->headerView());
  // 142 points high because the list is non-empty and the section band shows. 375 is the screen's
  // width.
  EXPECT_EQ(page_->headerView()->frame(), (gfx::Rect{0, 0, 375, 142}));
  EXPECT_FALSE(page_->headerView()->sectionHeaderView()->isHidden());
  EXPECT_EQ(page_->headerView()->rankLabel()->text(), "第3名");
  EXPECT_EQ(page_->headerView()->detailLabel()->text(), "本知识点进行了18道题");
  EXPECT_EQ(page_->headerView()->rateLabel()->attributedText()->string(), "92%正确率");
  EXPECT_EQ(page_->footerLabel()->text(), "共38位学生");
  EXPECT_EQ(page_->tableView()->numberOfRows(0), 5u);
  // The first row starts right under the 142-point header and is kRowHeight (60) high.
  EXPECT_EQ(page_->tableView()->rectForRow({0, 0}), (gfx::Rect{0, 142, 375, 60}));
  EXPECT_TRUE(page_->tableView()->isScrollEnabled());
  EXPECT_FALSE(page_->errorLabel());
}

TEST_F(QLClassRankViewControllerTest, AnEmptyRankingShowsTheMessageUnderAShortHeaderAndDoesNotScroll) {
  // Rank 0 reads as no place, and the empty list gives the 100-point header and the message.
  answer({{"studentSelf", classRankSelf(0, 0)}, {"list", fnd::Json::array()}, {"studentNum", 0}});
  ASSERT_TRUE(page_->headerView());
  EXPECT_EQ(page_->headerView()->frame(), (gfx::Rect{0, 0, 375, 100}));
  EXPECT_TRUE(page_->headerView()->sectionHeaderView()->isHidden());
  // The footer sits directly under the 100-point header. It is checked again after reloadData to
  // show that reloading keeps that height.
  EXPECT_EQ(page_->tableView()->tableFooterView()->frame().y(), 100);
  page_->tableView()->reloadData();
  EXPECT_EQ(page_->tableView()->tableFooterView()->frame().y(), 100);
  EXPECT_EQ(page_->headerView()->rankLabel()->text(), "无排名");
  EXPECT_FALSE(page_->tableView()->isScrollEnabled());
  EXPECT_EQ(page_->footerLabel()->text(), "");
  ASSERT_TRUE(page_->errorLabel());
  EXPECT_EQ(page_->errorLabel()->text(), "该知识点没有排行数据");
  // 375 less the scaled 100, centred on the table.
  EXPECT_EQ(page_->errorLabel()->frame().width(), 275);
  EXPECT_EQ(centerX(*page_->errorLabel()), 187.5);
  // 187.5 and 333.5 are half of the 375 by 667 table, so the message is centred on it.
  EXPECT_EQ(centerY(*page_->errorLabel()), 333.5);
}

TEST_F(QLClassRankViewControllerTest, WithoutAnOwnEntryTheRowsShowWithoutAHeader) {
  // No "studentSelf" key means a null own entry, so there is no header and the first row starts at
  // y 0.
  answer({{"list", {classRankPupil("李子涵", 1, 1, false)}}, {"studentNum", 39}});
  EXPECT_FALSE(page_->headerView());
  EXPECT_FALSE(page_->tableView()->tableHeaderView());
  EXPECT_EQ(page_->tableView()->rectForRow({0, 0}), (gfx::Rect{0, 0, 375, 60}));
  EXPECT_EQ(page_->footerLabel()->text(), "共39位学生");
}

TEST_F(QLClassRankViewControllerTest, AFailureLeavesTheScreenEmptyWithATip) {
  // A failing code sends its msg to the error callback as a tip and never sets rankModel_, so the
  // test waits on the tip instead.
  last().respond(200, "application/json", R"({"code":10003,"msg":"知识点不存在"})");
  fnd::RunLoop::main().runUntil([this] { return !shownTip().empty(); }, fnd::Seconds(1));
  EXPECT_EQ(shownTip(), "知识点不存在");
  EXPECT_FALSE(page_->headerView());
  // Zero rows because rankModel_ stays null after a failure.
  EXPECT_EQ(page_->tableView()->numberOfRows(0), 0u);
  EXPECT_EQ(page_->footerLabel()->text(), "");
}

class QLClassRankRowsTest : public ::testing::Test {
 protected:
  // Cells and headers lay out against this screen's width, and the positions checked below depend
  // on it.
  void SetUp() override { ui::Screen::setMain(ui::ScreenClass::iPhone6); }

  std::shared_ptr<QLClassRankCell> rankCell(const fnd::Json& entry) {
    auto cell = QLClassRankCell::make();
    cell->setClassRankDetailModel(modelmapper::modelFromJson<QLClassRankDetailModel>(entry));
    return cell;
  }
  std::shared_ptr<QLClassRankHeaderView> rankHeader(const fnd::Json& self) {
    auto header = QLClassRankHeaderView::init();
    header->setRankModel(modelmapper::modelFromJson<QLClassRankSelfModel>(self));
    return header;
  }
  fnd::ManualClock& clock_ = fnd::useManualClock();
};

TEST_F(QLClassRankRowsTest, TheOwnPlaceReadsAsARankOrNone) {
  struct Case {
    int rank;
    const char* text;
  };
  // A negative rank, like 0, reads as no place. Only ranks of 1 and above give "第N名".
  for (const Case& c : {Case{0, "无排名"}, Case{3, "第3名"}, Case{-1, "无排名"}, Case{1, "第1名"}}) {
    EXPECT_EQ(rankHeader(classRankSelf(c.rank, 1))->rankLabel()->text(), c.text) << c.rank;
  }
}

TEST_F(QLClassRankRowsTest, ThePlaceColumnShowsMedalsThenNumbers) {
  struct Case {
    int rank;
    std::string medal;  // empty: none
    std::string number;  // empty: none
  };
  // Places 1 to 3 show a medal image and no number, 4 shows its number, and 0 shows neither.
  for (const Case& c : {Case{1, "report_rank_icon_1", ""}, Case{2, "report_rank_icon_2", ""},
                        Case{3, "report_rank_icon_3", ""}, Case{4, "", "4"}, Case{0, "", ""}}) {
    SCOPED_TRACE(c.rank);
    auto cell = rankCell(classRankPupil("张一诺", c.rank, 0, false));
    EXPECT_EQ(cell->iconView()->isHidden(), c.medal.empty());
    if (!c.medal.empty()) {
      EXPECT_EQ(cell->iconView()->image(), SimImageCache::imageNamed(c.medal, true));
    }
    EXPECT_EQ(cell->iconLabel()->isHidden(), c.number.empty());
    if (!c.number.empty()) {
      EXPECT_EQ(cell->iconLabel()->text(), c.number);
    }
  }
  // A reused row forgets the medal of its earlier pupil.
  auto cell = rankCell(classRankPupil("张一诺", 2, 0, false));
  cell->setClassRankDetailModel(modelmapper::modelFromJson<QLClassRankDetailModel>(classRankPupil("刘浩然", 0, 0, false)));
  EXPECT_TRUE(cell->iconView()->isHidden());
  EXPECT_TRUE(cell->iconLabel()->isHidden());
}

TEST_F(QLClassRankRowsTest, OnlyTheOwnChildsRateIsBlueAndOnlyMembersWearTheBadge) {
  for (bool myself : {true, false}) {
    auto rate = rankCell(classRankPupil("王小雨", 5, 0, myself))->rateLabel()->attributedText();
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->string(), "86%正确率");  // 85.5 rounds half to even
    // Every run of the rate text carries a single colour, chosen only by isMyself.
    for (const auto& run : rate->runs()) EXPECT_EQ(run.attributes.color, myself ? kClassRankBlue : kClassRankGrey);
  }
  struct Case {
    int vip;
    bool badge;
  };
  // Only exactly 1 wears the badge. A value of 2 counts as not a member in both the row and the
  // header.
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
    EXPECT_EQ(rankCell(classRankPupil("王小雨", 5, c.vip, false))->vipImageView()->isHidden(), !c.badge) << c.vip;
    EXPECT_EQ(rankHeader(classRankSelf(5, c.vip))->vipImageView()->isHidden(), !c.badge) << c.vip;
  }
  // The own entry spells the key "isVip", the list "isVIP": neither reads the other's.
  fnd::Json crossed = classRankSelf(5, 0);
  // Set to 1 while "isVip" stays 0, so a header that read the list's key would show the badge.
  crossed["isVIP"] = 1;
  EXPECT_TRUE(rankHeader(crossed)->vipImageView()->isHidden());
}

TEST_F(QLClassRankRowsTest, ALongNameIsNarrowedToEndWithItsBadgeTenPointsBeforeTheRate) {
  const std::string longName = "阿卜杜热依木·买买提艾力江";
  auto cell = rankCell(classRankPupil(longName, 7, 1, false));
  // The name starts at 93 in a row and at 80 in the header, and the row's rate ends at 360.
  EXPECT_EQ(left(*cell->nameLabel()), 93);
  EXPECT_EQ(left(*cell->vipImageView()), right(*cell->nameLabel()) + 5);
  // The long name is narrowed until its badge ends exactly 10 points before the rate.
  EXPECT_EQ(right(*cell->vipImageView()) + 10, left(*cell->rateLabel()));
  EXPECT_EQ(right(*cell->rateLabel()), 360);

  auto header = rankHeader(classRankSelf(7, 1, longName));
  EXPECT_EQ(left(*header->nameLabel()), 80);
  EXPECT_EQ(left(*header->vipImageView()), right(*header->nameLabel()) + 5);
  EXPECT_EQ(right(*header->vipImageView()) + 10, left(*header->rateLabel()));
  // A short name keeps its own width.
  auto shortName = rankCell(classRankPupil("高睿", 7, 1, false));
  // A short name leaves slack before the rate, because only names that overflow are narrowed.
  EXPECT_LT(right(*shortName->vipImageView()) + 10, left(*shortName->rateLabel()));
}

}  // namespace
