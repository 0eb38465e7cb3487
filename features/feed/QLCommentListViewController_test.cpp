#include "features/feed/QLCommentListViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "core/services/QLUserService.h"
#include "core/net/SimRequestTestFixture.h"
#include "features/feed/QLCommentListCell.h"
#include "features/feed/QLCommentListService.h"
#include "fnd-testing/StepExecutor.h"
#include "fnd/Clock.h"
#include "fnd/DispatchQueue.h"
#include "fnd/Log.h"
#include "fnd/Url.h"
#include "core/util/View+SimCategory.h"
#include "kit/QLActionSheet.h"
#include "kit/QLActionSheetCell.h"
#include "kit/QLLineSpacingLabel.h"
#include "kit/SimAlertView.h"
#include "kit/SimOverlay.h"
#include "kit/SimPopKit.h"
#include "net/NetError.h"
#include "tests/support/RequestsOnTheirWay.h"
#include "tests/support/ScreenLeftovers.h"
#include "tests/support/SignedInUser.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

std::vector<std::string> commentIDsOf(const std::vector<std::shared_ptr<QLCommentModel>>& comments) {
  std::vector<std::string> ids;
  for (const auto& comment : comments) ids.push_back(comment->replyID());
  return ids;
}

std::string commentRepeated(const std::string& unit, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += unit;
  return text;
}

// The comments of status "9" on an iPhone 6 over the recording transport; the global queue
// (where replies are parsed) runs step by step.
class QLCommentListViewControllerTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    openCommentsFor(std::make_shared<QLCommentListViewController>());
  }
  // The refusal alert (the screens share one), the delete sheet and the keyboard would
  // stay for the next test.
  void TearDown() override {
    qltest::endRequestsOnTheirWay(*transport_, steps_);
    closeRefusal();
    qltest::clearScreenLeftovers();
    clock_.advance(fnd::Seconds(1));  // the tips' fade
    SimRequestTestFixture::TearDown();
  }

  // Opens the screen and answers its first page with `comments`.
  void showComments(const fnd::Json& comments, bool hasMore = false) {
    window_->makeKeyAndVisible();
    window_->setRootViewController(screen_);
    ASSERT_EQ(sent(), 1u);
    ASSERT_NO_FATAL_FAILURE(answerComments(0, {{"list", comments}, {"hasMore", hasMore}}));
  }
  void deliverComments(std::size_t index, const fnd::Json& envelope) {
    const std::size_t before = steps_.pending();
    transport_->exchanges().at(index)->respond(200, "application/json", envelope.dump());
    ASSERT_TRUE(waitFor([&] { return steps_.pending() > before; }));
    steps_.runLast();
    fnd::RunLoop::main().runUntilIdle();
  }
  void answerComments(std::size_t index, const fnd::Json& data) {
    ASSERT_NO_FATAL_FAILURE(deliverComments(index, {{"code", 99999}, {"msg", "success"}, {"data", data}}));
  }
  // No answer comes: the connection is lost on the way back.
  void loseAnswer(std::size_t index) {
    const std::size_t before = steps_.pending();
    auto& exchange = *transport_->exchanges().at(index);
    exchange.fail(net::makeNetError(net::kErrorNetworkConnectionLost, exchange.url()));
    ASSERT_TRUE(waitFor([&] { return steps_.pending() > before; }));
    steps_.runLast();
    fnd::RunLoop::main().runUntilIdle();
  }
  // The refusal's tip takes every touch while it shows: it has gone on return.
  void refuseComments(std::size_t index, int code, const std::string& msg) {
    ASSERT_NO_FATAL_FAILURE(deliverComments(index, {{"code", code}, {"msg", msg}}));
    refusalTip_ = tip();
    clock_.advance(fnd::Seconds(5));
  }
  static fnd::Json comment(const std::string& id, const std::string& name, bool own = false) {
    return {{"replyID", id}, {"fromUserName", name}, {"content", "第" + id + "条评论"}, {"isAuthor", own}};
  }
  // Comments "85" down to "81" by other parents.
  static fnd::Json fiveComments() {
    return fnd::Json::array({comment("85", "刘芳"), comment("84", "赵敏"), comment("83", "孙丽"),
                             comment("82", "周强"), comment("81", "吴刚")});
  }
  std::string commentsPath(std::size_t index) { return fnd::Url::parse(transport_->exchanges().at(index)->url())->path(); }
  std::string commentsQuery(std::size_t index, const std::string& key) {
    for (const auto& [name, value] : fnd::Url::parse(transport_->exchanges().at(index)->url())->queryItems()) {
      if (name == key) return value.value_or("");
    }
    return "<none>";
  }
  fnd::Json commentsBody(std::size_t index) {
    fnd::Json body = fnd::Json::parse(transport_->exchanges().at(index)->body());
    body.erase("vqparam");
    return body;
  }

  void send(const std::string& text) {
    screen_->chatBoxView()->inputTextView()->setText(text);
    screen_->chatBoxView()->didPressSendButton(nullptr);
  }
  std::string barText() { return screen_->chatBoxView()->inputTextView()->text(); }
  std::string placeholder() { return screen_->chatBoxView()->inputTextView()->placeholder(); }
  std::string refusal() {
    auto alert = QLCommentListViewController::shownRefusalAlert();
    return alert ? alert->titleLabel()->text() : "";
  }
  void closeRefusal() {
    if (auto alert = QLCommentListViewController::shownRefusalAlert()) alert->didClickOnBtn(0);
    clock_.advance(fnd::Seconds(1));
  }
  // The ids the table's rows show, from their cells.
  std::vector<std::string> shownRows() {
    std::vector<std::string> ids;
    auto table = screen_->commentListView();
    for (std::size_t row = 0; row < table->numberOfRows(0); ++row) {
      auto cell = std::dynamic_pointer_cast<QLCommentListCell>(table->cellForRow({0, row}));
      ids.push_back(cell && cell->commentModel() ? cell->commentModel()->replyID() : "<not shown>");
    }
    return ids;
  }
  std::vector<std::string> listed() { return commentIDsOf(screen_->commentListService()->commentLists()); }
  void tapRow(std::size_t row) { ui::TouchDriver::tap(*screen_->commentListView()->cellForRow({0, row})); }
  // Taps an own comment's row and, once the sheet is up, its item `item`.
  void deleteRowChoosing(std::size_t row, std::size_t item) {
    tapRow(row);
    clock_.advance(fnd::Seconds(1));
    auto sheet = descendantOrSelfWithClass<QLActionSheet>(*window_);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleLabel()->text(), "删除我的评论");
    auto cell = std::static_pointer_cast<QLActionSheetCell>(sheet->selectionTableView()->cellForRow({0, item}));
    ui::TouchDriver::tap(*cell->itemButton());
    clock_.advance(fnd::Seconds(1));
  }
  // Opens a fresh comment screen for whoever is signed in: the index of its first page's request.
  std::size_t openFreshComments() {
    openCommentsFor(std::make_shared<QLCommentListViewController>());
    window_->makeKeyAndVisible();
    window_->setRootViewController(screen_);
    return sent() - 1;
  }
  void openCommentsFor(const std::shared_ptr<QLCommentListViewController>& screen) {
    screen_ = screen;
    screen_->setFragmentID("9");
    screen_->setNotifyToUpdateBlock(
        [this](const std::vector<std::shared_ptr<QLCommentModel>>& comments, std::int64_t change) {
          handedBack_.push_back(commentIDsOf(comments));
          countChanges_.push_back(change);
        });
  }
  // Replies with a sent comment on a status of five, from the feed or the detail page.
  void expectHandBackAfterSend(bool fromDetail, const std::vector<std::string>& expected) {
    screen_->setIsFromDetail(fromDetail);
    ASSERT_NO_FATAL_FAILURE(showComments(fiveComments()));
    tapRow(1);
    clock_.advance(fnd::Seconds(1));
    send("谢谢老师，孩子很喜欢");
    ASSERT_EQ(sent(), 2u);
    EXPECT_EQ(commentsBody(1)["reply_id"], "84");
    EXPECT_EQ(barText(), "谢谢老师，孩子很喜欢");
    fnd::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(answerComments(1, comment("90", "李静", true)));
    EXPECT_EQ(barText(), "");
    EXPECT_EQ(placeholder(), "评论");
    EXPECT_EQ(screen_->currentReplyRow(), -1);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"90", "85", "84", "83", "82", "81"}));
    EXPECT_EQ(handedBack_, (std::vector<std::vector<std::string>>{expected}));
    EXPECT_EQ(countChanges_, (std::vector<std::int64_t>{1}));
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("does not match"), std::string::npos) << line;
  }
  void expectKeyboardAfterLoading(bool asked) {
    screen_->setNeedShowKeyboardDefault(asked);
    window_->makeKeyAndVisible();
    window_->setRootViewController(screen_);
    clock_.advance(fnd::Seconds(0.4));
    EXPECT_FALSE(ui::Keyboard::shared()->isVisible());
    clock_.advance(fnd::Seconds(0.1));
    EXPECT_EQ(ui::Keyboard::shared()->isVisible(), asked);
    EXPECT_EQ(screen_->chatBoxView()->inputTextView()->isEditing(), asked);
  }
  std::string tip() {
    std::string text;
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      if (overlay->label() && !overlay->label()->text().empty()) text = overlay->label()->text();
    }
    return text;
  }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  fnd::testing::StepExecutor steps_{fnd::globalQueue()};
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<QLCommentListViewController> screen_ = std::make_shared<QLCommentListViewController>();
  std::vector<std::vector<std::string>> handedBack_;
  std::vector<std::int64_t> countChanges_;
  std::string refusalTip_;
};

