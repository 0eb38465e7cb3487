/*
 * Tests drive the class report screen through a fake network and a manual clock. Each test answers
 * the page's requests with JSON built by classReportPayload, advances the clock so animations
 * finish, then checks the page, the stored grade, analytics events and pop-up windows. The fixture
 * makes the page the root of a navigation controller in a key window, with a signed-in parent who
 * has a linked child and a stored grade of 0, so the first request carries an empty grade. Tests
 * compare sent() before and after an action to tell whether it sent a request, and several loop
 * over case tables named by SCOPED_TRACE.
 */
#include "features/study/QLClassReportViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsClient.h"
#include "core/model/QLUser.h"
#include "core/model/QLUserStorageData.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/services/QLUserService.h"
#include "core/util/View+SimCategory.h"
#include "features/account/QLAssociateView.h"
#include "features/charts/KnowledgeChartView.h"
#include "features/charts/PieChartView.h"
#include "features/charts/PieInfoPopView.h"
#include "features/study/QLClassReportCell.h"
#include "features/study/QLClassReportHeaderView.h"
#include "features/study/QLClassReportModel.h"
#include "features/study/QLSelectGradeView.h"
#include "fnd/Clock.h"
#include "fnd/DispatchQueue.h"
#include "fnd/RunLoop.h"
#include "fnd/Url.h"
#include "kit/QLEmptyView.h"
#include "kit/QLLine.h"
#include "kit/QLNavigationController.h"
#include "kit/SimButton.h"
#include "kit/SimOverlay.h"
#include "kit/SimPopKit.h"
#include "net/NetError.h"
#include "tests/support/LoadingOver.h"
#include "tests/support/SignedInUser.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

// A payload of `grade` with the letters and their numbers of points.
fnd::Json classReportPayload(const std::string& grade, const std::vector<std::pair<std::string, int>>& letters,
                             const std::string& rate = "87", int questions = 1260) {
  fnd::Json levelList = fnd::Json::array();
  // `total` runs across letters, so course section ids never repeat and totalSectionCount equals
  // the number of points built, 12 for kClassReportFiveLetters.
  int total = 0;
  for (const auto& [letter, count] : letters) {
    fnd::Json points = fnd::Json::array();
    for (int i = 0; i < count; ++i) {
      // Names are grade + letter + 1-based position, e.g. "ThirdGradeD1" for the single D point;
      // ids count on from 1000, so S gets 1000–1001 and A gets 1002–1005.
      points.push_back({{"rightRate", 95.5}, {"sectionName", grade + letter + std::to_string(i + 1)},
                        {"courseSectionID", std::to_string(1000 + total + i)}});
    }
    total += count;
    levelList.push_back({{"letter", letter}, {"data", points}});
  }
  // Tests that need a learnt count other than the number of points overwrite "totalSectionCount"
  // afterwards.
  return {{"grade", grade}, {"avgRateCount", rate}, {"totalTimuCount", questions},
          {"totalSectionCount", total}, {"levelList", levelList}};
}

// A has the most points (4), so the first-show turn picks it; D has one point, whose row the slice
// test reads.
const std::vector<std::pair<std::string, int>> kClassReportFiveLetters = {{"S", 2}, {"A", 4}, {"B", 3}, {"C", 2}, {"D", 1}};

// The ids of the events counted since `from` (page views left out).
std::vector<std::string> classReportEventsSince(std::size_t from) {
  std::vector<std::string> ids;
  // A caller passes records().size() taken before an action and gets only the events that action
  // caused; a `from` at or past the end yields an empty list.
  const auto records = analytics::AnalyticsClient::shared().records();
  for (std::size_t i = from; i < records.size(); ++i) {
    if (records[i].kind == analytics::AnalyticsClient::Kind::Event) ids.push_back(records[i].id);
  }
  return ids;
}

