/*
 * Drives the children tab of a simulated app: the fixture signs a parent in, builds the root's
 * tabs on a window and takes the activity screen from the children navigation controller. Requests
 * go to a recording transport. Helpers find the exchanges sent to the behaviour and study-record
 * paths, answer the newest with a page from childScreenPage, and wait for the shared
 * QLChildActivityManager arrays or the tables to change. The tests cover layout, time-range
 * choices and their analytics events, paging, empty replies, replies overtaken by newer requests,
 * deep links, swipes, and what sign-out and sign-in reset. Every test calls openTab first, since
 * screen_ and the signed-in user come from it.
 */
#include "features/child/QLChildActivityViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "app/QLRootViewController.h"
#include "app/QuillorApp.h"
#include "core/model/QLConfigService.h"
#include "core/model/QLUser.h"
#include "core/model/QLUserStorageData.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/portal/QLPortal.h"
#include "core/services/QLUserService.h"
#include "features/account/QLAssociateView.h"
#include "features/child/QLActivityNavButtonView.h"
#include "features/child/QLActivityTableHeaderView.h"
#include "features/child/QLChildActivityManager.h"
#include "fnd-testing/StepExecutor.h"
#include "fnd/Clock.h"
#include "fnd/DispatchQueue.h"
#include "kit/QLActionSheet.h"
#include "kit/QLActionSheetCell.h"
#include "kit/QLEmptyView.h"
#include "kit/QLNavigationController.h"
#include "kit/SimOverlay.h"
#include "pulltorefresh/InfiniteScrollingView.h"
#include "pulltorefresh/PullToRefreshView.h"
#include "tests/support/SignedInUser.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using fnd::Json;

// sentTo matches these paths, so a request only counts for the list whose path it carries.
constexpr const char* kChildScreenBehaviourPath = "/parent/children/get-behaviour-record";
constexpr const char* kChildScreenRecordPath = "/parent/children/get-study-record";

// Ten behaviour or study records with ids from `firstId` down.
Json childScreenPage(bool behaviour, int firstId, int count, bool hasMore) {
  // Builds `count` records with ids counting down as strings: firstId 100 and count 10 give "100"
  // down to "91", so the last id is firstId - count + 1.
  Json list = Json::array();
  for (int i = 0; i < count; ++i) {
    const std::string id = std::to_string(firstId - i);
    if (behaviour) {
      list.push_back({{"behaviourId", id}, {"tagName", "积极发言"}, {"tagScore", 2}, {"addTime", 1765000000},
                      {"isAllStudent", false}, {"teacherName", "王"}, {"tagIcon", ""}});
    } else {
      list.push_back({{"logId", id}, {"note", "口算练习"}, {"rightRate", "90"}, {"studyName", "20以内进位加法"},
                      {"addTime", 1765000000}, {"img", ""}});
    }
  }
  // Every page carries the list, hasMore and a student name; the totals added below differ by kind
  // and are what the header views show.
  Json data = {{"list", list}, {"hasMore", hasMore}, {"studentName", "王小雨"}};
  // Behaviour totals and study totals use separate keys, so a test can read one page's header
  // without touching the other's.
  if (behaviour) {
    data["positiveRate"] = 85;
    data["positiveScore"] = 12;
    data["negativeScore"] = 3;
  } else {
    data["rightRateAverage"] = 87.5;
    data["homeworkMatchNum"] = 4;
    data["PKNum"] = 2;
    data["errorCleanNum"] = 1;
  }
  return data;
}