TEST_F(QLCommentListViewControllerTest, OpensWithTheFirstPageUnderATableAboveTheBar) {
  window_->makeKeyAndVisible();
  window_->setRootViewController(screen_);
  EXPECT_EQ(screen_->title(), "评论");
  EXPECT_EQ(commentsPath(0), "/parent/fragment/get-comment-list");
  EXPECT_EQ(commentsQuery(0, "fragment_id"), "9");
  EXPECT_EQ(commentsQuery(0, "min_id"), "0");
  ASSERT_NO_FATAL_FAILURE(answerComments(0, {{"list", fiveComments()}, {"hasMore", true}}));
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"85", "84", "83", "82", "81"}));
  EXPECT_EQ(screen_->commentListView()->frame(), (gfx::Rect{0, 0, 375, 617}));
  EXPECT_EQ(screen_->chatBoxView()->frame(), (gfx::Rect{0, 617, 375, 50}));
  // One line of Chinese at 14 points is 19.6 high: 20 + 41.
  EXPECT_EQ(screen_->commentListView()->rectForRow({0, 1}), (gfx::Rect{0, 61, 375, 61}));

  screen_->loadMoreCommentList();
  EXPECT_EQ(commentsQuery(1, "min_id"), "81");
  ASSERT_NO_FATAL_FAILURE(answerComments(1, {{"list", fnd::Json::array({comment("80", "郑洁")})}, {"hasMore", false}}));
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"85", "84", "83", "82", "81", "80"}));
  EXPECT_TRUE(handedBack_.empty());
}

