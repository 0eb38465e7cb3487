#include "features/feed/QLFeedStatusViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "core/model/QLUser.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/services/QLUserService.h"
#include "features/account/QLAssociateView.h"
#include "features/feed/QLChatBoxView.h"
#include "features/feed/QLCommentListService.h"
#include "features/feed/QLCommentListViewController.h"
#include "features/feed/QLFeedScreens_testing.h"
#include "features/feed/QLFeedStatusCell.h"
#include "features/feed/QLStatusCellCommentView.h"
#include "features/feed/QLFeedStatusService.h"
#include "features/feed/QLFeedText.h"
#include "features/feed/QLStatusCellOperationView.h"
#include "features/feed/QLStatusHotView.h"
#include "features/feed/QLStatusIconLabel.h"
#include "fnd-testing/StepExecutor.h"
#include "fnd/Clock.h"
#include "fnd/Date.h"
#include "fnd/DispatchQueue.h"
#include "fnd/Url.h"
#include "gfx/TextLayout.h"
#include "kit/QLEmptyView.h"
#include "kit/QLNavigationController.h"
#include "kit/View+HitTestExtensions.h"
#include "pulltorefresh/InfiniteScrollingView.h"
#include "ui/Button.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "tests/support/RequestsOnTheirWay.h"
#include "tests/support/ScreenLeftovers.h"
#include "ui/Window.h"

namespace {

// The feed tab on an iPhone 6 for a parent with a linked child, over the recording transport,
// with the global queue run step by step.
class QLFeedStatusViewControllerTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    ql_hitTestExtensionsLoad();
    auto user = std::make_shared<QLUser>();
    user->setToken("c0ffee");
    user->setHasAssociate(true);
    EXPECT_TRUE(QLUserService::sharedUserService().userWantLogin(user));
    seenEvents_ = analytics::AnalyticsClient::shared().records().size();
    window_->setRootViewController(screen_);
    window_->makeKeyAndVisible();
  }
  // Praises still on their way and what the screen shows go before the next test.
  void TearDown() override {
    qltest::endRequestsOnTheirWay(*transport_, steps_);
    qltest::clearScreenLeftovers();
    clock_.advance(fnd::Seconds(1));
    EXPECT_TRUE(QLUserService::sharedUserService().userWantLogout());
    SimRequestTestFixture::TearDown();
  }

  void deliverFeed(std::size_t index, const fnd::Json& envelope) {
    const std::size_t before = steps_.pending();
    transport_->exchanges().at(index)->respond(200, "application/json", envelope.dump());
    ASSERT_TRUE(waitFor([&] { return steps_.pending() > before; }));
    steps_.runLast();
    fnd::RunLoop::main().runUntilIdle();
  }
  // Answers exchange `index`, then lets the layouts and what they post run.
  void answerFeedScreen(std::size_t index, const fnd::Json& data) {
    ASSERT_NO_FATAL_FAILURE(deliverFeed(index, {{"code", 99999}, {"msg", "success"}, {"data", data}}));
    steps_.runAll();
    fnd::RunLoop::main().runUntilIdle();
  }
  std::string feedScreenQuery(std::size_t index, const std::string& key) {
    for (const auto& [name, value] : fnd::Url::parse(transport_->exchanges().at(index)->url())->queryItems()) {
      if (name == key) return value.value_or("");
    }
    return "<none>";
  }
  static fnd::Json feedScreenStatus(const std::string& id, long long praises, bool liked = false) {
    return {{"fragmentID", id}, {"content", "作业" + id}, {"prizeNum", praises}, {"isLike", liked}};
  }
  std::vector<std::string> newEvents() {
    auto all = analytics::AnalyticsClient::shared().records();
    std::vector<std::string> ids;
    for (std::size_t i = seenEvents_; i < all.size(); ++i) ids.push_back(all[i].id);
    seenEvents_ = all.size();
    return ids;
  }
  std::shared_ptr<QLFeedStatusCell> visibleCell(std::size_t row) {
    return std::dynamic_pointer_cast<QLFeedStatusCell>(screen_->feedListView()->cellForRow({0, row}));
  }
  // What the first row shows: its praise count and its button.
  std::string firstRowShows() { return ql_statusCellPraiseShows(*visibleCell(0)); }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  fnd::testing::StepExecutor steps_{fnd::globalQueue()};
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<QLFeedStatusViewController> screen_ = std::make_shared<QLFeedStatusViewController>();
  std::size_t seenEvents_ = 0;
};