// The children tab of a signed-in parent on an iPhone 6 (375 × 667), its requests on the
// recording transport, the root's tabs built and the children tab showing.
class QLChildActivityViewControllerTest : public SimRequestTestFixture {
 protected:
  // Sets the screen class before any view is built, so the window and the tables take the 375 ×
  // 667 bounds that the frame checks expect.
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    QLRegisterClassLoadHooks();
    // Starts the event baseline at the records already kept, so countedEvents ignores events from
    // earlier tests.
    seenEvents_ = analytics::AnalyticsClient::shared().records().size();
  }
  void TearDown() override {
    // Ends the signed-in user before the base fixture tears down its transport.
    signedIn_.reset();
    SimRequestTestFixture::TearDown();
  }

  void openTab(bool linked) {
    signedIn_.emplace();
    // Copies the current user, sets its link state and writes it back before the tabs are built,
    // so the screen starts linked or unlinked.
    auto user = *QLUserService::sharedUserService().user();
    user.setHasAssociate(linked);
    EXPECT_TRUE(QLUserService::sharedUserService().updateCurrentUserWithUser(user));
    // The root is registered as the app root before it goes on the window, as the app delegate
    // also does at launch.
    QLRootTabBarController::setAppRoot(root_);
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
    root_->resetViewControllers();
    // The manual clock moves only when told, so a second is advanced to let timed work from
    // building the tabs run before the checks.
    clock_.advance(fnd::Seconds(1));
    screen_ = std::dynamic_pointer_cast<QLChildActivityViewController>(
        root_->childActivityNavigationController()->viewControllers().front());
    ASSERT_TRUE(screen_);
    // Calling view() loads the screen's views, so its tables and headers exist for the checks that
    // follow.
    screen_->view();
  }

  // The requests sent to `path` so far, oldest first.
  std::vector<std::shared_ptr<net::FakeTransport::Exchange>> sentTo(const std::string& path) const {
    std::vector<std::shared_ptr<net::FakeTransport::Exchange>> found;
    for (const auto& exchange : transport_->exchanges()) {
      // Matches server + path + "?" as a prefix, so a URL only counts if it has exactly this path
      // followed by a query.
      if (exchange->url().find(std::string(kServer) + path + "?") == 0) found.push_back(exchange);
    }
    return found;
  }
  // "min_id" and "time_range" of a request body.
  static std::string childScreenBodyOf(const net::FakeTransport::Exchange& exchange) {
    // Reads the JSON body. A missing min_id gives "?" and a missing time_range gives -1, so "0 30"
    // means min_id "0" and a 30-day range.
    const Json body = Json::parse(exchange.body());
    return body.value("min_id", "?") + " " + std::to_string(body.value("time_range", -1));
  }
  // Answers the latest request to `path` with `data`, then waits until `done` holds.
  void answer(const std::string& path, const Json& data, const std::function<bool()>& done) {
    // Only the newest exchange is answered; older ones stay pending and can still be answered
    // later by a test.
    auto requests = sentTo(path);
    ASSERT_FALSE(requests.empty()) << path;
    // The envelope wraps `data` with code 99999, the code every answer in this file uses for a
    // reply that fills the lists.
    requests.back()->respond(200, "application/json", Json{{"code", 99999}, {"msg", ""}, {"data", data}}.dump());
    ASSERT_TRUE(waitFor(done)) << path;
  }
  void failLatest(const std::string& path, const std::string& msg) {
    auto requests = sentTo(path);
    ASSERT_FALSE(requests.empty()) << path;
    // Code 30001 with a message and no data; failLatest then waits for that message to show as a
    // tip.
    requests.back()->respond(200, "application/json", Json{{"code", 30001}, {"msg", msg}}.dump());
    ASSERT_TRUE(waitFor([] { return !shownTip().empty(); })) << path;
  }
  static std::string shownTip() {
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      // Returns the first shown overlay whose label has text, or "" when none does.
      if (overlay->label() && !overlay->label()->text().empty()) return overlay->label()->text();
    }
    return "";
  }
  std::vector<std::string> countedEvents() {
    std::vector<std::string> ids;
    const auto records = analytics::AnalyticsClient::shared().records();
    // Only event records after the baseline count, and the baseline then moves to the end, so each
    // call returns just the events since the previous call.
    for (std::size_t i = seenEvents_; i < records.size(); ++i) {
      if (records[i].kind == analytics::AnalyticsClient::Kind::Event) ids.push_back(records[i].id);
    }
    seenEvents_ = records.size();
    return ids;
  }
  std::shared_ptr<QLActionSheet> shownSheet() const {
    // Looks only at the window's direct subviews, where the action sheet is expected to appear.
    for (const auto& view : window_->subviews()) {
      if (auto sheet = std::dynamic_pointer_cast<QLActionSheet>(view)) return sheet;
    }
    return nullptr;
  }
  // Both lists answered with a page each.
  void fillBothLists(bool behaviourHasMore, bool recordHasMore) {
    // Behaviour ids run from "100" to "91" and record ids from "200" to "191". Each answer waits
    // for its array to reach 10 before the next one is sent.
    ASSERT_NO_FATAL_FAILURE(answer(kChildScreenBehaviourPath, childScreenPage(true, 100, 10, behaviourHasMore),
                                   [] { return QLChildActivityManager::shareManager()->behaviourArr().size() == 10; }));
    ASSERT_NO_FATAL_FAILURE(answer(kChildScreenRecordPath, childScreenPage(false, 200, 10, recordHasMore),
                                   [] { return QLChildActivityManager::shareManager()->recoderArr().size() == 10; }));
  }
  bool promptShown() const {
    // The link prompt counts as shown while a QLAssociateView is a direct subview of the screen's
    // view.
    for (const auto& view : screen_->view()->subviews()) {
      if (std::dynamic_pointer_cast<QLAssociateView>(view)) return true;
    }
    return false;
  }
  static bool loadsMore(const ui::TableView& table) {
    // An enabled load-more footer means the table will ask for the next page when the user scrolls
    // to it.
    return pulltorefresh::InfiniteScrollingView::of(table)->isEnabled();
  }

  // Declared first so the manual clock is in place before the window and the root are made.
  fnd::ManualClock& clock_ = fnd::useManualClock();
  // Kept optional so openTab can sign a user in and TearDown can end that sign-in at a chosen
  // point.
  std::optional<qltest::SignedInUser> signedIn_;
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<QLRootViewController> root_ = std::make_shared<QLRootViewController>();
  std::shared_ptr<QLChildActivityViewController> screen_;
  std::size_t seenEvents_ = 0;
};