TEST_F(QLCommentListViewControllerTest, TheLengthCheckCountsAllButSpacesAndLineBreaksAndSendsTheTrimmedText) {
  ASSERT_NO_FATAL_FAILURE(showComments(fnd::Json::array()));
  struct Case {
    std::string typed;
    const char* refusal;  // empty: sent
    std::string message;
  };
  const std::string full = commentRepeated("字", 140);
  const Case cases[] = {
      {" \n \r\n ", "回复内容不能为空哦", ""},
      {full, "", full},
      {full + "字", "评论应该在140字以内", ""},
      {" " + commentRepeated("字", 70) + " \r\n" + commentRepeated("字", 70) + "\n", "",
       commentRepeated("字", 70) + " \r\n" + commentRepeated("字", 70)},
      {commentRepeated("字", 70) + "\t" + commentRepeated("字", 70), "评论应该在140字以内", ""},
      {commentRepeated("字", 70) + "\u3000" + commentRepeated("字", 70), "评论应该在140字以内", ""},
      {"  谢谢 老师\n好  ", "", "谢谢 老师\n好"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::size_t before = sent();
    send(c.typed);
    if (*c.refusal) {
      EXPECT_EQ(sent(), before);
      EXPECT_EQ(refusal(), c.refusal);
      EXPECT_EQ(barText(), c.typed);
      closeRefusal();
    } else {
      ASSERT_EQ(sent(), before + 1);
      EXPECT_EQ(refusal(), "");
      EXPECT_EQ(commentsPath(before), "/parent/fragment/create-comment");
      EXPECT_EQ(commentsBody(before), (fnd::Json{{"fragment_id", "9"}, {"reply_id", "0"}, {"message", c.message}}));
      ASSERT_NO_FATAL_FAILURE(refuseComments(before, 10086, "评论包含敏感词"));
    }
  }
}

TEST_F(QLCommentListViewControllerTest, ASecondRefusalWhileTheFirstIsUpShowsNothingNew) {
  ASSERT_NO_FATAL_FAILURE(showComments(fnd::Json::array()));
  send("   ");
  auto first = QLCommentListViewController::shownRefusalAlert();
  ASSERT_NE(first, nullptr);
  send(commentRepeated("字", 141));
  EXPECT_EQ(QLCommentListViewController::shownRefusalAlert(), first);
  EXPECT_EQ(refusal(), "回复内容不能为空哦");
  EXPECT_EQ(first->buttons().at(0)->titleForState(ui::ControlStateNormal), std::optional<std::string>("知道了"));
  closeRefusal();
  send(commentRepeated("字", 141));
  EXPECT_EQ(refusal(), "评论应该在140字以内");
  EXPECT_EQ(sent(), 1u);
}

// The end of a sign-in takes every pop-up away without running its button's block: the next
// parent's empty reply is still refused with its alert.
TEST_F(QLCommentListViewControllerTest, ARefusalTakenAwayByASweepLeavesTheNextOneItsAlert) {
  ASSERT_NO_FATAL_FAILURE(showComments(fnd::Json::array()));
  send("   ");
  ASSERT_EQ(refusal(), "回复内容不能为空哦");
  SimPopKit::dismissAllExcept({});
  EXPECT_EQ(refusal(), "");
  send(commentRepeated("字", 141));
  EXPECT_EQ(refusal(), "评论应该在140字以内");
  closeRefusal();
  EXPECT_EQ(sent(), 1u) << "the list's request alone";
}

TEST_F(QLCommentListViewControllerTest, TheReplyGoesToTheTappedCommentByItsIdWhereverItMoved) {
  ASSERT_NO_FATAL_FAILURE(showComments(fnd::Json::array({comment("85", "刘芳"), comment("84", "李静", true), comment("83", "孙丽")})));
  send("好");
  EXPECT_EQ(commentsBody(1)["reply_id"], "0");
  ASSERT_NO_FATAL_FAILURE(refuseComments(1, 10086, "评论包含敏感词"));

  tapRow(2);
  EXPECT_EQ(placeholder(), "回复孙丽");
  EXPECT_EQ(screen_->currentReplyRow(), 2);
  clock_.advance(fnd::Seconds(1));
  // The own comment above it goes: the target moves up a row and keeps its id.
  deleteRowChoosing(1, 0);
  EXPECT_EQ(placeholder(), "评论");
  EXPECT_EQ(commentsPath(2), "/parent/fragment/del-comment");
  EXPECT_EQ(commentsBody(2), (fnd::Json{{"reply_id", "84"}}));
  ASSERT_NO_FATAL_FAILURE(answerComments(2, fnd::Json::object()));
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"85", "83"}));
  EXPECT_EQ(screen_->currentReplyRow(), 1);
  send("好");
  EXPECT_EQ(commentsBody(3)["reply_id"], "83");
  ASSERT_NO_FATAL_FAILURE(refuseComments(3, 10086, "评论包含敏感词"));

  // A refresh without it: the comment goes to the status.
  screen_->refreshCommentList();
  ASSERT_NO_FATAL_FAILURE(answerComments(4, {{"list", fnd::Json::array({comment("85", "刘芳")})}, {"hasMore", false}}));
  EXPECT_EQ(screen_->currentReplyRow(), -1);
  send("好");
  EXPECT_EQ(commentsBody(5)["reply_id"], "0");
  EXPECT_EQ(placeholder(), "评论");
}

TEST_F(QLCommentListViewControllerTest, AnAcceptedSendHandsTheFeedTheFirstThreeNewestFirst) {
  ASSERT_NO_FATAL_FAILURE(expectHandBackAfterSend(false, {"90", "85", "84"}));
}

TEST_F(QLCommentListViewControllerTest, AnAcceptedSendHandsTheDetailPageAllComments) {
  ASSERT_NO_FATAL_FAILURE(expectHandBackAfterSend(true, {"90", "85", "84", "83", "82", "81"}));
}

TEST_F(QLCommentListViewControllerTest, AFailedSendKeepsTextTargetAndPlaceholderAndASecondSendWaits) {
  ASSERT_NO_FATAL_FAILURE(showComments(fiveComments()));
  tapRow(0);
  clock_.advance(fnd::Seconds(1));
  send("谢谢老师");
  screen_->chatBoxView()->didPressSendButton(nullptr);
  EXPECT_EQ(sent(), 2u);
  ASSERT_NO_FATAL_FAILURE(refuseComments(1, 10086, "评论包含敏感词"));
  EXPECT_EQ(refusalTip_, "评论包含敏感词");
  EXPECT_EQ(barText(), "谢谢老师");
  EXPECT_EQ(placeholder(), "回复刘芳");
  EXPECT_EQ(screen_->currentReplyRow(), 0);
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"85", "84", "83", "82", "81"}));
  EXPECT_TRUE(handedBack_.empty());
  screen_->chatBoxView()->didPressSendButton(nullptr);
  EXPECT_EQ(sent(), 3u);
  EXPECT_EQ(commentsBody(2)["reply_id"], "85");
}

