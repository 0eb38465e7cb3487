/*
 * Tests `QLChildActivityManager` against a recording transport. Each request is answered by hand
 * through its exchange, and the blocks' calls are captured in an outcome. The tests cover the
 * path, cursor, time range and loading view per list and page, and the time filter being kept per
 * signed-in parent. They also check page replacement and appending, key mapping, failures, and
 * replies of older generations or dropped duplicates leaving the list unchanged.
 */
#include "features/child/QLChildActivityManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "core/model/QLUserStorageData.h"
#include "core/net/QLCommonRequest.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/services/QLUserService.h"
#include "fnd/Clock.h"
#include "fnd/UserDefaults.h"
#include "kit/SimOverlay.h"
#include "net/NetError.h"
#include "tests/support/SignedInUser.h"
#include "ui/Screen.h"
#include "ui/View.h"

namespace {

using fnd::Json;

// What the blocks of one request heard.
struct ActivityManagerOutcome {
  // These counts let tests check that exactly one block ran per request.
  int successes = 0;
  int failures = 0;
  Json data;
  // Holds whichever block ran last.
  bool current = false;
  fnd::Error error;

  QLChildActivityManager::Success success() {
    return [this](const Json& d, bool c) {
      ++successes;
      data = d;
      current = c;
    };
  }
  QLChildActivityManager::Failure failure() {
    return [this](const fnd::Error& e, bool c) {
      ++failures;
      error = e;
      current = c;
    };
  }
  // Used as the wait condition, because replies reach the blocks asynchronously.
  bool done() const { return successes + failures > 0; }
};

// A fresh manager over the recording transport, with a screen view for its loading.
class QLChildActivityManagerTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    // A manual clock lets tests step past the loading overlay's fade-out.
    clock_ = &fnd::useManualClock();
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    // The view passed as the loading host; `loadingsShown` counts overlays rooted on it.
    view_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 667});
    manager_ = std::make_shared<QLChildActivityManager>();
    // Each test starts with a signed-in user, so `setTimeType` has a storage to write to.
    signedIn_.emplace();
  }
  void TearDown() override {
    // The user is signed out before the base teardown runs.
    signedIn_.reset();
    SimRequestTestFixture::TearDown();
  }

  // Sends one request; the caller answers last().
  ActivityManagerOutcome& request(QLActivityListType type, bool loadMore) {
    // The outcomes sit behind `unique_ptr` because the blocks capture their address; growing the
    // vector must not move them.
    outcomes_.push_back(std::make_unique<ActivityManagerOutcome>());
    auto& outcome = *outcomes_.back();
    manager_->managerRequestWithType(type, loadMore, view_, outcome.success(), outcome.failure());
    return outcome;
  }

  void answer(net::FakeTransport::Exchange& exchange, ActivityManagerOutcome& outcome,
              const std::string& data) {
    // Wraps `data` as the payload of the response envelope, then blocks until a block of `outcome`
    // has run, or fails the test.
    exchange.respond(200, "application/json", R"({"code":99999,"msg":"","data":)" + data + "}");
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
  }

  // One page of the list, answered at once.
  void loadPage(QLActivityListType type, bool loadMore, const std::string& data) {
    auto& outcome = request(type, loadMore);
    ASSERT_NO_FATAL_FAILURE(answer(last(), outcome, data));
  }

  static Json bodyOf(const net::FakeTransport::Exchange& exchange) {
    return Json::parse(exchange.body());
  }

  std::vector<std::string> behaviourIDs() const {
    std::vector<std::string> ids;
    for (const auto& record : manager_->behaviourArr()) ids.push_back(record->behaviourID());
    return ids;
  }
  std::vector<std::string> recordIDs() const {
    std::vector<std::string> ids;
    for (const auto& record : manager_->recoderArr()) ids.push_back(record->recordID());
    return ids;
  }
  std::vector<std::string> idsOf(QLActivityListType type) const {
    return type == QLActivityListType::StudyRecord ? recordIDs() : behaviourIDs();
  }

  // Counts only overlays shown on this test's view, ignoring any others on screen.
  int loadingsShown() const {
    int n = 0;
    for (const auto& overlay : SimOverlay::shownOverlays()) n += overlay->rootView() == view_;
    return n;
  }

  fnd::ManualClock* clock_ = nullptr;
  std::shared_ptr<ui::View> view_;
  std::shared_ptr<QLChildActivityManager> manager_;
  std::optional<qltest::SignedInUser> signedIn_;
  std::vector<std::unique_ptr<ActivityManagerOutcome>> outcomes_;
};