TEST_F(QLChildActivityViewControllerTest, ALinkedChildsTabAsksBothFirstPagesOnTheStudyPage) {
  openTab(true);
  EXPECT_FALSE(screen_->backScrollView()->isHidden());
  EXPECT_EQ(QLAssociateView::shownCount(), 0u);
  ASSERT_EQ(sentTo(kChildScreenBehaviourPath).size(), 1u);
  ASSERT_EQ(sentTo(kChildScreenRecordPath).size(), 1u);
  // Both first requests start from min_id "0" and cover 30 days, the range used before any choice.
  EXPECT_EQ(childScreenBodyOf(*sentTo(kChildScreenBehaviourPath)[0]), "0 30");
  EXPECT_EQ(childScreenBodyOf(*sentTo(kChildScreenRecordPath)[0]), "0 30");
  EXPECT_EQ(screen_->navBtnView()->selectIndex(), 0);
  EXPECT_TRUE(screen_->navBtnView()->recordBtn()->isSelected());
  EXPECT_EQ(screen_->backScrollView()->contentOffset().x, 0);

  // Pages side by side under the bars; rows start under the navigation bar, above the tab bar.
  EXPECT_EQ(screen_->backScrollView()->frame(), (gfx::Rect{0, 0, 375, 667}));
  // 618 is 667 less the 49 points left under the table for the tab bar; the behaviour page sits
  // one screen width to the right.
  EXPECT_EQ(screen_->recordTable()->frame(), (gfx::Rect{0, 0, 375, 618}));
  EXPECT_EQ(screen_->behaviourTable()->frame(), (gfx::Rect{375, 0, 375, 618}));
  // A 64-point top inset and a -64 offset place the first content just under the navigation bar.
  EXPECT_EQ(screen_->recordTable()->contentInset().top, 64);
  EXPECT_EQ(screen_->recordTable()->contentOffset().y, -64);
  EXPECT_EQ(screen_->behaviourTable()->scrollIndicatorInsets().top, 64);
  EXPECT_EQ(screen_->recordTable()->tableHeaderView(), screen_->recordHeaderView());
  EXPECT_EQ(screen_->recordHeaderView()->frame(), (gfx::Rect{0, 0, 375, 250}));

  ASSERT_NO_FATAL_FAILURE(fillBothLists(false, true));
  EXPECT_EQ(screen_->recordTable()->numberOfRows(0), 10u);
  EXPECT_EQ(screen_->behaviourTable()->numberOfRows(0), 10u);
  // The first row starts below the 250-high header, and rows are 68 high.
  EXPECT_EQ(screen_->recordTable()->rectForRow({0, 0}), (gfx::Rect{0, 250, 375, 68}));
  // The load-more footer waits under the ten rows, out of sight.
  EXPECT_EQ(pulltorefresh::InfiniteScrollingView::of(*screen_->recordTable())->frame(), (gfx::Rect{0, 930, 375, 30}));
  // Totals come from each page's data: rightRateAverage 87.5 on the study header and positiveRate
  // 85 on the behaviour header.
  EXPECT_EQ(screen_->recordHeaderView()->dataDic().value("rightRateAverage", 0.0), 87.5);
  EXPECT_EQ(screen_->behaviourHeaderView()->dataDic().value("positiveRate", 0), 85);
}

TEST_F(QLChildActivityViewControllerTest, WithoutAChildThePromptCoversThePagesUntilOneIsLinked) {
  openTab(false);
  EXPECT_TRUE(screen_->backScrollView()->isHidden());
  EXPECT_EQ(QLAssociateView::shownCount(), 1u);
  EXPECT_TRUE(sentTo(kChildScreenBehaviourPath).empty());
  EXPECT_TRUE(sentTo(kChildScreenRecordPath).empty());

  auto linked = *QLUserService::sharedUserService().user();
  linked.setHasAssociate(true);
  ASSERT_TRUE(QLUserService::sharedUserService().updateCurrentUserWithUser(linked));
  // Once the user is linked, the success notification alone shows the pages and sends both first
  // requests.
  QLAssociateView::associteSuccessNotification();
  EXPECT_FALSE(screen_->backScrollView()->isHidden());
  EXPECT_EQ(sentTo(kChildScreenBehaviourPath).size(), 1u);
  EXPECT_EQ(sentTo(kChildScreenRecordPath).size(), 1u);
}

TEST_F(QLChildActivityViewControllerTest, ATimeRangeReloadsBothListsAndIsMarkedNextTime) {
  openTab(true);
  ASSERT_NO_FATAL_FAILURE(fillBothLists(false, false));
  // Drops the events logged while filling the lists, so each case sees only the events from its
  // own choice.
  countedEvents();
  struct Case {
    std::size_t row;
    unsigned long days;
    const char* event;
    const char* body;
  } cases[] = {
      // The event table names number 4 "regist_send_code".
      {0, 1, "regist_send_code", "0 1"},
      {1, 7, "children_7days_selection", "0 7"},
      {2, 30, "children_30days_selection", "0 30"},
  };
  long marked = 2;  // 近30日 before any choice
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    ui::TouchDriver::tap(*screen_->dateButton());
    clock_.advance(fnd::Seconds(0.2));
    auto sheet = shownSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->items().itemsTitle(), "时间周期筛选");
    ASSERT_EQ(sheet->items().count(), 3);
    for (long i = 0; i < 3; ++i) {
      // Style 3 marks the chosen range and 0 marks the others; the first pass expects row 2, the
      // 30-day row.
      EXPECT_EQ(sheet->items().itemsArray()[static_cast<std::size_t>(i)].style, i == marked ? 3u : 0u) << i;
    }
    const std::size_t behaviourSent = sentTo(kChildScreenBehaviourPath).size();
    const std::size_t recordSent = sentTo(kChildScreenRecordPath).size();
    auto cell = std::static_pointer_cast<QLActionSheetCell>(
        sheet->selectionTableView()->cellForRow(ui::IndexPath::forRow(c.row, 0)));
    ui::TouchDriver::tap(*cell->itemButton());
    clock_.advance(fnd::Seconds(0.2));
    EXPECT_EQ(QLChildActivityManager::shareManager()->timeType(), c.days);
    // Each choice logs the generic selection event first and then the event for its range.
    EXPECT_EQ(countedEvents(), (std::vector<std::string>{"children_time_selection", c.event}));
    ASSERT_EQ(sentTo(kChildScreenBehaviourPath).size(), behaviourSent + 1);
    ASSERT_EQ(sentTo(kChildScreenRecordPath).size(), recordSent + 1);
    // Both reloads restart from min_id "0" with the new range, for example "0 7" after choosing
    // seven days.
    EXPECT_EQ(childScreenBodyOf(*sentTo(kChildScreenBehaviourPath).back()), c.body);
    EXPECT_EQ(childScreenBodyOf(*sentTo(kChildScreenRecordPath).back()), c.body);
    ASSERT_NO_FATAL_FAILURE(fillBothLists(false, false));
    // The tapped row becomes the one the sheet must mark the next time it opens.
    marked = static_cast<long>(c.row);
  }
}