TEST_F(QLFeedStatusViewControllerTest, AnEmptyFeedShowsItsTipAndTheBarMovesTheContent) {
  EXPECT_EQ(screen_->title(), "班群动态");
  ASSERT_EQ(sent(), 1u);
  EXPECT_EQ(feedScreenQuery(0, "min_id"), "0");
  EXPECT_EQ(screen_->statusService()->loadParameters().requestType(), 1);

  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, {{"list", fnd::Json::array()}, {"unreadCount", 3}}));
  auto table = screen_->feedListView();
  EXPECT_EQ(table->tableHeaderView(), screen_->headerView());
  EXPECT_EQ(screen_->emptyView()->superview(), screen_->headerView());
  EXPECT_EQ(screen_->emptyView()->tip(), "暂无老师发布动态");
  EXPECT_EQ(screen_->messageView()->superview(), screen_->view());
  EXPECT_EQ(screen_->messageView()->frame(), (gfx::Rect{0, 64, 375, 36}));
  EXPECT_EQ(screen_->messageLabel()->text(), "您有3条新消息");
  EXPECT_EQ(table->contentInset(), (gfx::EdgeInsets{100, 0, 0, 0}));
  EXPECT_EQ(table->contentOffset(), (gfx::Point{0, -100}));
  EXPECT_EQ(table->frame(), (gfx::Rect{0, 0, 375, 667}));

  screen_->refreshFeedList();
  EXPECT_EQ(screen_->statusService()->loadParameters().requestType(), 1);
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(1, {{"list", fnd::Json::array({feedScreenStatus("9", 0), feedScreenStatus("8", 2)})},
                                               {"hasMore", true}, {"unreadCount", 0}}));
  EXPECT_EQ(screen_->emptyView()->superview(), nullptr);
  EXPECT_EQ(screen_->messageView()->superview(), nullptr);
  // Two statuses leave the list short of the screen: the next page is asked at once, the
  // footer's 30 below them.
  EXPECT_EQ(table->contentInset(), (gfx::EdgeInsets{64, 0, 30, 0}));
  EXPECT_EQ(table->contentOffset(), (gfx::Point{0, -64}));
  EXPECT_EQ(table->numberOfRows(0), 2u);
  EXPECT_EQ(table->rectForRow({0, 1}).y(), 137);  // the first row: 57 + 20 + 9 + 39 + 12
  ASSERT_EQ(sent(), 3u);
  EXPECT_EQ(feedScreenQuery(2, "min_id"), "8");

  screen_->refreshFeedList();
  EXPECT_EQ(screen_->statusService()->loadParameters().requestType(), 0);
  screen_->loadMoreFeedList();
  EXPECT_EQ(screen_->statusService()->loadParameters().loadType(), 1);
  EXPECT_EQ(feedScreenQuery(4, "min_id"), "8");
}

TEST_F(QLFeedStatusViewControllerTest, LoadingMoreIsOfferedWhileTheServerHasMore) {
  auto table = screen_->feedListView();
  auto& more = *pulltorefresh::InfiniteScrollingView::of(*table);
  ASSERT_EQ(sent(), 1u);
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, {{"list", fnd::Json::array({feedScreenStatus("9", 0), feedScreenStatus("8", 0)})},
                                               {"hasMore", false}}));
  EXPECT_FALSE(more.isEnabled());

  screen_->refreshFeedList();
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(1, {{"list", fnd::Json::array({feedScreenStatus("9", 0), feedScreenStatus("8", 0)})},
                                               {"hasMore", true}}));
  EXPECT_TRUE(more.isEnabled());

  screen_->loadMoreFeedList();
  ASSERT_EQ(sent(), 3u);
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(2, {{"list", fnd::Json::array({feedScreenStatus("7", 0)})}, {"hasMore", false}}));
  EXPECT_EQ(table->numberOfRows(0), 3u);
  EXPECT_FALSE(more.isEnabled());
}

TEST_F(QLFeedStatusViewControllerTest, APraiseShowsAtOnceAndARefusalRestoresTheRow) {
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, {{"list", fnd::Json::array({feedScreenStatus("9", 5)})}}));
  std::vector<std::string> history{firstRowShows()};
  auto button = visibleCell(0)->operationView()->praiseButton();

  ui::TouchDriver::tap(*button);  // accepted
  history.push_back(firstRowShows());
  steps_.runAll();
  fnd::RunLoop::main().runUntilIdle();
  clock_.advance(fnd::Seconds(0.1));
  history.push_back(firstRowShows());
  clock_.advance(fnd::Seconds(0.1));
  history.push_back(firstRowShows());
  ASSERT_EQ(sent(), 2u);
  fnd::Json praiseBody = fnd::Json::parse(transport_->exchanges()[1]->body());
  praiseBody.erase("vqparam");
  EXPECT_EQ(praiseBody, (fnd::Json{{"fragment_id", "9"}, {"status", 1}}));
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(1, fnd::Json::object()));
  EXPECT_EQ(newEvents(), (std::vector<std::string>{"story_feed_like"}));
  clock_.advance(fnd::Seconds(0.4));  // the bounce ends; a moving button takes no touches

  ui::TouchDriver::tap(*visibleCell(0)->operationView()->praiseButton());  // refused
  steps_.runAll();
  clock_.advance(fnd::Seconds(0.2));
  history.push_back(firstRowShows());
  ASSERT_NO_FATAL_FAILURE(deliverFeed(2, {{"code", 30002}, {"msg", "操作失败"}}));
  steps_.runAll();
  fnd::RunLoop::main().runUntilIdle();
  history.push_back(firstRowShows());
  clock_.advance(fnd::Seconds(0.2));
  history.push_back(firstRowShows());
  EXPECT_EQ(newEvents(), (std::vector<std::string>{"story_feed_unlike", "story_feed_like"}));
  EXPECT_EQ(history, (std::vector<std::string>{"5次赞, unpraised", "5次赞, praised", "5次赞, praised", "6次赞, praised",
                                               "5次赞, unpraised", "5次赞, unpraised", "6次赞, praised"}));
  auto status = screen_->statusService()->layoutItems()[0]->feedStatus();
  EXPECT_TRUE(status->isLike());
  EXPECT_EQ(status->prizeNum(), 6);
}