// Two records of either kind; the server sends the ids as numbers.
constexpr const char* kTwoBehaviours =
    R"({"hasMore":true,"list":[{"behaviourId":11,"tagName":"积极发言"},{"behaviourId":12,"tagName":"帮助同学"}]})";
// The ids come as numbers, 11 then 12, so after this page the next-page cursor is "12".
constexpr const char* kTwoRecords =
    R"({"hasMore":true,"list":[{"logId":11,"note":"口算练习"},{"logId":12,"note":"口算练习"}]})";

const char* twoOf(QLActivityListType type) {
  return type == QLActivityListType::StudyRecord ? kTwoRecords : kTwoBehaviours;
}

// Each case checks one list and one page kind after either an empty first page or two held
// records. Only the empty list gets the loading view. Only a held list's next page moves the
// cursor, to "12", the last held id.
TEST_F(QLChildActivityManagerTest, LoadingAndCursorFollowTheListAndThePage) {
  struct Case {
    QLActivityListType type;
    bool held;      // the list holds two records first, else an empty first page that says there is more
    bool loadMore;
    const char* path;
    int loadings;
    const char* minID;
  };
  const Case cases[] = {
      {QLActivityListType::Behaviour, false, false, "/parent/children/get-behaviour-record", 1, "0"},
      {QLActivityListType::Behaviour, false, true, "/parent/children/get-behaviour-record", 1, "0"},
      {QLActivityListType::Behaviour, true, false, "/parent/children/get-behaviour-record", 0, "0"},
      {QLActivityListType::Behaviour, true, true, "/parent/children/get-behaviour-record", 0, "12"},
      {QLActivityListType::StudyRecord, false, false, "/parent/children/get-study-record", 1, "0"},
      {QLActivityListType::StudyRecord, false, true, "/parent/children/get-study-record", 1, "0"},
      {QLActivityListType::StudyRecord, true, false, "/parent/children/get-study-record", 0, "0"},
      {QLActivityListType::StudyRecord, true, true, "/parent/children/get-study-record", 0, "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.held ? " held" : " empty") +
                 (c.loadMore ? " next" : " first"));
    // A fresh manager per case, so the list states do not carry over.
    manager_ = std::make_shared<QLChildActivityManager>();
    ASSERT_NO_FATAL_FAILURE(loadPage(c.type, false, c.held ? twoOf(c.type) : R"({"hasMore":true,"list":[]})"));
    // Lets the first page's loading overlay finish before the loading count of the second request
    // is read.
    clock_->advance(fnd::Seconds(1));  // the first page's loading fades out
    ASSERT_EQ(loadingsShown(), 0);

    auto& outcome = request(c.type, c.loadMore);
    EXPECT_EQ(last().method(), "POST");
    EXPECT_EQ(last().url().rfind(std::string(kServer) + c.path + "?", 0), 0u) << last().url();
    const Json body = bodyOf(last());
    EXPECT_EQ(body["min_id"], c.minID);
    EXPECT_EQ(body["time_range"], 30);
    EXPECT_EQ(loadingsShown(), c.loadings);
    // Answering with an empty list ends the loading before the next case starts.
    ASSERT_NO_FATAL_FAILURE(answer(last(), outcome, R"({"list":[]})"));
    clock_->advance(fnd::Seconds(1));
    EXPECT_EQ(loadingsShown(), 0);
  }
}