TEST_F(QLChildActivityViewControllerTest, EachTableFollowsItsOwnHasMoreAndEmptyReplies) {
  openTab(true);
  ASSERT_NO_FATAL_FAILURE(fillBothLists(true, false));
  // hasMore is tracked per table: the behaviour page got true and the study page got false.
  EXPECT_TRUE(loadsMore(*screen_->behaviourTable()));
  EXPECT_FALSE(loadsMore(*screen_->recordTable()));
  EXPECT_EQ(screen_->behaviourTable()->tableHeaderView(), screen_->behaviourHeaderView());

  // A refresh that finds nothing shows the list's empty view instead of the header.
  screen_->requestChildBehaviourLoadMore(false);
  // An empty list with hasMore false clears the behaviour array and turns load-more off.
  ASSERT_NO_FATAL_FAILURE(answer(kChildScreenBehaviourPath, Json{{"list", Json::array()}, {"hasMore", false}},
                                 [] { return QLChildActivityManager::shareManager()->behaviourArr().empty(); }));
  EXPECT_FALSE(loadsMore(*screen_->behaviourTable()));
  EXPECT_EQ(screen_->behaviourTable()->tableHeaderView(), screen_->behaviourEmptyView());
  EXPECT_EQ(screen_->behaviourEmptyView()->tip(), "暂无学校表现");
  EXPECT_EQ(screen_->behaviourTable()->numberOfRows(0), 0u);
  EXPECT_EQ(screen_->recordTable()->tableHeaderView(), screen_->recordHeaderView()) << "the other page keeps its own";

  screen_->requestChildRecordLoadMore(false);
  // A reply with no "list" key at all also empties the records and shows the study page's empty
  // view.
  ASSERT_NO_FATAL_FAILURE(answer(kChildScreenRecordPath, Json{{"hasMore", false}},
                                 [] { return QLChildActivityManager::shareManager()->recoderArr().empty(); }));
  EXPECT_EQ(screen_->recordTable()->tableHeaderView(), screen_->recordEmptyView());
  EXPECT_EQ(screen_->recordEmptyView()->tip(), "暂无学习记录");
}

TEST_F(QLChildActivityViewControllerTest, AReplyOvertakenByANewerRangeChangesNothingShown) {
  openTab(true);
  ASSERT_NO_FATAL_FAILURE(fillBothLists(false, false));
  // The step executor holds work posted to the global queue, so the test decides when each reply
  // is handled.
  fnd::testing::StepExecutor steps(fnd::globalQueue());
  auto& manager = *QLChildActivityManager::shareManager();
  screen_->requestChildBehaviourLoadMore(false);
  manager.setTimeType(7);
  // Three behaviour requests in all: the first page, a refresh with 30 days and a refresh with 7
  // days.
  screen_->requestChildBehaviourLoadMore(false);
  auto requests = sentTo(kChildScreenBehaviourPath);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(childScreenBodyOf(*requests[1]), "0 30");
  EXPECT_EQ(childScreenBodyOf(*requests[2]), "0 7");
  auto deliver = [&](net::FakeTransport::Exchange& exchange, const Json& data) {
    // Waits until the reply has queued work, runs it, then drains the main run loop so the screen
    // has handled the reply.
    const std::size_t before = steps.pending();
    exchange.respond(200, "application/json", Json{{"code", 99999}, {"msg", ""}, {"data", data}}.dump());
    ASSERT_TRUE(waitFor([&] { return steps.pending() > before; }));
    steps.runAll();
    fnd::RunLoop::main().runUntilIdle();
  };

  // The week's reply comes first; the month's, asked before it, comes late.
  Json week = childScreenPage(true, 50, 3, false);
  week["positiveRate"] = 60;
  ASSERT_NO_FATAL_FAILURE(deliver(*requests[2], week));
  ASSERT_EQ(manager.behaviourArr().size(), 3u);
  EXPECT_EQ(screen_->behaviourHeaderView()->dataDic()["positiveRate"], 60);
  // The month's reply, with ten rows and hasMore true, arrives after the week's and must not
  // replace what is shown.
  ASSERT_NO_FATAL_FAILURE(deliver(*requests[1], childScreenPage(true, 100, 10, true)));

  // The week's rows under the week's totals, and no more to load.
  EXPECT_EQ(manager.behaviourArr().size(), 3u);
  EXPECT_EQ(screen_->behaviourTable()->numberOfRows(0), 3u);
  EXPECT_EQ(screen_->behaviourHeaderView()->dataDic()["positiveRate"], 60);
  EXPECT_FALSE(loadsMore(*screen_->behaviourTable()));
}