// The report screen as the study tab's root on an iPhone 6, for a signed-in parent with a
// linked child, on the manual clock.
class QLClassReportViewControllerTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    // Set before the page's view exists, so frames are laid out for the 375-point-wide screen that
    // the layout tests expect.
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    signedIn_ = std::make_unique<qltest::SignedInUser>();
    auto& users = QLUserService::sharedUserService();
    // The linked child and the stored grade are set after sign-in, so the page's first load takes
    // the report path and reads grade 0.
    users.user()->setHasAssociate(true);
    users.userStorege()->setReportGradeId(storedGrade_);
    navigation_ = std::make_shared<QLNavigationController>(page_);
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
    // Lets the page appear, so every test starts with the first report request already sent.
    clock_.advance(fnd::Seconds(0.1));
  }

  void TearDown() override {
    // The signed-in user is released before the base fixture is torn down, the reverse of the
    // order SetUp made them in.
    signedIn_.reset();
    SimRequestTestFixture::TearDown();
  }

  // The grade the newest request asked for; nullopt when it is not the report's path.
  std::optional<std::string> askedGrade() {
    const std::string url = last().url();
    // The query is cut off before the path is compared, so any request to another path yields
    // nullopt whatever its parameters.
    if (url.substr(0, url.find('?')) != std::string(kServer) + "/parent/xueqing/get-study-status") return std::nullopt;
    const std::string key = "grade=";
    // Matching only after '?' or '&' keeps a key that merely ends in "grade=" from matching.
    std::size_t at = url.find("?" + key);
    if (at == std::string::npos) at = url.find("&" + key);
    if (at == std::string::npos) return std::nullopt;
    const std::size_t start = at + 1 + key.size();
    // For "?grade=FourthGrade&x=1" this gives "FourthGrade". With no later '&', find returns npos
    // and substr takes the rest. An empty value gives "", which the first start and retries
    // without a report expect.
    return url.substr(start, url.find('&', start) - start);
  }

  // Answers the newest request and lets the slices grow and turn.
  void reply(const fnd::Json& data) {
    // ASSERT_NO_FATAL_FAILURE carries a failed assertion in answer out of this helper, since an
    // ASSERT only returns from the function it sits in.
    ASSERT_NO_FATAL_FAILURE(answer(fnd::Json{{"code", 99999}, {"msg", ""}, {"data", data}}.dump()));
    clock_.advance(fnd::Seconds(2.5));
  }
  void fail() {
    // The failure body has no "data"; the page shows its "msg" as the tip and error text.
    ASSERT_NO_FATAL_FAILURE(answer(R"({"code":10000,"msg":"服务器内部错误"})"));
    // Shorter than a reply's wait, since no chart grows after a failure.
    clock_.advance(fnd::Seconds(0.5));
  }
  // The reply is read on another thread and reaches the page on a later turn of the main
  // loop, however long that takes: the page's loading starts to go as it does.
  void answer(const std::string& body) {
    // Requires the page's loading indicator first, so no answer goes to a request the page did not
    // start.
    ASSERT_TRUE(qltest::loadingShownOver(page_->view()));
    last().respond(200, "application/json", body);
    // Polls until the loading indicator goes, because the reply lands on a later main-loop turn.
    ASSERT_TRUE(waitFor([this] { return !qltest::loadingShownOver(page_->view()); }));
    tipOfReply_ = shownTip();
  }
  // Leaves the tab and comes back: another screen over it and off again.
  void appearAgain() {
    // Pushing without animation hides the page; popping makes its viewWillAppear run again, which
    // is where retries happen.
    navigation_->pushViewController(std::make_shared<QLBaseViewController>(), false);
    clock_.advance(fnd::Seconds(0.5));
    navigation_->popViewController(false);
    clock_.advance(fnd::Seconds(0.5));
  }

  // The tip a reply showed, read as it arrives: a short tip is gone once the chart has turned.
  std::string tipOfReply_;
  std::string shownTip() const {
    // Returns the first overlay with non-empty label text, or "" when none shows, which the cases
    // expecting no tip compare against.
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      if (overlay->label() && !overlay->label()->text().empty()) return overlay->label()->text();
    }
    return "";
  }
  // A view of class T in a pop-up, which shows in a window of its own in front.
  template <class T>
  static std::shared_ptr<T> poppedUp() {
    auto windows = ui::Application::shared().windows();
    // Windows are searched from the last one back, so the frontmost pop-up is found first; nullptr
    // means it has closed.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      if (auto found = descendantOrSelfWithClass<T>(**it)) return found;
    }
    return nullptr;
  }
  std::int64_t storedGrade() const { return QLUserService::sharedUserService().userStorege()->reportGradeId(); }
  // A button without a title reads as "", as in the unknown-grade case.
  std::string gradeTitle() const { return page_->gradeButton()->titleForState(ui::ControlStateNormal).value_or(""); }
  std::string totalRate() const { return page_->headerView()->leftDetailLabel()->attributedText()->string(); }

  std::int64_t storedGrade_ = 0;
  // Declared before page_, so the manual clock is already in use when the page is constructed.
  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::unique_ptr<qltest::SignedInUser> signedIn_;
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>();
  std::shared_ptr<QLNavigationController> navigation_;
  // Made at fixture construction, before SetUp signs anyone in.
  std::shared_ptr<QLClassReportViewController> page_ = std::make_shared<QLClassReportViewController>();
};