TEST_F(QLFeedStatusViewControllerTest, TapsWhileAPraiseIsOnItsWayChangeNothingAndCountsStayAboveZero) {
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, {{"list", fnd::Json::array({feedScreenStatus("9", 0, true)})}}));
  auto button = visibleCell(0)->operationView()->praiseButton();
  ui::TouchDriver::tap(*button);
  ui::TouchDriver::tap(*button);
  ui::TouchDriver::tap(*button);
  steps_.runAll();
  clock_.advance(fnd::Seconds(0.2));
  EXPECT_EQ(sent(), 2u);
  EXPECT_EQ(newEvents(), (std::vector<std::string>{"story_feed_unlike"}));
  auto status = screen_->statusService()->layoutItems()[0]->feedStatus();
  EXPECT_FALSE(status->isLike());
  EXPECT_EQ(status->prizeNum(), 0);
  EXPECT_EQ(firstRowShows(), "no praise row, unpraised");
}

// A sign-out forgets the praises on their way. The same parent back again praising the same
// status makes the very request still on its way, which the request layer drops: the row goes
// back to what it showed and its button works again, without a word.
TEST_F(QLFeedStatusViewControllerTest, APraiseDroppedAsTheSameOneOnItsWayFreesTheButton) {
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, {{"list", fnd::Json::array({feedScreenStatus("9", 5)})}}));
  ui::TouchDriver::tap(*visibleCell(0)->operationView()->praiseButton());
  steps_.runAll();
  ASSERT_EQ(sent(), 2u);
  clock_.advance(fnd::Seconds(1));  // the bounce ends; a moving button takes no touches
  EXPECT_TRUE(QLUserService::sharedUserService().userWantLogout());
  auto again = std::make_shared<QLUser>();
  again->setToken("c0ffee");
  again->setHasAssociate(true);
  EXPECT_TRUE(QLUserService::sharedUserService().userWantLogin(again));
  ASSERT_EQ(sent(), 3u);
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(2, {{"list", fnd::Json::array({feedScreenStatus("9", 5)})}}));
  std::vector<std::string> history{firstRowShows()};

  ui::TouchDriver::tap(*visibleCell(0)->operationView()->praiseButton());
  history.push_back(firstRowShows());
  EXPECT_EQ(sent(), 3u);
  steps_.runAll();
  fnd::RunLoop::main().runUntilIdle();
  steps_.runAll();
  clock_.advance(fnd::Seconds(0.2));
  history.push_back(firstRowShows());
  EXPECT_EQ(ql_feedLastTip(), "");
  EXPECT_EQ(history, (std::vector<std::string>{"5次赞, unpraised", "5次赞, praised", "5次赞, unpraised"}));

  clock_.advance(fnd::Seconds(1));
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(1, fnd::Json::object()));  // the first praise's answer
  ui::TouchDriver::tap(*visibleCell(0)->operationView()->praiseButton());
  EXPECT_EQ(sent(), 4u);
}

TEST_F(QLFeedStatusViewControllerTest, APraiseReloadFollowsItsStatusAfterARefreshMovedIt) {
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, {{"list", fnd::Json::array({feedScreenStatus("9", 1), feedScreenStatus("8", 1)})}}));
  ui::TouchDriver::tap(*visibleCell(1)->operationView()->praiseButton());
  screen_->refreshFeedList();
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(2, {{"list", fnd::Json::array({feedScreenStatus("8", 2, true)})}}));
  clock_.advance(fnd::Seconds(0.2));
  EXPECT_EQ(screen_->feedListView()->numberOfRows(0), 1u);
  EXPECT_EQ(visibleCell(0)->hotView()->praiseLabel()->label()->text(), "2次赞");
}

TEST_F(QLFeedStatusViewControllerTest, CellTapsSendTheirEventsAndTheBarHidesOnItsTap) {
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, {{"list", fnd::Json::array({feedScreenStatus("9", 1)})}, {"unreadCount", 2}}));
  ui::TouchDriver::tap(*visibleCell(0)->operationView()->commentButton());
  ui::TouchDriver::tap(*screen_->messageView());
  EXPECT_EQ(newEvents(), (std::vector<std::string>{"story_feed_comment_button", "story_feed_new_message"}));
  EXPECT_EQ(screen_->messageView()->superview(), nullptr);
  EXPECT_EQ(screen_->unReadCount(), 2);
}