// A pull, then another range while the pull is on its way (a slow network): the pull's answer,
// a success or a failure, is no longer the newest. It leaves the rows and totals shown as they
// were and the spinner up for the newer request, whose answer lands and ends it.
TEST_F(QLChildActivityViewControllerTest, APullOvertakenByAnotherRangeKeepsItsSpinnerForTheNewerRequest) {
  openTab(true);
  ASSERT_NO_FATAL_FAILURE(fillBothLists(false, false));
  fnd::testing::StepExecutor steps(fnd::globalQueue());
  auto& manager = *QLChildActivityManager::shareManager();
  auto table = screen_->recordTable();
  auto pull = pulltorefresh::PullToRefreshView::of(*table);
  // Takes a whole reply envelope, so a round can deliver a failure as well as a page, and advances
  // the clock to let any animation settle.
  auto deliver = [&](net::FakeTransport::Exchange& exchange, const Json& reply) {
    const std::size_t before = steps.pending();
    exchange.respond(200, "application/json", reply.dump());
    ASSERT_TRUE(waitFor([&] { return steps.pending() > before; }));
    steps.runAll();
    fnd::RunLoop::main().runUntilIdle();
    clock_.advance(fnd::Seconds(1));
  };
  struct Round {
    const char* name;
    unsigned long newerDays;
    bool pullFails;
    const char* pullBody;
    const char* newerBody;
    std::size_t rowsBefore;
    int totalBefore;
    int newerTotal;
  };
  // Round two starts from what round one left: two rows with total 1, and a 7-day range, so its
  // pull asks "0 7".
  const Round rounds[] = {
      {"the pull answered late", 7, false, "0 30", "0 7", 10, 4, 1},
      {"the pull failed late", 1, true, "0 7", "0 1", 2, 1, 6},
  };
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.name);
    // Scrolls back to the top of the inset so the drag below pulls the table down into a refresh.
    table->setContentOffset({0, -64});
    ui::TouchDriver::drag({187, 200}, {187, 400});
    clock_.advance(fnd::Seconds(1));
    ASSERT_EQ(pull->state(), pulltorefresh::PullToRefreshView::StateLoading);
    auto pulled = sentTo(kChildScreenRecordPath).back();
    EXPECT_EQ(childScreenBodyOf(*pulled), round.pullBody);
    manager.setTimeType(round.newerDays);
    // Asks again with the newer range while the pull's request is still pending.
    screen_->requestChildRecordLoadMore(false);
    auto newer = sentTo(kChildScreenRecordPath).back();
    EXPECT_EQ(childScreenBodyOf(*newer), round.newerBody);

    Json stale = childScreenPage(false, 300, 5, false);
    stale["homeworkMatchNum"] = 40;
    // The stale reply, whether five records with total 40 or a failure, must leave rows, totals
    // and spinner as they were.
    ASSERT_NO_FATAL_FAILURE(deliver(*pulled, round.pullFails ? Json{{"code", 30001}, {"msg", "加载失败"}}
                                                             : Json{{"code", 99999}, {"msg", ""}, {"data", stale}}));
    EXPECT_EQ(pull->state(), pulltorefresh::PullToRefreshView::StateLoading);
    EXPECT_EQ(table->numberOfRows(0), round.rowsBefore);
    EXPECT_EQ(screen_->recordHeaderView()->dataDic()["homeworkMatchNum"], round.totalBefore);

    Json fresh = childScreenPage(false, 50, 2, false);
    fresh["homeworkMatchNum"] = round.newerTotal;
    // Only the newest request's reply ends the spinner and shows its two rows and its total.
    ASSERT_NO_FATAL_FAILURE(deliver(*newer, Json{{"code", 99999}, {"msg", ""}, {"data", fresh}}));
    EXPECT_EQ(pull->state(), pulltorefresh::PullToRefreshView::StateNone);
    EXPECT_EQ(table->numberOfRows(0), 2u);
    EXPECT_EQ(screen_->recordHeaderView()->dataDic()["homeworkMatchNum"], round.newerTotal);
  }
}

TEST_F(QLChildActivityViewControllerTest, APullOnTheBehaviourPageDuringASwipeRefreshesTheBehaviours) {
  openTab(true);
  ASSERT_NO_FATAL_FAILURE(fillBothLists(false, false));
  // Half way across: the title switch still marks the study records.
  screen_->backScrollView()->setContentOffset({375, 0});
  ASSERT_EQ(screen_->navBtnView()->selectIndex(), 0);
  ui::TouchDriver::drag({187, 200}, {187, 400});
  clock_.advance(fnd::Seconds(1));
  // The drag refreshed the behaviour table, the one on screen, not the study table that the switch
  // still marks.
  ASSERT_EQ(sentTo(kChildScreenBehaviourPath).size(), 2u);
  EXPECT_EQ(sentTo(kChildScreenRecordPath).size(), 1u);
  auto pull = pulltorefresh::PullToRefreshView::of(*screen_->behaviourTable());
  EXPECT_EQ(pull->state(), pulltorefresh::PullToRefreshView::StateLoading);
  ASSERT_NO_FATAL_FAILURE(answer(kChildScreenBehaviourPath, childScreenPage(true, 90, 3, false),
                                 [] { return QLChildActivityManager::shareManager()->behaviourArr().size() == 3; }));
  EXPECT_EQ(pull->state(), pulltorefresh::PullToRefreshView::StateNone);
}