TEST_F(QLClassReportViewControllerTest, TheFirstStartAsksForTheClasssGradeAndKeepsIt) {
  EXPECT_EQ(page_->title(), "学情分析");
  EXPECT_EQ(askedGrade(), "");
  // Scrolling stays off until a report is shown.
  EXPECT_FALSE(page_->tableView()->isScrollEnabled());
  ASSERT_NO_FATAL_FAILURE(reply(classReportPayload("ThirdGrade", kClassReportFiveLetters)));
  // The reply's grade name, not the empty grade asked for, sets the shown and stored grade.
  EXPECT_EQ(page_->gradeId(), 3);
  EXPECT_EQ(storedGrade(), 3);
  EXPECT_EQ(gradeTitle(), "三年级");
  EXPECT_EQ(totalRate(), "87%");
  EXPECT_EQ(page_->letterArr(), (std::vector<std::string>{"S", "A", "B", "C", "D"}));
  EXPECT_EQ(page_->valueArr(), (std::vector<std::int64_t>{2, 4, 3, 2, 1}));
  EXPECT_TRUE(page_->tableView()->isScrollEnabled());
  EXPECT_FALSE(page_->errorView());
  // Nothing shown needs a retry.
  const std::size_t before = sent();
  appearAgain();
  // No error or empty view shows, so appearing again sends nothing.
  EXPECT_EQ(sent(), before);
}