// The comment button opens the comments with the keyboard up, the comment area without it;
// what the comment screen hands back redraws the status's cell, its count never below what
// it said before.
TEST_F(QLFeedStatusViewControllerTest, CommentsOpenFromTheCellAndWhatTheyHandBackRedrawIt) {
  auto stack = std::make_shared<QLNavigationController>(screen_);
  window_->setRootViewController(stack);
  fnd::Json counted = feedScreenStatus("9", 1);
  counted["commentNum"] = 10;
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, {{"list", fnd::Json::array({counted, feedScreenStatus("8", 1)})}}));
  struct Case {
    std::size_t row;
    bool byButton;
    std::vector<std::string> handedBack;
    const char* countLine;
  };
  const Case cases[] = {
      {0, true, {"90", "85", "84"}, "共10条评论"},
      {1, false, {"90", "85"}, "共2条评论"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    auto cell = visibleCell(c.row);
    const auto status = cell->layout()->feedStatus();
    if (c.byButton) {
      screen_->didClickCommentButton(status);
    } else {
      screen_->didClickCommentView(status);
    }
    clock_.advance(fnd::Seconds(1));
    auto comments = std::dynamic_pointer_cast<QLCommentListViewController>(stack->topViewController());
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->fragmentID(), status->fragmentID());
    EXPECT_EQ(comments->chatBoxView()->inputTextView()->isEditing(), c.byButton);
    EXPECT_EQ(ui::Keyboard::shared()->isVisible(), c.byButton);

    // The comment screen's list after a send, newest first.
    fnd::Json list = fnd::Json::array();
    for (const auto& id : c.handedBack) list.push_back({{"replyID", id}, {"fromUserName", "刘芳"}, {"content", "评论" + id}});
    const std::size_t request = sent() - 1;
    ASSERT_NO_FATAL_FAILURE(answerFeedScreen(request, {{"list", list}, {"hasMore", false}}));
    comments->notifyToUpdate();
    steps_.runAll();
    fnd::RunLoop::main().runUntilIdle();
    stack->popViewController(false);
    clock_.advance(fnd::Seconds(1));
    EXPECT_EQ(status->comments().size(), c.handedBack.size());
    EXPECT_EQ(visibleCell(c.row)->commentView()->commentCountLabel()->text(), c.countLine);
  }
  // The comment area's event 13 has no name in the event table, so only the button's is counted.
  EXPECT_EQ(newEvents(), (std::vector<std::string>{"story_feed_comment_button"}));
}

// A fourth comment of the parent's own, then a delete: the list handed back stays at three,
// the count line follows what the parent did.
TEST_F(QLFeedStatusViewControllerTest, TheCountLineFollowsTheParentsOwnSendAndDelete) {
  auto stack = std::make_shared<QLNavigationController>(screen_);
  window_->setRootViewController(stack);
  fnd::Json status = feedScreenStatus("9", 1);
  status["commentNum"] = 3;
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, {{"list", fnd::Json::array({status})}}));
  screen_->didClickCommentView(visibleCell(0)->layout()->feedStatus());
  clock_.advance(fnd::Seconds(1));
  auto comments = std::dynamic_pointer_cast<QLCommentListViewController>(stack->topViewController());
  ASSERT_TRUE(comments);
  const auto threeOf = [](std::vector<std::string> ids) {
    QLFeedStatusModel::Comments list;
    for (const auto& id : ids) {
      list.push_back(QLBaseModel::modelWithJson<QLCommentModel>(
          {{"replyID", id}, {"fromUserName", "刘芳"}, {"content", "评论" + id}}));
    }
    return list;
  };
  struct Step {
    std::vector<std::string> handedBack;
    std::int64_t countChange;
    const char* countLine;
  };
  const Step steps[] = {
      {{"90", "85", "84"}, 1, "共4条评论"},
      {{"85", "84", "83"}, -1, "共3条评论"},
      {{"85", "84", "83"}, -1, "共3条评论"},  // never fewer than listed
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.countLine);
    comments->notifyToUpdateBlock()(threeOf(step.handedBack), step.countChange);
    steps_.runAll();
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(visibleCell(0)->commentView()->commentCountLabel()->text(), step.countLine);
  }
}

// The bar's count is sized for itself, not cut to the width a shorter count left it. In
// 13-point type six Chinese characters take 78 points and a digit about 7.2, so "您有9条新消息"
// fits 86 points (85.2 rounded up) and "您有12条新消息" 93, centred in the 375-point bar.
TEST_F(QLFeedStatusViewControllerTest, ALongerCountInTheBarShowsWhole) {
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, {{"list", fnd::Json::array({feedScreenStatus("9", 1)})}, {"unreadCount", 9}}));
  EXPECT_EQ(screen_->messageLabel()->frame(), (gfx::Rect{144.5, 8.5, 86, 19}));
  screen_->refreshFeedList();
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(1, {{"list", fnd::Json::array({feedScreenStatus("9", 1)})}, {"unreadCount", 12}}));
  EXPECT_EQ(screen_->messageLabel()->text(), "您有12条新消息");
  EXPECT_EQ(screen_->messageLabel()->frame(), (gfx::Rect{141, 8.5, 93, 19}));
}

