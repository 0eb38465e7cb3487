/*
 * Drives the feed services end to end over the fixture's recording transport. Each test starts a
 * call, reads back the recorded request by its index, answers it with a JSON envelope, and then
 * runs the global and main queues by hand until the reply's effects land. The helpers split
 * delivery into steps, so a test can choose which queued piece of work runs first; this is how
 * overtaking refreshes and late relayouts are staged. Code 99999 is the envelope these tests treat
 * as success. sent() counts requests, so exchange indices follow the order of the calls. The cases
 * cover list paging and its races, local edits of listed statuses, argument checks that send
 * nothing, and replies that arrive after a sign-out.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/net/QLCommonRequest.h"
#include "core/net/SimRequestTestFixture.h"
#include "features/feed/QLCommentListService.h"
#include "features/feed/QLFeedPraiseListService.h"
#include "features/feed/QLFeedStatusService.h"
#include "features/feed/QLNewMessageService.h"
#include "features/feed/QLFeedStatusModel.h"
#include "fnd-testing/StepExecutor.h"
#include "fnd/DispatchQueue.h"
#include "fnd/Url.h"
#include "tests/support/SignedInUser.h"
#include "ui/Screen.h"

namespace {

// The services over the recording transport, with the global queue run step by step.
class QLFeedServicesTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    // The fixture's own set-up runs first, and then every test sees the same main screen class.
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
  }

  // The query value of `key` in exchange `index`.
  std::string feedQueryValue(std::size_t index, const std::string& key) {
    auto url = fnd::Url::parse(transport_->exchanges().at(index)->url());
    for (const auto& [name, value] : url->queryItems()) {
      if (name == key) return value.value_or("");
    }
    // This value is returned only when no query item has the key.
    return "<none>";
  }
  std::string feedPathOf(std::size_t index) {
    return fnd::Url::parse(transport_->exchanges().at(index)->url())->path();
  }
  // The body without its signature.
  fnd::Json feedBodyOf(std::size_t index) {
    fnd::Json body = fnd::Json::parse(transport_->exchanges().at(index)->body());
    // Dropping the signature lets a test compare only the fields the service chose. For example,
    // the delete's body then equals exactly {"fragment_id": "8"}.
    body.erase("vqparam");
    return body;
  }

  // The HTTP client parses replies on the global queue too: a reply is in once its parse
  // has run there and its callback on the main queue.
  void deliverFeedReply(std::size_t index, const fnd::Json& envelope) {
    // The queue's step count is noted before the reply goes in, so the wait below can tell when
    // the parse has been queued.
    const std::size_t before = steps_.pending();
    transport_->exchanges().at(index)->respond(200, "application/json", envelope.dump());
    // The wait is for the count to rise, not for a fixed number, so steps that are still pending
    // from earlier replies cannot satisfy it.
    ASSERT_TRUE(waitFor([&] { return steps_.pending() > before; }));
    // Only the newest step runs, which is the parse just queued. Older queued work, such as the
    // mapping or layouts of earlier replies, stays for the test to run when it chooses.
    steps_.runLast();
    fnd::RunLoop::main().runUntilIdle();
  }
  // Answers exchange `index` with `data` in the success envelope; `arrived` holds once a
  // reply handled on the main queue is done.
  void answerFeed(std::size_t index, const fnd::Json& data, const std::function<bool()>& arrived) {
    // refuseFeed sends any other code with a message and no data. Only 99999 with data reaches a
    // service as a success here.
    ASSERT_NO_FATAL_FAILURE(deliverFeedReply(index, {{"code", 99999}, {"msg", "success"}, {"data", data}}));
    ASSERT_TRUE(waitFor(arrived));
  }
  // The same for a reply whose mapping and layouts then wait on the global queue.
  void answerFeedToQueue(std::size_t index, const fnd::Json& data) {
    const std::size_t before = steps_.pending();
    // Arrival here means the reply's handling has queued new work on the global queue, so the
    // mapping and layouts wait there unrun until runFeedSteps.
    ASSERT_NO_FATAL_FAILURE(answerFeed(index, data, [&] { return steps_.pending() > before; }));
  }
  void refuseFeed(std::size_t index, int code, const std::string& msg) {
    ASSERT_NO_FATAL_FAILURE(deliverFeedReply(index, {{"code", code}, {"msg", msg}}));
  }
  // Runs the global queue's work, then the main queue's that it posted.
  void runFeedSteps() {
    // In the reverse order, the main queue would find nothing posted yet and the results would
    // stay pending.
    steps_.runAll();
    fnd::RunLoop::main().runUntilIdle();
  }

  // Each status carries only an id and a content built from that id, so every status in a page
  // differs.
  static fnd::Json feedStatusJson(const std::string& id) { return {{"fragmentID", id}, {"content", "作业" + id}}; }
  static fnd::Json feedPage(std::initializer_list<const char*> ids) {
    fnd::Json list = fnd::Json::array();
    for (const char* id : ids) list.push_back(feedStatusJson(id));
    return list;
  }

  // The ids come in the order the service lists its layouts, which is what each test compares
  // against.
  std::vector<std::string> feedIds() const {
    std::vector<std::string> ids;
    for (const auto& layout : feed_->layoutItems()) ids.push_back(layout->feedStatus()->fragmentID());
    return ids;
  }

  // Global-queue work waits in this executor until a test runs it, so each test chooses the order
  // of background steps.
  fnd::testing::StepExecutor steps_{fnd::globalQueue()};
  std::shared_ptr<QLFeedStatusService> feed_ = std::make_shared<QLFeedStatusService>();
};

// Comments handed back by the comment screen land in the status listed under the id now; the
// count follows the parent's own send or delete and never says fewer than are listed.
TEST_F(QLFeedServicesTest, HandedBackCommentsLandInTheListedStatusWithTheirCount) {
  // Status "8" has no commentNum and so counts as none, and "6" starts at the largest long long so
  // the bound can be tested.
  feed_->fetchFeedStatusWithClassID("c", "0", nullptr);
  ASSERT_NO_FATAL_FAILURE(answerFeedToQueue(0, {{"list", fnd::Json::array({{{"fragmentID", "9"}, {"commentNum", 5}},
                                                                           {{"fragmentID", "8"}},
                                                                           {{"fragmentID", "6"}, {"commentNum", 9223372036854775807}}})}}));
  // The mapping and layouts waited on the global queue until this point; the order checked is the
  // server's.
  runFeedSteps();
  ASSERT_EQ(feedIds(), (std::vector<std::string>{"9", "8", "6"}));
  // Builds that many comments with reply ids counting up from 80. For example, 3 gives 80, 81 and
  // 82.
  auto comments = [](std::size_t count) {
    QLFeedStatusModel::Comments list;
    for (std::size_t i = 0; i < count; ++i) {
      list.push_back(QLBaseModel::modelWithJson<QLCommentModel>({{"replyID", std::to_string(80 + i)}}));
    }
    return list;
  };
  // Each case hands back comments for one status id with a count change. The index field is where
  // the status is listed, and count is the commentNum expected afterwards. Cases run in order on
  // the same list, so "a delete after it" starts from the 6 that the send left.
  const struct Case {
    const char* name;
    const char* statusID;
    std::size_t handedBack;
    std::int64_t countChange;
    std::size_t index;
    std::int64_t count;
  } cases[] = {
      {"a send on five comments", "9", 3, 1, 0, 6},
      {"a delete after it", "9", 3, -1, 0, 5},
      {"a delete on a status counted as none", "8", 2, -1, 1, 2},
      {"a status no longer listed", "7", 1, 1, QLFeedStatusService::kNotFound, 0},
      // The count's type holds no more: a send keeps the largest count, a delete moves it.
      {"a send on the largest count", "6", 1, 1, 2, 9223372036854775807},
      {"a delete on the largest count", "6", 1, -1, 2, 9223372036854775806},
  };
  for (const Case& c : cases) {
    // Handed-back comments replace what the status holds rather than adding to it, so after 3 and
    // then 3 again the status has 3. On "8", a count of 0 minus 1 would be below the 2 listed, so
    // the count becomes 2.
    const std::size_t index = feed_->takeHandedBackComments(c.statusID, comments(c.handedBack), c.countChange);
    ASSERT_EQ(index, c.index) << c.name;
    // A status that is no longer listed takes nothing, so there is no layout to inspect.
    if (index == QLFeedStatusService::kNotFound) continue;
    const auto& status = feed_->layoutItems()[index]->feedStatus();
    EXPECT_EQ(status->comments().size(), c.handedBack) << c.name;
    EXPECT_EQ(status->commentNum(), c.count) << c.name;
  }

  // The detail's status takes every comment and keeps the server's count.
  auto detail = QLBaseModel::modelWithJson<QLFeedStatusModel>({{"fragmentID", "9"}, {"commentNum", 7}});
  // The overload for a detail's status has no count change, so the server's 7 stays even though 5
  // comments are held.
  feed_->takeHandedBackComments(*detail, comments(5));
  EXPECT_EQ(detail->comments().size(), 5u);
  EXPECT_EQ(detail->commentNum(), 7);
}

TEST_F(QLFeedServicesTest, AFeedReplyReplacesOrExtendsTheListByTheLoadType) {
  struct Case {
    const char* name;
    long long loadType;
    fnd::Json data;
    std::vector<std::string> ids;
    bool hasMore;
    long long unread;
  } cases[] = {
      {"refresh", 0, {{"list", feedPage({"9", "8"})}, {"hasMore", true}, {"unreadCount", 3}}, {"9", "8"}, true, 3},
      {"more", 1, {{"list", feedPage({"7"})}, {"hasMore", true}, {"unreadCount", "2"}}, {"9", "8", "7"}, true, 2},
      {"more without list ends the paging", 1, {{"hasMore", 1}}, {"9", "8", "7"}, false, 0},
      {"refresh of nothing", 0, {{"list", fnd::Json::array()}, {"unreadCount", 4}}, {}, false, 4},
      {"refresh, all missing", 0, fnd::Json::object(), {}, false, 0},
  };
  // Cases run in order on one service: "more" appends to the refresh's 9 and 8, and the later
  // refreshes replace everything. A text "unreadCount" of "2" reads as 2. A reply with no "list"
  // keeps the ids but ends the paging, and an empty object gives unread 0.
  for (const Case& c : cases) {
    // The next fetch picks up whichever load type was set last. 0 replaces the list and 1 appends
    // to it.
    feed_->loadParameters().setLoadType(c.loadType);
    std::optional<long long> unread;
    feed_->fetchFeedStatusWithClassID("c", "0", [&](const fnd::OptionalError& error, long long count, bool applied) {
      EXPECT_FALSE(error);
      EXPECT_TRUE(applied);
      unread = count;
    });
    // sent() - 1 is the request just made, since each case sends exactly one.
    ASSERT_NO_FATAL_FAILURE(answerFeedToQueue(sent() - 1, c.data));
    // The unread count must not reach the caller while the mapping and layouts still wait on the
    // global queue.
    EXPECT_FALSE(unread) << "stored before the layouts are made";
    runFeedSteps();
    EXPECT_EQ(unread, c.unread) << c.name;
    EXPECT_EQ(feedIds(), c.ids) << c.name;
    EXPECT_EQ(feed_->hasMore(), c.hasMore) << c.name;
  }
  // Only the first request's path and cursor are checked, because every case passes the same
  // arguments.
  EXPECT_EQ(feedPathOf(0), "/parent/fragment/get-list");
  EXPECT_EQ(feedQueryValue(0, "min_id"), "0");
}

TEST_F(QLFeedServicesTest, AFailedFeedReplyKeepsTheList) {
  // An empty class id is still sent, unlike an empty status id in the comment and praise services.
  feed_->fetchFeedStatusWithClassID("", "0", nullptr);
  ASSERT_NO_FATAL_FAILURE(answerFeedToQueue(0, {{"list", feedPage({"9"})}, {"hasMore", true}}));
  runFeedSteps();
  feed_->loadParameters().setLoadType(1);
  std::optional<fnd::Error> failure;
  feed_->fetchFeedStatusWithClassID("", "9", [&](const fnd::OptionalError& error, long long, bool applied) {
    failure = error;
    EXPECT_FALSE(applied);
  });
  // The refusal's code 30001 comes back as the error's code. The one listed status and its hasMore
  // are kept.
  ASSERT_NO_FATAL_FAILURE(refuseFeed(1, 30001, "服务器忙"));
  ASSERT_TRUE(waitFor([&] { return failure.has_value(); }));
  EXPECT_EQ(failure->code, 30001);
  EXPECT_EQ(feedIds(), (std::vector<std::string>{"9"}));
  // hasMore stays true from the first page, so the failed page can be asked for again.
  EXPECT_TRUE(feed_->hasMore());
}

TEST_F(QLFeedServicesTest, ARefreshOvertakingALoadMoreLeavesOnlyTheFreshList) {
  feed_->fetchFeedStatusWithClassID("", "0", nullptr);
  ASSERT_NO_FATAL_FAILURE(answerFeedToQueue(0, {{"list", feedPage({"9", "8"})}, {"hasMore", true}}));
  runFeedSteps();

  std::vector<std::string> history;
  feed_->loadParameters().setLoadType(1);
  // Both requests go out before either is answered. Exchange 1 is the load-more from "8", and
  // exchange 2 is the refresh.
  feed_->fetchFeedStatusWithClassID("", "8", [&](const fnd::OptionalError&, long long, bool applied) {
    history.push_back(applied ? "more applied" : "more dropped");
  });
  feed_->loadParameters().setLoadType(0);
  feed_->fetchFeedStatusWithClassID("", "0", [&](const fnd::OptionalError&, long long, bool applied) {
    history.push_back(applied ? "refresh applied" : "refresh dropped");
  });
  // The refresh is answered first and replaces the list. The load-more's page of 7 and 6, answered
  // after it, is dropped, and its hasMore of false is not taken.
  ASSERT_NO_FATAL_FAILURE(answerFeedToQueue(2, {{"list", feedPage({"10", "9", "8"})}, {"hasMore", true}}));
  runFeedSteps();
  ASSERT_NO_FATAL_FAILURE(answerFeedToQueue(1, {{"list", feedPage({"7", "6"})}, {"hasMore", false}}));
  runFeedSteps();
  // Callers still hear both replies, and applied tells each whether its page was used.
  EXPECT_EQ(history, (std::vector<std::string>{"refresh applied", "more dropped"}));
  EXPECT_EQ(feedIds(), (std::vector<std::string>{"10", "9", "8"}));
  EXPECT_TRUE(feed_->hasMore());
}

TEST_F(QLFeedServicesTest, ALoadMoreAnsweredAfterAnEarlierRefreshLandedIsDropped) {
  feed_->fetchFeedStatusWithClassID("", "0", nullptr);
  ASSERT_NO_FATAL_FAILURE(answerFeedToQueue(0, {{"list", feedPage({"9", "8"})}, {"hasMore", true}}));
  runFeedSteps();

  // The refresh goes out first and the load-more after it, from the list as it stands.
  std::vector<std::string> history;
  feed_->loadParameters().setLoadType(0);
  // Here the refresh is exchange 1 and the load-more is exchange 2, so the load-more was issued
  // after the refresh yet before the refresh landed.
  feed_->fetchFeedStatusWithClassID("", "0", [&](const fnd::OptionalError&, long long, bool applied) {
    history.push_back(applied ? "refresh applied" : "refresh dropped");
  });
  feed_->loadParameters().setLoadType(1);
  feed_->fetchFeedStatusWithClassID("", "8", [&](const fnd::OptionalError&, long long, bool applied) {
    history.push_back(applied ? "more applied" : "more dropped");
  });
  // The refresh lands first. The load-more's cursor "8" was taken from the list as it stood
  // before, which the refresh has now replaced.
  ASSERT_NO_FATAL_FAILURE(answerFeedToQueue(1, {{"list", feedPage({"12", "11", "10"})}, {"hasMore", true}}));
  runFeedSteps();
  // The page after "8" no longer follows the list: appended, it would leave 9 and 8 out.
  ASSERT_NO_FATAL_FAILURE(answerFeedToQueue(2, {{"list", feedPage({"7", "6"})}, {"hasMore", false}}));
  runFeedSteps();
  EXPECT_EQ(history, (std::vector<std::string>{"refresh applied", "more dropped"}));
  EXPECT_EQ(feedIds(), (std::vector<std::string>{"12", "11", "10"}));
  EXPECT_TRUE(feed_->hasMore());
}

TEST_F(QLFeedServicesTest, ARelayoutSwapsInOnlyWhereItsStatusIsStillListed) {
  feed_->fetchFeedStatusWithClassID("", "0", nullptr);
  ASSERT_NO_FATAL_FAILURE(answerFeedToQueue(0, {{"list", feedPage({"9", "8"})}}));
  runFeedSteps();
  // The test holds the second layout and changes its status's prize count, so a relayout has
  // something new to measure.
  auto held = feed_->layoutItems()[1];
  held->feedStatus()->setPrizeNum(1);
  std::shared_ptr<QLFeedStatusCellLayout> fresh;
  feed_->updateLayout(held, [&](const auto& layout) { fresh = layout; });
  // The relayout is one step on the global queue, and nothing is swapped in before it runs.
  ASSERT_EQ(steps_.pending(), 1u);
  runFeedSteps();
  ASSERT_TRUE(fresh);
  // With one prize, the new layout is 24 taller and keeps the same status.
  EXPECT_EQ(fresh->height(), held->height() + 24);
  EXPECT_EQ(fresh->feedStatus(), held->feedStatus());
  // The fresh layout takes the held one's index because the status is still listed there.
  EXPECT_EQ(feed_->layoutItems()[1], fresh);

  // A refresh lands while the next relayout is on the global queue: the new list keeps its own.
  fresh->feedStatus()->setPrizeNum(2);
  std::shared_ptr<QLFeedStatusCellLayout> late;
  // This relayout is queued before the refresh is sent, so its step sits on the global queue ahead
  // of the refresh's page.
  feed_->updateLayout(fresh, [&](const auto& layout) { late = layout; });
  feed_->fetchFeedStatusWithClassID("", "0", nullptr);
  ASSERT_NO_FATAL_FAILURE(answerFeedToQueue(1, {{"list", feedPage({"9", "8"})}}));
  // runLast picks the refresh's page over the older relayout step, so the new list is in place
  // before the relayout finishes.
  steps_.runLast();  // the refresh's page first
  fnd::RunLoop::main().runUntilIdle();
  // This is the layout the refresh put at index 1, kept to compare after the stale relayout runs.
  const auto listed = feed_->layoutItems()[1];
  runFeedSteps();
  ASSERT_TRUE(late);
  // The relayout still calls back with its layout, but its status is no longer the listed one. So
  // index 1 keeps the refresh's layout, whose prize count is 0.
  EXPECT_EQ(feed_->layoutItems()[1], listed);
  EXPECT_EQ(listed->feedStatus()->prizeNum(), 0);
}

TEST_F(QLFeedServicesTest, StatusesAreFoundByIdAndDeletedOnceTheServerAgrees) {
  feed_->fetchFeedStatusWithClassID("", "0", nullptr);
  // The page holds an empty id and a repeated "9". The lookups show that the first match wins and
  // that an empty id is found like any other.
  ASSERT_NO_FATAL_FAILURE(answerFeedToQueue(0, {{"list", feedPage({"9", "", "8", "9"})}}));
  runFeedSteps();
  EXPECT_EQ(feed_->indexOfStatusWithStatusID("9"), 0u);
  EXPECT_EQ(feed_->indexOfStatusWithStatusID("8"), 2u);
  EXPECT_EQ(feed_->indexOfStatusWithStatusID(""), 1u);
  EXPECT_EQ(feed_->indexOfStatusWithStatusID("5"), QLFeedStatusService::kNotFound);

  bool deleted = false;
  // The delete sends only the status id. The list stays as it is until the server's success
  // arrives.
  feed_->deleteStatus("8", [&](const fnd::OptionalError& error) { deleted = !error; });
  EXPECT_EQ(feedBodyOf(1), (fnd::Json{{"fragment_id", "8"}}));
  ASSERT_NO_FATAL_FAILURE(answerFeed(1, fnd::Json::object(), [&] { return deleted; }));
  // Only "8" goes; the empty id and both 9s remain in their order.
  EXPECT_EQ(feedIds(), (std::vector<std::string>{"9", "", "9"}));

  bool praised = false;
  // Praising with true sends status 1 in the body.
  feed_->praise(true, "9", [&](const fnd::OptionalError& error) { praised = !error; });
  EXPECT_EQ(feedPathOf(2), "/parent/fragment/modify-like");
  EXPECT_EQ(feedBodyOf(2), (fnd::Json{{"fragment_id", "9"}, {"status", 1}}));
  ASSERT_NO_FATAL_FAILURE(answerFeed(2, fnd::Json::object(), [&] { return praised; }));

  std::shared_ptr<QLFeedStatusCellLayout> detail;
  // The detail is fetched by status id, and its reply is mapped on the global queue like a feed
  // page.
  feed_->fetchStatusDetail("9", [&](const auto& layout, const fnd::OptionalError&) { detail = layout; });
  EXPECT_EQ(feedQueryValue(3, "fragment_id"), "9");
  ASSERT_NO_FATAL_FAILURE(answerFeedToQueue(3, {{"fragmentID", "9"}, {"comments", fnd::Json::array({{{"fromUserName", "刘芳"}}})}}));
  runFeedSteps();
  ASSERT_TRUE(detail);
  EXPECT_TRUE(detail->isDetail());
  // The detail does not join the listed layouts, which are still three after the delete.
  EXPECT_EQ(feed_->layoutItems().size(), 3u);
}

TEST_F(QLFeedServicesTest, CommentCallsWithoutIdsOrTextSendNothing) {
  auto comments = std::make_shared<QLCommentListService>();
  auto praises = std::make_shared<QLFeedPraiseListService>();
  std::vector<std::string> errors;
  auto record = [&](const fnd::OptionalError& error) {
    errors.push_back(error ? error->description + "/" + std::to_string(error->code) : "none");
  };
  comments->fetchCommentListWithFragmentID("", "0", record);
  // An empty reply text, an empty reply id and an empty status id are each refused, with the same
  // code 1 and a message that names what is missing.
  comments->replyCommentWithFragmentID("9", "0", "", [&](const fnd::OptionalError& e, bool) { record(e); });
  comments->replyCommentWithFragmentID("9", "", "好的", [&](const fnd::OptionalError& e, bool) { record(e); });
  comments->replyCommentWithFragmentID("", "0", "好的", [&](const fnd::OptionalError& e, bool) { record(e); });
  comments->deleteCommentWithReplyID("", record);
  praises->fetchFeedListWithFragmentID("", "0", record);
  EXPECT_EQ(errors, (std::vector<std::string>{"状态ID不能为空/1", "回复ID或内容不能为空/1", "回复ID或内容不能为空/1",
                                              "状态ID不能为空/1", "回复ID不能为空/1", "状态ID不能为空/1"}));
  // Since sent() is 0, every argument check fails before any request is made.
  EXPECT_EQ(sent(), 0u);
}

TEST_F(QLFeedServicesTest, ACreatedCommentGoesOnTopOnlyWhenTheReplyCarriesOne) {
  auto comments = std::make_shared<QLCommentListService>();
  bool listed = false;
  // This first page gives the list one comment, 81, and a hasMore of true.
  comments->fetchCommentListWithFragmentID("9", "0", [&](const fnd::OptionalError&) { listed = true; });
  ASSERT_NO_FATAL_FAILURE(answerFeed(0, {{"list", fnd::Json::array({{{"replyID", "81"}, {"fromUserName", "刘芳"}}})}, {"hasMore", true}},
                                     [&] { return listed; }));
  EXPECT_EQ(feedQueryValue(0, "fragment_id"), "9");
  EXPECT_TRUE(comments->hasMore());

  struct Case {
    const char* name;
    fnd::Json data;
    bool inserted;
  } cases[] = {
      {"null", nullptr, false},
      {"empty", fnd::Json::object(), false},
      {"text", "ok", false},
      {"comment", {{"replyID", "90"}, {"fromUserName", "李静"}, {"isAuthor", true}}, true},
  };
  // Only a reply whose data is a comment object counts as created. Null, an empty object or text
  // are success replies that insert nothing, with the caller told false.
  for (const Case& c : cases) {
    std::optional<bool> inserted;
    comments->replyCommentWithFragmentID("9", "81", "谢谢", [&](const fnd::OptionalError& error, bool added) {
      EXPECT_FALSE(error) << c.name;
      inserted = added;
    });
    // Every case sends the same body of status id, reply id and message, whatever the previous
    // case's answer was.
    EXPECT_EQ(feedBodyOf(sent() - 1), (fnd::Json{{"fragment_id", "9"}, {"reply_id", "81"}, {"message", "谢谢"}}));
    ASSERT_NO_FATAL_FAILURE(answerFeed(sent() - 1, c.data, [&] { return inserted.has_value(); }));
    EXPECT_EQ(*inserted, c.inserted) << c.name;
  }
  // The list holds two: the listed 81 and the created 90, which was put on top.
  ASSERT_EQ(comments->commentLists().size(), 2u);
  EXPECT_EQ(comments->commentLists()[0]->replyID(), "90");

  bool deleted = false;
  // Deleting 77, which is not listed, succeeds and leaves both comments.
  comments->deleteCommentWithReplyID("77", [&](const fnd::OptionalError& error) { deleted = !error; });
  ASSERT_NO_FATAL_FAILURE(answerFeed(sent() - 1, fnd::Json::object(), [&] { return deleted; }));
  EXPECT_EQ(comments->commentLists().size(), 2u);
}

// A parent's comment, deletion and praise answered after her sign-out: nobody hears them,
// the comment list takes nothing, and the status can be praised by the next parent.
// Writes answered after her sign-out change nothing and are told only that they were cancelled,
// so their screens free what they held; the praise goes back to what it was.
TEST_F(QLFeedServicesTest, WritesAnsweredAfterHerSignOutReachNobody) {
  auto comments = std::make_shared<QLCommentListService>();
  auto status = QLBaseModel::modelWithJson<QLFeedStatusModel>(feedStatusJson("9"));
  ASSERT_TRUE(status);
  // The praise state before the toggle is kept here, to check it is put back.
  const bool likedBefore = status->isLike();
  const long long praisesBefore = status->prizeNum();
  std::vector<std::string> heard;
  auto outcome = [](const fnd::OptionalError& error) {
    if (!error) return std::string("done");
    return QLCommonRequest::isCancellation(*error) ? std::string("cancelled") : std::to_string(error->code);
  };
  {
    // She is signed in only inside this block. The three requests go out under her token and are
    // answered after the block ends.
    qltest::SignedInUser her("li-token");
    comments->replyCommentWithFragmentID("9", "0", "谢谢", [&](const fnd::OptionalError& error, bool inserted) {
      heard.push_back("comment " + outcome(error) + (inserted ? " inserted" : ""));
    });
    comments->deleteCommentWithReplyID("77", [&](const fnd::OptionalError& error) { heard.push_back("delete " + outcome(error)); });
    // The toggle changes the status at once and reports it through the first callback, before any
    // reply arrives.
    ASSERT_TRUE(feed_->togglePraise(
        status, "9", [&](const auto&) { heard.push_back("praise changed"); },
        [&](const fnd::Error& error) { heard.push_back("praise refused " + outcome(error)); }));
    ASSERT_EQ(heard, std::vector<std::string>{"praise changed"});
    heard.clear();
  }
  ASSERT_EQ(sent(), 3u);
  // Another user is signed in before any reply comes back.
  qltest::SignedInUser next("zw-token");
  // A successful comment, a successful delete and a refused praise are answered in turn.
  ASSERT_NO_FATAL_FAILURE(deliverFeedReply(0, {{"code", 99999}, {"data", {{"replyID", "90"}, {"fromUserName", "李静"}}}}));
  ASSERT_NO_FATAL_FAILURE(deliverFeedReply(1, {{"code", 99999}, {"data", nullptr}}));
  ASSERT_NO_FATAL_FAILURE(deliverFeedReply(2, {{"code", 20100}, {"msg", "不行"}}));
  // The wait ends once the transport holds no unanswered exchange and four events have been heard.
  ASSERT_TRUE(waitFor([&] { return transport_->pending().empty() && heard.size() == 4; }));
  fnd::RunLoop::main().runUntilIdle();

  // The praise's refusal is heard as cancelled and is followed by the praise changing back, so
  // "praise changed" comes last.
  EXPECT_EQ(heard, (std::vector<std::string>{"comment cancelled", "delete cancelled", "praise refused cancelled",
                                             "praise changed"}));
  EXPECT_TRUE(comments->commentLists().empty());
  EXPECT_EQ(status->isLike(), likedBefore);
  EXPECT_EQ(status->prizeNum(), praisesBefore);
  // Both callbacks may be null, and the toggle is accepted again once the earlier praise has
  // finished.
  EXPECT_TRUE(feed_->togglePraise(status, "9", nullptr, nullptr));
}

TEST_F(QLFeedServicesTest, PraisersAndNewRepliesArePlainLists) {
  auto praises = std::make_shared<QLFeedPraiseListService>();
  bool done = false;
  // The cursor goes out unchanged as min_id.
  praises->fetchFeedListWithFragmentID("9", "60001", [&](const fnd::OptionalError&) { done = true; });
  EXPECT_EQ(feedQueryValue(0, "min_id"), "60001");
  // The praise id is sent as the number 60000 under "prizeId" and reads back as text. With no
  // hasMore in the reply, the paging ends.
  ASSERT_NO_FATAL_FAILURE(answerFeed(0, {{"list", fnd::Json::array({{{"prizeId", 60000}}})}}, [&] { return done; }));
  ASSERT_EQ(praises->praiseLists().size(), 1u);
  EXPECT_EQ(praises->praiseLists()[0]->praiseID(), "60000");
  EXPECT_FALSE(praises->hasMore());

  QLNewMessageService replies;
  std::vector<std::shared_ptr<QLNewMessageModel>> list;
  done = false;
  replies.fetchNewMessageListWithClassID("c", [&](const auto& l, const fnd::OptionalError&) {
    list = l;
    done = true;
  });
  EXPECT_EQ(feedPathOf(1), "/parent/fragment/get-notice-list");
  // Both notices are kept whatever their type.
  ASSERT_NO_FATAL_FAILURE(answerFeed(1, {{"list", fnd::Json::array({{{"type", 1}}, {{"type", 2}}})}}, [&] { return done; }));
  EXPECT_EQ(list.size(), 2u);
}

TEST_F(QLFeedServicesTest, ARefreshOvertakingALoadMoreOfCommentsOrPraisersLeavesOnlyTheFreshList) {
  // One paged list of a status, whichever service holds it.
  struct Paged {
    const char* name;
    const char* idKey;
    std::function<void(long long loadType, const std::string& cursor, std::function<void()> done)> fetch;
    std::function<std::vector<std::string>()> ids;
    std::function<bool()> hasMore;
  };
  auto comments = std::make_shared<QLCommentListService>();
  auto praisers = std::make_shared<QLFeedPraiseListService>();
  const Paged lists[] = {
      {"comments", "replyID",
       [&](long long loadType, const std::string& cursor, std::function<void()> done) {
         comments->loadParameters().setLoadType(loadType);
         comments->fetchCommentListWithFragmentID("9", cursor, [done](const fnd::OptionalError&) { done(); });
       },
       [&] {
         std::vector<std::string> ids;
         for (const auto& c : comments->commentLists()) ids.push_back(c->replyID());
         return ids;
       },
       [&] { return comments->hasMore(); }},
      {"praisers", "praiseID",
       [&](long long loadType, const std::string& cursor, std::function<void()> done) {
         praisers->loadParameters().setLoadType(loadType);
         praisers->fetchFeedListWithFragmentID("9", cursor, [done](const fnd::OptionalError&) { done(); });
       },
       [&] {
         std::vector<std::string> ids;
         for (const auto& p : praisers->praiseLists()) ids.push_back(p->praiseID());
         return ids;
       },
       [&] { return praisers->hasMore(); }},
  };
  for (const Paged& list : lists) {
    SCOPED_TRACE(list.name);
    auto page = [&](std::initializer_list<const char*> ids) {
      fnd::Json items = fnd::Json::array();
      // Each item carries only its id, under the key that its model reads.
      for (const char* id : ids) items.push_back({{list.idKey, id}});
      return items;
    };
    // Exchange indices count on from the requests that the earlier list sent.
    const std::size_t first = sent();
    int answered = 0;
    auto count = [&] { ++answered; };
    // The first page is a refresh from cursor 0.
    list.fetch(0, "0", count);
    ASSERT_NO_FATAL_FAILURE(answerFeed(first, {{"list", page({"5", "4"})}, {"hasMore", true}}, [&] { return answered == 1; }));

    list.fetch(1, "4", count);
    list.fetch(0, "0", count);
    // A load-more from "4" and then a refresh both go out unanswered, so three requests are
    // counted from first.
    ASSERT_EQ(sent(), first + 3);
    EXPECT_EQ(feedQueryValue(first + 1, "min_id"), "4");
    // The refresh is answered first and replaces the list. The load-more answered after it is
    // dropped, though its completion still counts.
    ASSERT_NO_FATAL_FAILURE(answerFeed(first + 2, {{"list", page({"6", "5", "4"})}, {"hasMore", true}}, [&] { return answered == 2; }));
    ASSERT_NO_FATAL_FAILURE(answerFeed(first + 1, {{"list", page({"3", "2"})}, {"hasMore", false}}, [&] { return answered == 3; }));
    EXPECT_EQ(list.ids(), (std::vector<std::string>{"6", "5", "4"}));
    // hasMore stays true from the refresh rather than taking the dropped load-more's false.
    EXPECT_TRUE(list.hasMore());

    // A reply without "hasMore" ends the paging.
    list.fetch(1, "4", count);
    // The new load-more goes out as exchange first + 3 and appends "3" after the fresh list's 4.
    ASSERT_NO_FATAL_FAILURE(answerFeed(first + 3, {{"list", page({"3"})}}, [&] { return answered == 4; }));
    EXPECT_EQ(list.ids(), (std::vector<std::string>{"6", "5", "4", "3"}));
    EXPECT_FALSE(list.hasMore());
  }
}

TEST_F(QLFeedServicesTest, ASecondLoadMoreWhileOneIsOnItsWayIsNotSent) {
  auto comments = std::make_shared<QLCommentListService>();
  bool listed = false;
  comments->fetchCommentListWithFragmentID("9", "0", [&](const fnd::OptionalError&) { listed = true; });
  ASSERT_NO_FATAL_FAILURE(answerFeed(0, {{"list", fnd::Json::array({{{"replyID", "5"}}})}, {"hasMore", true}}, [&] { return listed; }));
  comments->loadParameters().setLoadType(1);
  std::vector<std::string> heard;
  auto record = [&](const fnd::OptionalError& error) { heard.push_back(error ? std::to_string(error->code) : "none"); };
  // Two identical load-mores: the first is sent, and the second is refused at once because one is
  // already on its way.
  comments->fetchCommentListWithFragmentID("9", "5", record);
  comments->fetchCommentListWithFragmentID("9", "5", record);
  // There are two requests in all: the first page and one load-more.
  EXPECT_EQ(sent(), 2u);
  // The duplicate's completion comes without any reply arriving.
  ASSERT_TRUE(waitFor([&] { return heard.size() == 1; }));
  EXPECT_EQ(heard, (std::vector<std::string>{"-2"}));  // the duplicate's code: no tip shows
  ASSERT_NO_FATAL_FAILURE(answerFeed(1, {{"list", fnd::Json::array({{{"replyID", "4"}}})}}, [&] { return heard.size() == 2; }));
  EXPECT_EQ(heard, (std::vector<std::string>{"-2", "none"}));
  // The load-more's page appends 4 after 5.
  EXPECT_EQ(comments->commentLists().size(), 2u);
}

}  // namespace