// The cases run in order on one page, each starting from what the previous one left.
TEST_F(QLClassReportViewControllerTest, EachKindOfReplyDecidesWhatIsKeptShownAndRetried) {
  ASSERT_NO_FATAL_FAILURE(reply(classReportPayload("ThirdGrade", kClassReportFiveLetters)));
  struct Case {
    const char* name;
    std::string pick;             // the grade picked before the reply
    std::optional<fnd::Json> payload;  // none: the request fails
    bool newChart;
    std::int64_t grade;           // shown and stored afterwards
    std::string title;            // on the grade button
    std::string rate;             // the totals' rate
    std::string tip;
    std::string errorText;        // empty: no error view
    std::optional<std::string> retry;  // what the next appearance asks for
  };
  // After "new letters" the shown report is SecondGrade with a single B, so the no-letters case
  // keeps grade 2 and 85%. The failure's retry then asks for "SecondGrade", the last report shown,
  // not the failed SixthGrade pick.
  const std::vector<Case> cases = {
      {"same letters, another grade", "FourthGrade",
       classReportPayload("FourthGrade", kClassReportFiveLetters, "85", 1175), false, 4, "四年级", "85%", "", "",
       std::nullopt},
      {"new letters", "SecondGrade", classReportPayload("SecondGrade", {{"B", 3}}, "85", 326), true, 2, "二年级",
       "85%", "", "", std::nullopt},
      {"no letters under a shown report", "FifthGrade", classReportPayload("FifthGrade", {}), false, 2, "二年级",
       "85%", "该年级没有学情报告", "", std::nullopt},
      {"a failure", "SixthGrade", std::nullopt, false, 2, "二年级", "85%", "服务器内部错误", "服务器内部错误",
       "SecondGrade"},
      {"an unknown grade name", "SixthGrade", classReportPayload("SeventhGrade", {{"A", 1}, {"N", 2}}), true, 0, "",
       "87%", "", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto chartBefore = page_->knowledgeChartView();
    // The request sends the grade as a name, so askedGrade echoes the pick.
    page_->requestKnowledgeDetailWithGradeId(QLClassReportModel::gradeIdFromGradeName(c.pick));
    EXPECT_EQ(askedGrade(), c.pick);
    if (c.payload) {
      ASSERT_NO_FATAL_FAILURE(reply(*c.payload));
    } else {
      ASSERT_NO_FATAL_FAILURE(fail());
    }
    // Pointer comparison: a reply with the same letters and counts keeps the same chart object.
    EXPECT_EQ(page_->knowledgeChartView() != chartBefore, c.newChart);
    EXPECT_EQ(page_->gradeId(), c.grade);
    EXPECT_EQ(storedGrade(), c.grade);
    EXPECT_EQ(gradeTitle(), c.title);
    EXPECT_EQ(totalRate(), c.rate);
    EXPECT_EQ(tipOfReply_, c.tip);
    EXPECT_EQ(page_->errorView() ? page_->errorView()->tip() : "", c.errorText);
    const std::size_t before = sent();
    appearAgain();
    if (c.retry) {
      ASSERT_EQ(sent(), before + 1);
      EXPECT_EQ(askedGrade(), *c.retry);
      // Answering the retry with the same SecondGrade report gives the next case the state it
      // expects.
      ASSERT_NO_FATAL_FAILURE(reply(classReportPayload("SecondGrade", {{"B", 3}}, "85", 326)));
    } else {
      EXPECT_EQ(sent(), before);
    }
    // Waits out the tip so the next case reads only its own tip.
    clock_.advance(fnd::Seconds(3));  // the tip goes
  }
}

// What the middle and the hint say agrees with what is drawn: points not learnt yet ("N")
// are a grey share beside the learnt ones, and "暂无知识点" is only for a grade where nothing
// was learnt, whose hint offers no slice to tap.
TEST_F(QLClassReportViewControllerTest, TheMiddleAndTheHintSayWhatTheChartDraws) {
  const gfx::Color grey = gfx::Color::rgb(230, 230, 230);
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> letters;
    int learnt;  // the reply's "totalSectionCount"
    const char* title;
    const char* count;  // empty: hidden
    bool hint;
    std::vector<gfx::Color> colours;
  };
  const Case cases[] = {
      {"learnt only", {{"S", 2}, {"A", 4}}, 6, "已学知识点", "6个", true,
       {gfx::Color::rgb(238, 93, 48), gfx::Color::rgb(245, 108, 64)}},
      {"some not learnt", {{"A", 1}, {"E", 1}, {"N", 2}}, 2, "已学知识点", "2个", true,
       {gfx::Color::rgb(245, 108, 64), gfx::Color::rgb(255, 220, 59), grey}},
      {"nothing learnt", {{"N", 3}}, 0, "暂无知识点", "", false, {grey}},
  };
  const char* grades[] = {"ThirdGrade", "SixthGrade", "FirstGrade"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // The first case answers the request already sent at SetUp, so only the later cases ask first.
    if (i > 0) page_->requestKnowledgeDetailWithGradeId(QLClassReportModel::gradeIdFromGradeName(grades[i]));
    fnd::Json payload = classReportPayload(grades[i], c.letters);
    // Separates learnt points from points drawn: "some not learnt" draws four points but reports 2
    // learnt, shown as "2个".
    payload["totalSectionCount"] = c.learnt;
    ASSERT_NO_FATAL_FAILURE(reply(payload));
    auto chart = page_->knowledgeChartView();
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->centerButton()->titleForState(ui::ControlStateNormal).value_or(""), c.title);
    EXPECT_EQ(chart->countLabel()->isHidden() ? "" : chart->countLabel()->text(), c.count);
    EXPECT_EQ(!page_->headerView()->hintLabel()->isHidden(), c.hint);
    // The hint's text never changes; only its visibility depends on whether anything was learnt.
    EXPECT_EQ(page_->headerView()->hintLabel()->text(), "点击扇区查看正确率分布");
    EXPECT_EQ(chart->pieChartView()->colorArr(), c.colours);
  }
}