// Counts beyond the integer range from a hostile or broken server are no counts: no bar, rather
// than a number the server never sent; "hasMore" means more when it is a number other than
// zero (however large or small), never when it is text.
TEST_F(QLFeedStatusViewControllerTest, CountsOutOfRangeKeepTheBarAndTheNextPage) {
  struct Case {
    const char* data;
    const char* bar;  // empty: no bar
    bool more;
  };
  const Case cases[] = {
      {R"({"list":[{"fragmentID":"9"}],"unreadCount":1e19,"hasMore":1e19})", "", true},
      {R"({"list":[{"fragmentID":"9"}],"unreadCount":9223372036854775808,"hasMore":-1e19})", "", true},
      {R"({"list":[{"fragmentID":"9"}],"unreadCount":18446744073709551615,"hasMore":-1e19})", "", true},
      {R"({"list":[{"fragmentID":"9"}],"unreadCount":-1e19,"hasMore":0.5})", "", true},
      {R"({"list":[{"fragmentID":"9"}],"unreadCount":"99999999999999999999","hasMore":"1"})", "", false},
      {R"({"list":[{"fragmentID":"9"}],"unreadCount":9223372036854775806,"hasMore":0})",
       "您有9223372036854775806条新消息", false},
      {R"({"list":[{"fragmentID":"9"}],"unreadCount":2147483648.7,"hasMore":"nan"})", "您有2147483648条新消息", false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].data);
    if (i > 0) screen_->refreshFeedList();
    const std::size_t before = steps_.pending();
    // The refresh is the last request: a list with more asks for its next page as well.
    transport_->exchanges().back()->respond(200, "application/json",
                                           std::string(R"({"code":99999,"msg":"success","data":)") + cases[i].data + "}");
    ASSERT_TRUE(waitFor([&] { return steps_.pending() > before; }));
    steps_.runLast();
    fnd::RunLoop::main().runUntilIdle();
    steps_.runAll();
    fnd::RunLoop::main().runUntilIdle();
    const bool barShown = screen_->messageView()->superview() == screen_->view();
    EXPECT_EQ(barShown ? screen_->messageLabel()->text() : "", cases[i].bar);
    EXPECT_EQ(pulltorefresh::InfiniteScrollingView::of(*screen_->feedListView())->isEnabled(), cases[i].more);
  }
}

// A sign-out (or a forced re-login) leaves the comment screen on the feed's stack: a comment
// the server takes after it reaches a feed that has no list any more.
TEST_F(QLFeedStatusViewControllerTest, ACommentTakenAfterASignOutChangesNothingInTheEmptiedFeed) {
  auto stack = std::make_shared<QLNavigationController>(screen_);
  window_->setRootViewController(stack);
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, {{"list", fnd::Json::array({feedScreenStatus("9", 1)})}}));
  screen_->didClickCommentButton(visibleCell(0)->layout()->feedStatus());
  clock_.advance(fnd::Seconds(1));
  auto comments = std::dynamic_pointer_cast<QLCommentListViewController>(stack->topViewController());
  ASSERT_TRUE(comments);
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(1, {{"list", fnd::Json::array()}, {"hasMore", false}}));
  comments->chatBoxView()->inputTextView()->setText("谢谢老师");
  comments->chatBoxView()->didPressSendButton(nullptr);
  ASSERT_EQ(sent(), 3u);
  EXPECT_EQ(fnd::Url::parse(transport_->exchanges()[2]->url())->path(), "/parent/fragment/create-comment");

  EXPECT_TRUE(QLUserService::sharedUserService().userWantLogout());
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(2, {{"replyID", "90"}, {"fromUserName", "刘芳"}, {"content", "谢谢老师"}}));
  // The answer was the parent's who signed out: the screen left open takes nothing of it either.
  EXPECT_EQ(comments->commentListView()->numberOfRows(0), 0u);
  EXPECT_EQ(screen_->feedListView()->numberOfRows(0), 0u);
  EXPECT_EQ(stack->topViewController(), comments);
}

TEST_F(QLFeedStatusViewControllerTest, ScrollingMeasuresNoTextOnTheMainThread) {
  fnd::Json list = fnd::Json::array();
  for (int i = 0; i < 30; ++i) {
    fnd::Json status = feedScreenStatus(std::to_string(100 - i), i % 3);
    status["comments"] = fnd::Json::array({{{"fromUserName", "刘芳"}, {"content", "谢谢老师！"}}});
    list.push_back(status);
  }
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, {{"list", list}}));
  const std::size_t measured = QLFeedText::mainThreadMeasureCount();
  auto table = screen_->feedListView();
  for (double y = 0; y < 3000; y += 33) table->setContentOffset({0, y});
  EXPECT_EQ(table->indexPathsForVisibleRows().front().row, 13u);  // rows of 198, 222, 222: 13 spans 2766 to 2988
  EXPECT_EQ(QLFeedText::mainThreadMeasureCount(), measured);
}