TEST_F(QLChildActivityViewControllerTest, AFailedLoadMoreStopsWhereTheTableIsAndSaysWhy) {
  openTab(true);
  ASSERT_NO_FATAL_FAILURE(fillBothLists(false, true));
  auto table = screen_->recordTable();
  // 250 of header and ten rows of 68 end at 930; the table shows 618 - 64 of them.
  table->setContentOffset({0, 400});
  clock_.advance(fnd::Seconds(0.1));
  ASSERT_EQ(sentTo(kChildScreenRecordPath).size(), 2u);
  // The next page starts after the last id held: records "200" to "191" give min_id "191".
  EXPECT_EQ(childScreenBodyOf(*sentTo(kChildScreenRecordPath).back()), "191 30");
  ASSERT_NO_FATAL_FAILURE(failLatest(kChildScreenRecordPath, "记录加载失败"));
  EXPECT_EQ(shownTip(), "记录加载失败");
  // A failed page ends the footer's spinner but keeps the offset, the ten rows and load-more, so
  // the user can try again.
  EXPECT_FALSE(pulltorefresh::InfiniteScrollingView::of(*table)->isLoading());
  EXPECT_EQ(table->contentOffset().y, 400);
  EXPECT_EQ(table->numberOfRows(0), 10u);
  EXPECT_TRUE(loadsMore(*table));
}

// A server that sends the page held again, saying there is more, would be asked again at
// every flick: the table keeps its rows and stops loading more until a refresh.
TEST_F(QLChildActivityViewControllerTest, ANextPageThatRepeatsTheListStopsLoadingMoreUntilARefresh) {
  openTab(true);
  ASSERT_NO_FATAL_FAILURE(fillBothLists(false, true));
  auto table = screen_->recordTable();
  auto& manager = *QLChildActivityManager::shareManager();
  screen_->requestChildRecordLoadMore(true);
  ASSERT_EQ(sentTo(kChildScreenRecordPath).size(), 2u);
  // The reply repeats ids "200" to "191" with hasMore true; the repeat turns load-more off instead
  // of asking again at every flick.
  ASSERT_NO_FATAL_FAILURE(answer(kChildScreenRecordPath, childScreenPage(false, 200, 10, true), [&] { return !loadsMore(*table); }));
  EXPECT_EQ(manager.recoderArr().size(), 10u);
  EXPECT_EQ(table->numberOfRows(0), 10u);

  screen_->requestChildRecordLoadMore(false);
  // A refresh with new ids from "300" turns load-more back on and replaces the list.
  ASSERT_NO_FATAL_FAILURE(answer(kChildScreenRecordPath, childScreenPage(false, 300, 10, true), [&] { return loadsMore(*table); }));
  EXPECT_EQ(manager.recoderArr().front()->recordID(), "300");
}

TEST_F(QLChildActivityViewControllerTest, TheBehaviorLinkSelectsItsPageAndButton) {
  openTab(true);
  struct Case {
    const char* link;
    bool transfer;
    long pageBefore;
    long page;
    std::size_t tab;
  } cases[] = {
      {"quillor://link.quillor.example/behavior?tab=1", false, 0, 1, 2},
      {"quillor://link.quillor.example/behavior", false, 1, 0, 2},
      {"quillor://link.quillor.example/behavior?tab=5", false, 1, 1, 2},
      {"quillor://link.quillor.example/behavior?tab=1", true, 0, 1, 0},
      {"quillor://link.quillor.example/behavior?tab=0", true, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.link) + (c.transfer ? " transferred" : ""));
    // Each case starts from a known page and the children tab selected, so the link's own effect
    // can be checked.
    screen_->showSubPage(c.pageBefore);
    clock_.advance(fnd::Seconds(1));
    root_->setSelectedIndex(2);
    const auto url = *fnd::Url::parse(c.link);
    if (c.transfer) {
      // The transfer path also switches the root to tab 0, while asking only for the target leaves
      // tab 2 selected.
      QLPortal::transferFromViewController(nullptr, url, [](const auto&, const auto&) {});
    } else {
      EXPECT_EQ(QLPortal::targetViewControllerFromURL(url), screen_);
    }
    clock_.advance(fnd::Seconds(1));
    EXPECT_EQ(screen_->navBtnView()->selectIndex(), c.page);
    EXPECT_EQ(screen_->navBtnView()->behaviourBtn()->isSelected(), c.page == 1);
    // The pages are one screen wide, so page n sits at x = 375 × n.
    EXPECT_EQ(screen_->backScrollView()->contentOffset().x, 375.0 * static_cast<double>(c.page));
    EXPECT_EQ(root_->selectedIndex(), c.tab);
  }
}

TEST_F(QLChildActivityViewControllerTest, ASwipeToTheBehavioursMarksItsButtonWithoutAnEvent) {
  openTab(true);
  ASSERT_NO_FATAL_FAILURE(fillBothLists(false, false));
  countedEvents();
  // A 300-point leftward drag swipes across to the behaviour page.
  ui::TouchDriver::drag({340, 400}, {40, 400});
  clock_.advance(fnd::Seconds(1));
  EXPECT_EQ(screen_->backScrollView()->contentOffset().x, 375);
  EXPECT_EQ(screen_->navBtnView()->selectIndex(), 1);
  EXPECT_TRUE(screen_->navBtnView()->behaviourBtn()->isSelected());
  EXPECT_EQ(screen_->navBtnView()->horizontalLineView()->frame().origin.x, 101);
  // A swipe changes the selection without logging any analytics event.
  EXPECT_TRUE(countedEvents().empty());
}