// A second comment screen of the status sends the same text while the first one's is on its
// way: the request layer drops it, and that screen's send works again, without a word.
TEST_F(QLCommentListViewControllerTest, ASendDroppedAsTheSameOneOnItsWayFreesTheOtherScreensBar) {
  ASSERT_NO_FATAL_FAILURE(showComments(fiveComments()));
  send("谢谢老师");
  ASSERT_EQ(sent(), 2u);
  auto other = std::make_shared<QLCommentListViewController>();
  other->setFragmentID("9");
  other->view();
  ASSERT_EQ(sent(), 3u);  // its first page
  other->chatBoxView()->inputTextView()->setText("谢谢老师");
  other->chatBoxView()->didPressSendButton(nullptr);
  EXPECT_EQ(sent(), 3u);
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(tip(), "");
  EXPECT_EQ(refusal(), "");
  EXPECT_EQ(other->chatBoxView()->inputTextView()->text(), "谢谢老师");

  ASSERT_NO_FATAL_FAILURE(answerComments(1, comment("90", "李静", true)));
  other->chatBoxView()->didPressSendButton(nullptr);
  ASSERT_EQ(sent(), 4u);
  EXPECT_EQ(commentsPath(3), "/parent/fragment/create-comment");
}

// A comment whose sign-in ends before its answer leaves the screen as before the send, without
// a word. One the server refused (the expiry's own answer, or a refusal that came after she
// signed out) posted nothing: once she has signed in again, 发送 sends her text at once. One
// whose answer was lost may have been taken: her return asks for the list, which tells, and
// 发送 waits for it.
TEST_F(QLCommentListViewControllerTest, ASendRefusedOrCutOffAsHerSignInEndsKeepsItsTextForHerReturn) {
  enum class End { RefusedByTheExpiry, RefusedAfterSheSignedOut, AnswerLost };
  ASSERT_NO_FATAL_FAILURE(showComments(fiveComments()));
  for (End end : {End::RefusedByTheExpiry, End::RefusedAfterSheSignedOut, End::AnswerLost}) {
    SCOPED_TRACE(static_cast<int>(end));
    auto her = std::make_unique<qltest::SignedInUser>("c0ffee", "501");
    const std::vector<std::string> rowsBefore = shownRows();
    const std::size_t before = sent();
    send("谢谢老师");
    ASSERT_EQ(sent(), before + 1);
    if (end == End::RefusedByTheExpiry) {
      ASSERT_NO_FATAL_FAILURE(deliverComments(before, {{"code", 20003}, {"msg", "登录信息已失效"}}));
      ASSERT_FALSE(QLUserService::sharedUserService().userAvailable());
    } else if (end == End::AnswerLost) {
      her.reset();
      ASSERT_NO_FATAL_FAILURE(loseAnswer(before));
    } else {
      her.reset();
      ASSERT_NO_FATAL_FAILURE(deliverComments(before, {{"code", 30001}, {"msg", "服务器繁忙，请稍后重试"}}));
    }
    EXPECT_EQ(tip(), "");
    EXPECT_EQ(refusal(), "");
    EXPECT_EQ(barText(), "谢谢老师");
    EXPECT_EQ(shownRows(), rowsBefore);
    EXPECT_TRUE(handedBack_.empty());

    qltest::SignedInUser again("c0ffee", "501");
    std::size_t next = before + 1;
    if (end == End::AnswerLost) {
      // Until the list has come, 发送 waits.
      ASSERT_EQ(sent(), before + 2);
      EXPECT_EQ(commentsPath(before + 1), "/parent/fragment/get-comment-list");
      screen_->chatBoxView()->didPressSendButton(nullptr);
      EXPECT_EQ(sent(), before + 2);
      ASSERT_NO_FATAL_FAILURE(answerComments(before + 1, {{"list", fiveComments()}, {"hasMore", false}}));
      EXPECT_EQ(barText(), "谢谢老师");
      next = before + 2;
    }
    ASSERT_EQ(sent(), next);
    screen_->chatBoxView()->didPressSendButton(nullptr);
    ASSERT_EQ(sent(), next + 1);
    EXPECT_EQ(commentsPath(next), "/parent/fragment/create-comment");
    EXPECT_EQ(commentsBody(next)["message"], "谢谢老师");
    ASSERT_NO_FATAL_FAILURE(answerComments(next, comment("9" + std::to_string(static_cast<int>(end)), "李静", true)));
    EXPECT_EQ(barText(), "");
    handedBack_.clear();
    countChanges_.clear();
    qltest::clearScreenLeftovers();
  }
}