TEST_F(QLClassReportViewControllerTest, WithoutAReportNoLettersOrAFailureShowTheEmptyViewAndEveryAppearanceRetries) {
  ASSERT_NO_FATAL_FAILURE(reply(classReportPayload("FifthGrade", {})));
  ASSERT_TRUE(page_->errorView());
  EXPECT_EQ(page_->errorView()->tip(), "暂无学情报告");
  // The empty view covers the screen below the 64-point bar, at full screen size.
  EXPECT_EQ(page_->errorView()->frame(), (gfx::Rect{0, 64, 375, 667}));
  EXPECT_FALSE(page_->chartView());
  EXPECT_EQ(storedGrade(), 0);
  appearAgain();
  // With no report ever shown there is no grade to reuse, so each retry asks with an empty grade.
  EXPECT_EQ(askedGrade(), "");
  ASSERT_NO_FATAL_FAILURE(fail());
  EXPECT_EQ(page_->errorView()->tip(), "服务器内部错误");
  appearAgain();
  EXPECT_EQ(askedGrade(), "");
  ASSERT_NO_FATAL_FAILURE(reply(classReportPayload("ThirdGrade", kClassReportFiveLetters)));
  EXPECT_FALSE(page_->errorView());
  EXPECT_TRUE(page_->chartView());
}