// Drawn as well as scrolled: statuses of every kind (praised or not, counts of one and two
// digits, no comment, one, a reply; times of minutes, hours and days) show from the texts laid
// out with them on the global queue, the reused rows' too.
TEST_F(QLFeedStatusViewControllerTest, ScrollingAndDrawingLaysNoTextOutOnTheMainThread) {
  const auto now = static_cast<std::int64_t>(fnd::Date::now().secondsSince1970);
  fnd::Json list = fnd::Json::array();
  for (int i = 0; i < 30; ++i) {
    fnd::Json status = feedScreenStatus(std::to_string(100 - i), (i * 5) % 13);
    status["authorUserName"] = i % 2 ? "李老师" : "王老师";
    status["className"] = "三年级（2）班";
    status["addTime"] = now - 1500 * i * i;
    status["commentNum"] = i % 3;
    status["comments"] = fnd::Json::array();
    if (i % 3 > 0) status["comments"].push_back({{"fromUserName", "刘芳"}, {"content", "谢谢老师！"}});
    if (i % 3 > 1) status["comments"].push_back({{"fromUserName", "王老师"}, {"toUserName", "刘芳"}, {"content", "不客气"}});
    list.push_back(status);
  }
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, {{"list", list}}));
  const std::size_t laidOut = gfx::TextLayout::mainThreadLayoutCount();
  auto table = screen_->feedListView();
  std::set<std::string> praises;
  const double bottom = table->contentSize().height - table->bounds().height();
  for (double y = 0; y < bottom + 60; y += 60) {
    table->setContentOffset({0, std::min(y, bottom)});
    ASSERT_TRUE(ui::Renderer::renderScreen());
    for (const auto& path : table->indexPathsForVisibleRows()) praises.insert(ql_statusCellPraiseShows(*visibleCell(path.row)));
  }
  EXPECT_EQ(table->indexPathsForVisibleRows().back().row, 29u);
  EXPECT_EQ(praises.size(), 13u);
  EXPECT_EQ(gfx::TextLayout::mainThreadLayoutCount(), laidOut);
}

TEST_F(QLFeedStatusViewControllerTest, ASignOutEmptiesTheFeedAndAParentWithoutAChildIsPrompted) {
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, {{"list", fnd::Json::array({feedScreenStatus("9", 1)})}, {"unreadCount", 3}}));
  EXPECT_TRUE(QLUserService::sharedUserService().userWantLogout());
  EXPECT_EQ(screen_->feedListView()->numberOfRows(0), 0u);
  EXPECT_EQ(screen_->messageView()->superview(), nullptr);
  // The list of shown panels is the process's: screens of earlier tests may have left theirs.
  const std::size_t earlier = QLAssociateView::shownCount();

  auto next = std::make_shared<QLUser>();
  next->setToken("beef");
  EXPECT_TRUE(QLUserService::sharedUserService().userWantLogin(next));
  EXPECT_EQ(QLAssociateView::shownCount(), earlier + 1);
  EXPECT_EQ(sent(), 1u);
}

// A parent with a child signing in after one without sees the class page, not the prompt the
// other parent was shown.
TEST_F(QLFeedStatusViewControllerTest, ASignOutTakesAwayThePromptOfAParentWithoutAChild) {
  auto& users = QLUserService::sharedUserService();
  ASSERT_TRUE(users.userWantLogout());
  // The list of shown panels is the process's: screens of earlier tests may have left theirs.
  const std::size_t earlier = QLAssociateView::shownCount();
  auto unlinked = std::make_shared<QLUser>();
  unlinked->setToken("beef");
  ASSERT_TRUE(users.userWantLogin(unlinked));
  ASSERT_EQ(QLAssociateView::shownCount(), earlier + 1);

  ASSERT_TRUE(users.userWantLogout());
  EXPECT_EQ(QLAssociateView::shownCount(), earlier);
  auto linked = std::make_shared<QLUser>();
  linked->setToken("c0ffee");
  linked->setHasAssociate(true);
  ASSERT_TRUE(users.userWantLogin(linked));
  for (const auto& view : screen_->view()->subviews()) {
    EXPECT_FALSE(std::dynamic_pointer_cast<QLAssociateView>(view)) << "the prompt still covers the feed";
  }
  EXPECT_EQ(sent(), 2u);
  EXPECT_EQ(feedScreenQuery(1, "min_id"), "0");
}