TEST_F(QLChildActivityManagerTest, TimeRangeIsThirtyDaysUntilAFilterIsChosen) {
  // The "{}" payload has no list; only the body sent matters here.
  ASSERT_NO_FATAL_FAILURE(loadPage(QLActivityListType::Behaviour, false, "{}"));
  EXPECT_EQ(bodyOf(last())["time_range"], 30);
  EXPECT_EQ(manager_->timeType(), 30u);

  // One choice applies to both lists' following requests.
  manager_->setTimeType(7);
  ASSERT_NO_FATAL_FAILURE(loadPage(QLActivityListType::StudyRecord, false, "{}"));
  EXPECT_EQ(bodyOf(last())["time_range"], 7);
  ASSERT_NO_FATAL_FAILURE(loadPage(QLActivityListType::Behaviour, false, "{}"));
  EXPECT_EQ(bodyOf(last())["time_range"], 7);
  EXPECT_EQ(manager_->timeType(), 7u);
}

// Her filter is hers: the next parent's first pages reach back thirty days until he chooses,
// and nobody's choice is kept while nobody is signed in.
TEST_F(QLChildActivityManagerTest, TheTimeRangeIsTheSignedInParentsOwn) {
  // `userStorege` is read inside each signed-in scope, so it points at the storage of whoever is
  // signed in.
  auto& users = QLUserService::sharedUserService();
  {
    qltest::SignedInUser her("li-token");
    manager_->setTimeType(7);
    EXPECT_EQ(users.userStorege()->activityTimeType(), 7);
    // The choice is written through to the persisted user-storage entry as well as the in-memory
    // storage.
    EXPECT_EQ(fnd::UserDefaults::standard().object(kQLUserStorageDefaultsKey).value("activityTimeType", 0), 7);
  }
  // With her signed out there is no storage, so the default of 30 comes back.
  EXPECT_EQ(manager_->timeType(), 30u);
  manager_->setTimeType(1);
  // Setting while nobody is signed in has no effect.
  EXPECT_EQ(manager_->timeType(), 30u);

  qltest::SignedInUser him("zw-token");
  ASSERT_NO_FATAL_FAILURE(loadPage(QLActivityListType::StudyRecord, false, "{}"));
  EXPECT_EQ(bodyOf(last())["time_range"], 30);
  // He starts with 0 stored, which `timeType` treats as the 30-day default.
  EXPECT_EQ(users.userStorege()->activityTimeType(), 0);
}