TEST_F(QLClassReportViewControllerTest, SliceChoicesSwitchTheHeaderAndTheRows) {
  // Taken before the reply, so the first-show turn's event is counted.
  const std::size_t start = analytics::AnalyticsClient::shared().records().size();
  ASSERT_NO_FATAL_FAILURE(reply(classReportPayload("ThirdGrade", kClassReportFiveLetters)));
  // The first-show turn chose the largest slice, "A", without a tap: its event, the totals.
  EXPECT_EQ(classReportEventsSince(start), (std::vector<std::string>{"analysis_sector_A"}));
  // An untapped choice logs its letter but keeps the totals, so index stays −1 and there are no
  // rows.
  EXPECT_EQ(page_->index(), -1);
  EXPECT_EQ(page_->tableView()->numberOfRows(0), 0u);
  auto& chart = *page_->knowledgeChartView();
  auto& pie = *chart.pieChartView();
  struct Case {
    std::ptrdiff_t index;
    bool tapped;
    std::vector<std::string> events;
    std::ptrdiff_t shownIndex;
    double headerHeight;
    std::size_t rows;
  };
  // Index 1 is A and 2 is B in S, A, B, C, D order. A tap logs the letter and
  // "analysis_sector_center", shrinks the header to 60.5 and lists that letter's points. Tapping
  // the shown slice again logs nothing, and the centre button returns to the 175-high totals
  // without an event.
  for (const Case& c : {Case{1, false, {"analysis_sector_A"}, -1, 175, 0},
                        Case{2, true, {"analysis_sector_B", "analysis_sector_center"}, 2, 60.5, 3},
                        Case{2, true, {}, 2, 60.5, 3},
                        Case{-1, false, {}, -1, 175, 0},
                        Case{4, true, {"analysis_sector_D", "analysis_sector_center"}, 4, 60.5, 1}}) {
    SCOPED_TRACE(c.index);
    const std::size_t before = analytics::AnalyticsClient::shared().records().size();
    if (c.index == -1) {
      chart.clickPieCenterButton();
    } else {
      chart.selectedFinish(pie, c.index, 0.2f, c.tapped);
    }
    EXPECT_EQ(classReportEventsSince(before), c.events);
    EXPECT_EQ(page_->index(), c.shownIndex);
    EXPECT_EQ(height(*page_->headerView()), c.headerHeight);
    EXPECT_EQ(page_->tableView()->numberOfRows(0), c.rows);
  }
  // The letter's band and count, and its points with the first one's top line.
  EXPECT_EQ(page_->headerView()->summaryLab()->attributedText()->string(), "正确率60%~69%的\n1个知识点");
  auto cell = std::dynamic_pointer_cast<QLClassReportCell>(page_->tableView()->cellForRow({0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->textLabel()->text(), "ThirdGradeD1");
  // The point's rightRate of 95.5 is shown as "96%".
  EXPECT_EQ(cell->detailTextLabel()->attributedText()->string(), "96%");
  EXPECT_FALSE(cell->topLineView()->isHidden());
  // The header sits 20 under the chart; the chart area ends with it.
  EXPECT_EQ(top(*page_->headerView()), bottom(*page_->knowledgeChartView()) + 20);
  EXPECT_EQ(height(*page_->chartView()), bottom(*page_->headerView()));
}

TEST_F(QLClassReportViewControllerTest, GradePickerAndLegend) {
  ASSERT_NO_FATAL_FAILURE(reply(classReportPayload("ThirdGrade", kClassReportFiveLetters)));
  const std::size_t start = analytics::AnalyticsClient::shared().records().size();
  page_->gradeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  clock_.advance(fnd::Seconds(0.5));
  auto picker = poppedUp<QLSelectGradeView>();
  ASSERT_TRUE(picker);
  // The picker's row index is the grade minus one, so grade 3 is row 2.
  EXPECT_EQ(picker->gradeIndex(), 2);
  EXPECT_EQ(screenFrame(*picker).origin, (gfx::Point{42.5, 100}));
  picker->tableView()->cellWasTapped(*picker->tableView()->cellForRow({0, 3}));
  clock_.advance(fnd::Seconds(0.5));
  EXPECT_FALSE(poppedUp<QLSelectGradeView>());
  EXPECT_EQ(askedGrade(), "FourthGrade");
  // Opening the picker and tapping a row log these two events in this order.
  EXPECT_EQ(classReportEventsSince(start), (std::vector<std::string>{"analysis_legend", "analysis_grade_confirmation"}));

  const std::size_t legendStart = analytics::AnalyticsClient::shared().records().size();
  page_->questionButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  clock_.advance(fnd::Seconds(0.5));
  auto legend = poppedUp<PieInfoPopView>();
  ASSERT_TRUE(legend);
  // The question button logs one event before the legend pops up.
  EXPECT_EQ(classReportEventsSince(legendStart), (std::vector<std::string>{"analysis_grade_confirmation"}));
  legend->closeButClick();
  clock_.advance(fnd::Seconds(0.5));
  EXPECT_FALSE(poppedUp<PieInfoPopView>());
}

TEST_F(QLClassReportViewControllerTest, ThePickerColoursTheStoredGrade) {
  struct Case {
    std::int64_t grade;
    std::int64_t index;
  };
  // Grades 0 and 1 both colour row 0, and grade n otherwise colours row n−1.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{3, 2}, Case{6, 5}}) {
    SCOPED_TRACE(c.grade);
    // Entry 0 is "", so the grade-0 case replies without a grade name and leaves grade 0.
    const char* names[] = {"", "FirstGrade", "SecondGrade", "ThirdGrade", "FourthGrade", "FifthGrade", "SixthGrade"};
    page_->requestKnowledgeDetailWithGradeId(c.grade);
    ASSERT_NO_FATAL_FAILURE(reply(classReportPayload(names[c.grade], {{"A", c.grade + 1}})));
    page_->clickGradeButton();
    clock_.advance(fnd::Seconds(0.5));
    auto picker = poppedUp<QLSelectGradeView>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->gradeIndex(), c.index);
    // Closed without animation so the next case finds no picker left over.
    poppedUp<SimPopKit>()->dismiss(false);
    clock_.advance(fnd::Seconds(0.5));
  }
}