TEST_F(QLChildActivityViewControllerTest, ASignOutClearsTheListsAndAParentWithoutAChildSeesThePrompt) {
  openTab(true);
  ASSERT_NO_FATAL_FAILURE(fillBothLists(true, true));
  const auto madeHeader = screen_->behaviourHeaderView();
  // Signing out clears both shared arrays, empties the tables and puts fresh, empty headers back.
  ASSERT_TRUE(QLUserService::sharedUserService().userWantLogout());
  EXPECT_TRUE(QLChildActivityManager::shareManager()->behaviourArr().empty());
  EXPECT_TRUE(QLChildActivityManager::shareManager()->recoderArr().empty());
  EXPECT_EQ(screen_->behaviourTable()->numberOfRows(0), 0u);
  EXPECT_EQ(screen_->recordTable()->numberOfRows(0), 0u);
  // The behaviour header must be a new view, not the one filled for the signed-out parent.
  EXPECT_NE(screen_->behaviourHeaderView(), madeHeader) << "a header as made, without the old child's name";
  EXPECT_TRUE(screen_->behaviourHeaderView()->dataDic().is_null());
  EXPECT_TRUE(screen_->recordHeaderView()->dataDic().is_null());
  EXPECT_EQ(screen_->behaviourHeaderView()->countType(), QLActivityCountType::Behaviour);
  EXPECT_EQ(screen_->behaviourTable()->tableHeaderView(), screen_->behaviourHeaderView());
  EXPECT_EQ(screen_->recordTable()->tableHeaderView(), screen_->recordHeaderView());
  EXPECT_FALSE(loadsMore(*screen_->behaviourTable()));

  const std::size_t sentBefore = sentTo(kChildScreenBehaviourPath).size();
  auto unlinked = std::make_shared<QLUser>();
  unlinked->setToken("beef");
  unlinked->setHasAssociate(false);
  ASSERT_TRUE(QLUserService::sharedUserService().userWantLogin(unlinked));
  EXPECT_TRUE(screen_->backScrollView()->isHidden());
  EXPECT_EQ(QLAssociateView::shownCount(), 1u);
  // An unlinked parent gets the prompt and no new behaviour request.
  EXPECT_EQ(sentTo(kChildScreenBehaviourPath).size(), sentBefore);
}

// Her sign-out ends her pulls' spinners: her pages will land nowhere, and a parent without a
// child asks for none that would end them, so they would turn above his prompt for good.
TEST_F(QLChildActivityViewControllerTest, HerSignOutEndsHerPullsSpinners) {
  openTab(true);
  ASSERT_NO_FATAL_FAILURE(fillBothLists(false, false));
  auto table = screen_->recordTable();
  auto pull = pulltorefresh::PullToRefreshView::of(*table);
  // Pulls from the top so the study table's refresh spinner starts.
  table->setContentOffset({0, -64});
  ui::TouchDriver::drag({187, 200}, {187, 400});
  clock_.advance(fnd::Seconds(1));
  ASSERT_EQ(pull->state(), pulltorefresh::PullToRefreshView::StateLoading);
  ASSERT_TRUE(QLUserService::sharedUserService().userWantLogout());
  // The sign-out itself ends the spinner; no reply will arrive for it.
  EXPECT_EQ(pull->state(), pulltorefresh::PullToRefreshView::StateNone);

  auto unlinked = std::make_shared<QLUser>();
  unlinked->setToken("beef");
  unlinked->setHasAssociate(false);
  ASSERT_TRUE(QLUserService::sharedUserService().userWantLogin(unlinked));
  // The prompt is up for the unlinked parent, and a second later the spinner is still stopped.
  ASSERT_TRUE(promptShown());
  clock_.advance(fnd::Seconds(1));
  EXPECT_EQ(pull->state(), pulltorefresh::PullToRefreshView::StateNone);
}

// The configuration lands just after a sign-in has loaded the tab (and at launch, just after
// the tab's first load): the first pages are asked once per sign-in, not again with it.
TEST_F(QLChildActivityViewControllerTest, TheConfigurationAfterASignInAsksTheFirstPagesNoMore) {
  openTab(true);
  auto& users = QLUserService::sharedUserService();
  const auto configurationArrives = [&] {
    // Delivers a configuration reply through the config service, as happens after a sign-in.
    QLConfigService::sharedConfigService().dealWithJsonData(Json{{"isDisplayLearningCenter", true}});
    clock_.advance(fnd::Seconds(1));
  };
  // Answered within the configuration's wait: a page still on its way would hide a second ask
  // as the same request.
  ASSERT_NO_FATAL_FAILURE(fillBothLists(true, true));
  configurationArrives();
  EXPECT_EQ(sentTo(kChildScreenBehaviourPath).size(), 1u);
  EXPECT_EQ(sentTo(kChildScreenRecordPath).size(), 1u);

  ASSERT_TRUE(users.userWantLogout());
  auto next = std::make_shared<QLUser>();
  next->setToken("beef");
  next->setHasAssociate(true);
  ASSERT_TRUE(users.userWantLogin(next));
  // A new linked sign-in asks each first page exactly once more.
  EXPECT_EQ(sentTo(kChildScreenBehaviourPath).size(), 2u);
  EXPECT_EQ(sentTo(kChildScreenRecordPath).size(), 2u);
  ASSERT_NO_FATAL_FAILURE(fillBothLists(true, true));
  configurationArrives();
  EXPECT_EQ(sentTo(kChildScreenBehaviourPath).size(), 2u);
  EXPECT_EQ(sentTo(kChildScreenRecordPath).size(), 2u);
}