TEST_F(QLChildActivityManagerTest, FirstPagesReplaceAndNextPagesAppendInServerOrder) {
  struct Case {
    const char* name;
    bool loadMore;
    const char* data;
    std::vector<std::string> ids;  // after the two held records 11, 12
  };
  // The cases mix numeric and string ids on purpose; both read back as strings.
  const std::vector<Case> cases = {
      {"first page", false, R"({"list":[{"behaviourId":"31"},{"behaviourId":30}]})", {"31", "30"}},
      {"next page", true, R"({"list":[{"behaviourId":10},{"behaviourId":"9"}]})",
       {"11", "12", "10", "9"}},
      {"first page, empty list", false, R"({"list":[],"hasMore":false})", {}},
      {"first page, no list", false, R"({"hasMore":false})", {}},
      {"first page, list not an array", false, R"({"list":"none"})", {}},
      {"first page, data not an object", false, R"([1,2])", {}},
      {"next page, empty list", true, R"({"list":[]})", {"11", "12"}},
      {"next page, no list", true, R"({})", {"11", "12"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh manager holding records 11 and 12.
    manager_ = std::make_shared<QLChildActivityManager>();
    ASSERT_NO_FATAL_FAILURE(loadPage(QLActivityListType::Behaviour, false, kTwoBehaviours));
    ASSERT_EQ(behaviourIDs(), (std::vector<std::string>{"11", "12"}));

    auto& outcome = request(QLActivityListType::Behaviour, c.loadMore);
    ASSERT_NO_FATAL_FAILURE(answer(last(), outcome, c.data));
    EXPECT_EQ(behaviourIDs(), c.ids);
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(outcome.current);
    // The success block receives the payload exactly as it arrived, even when it is not an object.
    EXPECT_EQ(outcome.data, Json::parse(c.data));  // the whole payload, as sent
    EXPECT_TRUE(recordIDs().empty());               // the other list is apart
  }
}

// Numbers read as text and text reads as numbers. `behaviourId` 7 becomes "7", `isAllStudent` 1
// becomes true, `rightRate` 87.4 becomes "87.4", and the quoted `addTime` becomes an integer.
TEST_F(QLChildActivityManagerTest, RecordsAreMappedFromTheirKeys) {
  ASSERT_NO_FATAL_FAILURE(loadPage(QLActivityListType::Behaviour, false,
                                   R"({"list":[{"behaviourId":7,"tagName":"上课走神","tagIcon":"http://x/t.png","tagScore":-12,)"
                                   R"("addTime":1765000000,"isAllStudent":1,"teacherName":"王"}]})"));
  ASSERT_EQ(manager_->behaviourArr().size(), 1u);
  const auto& behaviour = *manager_->behaviourArr()[0];
  EXPECT_EQ(behaviour.behaviourID(), "7");
  EXPECT_EQ(behaviour.tagName(), "上课走神");
  EXPECT_EQ(behaviour.tagIcon(), "http://x/t.png");
  EXPECT_EQ(behaviour.tagScore(), -12);
  EXPECT_EQ(behaviour.addTime(), 1765000000);
  EXPECT_TRUE(behaviour.isAllStudent());
  EXPECT_EQ(behaviour.teacherName(), "王");

  ASSERT_NO_FATAL_FAILURE(loadPage(QLActivityListType::StudyRecord, false,
                                   R"({"list":[{"logId":"L9","note":"口算练习","rightRate":87.4,"studyName":"20以内进位加法",)"
                                   R"("img":"http://x/i.webp","addTime":"1765000100"}]})"));
  ASSERT_EQ(manager_->recoderArr().size(), 1u);
  const auto& record = *manager_->recoderArr()[0];
  EXPECT_EQ(record.recordID(), "L9");
  EXPECT_EQ(record.note(), "口算练习");
  EXPECT_EQ(record.rightRate(), "87.4");
  EXPECT_EQ(record.studyName(), "20以内进位加法");
  EXPECT_EQ(record.img(), "http://x/i.webp");
  EXPECT_EQ(record.addTime(), 1765000100);
}

// A failed request, whether a first or next page and whether a server error or no network, leaves
// the two held records in place.
TEST_F(QLChildActivityManagerTest, AFailureKeepsTheList) {
  struct Case {
    const char* name;
    bool loadMore;
    // The failing cases carry their own envelope in place of `answer`'s success wrapper.
    const char* reply;  // null: the network fails
    long code;
  };
  const Case cases[] = {
      {"next page, server code", true, R"({"code":10002,"msg":"暂无权限"})", 10002},
      {"first page, server code", false, R"({"code":10002,"msg":"暂无权限"})", 10002},
      {"next page, no network", true, nullptr, net::kErrorNotConnectedToInternet},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    manager_ = std::make_shared<QLChildActivityManager>();
    ASSERT_NO_FATAL_FAILURE(loadPage(QLActivityListType::StudyRecord, false, kTwoRecords));
    auto& outcome = request(QLActivityListType::StudyRecord, c.loadMore);
    if (c.reply) {
      last().respond(200, "application/json", c.reply);
    } else {
      last().fail(net::makeNetError(net::kErrorNotConnectedToInternet, last().url()));
    }
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.failures, 1);
    // The server's own code comes through as the error code.
    EXPECT_EQ(outcome.error.code, c.code);
    EXPECT_EQ(recordIDs(), (std::vector<std::string>{"11", "12"}));
  }
}

// Both lists are covered in both answer orders. The 7-day first page wins, and the 30-day next
// page reports `current` false without touching the list.
TEST_F(QLChildActivityManagerTest, RepliesOfAnOlderGenerationChangeNothing) {
  // A next page of the 30-day list is under way when the parent picks 7 days.
  struct Case {
    const char* name;
    bool olderAnsweredFirst;
  };
  const Case cases[] = {{"in order", true}, {"in reverse order", false}};
  for (QLActivityListType type : {QLActivityListType::Behaviour, QLActivityListType::StudyRecord}) {
    const char* key = type == QLActivityListType::StudyRecord ? "logId" : "behaviourId";
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + key);
      manager_ = std::make_shared<QLChildActivityManager>();
      // The filter is set explicitly so the older request's range does not depend on earlier
      // state.
      manager_->setTimeType(30);
      ASSERT_NO_FATAL_FAILURE(loadPage(type, false, twoOf(type)));

      auto& older = request(type, true);
      auto& olderExchange = last();
      // The next page continues after the held record 12.
      EXPECT_EQ(bodyOf(olderExchange)["min_id"], "12");
      manager_->setTimeType(7);
      auto& newer = request(type, false);
      auto& newerExchange = last();
      EXPECT_EQ(bodyOf(newerExchange)["time_range"], 7);

      const std::string olderPage = std::string(R"({"list":[{")") + key + R"(":10}]})";
      const std::string newerPage = std::string(R"({"list":[{")") + key + R"(":21}]})";
      if (c.olderAnsweredFirst) {
        ASSERT_NO_FATAL_FAILURE(answer(olderExchange, older, olderPage));
        // The late next page is not appended, because the newer first page has already outdated
        // it.
        EXPECT_EQ(idsOf(type), (std::vector<std::string>{"11", "12"}));
        ASSERT_NO_FATAL_FAILURE(answer(newerExchange, newer, newerPage));
      } else {
        ASSERT_NO_FATAL_FAILURE(answer(newerExchange, newer, newerPage));
        ASSERT_NO_FATAL_FAILURE(answer(olderExchange, older, olderPage));
      }
      EXPECT_EQ(idsOf(type), (std::vector<std::string>{"21"}));
      EXPECT_EQ(older.successes, 1);
      EXPECT_FALSE(older.current);
      // A stale reply still passes its payload through untouched.
      EXPECT_EQ(older.data, Json::parse(olderPage));
      EXPECT_EQ(newer.successes, 1);
      EXPECT_TRUE(newer.current);
    }
  }
}

// The filter change makes the second first page differ from the first, so it is sent rather than
// dropped like the duplicate below.
TEST_F(QLChildActivityManagerTest, AFirstPageOvertakenByANewerOneIsIgnored) {
  auto& older = request(QLActivityListType::Behaviour, false);
  auto& olderExchange = last();
  manager_->setTimeType(1);
  auto& newer = request(QLActivityListType::Behaviour, false);
  ASSERT_NO_FATAL_FAILURE(answer(last(), newer, R"({"list":[{"behaviourId":5}]})"));
  ASSERT_NO_FATAL_FAILURE(answer(olderExchange, older, kTwoBehaviours));
  // The older reply arrives last but is ignored; only record 5 remains.
  EXPECT_EQ(behaviourIDs(), (std::vector<std::string>{"5"}));
  EXPECT_FALSE(older.current);
  EXPECT_TRUE(newer.current);
}

// The second identical first page is dropped before sending, and the first one must still land as
// current.
TEST_F(QLChildActivityManagerTest, ADroppedDuplicateLeavesTheRequestInFlightCurrent) {
  auto& first = request(QLActivityListType::StudyRecord, false);
  auto& duplicate = request(QLActivityListType::StudyRecord, false);
  // Only one request reached the transport.
  ASSERT_EQ(sent(), 1u);
  // The duplicate hears that it was dropped, so its caller's indicator ends.
  ASSERT_TRUE(waitFor([&] { return duplicate.done(); }));
  EXPECT_EQ(duplicate.failures, 1);
  EXPECT_EQ(duplicate.error.code, kSimRequestDuplicateCode);
  ASSERT_NO_FATAL_FAILURE(answer(last(), first, kTwoRecords));
  EXPECT_TRUE(first.current);
  // The first request's reply lands as usual after the duplicate was dropped.
  EXPECT_EQ(recordIDs(), (std::vector<std::string>{"11", "12"}));
  EXPECT_EQ(duplicate.successes, 0);
}

}  // namespace