TEST_F(QLClassReportViewControllerTest, TheScreenLaysOutUnderTheBarGradeButtonChartThenTotals) {
  ASSERT_NO_FATAL_FAILURE(reply(classReportPayload("ThirdGrade", kClassReportFiveLetters)));
  window_->layoutIfNeeded();
  // Content starts under the 64-point bar.
  EXPECT_EQ(page_->tableView()->contentInset().top, 64);
  // The grade button starts 10 below the bar; the chart is centred, (375 − 210) / 2 = 82.5, and
  // starts 5 under the button at 119.
  EXPECT_EQ(screenFrame(*page_->gradeButton()), (gfx::Rect{0, 74, 375, 40}));
  EXPECT_EQ(screenFrame(*page_->knowledgeChartView()), (gfx::Rect{82.5, 119, 210, 210}));
  // 119 + 210 + 20 = 349: the header starts 20 under the chart.
  EXPECT_EQ(screenFrame(*page_->headerView()), (gfx::Rect{0, 349, 375, 175}));
  // The question button's right edge is at 370, 5 from the screen's edge.
  EXPECT_EQ(screenFrame(*page_->questionButton()), (gfx::Rect{330, 110, 40, 40}));
}

TEST_F(QLClassReportViewControllerTest, ASignOutDropsTheReportAndAParentWithoutAChildGetsThePrompt) {
  ASSERT_NO_FATAL_FAILURE(reply(classReportPayload("ThirdGrade", kClassReportFiveLetters)));
  ASSERT_TRUE(page_->chartView());
  // Signing out clears the chart, the model and the table header together.
  EXPECT_TRUE(QLUserService::sharedUserService().userWantLogout());
  EXPECT_FALSE(page_->chartView());
  EXPECT_FALSE(page_->reportModel());
  EXPECT_FALSE(page_->tableView()->tableHeaderView());
  const std::size_t before = sent();
  auto other = std::make_shared<QLUser>();
  other->setToken("beef");
  EXPECT_TRUE(QLUserService::sharedUserService().userWantLogin(other));
  // A parent without a linked child gets the prompt instead of a request, and the grade stays 0.
  EXPECT_EQ(sent(), before);
  EXPECT_TRUE(descendantOrSelfWithClass<QLAssociateView>(*page_->view()));
  EXPECT_FALSE(page_->chartView());
  EXPECT_EQ(page_->gradeId(), 0);
}