// The screen stays pushed for her return after an expiry: a first page that the end of her
// sign-in cut off is asked for again when she is back (at her sign-in, or at once when the
// cancellation comes after it), once; at another parent's sign-in, which takes the screen
// away, nothing is asked, nor for him when the cancellation comes after his sign-in.
TEST_F(QLCommentListViewControllerTest, AFirstPageCutOffByTheEndOfHerSignInIsAskedAgainAtHerReturnOnly) {
  enum class Cut { ByTheExpiry, AnsweredAfterHerReturn, ThenAnotherParent, AnsweredAfterAnotherParent };
  for (Cut cut : {Cut::ByTheExpiry, Cut::AnsweredAfterHerReturn, Cut::ThenAnotherParent, Cut::AnsweredAfterAnotherParent}) {
    SCOPED_TRACE(static_cast<int>(cut));
    auto her = std::make_unique<qltest::SignedInUser>("c0ffee", "501");
    const std::size_t first = openFreshComments();
    ASSERT_EQ(commentsPath(first), "/parent/fragment/get-comment-list");
    std::unique_ptr<qltest::SignedInUser> next;
    if (cut == Cut::AnsweredAfterHerReturn || cut == Cut::AnsweredAfterAnotherParent) {
      her.reset();
      next = std::make_unique<qltest::SignedInUser>("c0ffee2", cut == Cut::AnsweredAfterHerReturn ? "501" : "502");
      ASSERT_NO_FATAL_FAILURE(answerComments(first, {{"list", fiveComments()}, {"hasMore", false}}));
    } else {
      ASSERT_NO_FATAL_FAILURE(deliverComments(first, {{"code", 20003}, {"msg", "登录信息已失效"}}));
      ASSERT_FALSE(QLUserService::sharedUserService().userAvailable());
      EXPECT_EQ(sent(), first + 1);
      next = std::make_unique<qltest::SignedInUser>("c0ffee2", cut == Cut::ThenAnotherParent ? "502" : "501");
    }
    EXPECT_EQ(tip(), "");
    EXPECT_TRUE(shownRows().empty());
    const bool another = cut == Cut::ThenAnotherParent || cut == Cut::AnsweredAfterAnotherParent;
    if (another) {
      EXPECT_EQ(sent(), first + 1);
    } else {
      ASSERT_EQ(sent(), first + 2);
      EXPECT_EQ(commentsPath(first + 1), "/parent/fragment/get-comment-list");
      EXPECT_EQ(commentsQuery(first + 1, "min_id"), "0");
      ASSERT_NO_FATAL_FAILURE(answerComments(first + 1, {{"list", fiveComments()}, {"hasMore", false}}));
      EXPECT_EQ(shownRows(), (std::vector<std::string>{"85", "84", "83", "82", "81"}));
    }
    // Once: a later sign-in of hers asks for nothing.
    next.reset();
    qltest::SignedInUser later("c0ffee3", "501");
    EXPECT_EQ(sent(), another ? first + 1 : first + 2);
    qltest::clearScreenLeftovers();
  }
}