// Her time range and her prompt are hers: after her sign-out the next parent's first pages
// reach back thirty days, marked so in the sheet, and a parent with a child signing in after
// one without sees her records, not his prompt.
TEST_F(QLChildActivityViewControllerTest, TheNextParentStartsFromHisOwnRangeAndLinkState) {
  openTab(false);
  auto& users = QLUserService::sharedUserService();
  ASSERT_EQ(QLAssociateView::shownCount(), 1u);
  // Chooses seven days while unlinked, before the sign-out.
  QLChildActivityManager::shareManager()->setTimeType(7);

  ASSERT_TRUE(users.userWantLogout());
  EXPECT_FALSE(promptShown());
  EXPECT_EQ(QLAssociateView::shownCount(), 0u);
  auto linked = std::make_shared<QLUser>();
  linked->setToken("beef");
  linked->setHasAssociate(true);
  ASSERT_TRUE(users.userWantLogin(linked));
  EXPECT_FALSE(promptShown());
  EXPECT_FALSE(screen_->backScrollView()->isHidden());
  ASSERT_EQ(sentTo(kChildScreenBehaviourPath).size(), 1u);
  ASSERT_EQ(sentTo(kChildScreenRecordPath).size(), 1u);
  EXPECT_EQ(childScreenBodyOf(*sentTo(kChildScreenBehaviourPath)[0]), "0 30");
  EXPECT_EQ(childScreenBodyOf(*sentTo(kChildScreenRecordPath)[0]), "0 30");
  // The stored range is reset to 0 after the sign-out, and the next parent's first pages go back
  // to 30 days.
  EXPECT_EQ(users.userStorege()->activityTimeType(), 0);
  // getItemStyleWith gives the sheet style for a range: 3 for the marked 30 days and 0 for the 7
  // days chosen before.
  EXPECT_EQ(screen_->getItemStyleWith(30), 3u);
  EXPECT_EQ(screen_->getItemStyleWith(7), 0u);
}

// Her own range outlives her sign-in's end: back after an expiry, 李静's first pages reach back
// the days she chose, marked so in the sheet; anyone else starts from thirty days, and so does
// she after another parent has been signed in, or after a sign-out she chose, and so does an
// account without an id after another's expiry. Each parent chose seven days before leaving.
TEST_F(QLChildActivityViewControllerTest, HerRangeIsHersAgainAtHerReturn) {
  openTab(true);
  auto& users = QLUserService::sharedUserService();
  const auto parent = [](const char* id, const char* token) {
    auto user = std::make_shared<QLUser>();
    user->setUserID(id);
    user->setToken(token);
    user->setHasAssociate(true);
    return user;
  };
  struct Step {
    const char* who;
    // How the previous sign-in ended, passed to userWantLogout before this step's sign-in.
    QLSignInEndKind how;  // of the sign-in before
    const char* id;
    const char* token;  // each sign-in its own: no page is a copy of one still on its way
    unsigned long days;  // the first pages' range
  };
  // Only the first step keeps the seven days: the same id returning after an expiry. Any other id,
  // a chosen sign-out, another parent in between or an empty id starts from 30.
  const Step steps[] = {{"李静 back", QLSignInEndKind::Expired, "100284", "li-back", 7},
                        {"张伟", QLSignInEndKind::Expired, "200", "zw-token", 30},
                        {"李静 after 张伟", QLSignInEndKind::Expired, "100284", "li-again", 30},
                        {"李静 after her own sign-out", QLSignInEndKind::Chosen, "100284", "li-chosen", 30},
                        {"an account without an id", QLSignInEndKind::Expired, "", "x-token", 30},
                        {"another without an id", QLSignInEndKind::Expired, "", "y-token", 30}};
  // The first parent signs in once before the loop; each step then ends the previous sign-in and
  // starts its own.
  ASSERT_TRUE(users.userWantLogin(parent("100284", "li-token")));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.who);
    // Every parent chooses seven days before leaving, so only the kept-range rule decides what the
    // next first pages ask.
    QLChildActivityManager::shareManager()->setTimeType(7);
    ASSERT_TRUE(users.userWantLogout(step.how));
    const std::size_t before = sentTo(kChildScreenRecordPath).size();
    ASSERT_TRUE(users.userWantLogin(parent(step.id, step.token)));
    const auto records = sentTo(kChildScreenRecordPath);
    ASSERT_EQ(records.size(), before + 1);
    EXPECT_EQ(childScreenBodyOf(*records.back()), "0 " + std::to_string(step.days));
    EXPECT_EQ(childScreenBodyOf(*sentTo(kChildScreenBehaviourPath).back()), "0 " + std::to_string(step.days));
    EXPECT_EQ(screen_->getItemStyleWith(step.days), 3u);
    EXPECT_EQ(QLChildActivityManager::shareManager()->timeType(), step.days);
  }
  // Signs the last parent out so no sign-in outlasts the test.
  ASSERT_TRUE(users.userWantLogout());
}

}  // namespace