// Her report asked before her sign-out and answered after 张伟 (a child linked too) signed in
// reaches the screen as a cancellation: whatever the answer, nothing of hers shows and no
// error view lies over his report, which comes in as his answer does.
TEST_F(QLClassReportViewControllerTest, HerAnswerAfterHerSignOutLaysNoErrorViewOverHisTab) {
  struct Case {
    const char* name;
    std::function<void(net::FakeTransport::Exchange&)> answer;
  };
  const Case cases[] = {
      {"her report", [](net::FakeTransport::Exchange& e) {
         e.respond(200, "application/json",
                   fnd::Json{{"code", 99999}, {"msg", ""}, {"data", classReportPayload("ThirdGrade", kClassReportFiveLetters)}}.dump());
       }},
      {"a refusal", [](net::FakeTransport::Exchange& e) {
         e.respond(200, "application/json", R"({"code":10000,"msg":"服务器内部错误"})");
       }},
      {"no network", [](net::FakeTransport::Exchange& e) {
         e.fail(net::makeNetError(net::kErrorNotConnectedToInternet, e.url()));
       }},
  };
  auto& users = QLUserService::sharedUserService();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first parent signs in with a linked child and asks for grade 3.
    auto liJing = std::make_shared<QLUser>();
    liJing->setToken("li-token");
    liJing->setHasAssociate(true);
    ASSERT_TRUE(users.userWantLogin(liJing));
    page_->requestKnowledgeDetailWithGradeId(3);
    // Her exchange is kept past her sign-out; the second sign-in sends a new request, checked to
    // be a different exchange.
    auto& hers = last();
    ASSERT_EQ(askedGrade(), "ThirdGrade");
    ASSERT_TRUE(users.userWantLogout());
    auto zhangWei = std::make_shared<QLUser>();
    zhangWei->setToken("zw-token");
    zhangWei->setHasAssociate(true);
    ASSERT_TRUE(users.userWantLogin(zhangWei));
    auto& his = last();
    ASSERT_NE(&his, &hers);
    // Whatever her answer, it lands after the second parent's sign-in.
    answerAndLand(hers, c.answer);
    clock_.advance(fnd::Seconds(2.5));
    EXPECT_FALSE(page_->errorView());
    EXPECT_FALSE(page_->chartView());
    EXPECT_EQ(shownTip(), "");
    // Her ThirdGrade reply is never stored or shown.
    EXPECT_EQ(storedGrade(), 0);

    his.respond(200, "application/json",
                fnd::Json{{"code", 99999}, {"msg", ""}, {"data", classReportPayload("FifthGrade", {{"B", 3}})}}.dump());
    // Waits for his chart, because the reply lands on a later main-loop turn.
    ASSERT_TRUE(waitFor([this] { return page_->chartView() != nullptr; }));
    clock_.advance(fnd::Seconds(2.5));
    EXPECT_FALSE(page_->errorView());
    EXPECT_EQ(gradeTitle(), "五年级");
    // Signing out leaves the page empty for the next case's sign-in.
    ASSERT_TRUE(users.userWantLogout());
  }
}

// The prompt of a parent without a child goes with his sign-out: a parent with a child
// signing in next sees her report asked for, not his prompt over it.
TEST_F(QLClassReportViewControllerTest, ASignOutTakesAwayThePromptOfAParentWithoutAChild) {
  auto& users = QLUserService::sharedUserService();
  // The fixture's parent signs out, and a parent without a linked child signs in.
  ASSERT_TRUE(users.userWantLogout());
  auto unlinked = std::make_shared<QLUser>();
  unlinked->setToken("beef");
  ASSERT_TRUE(users.userWantLogin(unlinked));
  ASSERT_TRUE(descendantOrSelfWithClass<QLAssociateView>(*page_->view()));
  const std::size_t shown = QLAssociateView::shownCount();
  ASSERT_GE(shown, 1u);

  ASSERT_TRUE(users.userWantLogout());
  // The count drops by one, so the prompt is removed rather than hidden.
  EXPECT_EQ(QLAssociateView::shownCount(), shown - 1);
  EXPECT_FALSE(descendantOrSelfWithClass<QLAssociateView>(*page_->view()));
  const std::size_t before = sent();
  auto linked = std::make_shared<QLUser>();
  linked->setToken("c0ffee");
  linked->setHasAssociate(true);
  ASSERT_TRUE(users.userWantLogin(linked));
  EXPECT_FALSE(descendantOrSelfWithClass<QLAssociateView>(*page_->view())) << "the prompt still covers the report";
  // The linked parent's sign-in sends exactly one request, with an empty grade.
  ASSERT_EQ(sent(), before + 1);
  EXPECT_EQ(askedGrade(), "");
}

}  // namespace