// A pull whose request meets an expired sign-in: the sign-out empties the feed while the pull
// still loads, and its failure comes after. Signed in again, the list rests below the bar of
// new replies, its first row starting where the bar ends.
TEST_F(QLFeedStatusViewControllerTest, APullThatMeetsAnExpiredSignInLeavesTheListBelowTheBarOnceSignedInAgain) {
  // Taller than the screen, so the list may rest anywhere from its top down.
  fnd::Json statuses = fnd::Json::array();
  for (int id = 9; id > 1; --id) statuses.push_back(feedScreenStatus(std::to_string(id), 1));
  const fnd::Json page = {{"list", statuses}, {"unreadCount", 3}};
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, page));
  auto table = screen_->feedListView();
  ASSERT_EQ(table->contentOffset(), (gfx::Point{0, -100}));

  ui::TouchDriver::drag({187, 200}, {187, 500}, 10, fnd::Seconds(0.6));
  clock_.advance(fnd::Seconds(1));
  ASSERT_EQ(sent(), 2u);
  EXPECT_EQ(table->contentInset().top, 130);  // the bar's 100 and the pull's 30
  ASSERT_NO_FATAL_FAILURE(deliverFeed(1, {{"code", 20003}, {"msg", "登录信息已失效"}}));
  ASSERT_FALSE(QLUserService::sharedUserService().userAvailable());
  clock_.advance(fnd::Seconds(1));
  EXPECT_EQ(table->numberOfRows(0), 0u);
  EXPECT_EQ(table->contentInset(), (gfx::EdgeInsets{64, 0, 0, 0}));
  EXPECT_EQ(table->contentOffset(), (gfx::Point{0, -64}));

  auto again = std::make_shared<QLUser>();
  again->setToken("c0ffee2");
  again->setHasAssociate(true);
  ASSERT_TRUE(QLUserService::sharedUserService().userWantLogin(again));
  ASSERT_EQ(sent(), 3u);
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(2, page));
  ASSERT_GT(table->contentSize().height, 667);
  EXPECT_EQ(screen_->messageView()->superview(), screen_->view());
  EXPECT_EQ(table->contentInset(), (gfx::EdgeInsets{100, 0, 0, 0}));
  EXPECT_EQ(table->contentOffset(), (gfx::Point{0, -100}));
  EXPECT_EQ(table->convertRect(table->rectForRow({0, 0}), screen_->view().get()).y(), 100);
}

// What changes the bar of new replies while a pull loads.
enum class MidPull { BarTapped, BarShown, SignInExpired };

struct MidPullCase {
  const char* name;
  MidPull change;
  long long unreadBefore;  // the first page's count
  double loadingTop;       // the top inset while the pull loads: the list's top and the pull's 30
  long long unreadAfter;   // the count of every page after the change
  double restingTop;       // the top the list rests at: the navigation bar's 64, the bar's 36 on it
  double nextLoadingTop;   // the resting top and the pull's 30
};

void PrintTo(const MidPullCase& c, std::ostream* os) { *os << c.name; }

// Eight statuses, taller than the screen, so the list may rest anywhere from its top down; a
// pull is a finger moving 300 points down from the top.
class QLFeedStatusPullTest : public QLFeedStatusViewControllerTest,
                             public ::testing::WithParamInterface<MidPullCase> {
 protected:
  static fnd::Json page(long long unread) {
    fnd::Json statuses = fnd::Json::array();
    for (int id = 9; id > 1; --id) statuses.push_back(feedScreenStatus(std::to_string(id), 1));
    return {{"list", statuses}, {"unreadCount", unread}};
  }
  void pull() {
    ui::TouchDriver::drag({187, 200}, {187, 500}, 10, fnd::Seconds(0.6));
    clock_.advance(fnd::Seconds(1));
  }
  // Where the list rests and where its first row starts on the screen.
  void expectRestingAt(double top) {
    auto table = screen_->feedListView();
    EXPECT_EQ(table->contentInset(), (gfx::EdgeInsets{top, 0, 0, 0}));
    EXPECT_EQ(table->contentOffset(), (gfx::Point{0, -top}));
    EXPECT_EQ(table->convertRect(table->rectForRow({0, 0}), screen_->view().get()).y(), top);
  }
};