// Her comment reached the server, or not, but no answer came before her sign-in ended: the
// list asked for at her return tells. A comment of hers with her text, newer than all that was
// listed when she sent it, empties the bar and 发送 then posts nothing; otherwise the text stays
// and 发送 posts it once. Her same words from before the send are not it, nor a newer comment
// of hers in other words, and without a list from before the send nothing can be told from it.
// The list goes back to the opener with no count of its own: the opener's was asked afresh.
TEST_F(QLCommentListViewControllerTest, ASendWhoseAnswerWasCutOffIsSettledByTheListAskedAtHerReturn) {
  struct Case {
    const char* name;
    fnd::Json before;  // null: the first page failed
    fnd::Json list;
    bool taken;
  };
  auto own = [](const std::string& id, const std::string& text) {
    fnd::Json c = comment(id, "李静", true);
    c["content"] = text;
    return c;
  };
  const fnd::Json herSameWordsBefore = fnd::Json::array({comment("85", "刘芳"), own("80", "谢谢老师"), comment("79", "赵敏")});
  const std::vector<Case> cases{
      {"taken: her new comment", fiveComments(), fnd::Json::array({comment("86", "刘芳"), own("90", "谢谢老师"), own("70", "好的")}), true},
      {"taken: under a newer one of hers", fiveComments(),
       fnd::Json::array({own("91", "好的"), own("90", "谢谢老师"), comment("85", "刘芳")}), true},
      {"not taken: not in the list", fiveComments(), fiveComments(), false},
      {"not taken: her same words from before the send", herSameWordsBefore, herSameWordsBefore, false},
      {"not taken: the same words below a comment from before the send", herSameWordsBefore,
       fnd::Json::array({comment("86", "刘芳"), comment("85", "刘芳"), own("84", "谢谢老师")}), false},
      {"not taken: a newer one of hers in other words", fiveComments(),
       fnd::Json::array({own("91", "好的"), comment("85", "刘芳"), comment("84", "赵敏")}), false},
      {"not known: no list before the send", nullptr, fnd::Json::array({own("90", "谢谢老师")}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto her = std::make_unique<qltest::SignedInUser>("c0ffee", "501");
    const std::size_t first = openFreshComments();
    if (c.before.is_null()) {
      ASSERT_NO_FATAL_FAILURE(refuseComments(first, 30001, "服务器繁忙，请稍后重试"));
    } else {
      ASSERT_NO_FATAL_FAILURE(answerComments(first, {{"list", c.before}, {"hasMore", false}}));
    }
    send("  谢谢老师 ");
    ASSERT_EQ(sent(), first + 2);
    her.reset();
    ASSERT_NO_FATAL_FAILURE(loseAnswer(first + 1));
    EXPECT_EQ(barText(), "  谢谢老师 ");
    qltest::SignedInUser again("c0ffee2", "501");
    ASSERT_EQ(sent(), first + 3);
    EXPECT_EQ(commentsPath(first + 2), "/parent/fragment/get-comment-list");
    screen_->chatBoxView()->didPressSendButton(nullptr);
    EXPECT_EQ(sent(), first + 3);
    ASSERT_NO_FATAL_FAILURE(answerComments(first + 2, {{"list", c.list}, {"hasMore", false}}));
    EXPECT_EQ(barText(), c.taken ? "" : "  谢谢老师 ");
    EXPECT_EQ(countChanges_, c.taken ? std::vector<std::int64_t>{0} : std::vector<std::int64_t>{});
    screen_->chatBoxView()->didPressSendButton(nullptr);
    closeRefusal();
    if (c.taken) {
      EXPECT_EQ(sent(), first + 3);
    } else {
      ASSERT_EQ(sent(), first + 4);
      EXPECT_EQ(commentsPath(first + 3), "/parent/fragment/create-comment");
      EXPECT_EQ(commentsBody(first + 3)["message"], "谢谢老师");
      ASSERT_NO_FATAL_FAILURE(answerComments(first + 3, own("92", "谢谢老师")));
      EXPECT_EQ(barText(), "");
    }
    handedBack_.clear();
    countChanges_.clear();
    qltest::clearScreenLeftovers();
  }
}

// A send whose answer was lost is told only by the newest first page asked after the loss: a
// page asked before the send cannot show it, whatever it lists, and a page outdated by a newer
// one leaves the telling to that one.
TEST_F(QLCommentListViewControllerTest, ALostSendIsToldOnlyByTheNewestFirstPageAskedAfterTheLoss) {
  fnd::Json taken = comment("90", "李静", true);
  taken["content"] = "谢谢老师";
  fnd::Json withHers = fiveComments();
  withHers.insert(withHers.begin(), taken);
  {
    SCOPED_TRACE("a first page asked before the send");
    auto her = std::make_unique<qltest::SignedInUser>("c0ffee", "501");
    const std::size_t first = openFreshComments();
    answerComments(first, {{"list", fiveComments()}, {"hasMore", false}});
    screen_->refreshCommentList();
    send("谢谢老师");
    ASSERT_EQ(sent(), first + 3);
    // Cancelled on its way, her sign-in going on: nothing is asked for it.
    const std::size_t pending = steps_.pending();
    auto& lost = *transport_->exchanges().at(first + 2);
    lost.fail(net::makeNetError(net::kErrorCancelled, lost.url()));
    ASSERT_TRUE(waitFor([&] { return steps_.pending() > pending; }));
    steps_.runLast();
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(sent(), first + 3);
    answerComments(first + 1, {{"list", withHers}, {"hasMore", false}});
    EXPECT_EQ(barText(), "谢谢老师");
    EXPECT_EQ(countChanges_, (std::vector<std::int64_t>{}));
    qltest::clearScreenLeftovers();
  }
  {
    SCOPED_TRACE("an older first page");
    auto her = std::make_unique<qltest::SignedInUser>("c0ffee", "502");
    const std::size_t first = openFreshComments();
    answerComments(first, {{"list", fiveComments()}, {"hasMore", false}});
    send("谢谢老师");
    ASSERT_EQ(sent(), first + 2);
    her.reset();
    loseAnswer(first + 1);
    qltest::SignedInUser again("c0ffee2", "502");
    ASSERT_EQ(sent(), first + 3);
    screen_->refreshCommentList();
    ASSERT_EQ(sent(), first + 4);
    answerComments(first + 2, {{"list", fiveComments()}, {"hasMore", false}});
    EXPECT_EQ(barText(), "谢谢老师");
    answerComments(first + 3, {{"list", withHers}, {"hasMore", false}});
    EXPECT_EQ(barText(), "");
    EXPECT_EQ(countChanges_, (std::vector<std::int64_t>{0}));
    qltest::clearScreenLeftovers();
  }
}

// The list asked for at her return to tell a lost answer's outcome fails: its tip says so and
// the text stays. 发送 then asks for the list again, under the send's overlay, rather than post
// what may be there already; once the list has come without her comment, 发送 posts it.
TEST_F(QLCommentListViewControllerTest, AListFailingAtHerReturnIsSaidAndSendAsksForItAgain) {
  auto her = std::make_unique<qltest::SignedInUser>("c0ffee", "501");
  ASSERT_NO_FATAL_FAILURE(showComments(fiveComments()));
  send("谢谢老师");
  ASSERT_EQ(sent(), 2u);
  her.reset();
  ASSERT_NO_FATAL_FAILURE(loseAnswer(1));
  qltest::SignedInUser again("c0ffee2", "501");
  ASSERT_EQ(sent(), 3u);
  ASSERT_NO_FATAL_FAILURE(refuseComments(2, 30001, "服务器繁忙，请稍后重试"));
  EXPECT_EQ(refusalTip_, "服务器繁忙，请稍后重试");
  EXPECT_EQ(barText(), "谢谢老师");

  screen_->chatBoxView()->didPressSendButton(nullptr);
  ASSERT_EQ(sent(), 4u);
  EXPECT_EQ(commentsPath(3), "/parent/fragment/get-comment-list");
  EXPECT_EQ(commentsQuery(3, "min_id"), "0");
  EXPECT_FALSE(SimOverlay::shownOverlays().empty());
  screen_->chatBoxView()->didPressSendButton(nullptr);
  EXPECT_EQ(sent(), 4u);
  ASSERT_NO_FATAL_FAILURE(answerComments(3, {{"list", fiveComments()}, {"hasMore", false}}));
  EXPECT_EQ(barText(), "谢谢老师");
  screen_->chatBoxView()->didPressSendButton(nullptr);
  ASSERT_EQ(sent(), 5u);
  EXPECT_EQ(commentsPath(4), "/parent/fragment/create-comment");
  ASSERT_NO_FATAL_FAILURE(answerComments(4, comment("91", "李静", true)));
  EXPECT_EQ(barText(), "");
}

// A next page cut off after her cut-off send waits behind the first page that send needs: her
// return asks for the first page, which settles the send, not for a page after a list it
// replaces.
TEST_F(QLCommentListViewControllerTest, ANextPageCutOffAfterACutOffSendLeavesHerReturnToTheFirstPage) {
  auto her = std::make_unique<qltest::SignedInUser>("c0ffee", "501");
  // Five rows do not fill the screen: the next page is asked for at once.
  ASSERT_NO_FATAL_FAILURE(showComments(fiveComments(), true));
  ASSERT_EQ(sent(), 2u);
  ASSERT_EQ(commentsQuery(1, "min_id"), "81");
  send("谢谢老师");
  ASSERT_EQ(sent(), 3u);
  her.reset();
  fnd::Json taken = comment("90", "李静", true);
  taken["content"] = "谢谢老师";
  ASSERT_NO_FATAL_FAILURE(loseAnswer(2));
  ASSERT_NO_FATAL_FAILURE(answerComments(1, {{"list", fnd::Json::array({comment("80", "郑洁")})}, {"hasMore", false}}));
  qltest::SignedInUser again("c0ffee2", "501");
  ASSERT_EQ(sent(), 4u);
  EXPECT_EQ(commentsQuery(3, "min_id"), "0");
  ASSERT_NO_FATAL_FAILURE(answerComments(3, {{"list", fnd::Json::array({taken, comment("85", "刘芳")})}, {"hasMore", false}}));
  EXPECT_EQ(barText(), "");
  EXPECT_EQ(countChanges_, (std::vector<std::int64_t>{0}));
}

// The server took her comment, but its answer came after her sign-in had ended: it empties the
// bar as it lands, whoever is signed in then, and shows nothing. The list asked for at her
// return (at once when she is back already) shows it, goes back to the opener with no count of
// its own (the opener's was asked afresh), and 发送 posts nothing more. So also when she sent it
// before the list's first page had come, which her sign-in's end cut off. Another parent's
// sign-in takes the screen away: nothing is asked for him.
TEST_F(QLCommentListViewControllerTest, ASendTakenAfterHerSignInEndedEmptiesTheBarAndHerReturnListsItOnce) {
  enum class Lands { WhileSignedOut, AfterHerReturn, AfterAnotherParent };
  struct Case {
    const char* name;
    bool listShownFirst;
    Lands lands;
  };
  const Case cases[] = {
      {"list shown, answer while she is signed out", true, Lands::WhileSignedOut},
      {"list shown, answer after her return", true, Lands::AfterHerReturn},
      {"list shown, answer after another parent signed in", true, Lands::AfterAnotherParent},
      {"sent before the list came, answer while she is signed out", false, Lands::WhileSignedOut},
      {"sent before the list came, answer after her return", false, Lands::AfterHerReturn},
  };
  fnd::Json taken = comment("90", "李静", true);
  taken["content"] = "谢谢老师";
  fnd::Json withHers = fiveComments();
  withHers.insert(withHers.begin(), taken);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto her = std::make_unique<qltest::SignedInUser>("c0ffee", "501");
    const std::size_t first = openFreshComments();
    if (c.listShownFirst) answerComments(first, {{"list", fiveComments()}, {"hasMore", false}});
    send("谢谢老师");
    ASSERT_EQ(sent(), first + 2);
    her.reset();
    if (!c.listShownFirst) answerComments(first, {{"list", fiveComments()}, {"hasMore", false}});
    std::unique_ptr<qltest::SignedInUser> next;
    if (c.lands == Lands::AfterHerReturn) next = std::make_unique<qltest::SignedInUser>("c0ffee2", "501");
    if (c.lands == Lands::AfterAnotherParent) next = std::make_unique<qltest::SignedInUser>("beef", "502");
    const std::size_t beforeAnswer = sent();

    ASSERT_NO_FATAL_FAILURE(answerComments(first + 1, taken));
    EXPECT_EQ(barText(), "");
    EXPECT_EQ(tip(), "");
    EXPECT_EQ(refusal(), "");
    EXPECT_TRUE(handedBack_.empty());
    if (c.lands == Lands::AfterAnotherParent) {
      EXPECT_EQ(sent(), beforeAnswer);
    } else {
      if (c.lands == Lands::WhileSignedOut) {
        EXPECT_EQ(sent(), beforeAnswer);
        next = std::make_unique<qltest::SignedInUser>("c0ffee2", "501");
      }
      // Every first page asked for since her return lands, the newest last.
      const auto asked = transport_->pending();
      ASSERT_FALSE(asked.empty());
      for (const auto& page : asked) {
        EXPECT_EQ(fnd::Url::parse(page->url())->path(), "/parent/fragment/get-comment-list");
        const auto index = static_cast<std::size_t>(
            std::find(transport_->exchanges().begin(), transport_->exchanges().end(), page) - transport_->exchanges().begin());
        EXPECT_EQ(commentsQuery(index, "min_id"), "0");
        ASSERT_NO_FATAL_FAILURE(answerComments(index, {{"list", withHers}, {"hasMore", false}}));
      }
      EXPECT_EQ(shownRows(), (std::vector<std::string>{"90", "85", "84", "83", "82", "81"}));
      EXPECT_EQ(handedBack_, (std::vector<std::vector<std::string>>{{"90", "85", "84"}}));
      EXPECT_EQ(countChanges_, (std::vector<std::int64_t>{0}));
    }
    const std::size_t beforeTap = sent();
    screen_->chatBoxView()->didPressSendButton(nullptr);
    EXPECT_EQ(refusal(), "回复内容不能为空哦");
    EXPECT_EQ(sent(), beforeTap);
    closeRefusal();
    handedBack_.clear();
    countChanges_.clear();
    qltest::clearScreenLeftovers();
  }
}

// The server deleted her comment, but the answer came after her sign-in had ended: the row goes
// as it lands, without a word, and the list asked for at her return goes back to the opener with
// no count of its own.
TEST_F(QLCommentListViewControllerTest, ADeleteTakenAfterHerSignInEndedTakesItsRowAway) {
  auto her = std::make_unique<qltest::SignedInUser>("c0ffee", "501");
  ASSERT_NO_FATAL_FAILURE(showComments(fnd::Json::array({comment("85", "刘芳"), comment("84", "李静", true), comment("83", "孙丽")})));
  deleteRowChoosing(1, 0);
  ASSERT_EQ(sent(), 2u);
  ASSERT_EQ(commentsPath(1), "/parent/fragment/del-comment");
  her.reset();
  ASSERT_NO_FATAL_FAILURE(answerComments(1, fnd::Json::object()));
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"85", "83"}));
  EXPECT_EQ(listed(), (std::vector<std::string>{"85", "83"}));
  EXPECT_EQ(tip(), "");
  EXPECT_TRUE(handedBack_.empty());
  ASSERT_EQ(sent(), 2u);

  qltest::SignedInUser again("c0ffee2", "501");
  ASSERT_EQ(sent(), 3u);
  EXPECT_EQ(commentsPath(2), "/parent/fragment/get-comment-list");
  ASSERT_NO_FATAL_FAILURE(answerComments(2, {{"list", fnd::Json::array({comment("85", "刘芳"), comment("83", "孙丽")})}, {"hasMore", false}}));
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"85", "83"}));
  EXPECT_EQ(handedBack_, (std::vector<std::vector<std::string>>{{"85", "83"}}));
  EXPECT_EQ(countChanges_, (std::vector<std::int64_t>{0}));
}