// The bar tapped away, the bar coming, or an expired sign-in emptying the feed, while a pull
// loads: once the pull has ended, the list rests where it rests without a pull, and so it does
// after the next pull and after a scroll down and back to the top. No band of the pull's room
// is left above the first row, nor is the first row under the bar.
TEST_P(QLFeedStatusPullTest, AfterTheBarChangedDuringAPullTheListRestsWhereItWouldWithoutOne) {
  const MidPullCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, page(c.unreadBefore)));
  auto table = screen_->feedListView();
  pull();
  ASSERT_EQ(sent(), 2u);
  EXPECT_EQ(table->contentInset().top, c.loadingTop);

  switch (c.change) {
    case MidPull::BarTapped:
      ui::TouchDriver::tap(*screen_->messageView());
      ASSERT_EQ(screen_->messageView()->superview(), nullptr);
      ASSERT_NO_FATAL_FAILURE(answerFeedScreen(1, page(c.unreadAfter)));
      break;
    case MidPull::BarShown:
      screen_->layOutSubViewWithNewMessateView(true);
      ASSERT_NO_FATAL_FAILURE(answerFeedScreen(1, page(c.unreadAfter)));
      break;
    case MidPull::SignInExpired: {
      ASSERT_NO_FATAL_FAILURE(deliverFeed(1, {{"code", 20003}, {"msg", "登录信息已失效"}}));
      ASSERT_FALSE(QLUserService::sharedUserService().userAvailable());
      clock_.advance(fnd::Seconds(1));
      EXPECT_EQ(table->contentInset(), (gfx::EdgeInsets{64, 0, 0, 0}));
      EXPECT_EQ(table->contentOffset(), (gfx::Point{0, -64}));
      auto again = std::make_shared<QLUser>();
      again->setToken("c0ffee2");
      again->setHasAssociate(true);
      // The parent answers the alert and signs in again; the alert's part is not this test's.
      qltest::clearScreenLeftovers();
      ASSERT_TRUE(QLUserService::sharedUserService().userWantLogin(again));
      ASSERT_EQ(sent(), 3u);
      ASSERT_NO_FATAL_FAILURE(answerFeedScreen(2, page(c.unreadAfter)));
      break;
    }
  }
  EXPECT_EQ(screen_->messageView()->superview() != nullptr, c.unreadAfter > 0);
  expectRestingAt(c.restingTop);

  pull();
  const std::size_t pulled = sent();
  EXPECT_EQ(table->contentInset().top, c.nextLoadingTop);
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(pulled - 1, page(c.unreadAfter)));
  expectRestingAt(c.restingTop);

  // 300 points down the list, then back and 20 points past its top: short of a pull.
  ui::TouchDriver::drag({187, 500}, {187, 200}, 10, fnd::Seconds(0.6));
  clock_.advance(fnd::Seconds(1));
  ASSERT_GT(table->contentOffset().y, 0);
  ui::TouchDriver::drag({187, 200}, {187, 540}, 10, fnd::Seconds(0.6));
  clock_.advance(fnd::Seconds(1));
  EXPECT_EQ(sent(), pulled);
  expectRestingAt(c.restingTop);
}

INSTANTIATE_TEST_SUITE_P(
    BarChanges, QLFeedStatusPullTest,
    ::testing::Values(MidPullCase{"BarTapped", MidPull::BarTapped, 3, 130, 0, 64, 94},
                      MidPullCase{"BarShown", MidPull::BarShown, 0, 94, 3, 100, 130},
                      MidPullCase{"SignInExpired", MidPull::SignInExpired, 3, 130, 3, 100, 130}),
    [](const ::testing::TestParamInfo<MidPullCase>& info) { return std::string(info.param.name); });

TEST_F(QLFeedStatusViewControllerTest, APraiseOfAnUnpraisedStatusAddsItsRowUntilRefusedAndAWithdrawalTakesItAway) {
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(0, {{"list", fnd::Json::array({feedScreenStatus("9", 0), feedScreenStatus("8", 1, true)})}}));
  auto rowShows = [&](std::size_t row) { return ql_statusCellPraiseShows(*visibleCell(row)); };
  auto settle = [&](double seconds) {
    steps_.runAll();
    fnd::RunLoop::main().runUntilIdle();
    clock_.advance(fnd::Seconds(seconds));
  };
  std::vector<std::string> first{rowShows(0)};
  std::vector<std::string> second{rowShows(1)};

  ui::TouchDriver::tap(*visibleCell(0)->operationView()->praiseButton());  // to be refused
  first.push_back(rowShows(0));
  settle(0.2);
  first.push_back(rowShows(0));
  ui::TouchDriver::tap(*visibleCell(1)->operationView()->praiseButton());  // to be accepted
  second.push_back(rowShows(1));
  settle(0.2);
  second.push_back(rowShows(1));
  ASSERT_EQ(sent(), 3u);
  EXPECT_EQ(newEvents(), (std::vector<std::string>{"story_feed_like", "story_feed_unlike"}));

  ASSERT_NO_FATAL_FAILURE(deliverFeed(1, {{"code", 30002}, {"msg", "操作失败"}}));
  settle(0);
  first.push_back(rowShows(0));
  settle(0.2);
  first.push_back(rowShows(0));
  ASSERT_NO_FATAL_FAILURE(answerFeedScreen(2, fnd::Json::object()));
  settle(0.2);
  second.push_back(rowShows(1));
  EXPECT_EQ(ql_feedLastTip(), "操作失败");
  EXPECT_EQ(newEvents(), (std::vector<std::string>{"story_feed_unlike"}));
  EXPECT_EQ(first, (std::vector<std::string>{"no praise row, unpraised", "no praise row, praised", "1次赞, praised",
                                             "1次赞, praised", "no praise row, unpraised"}));
  EXPECT_EQ(second, (std::vector<std::string>{"1次赞, praised", "1次赞, unpraised", "no praise row, unpraised",
                                              "no praise row, unpraised"}));
}

}  // namespace