TEST_F(QLCommentListViewControllerTest, RepliesThatChangeNoRowReloadTheTableWithoutAMismatch) {
  ASSERT_NO_FATAL_FAILURE(showComments(fnd::Json::array({comment("85", "刘芳"), comment("84", "李静", true)})));
  fnd::LogCapture log;
  send("好");
  ASSERT_NO_FATAL_FAILURE(answerComments(1, fnd::Json::object()));  // accepted, but no comment came back
  EXPECT_EQ(barText(), "");
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"85", "84"}));

  // The own comment is gone from the list before its delete is answered.
  deleteRowChoosing(1, 0);
  screen_->refreshCommentList();
  ASSERT_NO_FATAL_FAILURE(answerComments(3, {{"list", fnd::Json::array({comment("86", "赵敏"), comment("85", "刘芳")})}, {"hasMore", false}}));
  ASSERT_NO_FATAL_FAILURE(answerComments(2, fnd::Json::object()));
  EXPECT_EQ(shownRows(), listed());
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"86", "85"}));
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("does not match"), std::string::npos) << line;
  EXPECT_EQ(handedBack_.size(), 2u);
  // The send and the delete each counted, whatever the rows did.
  EXPECT_EQ(countChanges_, (std::vector<std::int64_t>{1, -1}));
}

TEST_F(QLCommentListViewControllerTest, CancellingTheDeleteSheetSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(showComments(fnd::Json::array({comment("84", "李静", true)})));
  deleteRowChoosing(0, 1);
  EXPECT_EQ(sent(), 1u);
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"84"}));
}

// The keyboard of an iPhone 6 is 216 high: the bar rides on it at 667 - 216 - 50.
TEST_F(QLCommentListViewControllerTest, TheBarRidesOnTheKeyboardAndTheRepliedRowComesIntoView) {
  fnd::Json many = fnd::Json::array();
  for (int id = 99; id > 84; --id) many.push_back(comment(std::to_string(id), "刘芳"));
  ASSERT_NO_FATAL_FAILURE(showComments(many));
  tapRow(8);  // rows are 61 high: row 8 ends at 549
  EXPECT_EQ(screen_->chatBoxView()->frame(), (gfx::Rect{0, 401, 375, 50}));
  EXPECT_EQ(screen_->commentListView()->frame(), (gfx::Rect{0, 0, 375, 401}));
  EXPECT_EQ(screen_->keyboardHeight(), 216);
  EXPECT_EQ(screen_->commentListView()->contentOffset().y, 0);
  clock_.advance(fnd::Seconds(0.25));  // the slide
  clock_.advance(fnd::Seconds(0.25));  // the wait of the keyboard's duration
  EXPECT_EQ(screen_->commentListView()->contentOffset().y, 148);

  screen_->hideKeyboard();
  EXPECT_EQ(screen_->chatBoxView()->frame(), (gfx::Rect{0, 617, 375, 50}));
  EXPECT_EQ(screen_->commentListView()->frame(), (gfx::Rect{0, 0, 375, 617}));
  EXPECT_EQ(screen_->keyboardHeight(), 0);
}

TEST_F(QLCommentListViewControllerTest, TheKeyboardRisesHalfASecondAfterLoadingWhenAsked) {
  expectKeyboardAfterLoading(true);
}

TEST_F(QLCommentListViewControllerTest, TheKeyboardStaysDownAfterLoadingUnlessAsked) {
  expectKeyboardAfterLoading(false);
}

TEST_F(QLCommentListViewControllerTest, TheBarGrowsUpwardByTheInputsDifference) {
  ASSERT_NO_FATAL_FAILURE(showComments(fnd::Json::array()));
  screen_->chatBoxView()->inputTextView()->setText("a\nb");  // two Latin lines: 52, 18 more than one
  EXPECT_EQ(screen_->chatBoxView()->frame(), (gfx::Rect{0, 599, 375, 68}));
  EXPECT_EQ(screen_->commentListView()->frame(), (gfx::Rect{0, 0, 375, 617}));
}

TEST(QLCommentListCellTest, RowsAreMeasuredFromTheTextAndRepliesNameWhomTheyAnswer) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  struct Case {
    fnd::Json comment;
    const char* shown;
    double height;
  };
  const Case cases[] = {
      {{{"content", "好"}}, "好", 61},                                             // 20 + 41
      {{{"content", "ok"}}, "ok", 58},                                             // 16.7 → 17, + 41
      {{{"content", ""}}, "", 54},                                                 // the least a row is
      {{{"content", "谢谢"}, {"toUserName", "刘芳"}}, "回复了刘芳:谢谢", 61},
      // 22 characters of 14 points do not fit 297: two lines of 19.6 and 4 between.
      {{{"content", commentRepeated("字", 22)}}, "", 85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment.dump());
    auto model = QLBaseModel::modelWithJson<QLCommentModel>(c.comment);
    ASSERT_NE(model, nullptr);
    if (*c.shown) EXPECT_EQ(QLCommentListCell::shownTextOf(*model), c.shown);
    EXPECT_EQ(QLCommentListCell::heightWithCommentModel(*model), c.height);
  }

  auto cell = SimCommonCell::initWithStyle<QLCommentListCell>(ui::TableViewCellStyle::Default,
                                                              QLCommentListCell::kReuseIdentifier);
  cell->setFrame({0, 0, 375, 85});
  cell->setCommentModel(QLBaseModel::modelWithJson<QLCommentModel>(
      fnd::Json{{"content", commentRepeated("字", 22)}, {"fromUserName", "刘芳"}}));
  cell->setCommentModel(nullptr);
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->avatarImageView()->frame(), (gfx::Rect{15, 9, 36, 36}));
  EXPECT_EQ(cell->userNameLabel()->frame(), (gfx::Rect{63, 11, 200, 17}));
  EXPECT_EQ(cell->userNameLabel()->text(), "刘芳");
  EXPECT_EQ(cell->timeLabel()->frame(), (gfx::Rect{240, 11, 120, 13}));
  EXPECT_EQ(cell->contentLabel()->frame(), (gfx::Rect{63, 33, 297, 44}));
}

}  // namespace
