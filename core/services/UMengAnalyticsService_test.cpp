/*
 * Exercises the service through the shared analytics client's record list, with a manual clock and
 * a temporary home set up by the fixture. Because the client's records outlive each test, the
 * fixture reads only entries added since its last look. The tests cover event-table lookups with
 * gaps and out-of-range numbers, the request id and label table, status strings for failures,
 * durations for timed successes, timing cleared by an id-less type, and page views skipped for
 * untitled screens.
 */
#include "core/services/UMengAnalyticsService.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "analytics/AnalyticsClient.h"
#include "core/net/QLCommonRequest.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "ui/ViewController.h"

namespace {

using fnd::Json;
using Record = analytics::AnalyticsClient::Record;
using Kind = analytics::AnalyticsClient::Kind;

// What the shared client counted since the fixture began.
class UMengAnalyticsServiceTest : public ::testing::Test {
 protected:
  // Records from earlier tests stay in the shared client, so the starting count is saved and later
  // reads skip past it.
  void SetUp() override { seen_ = analytics::AnalyticsClient::shared().records().size(); }
  // Returns only the records added since the previous call and moves the marker forward. Each call
  // therefore sees a fresh slice, for example one record per loop case.
  std::vector<Record> counted() {
    auto all = analytics::AnalyticsClient::shared().records();
    std::vector<Record> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }

  // With the manual clock, time moves only through advance, which keeps the millisecond durations
  // below exact.
  fnd::ManualClock& clock_ = fnd::useManualClock();
  qltest::TemporaryHome home_;
  std::size_t seen_ = 0;
};

TEST_F(UMengAnalyticsServiceTest, EventTypesCountTheirTabledIds) {
  struct Case {
    long long type;
    const char* id;  // "" counts nothing
  };
  const Case cases[] = {
      {0, "tab_children"},        {4, "regist_send_code"},   {7, "tab_story"},
      {12, "story_feed_comment_button"}, {13, ""},           {14, "story_feed_comment_send"},
      {23, "tab_analysis"},       {27, "analysis_sector_S"}, {32, "analysis_sector_E"},
      {36, "tab_me"},             {46, "me_setting_logout"}, {66, "tab_study"},
      {69, "study_vip_entyry"},   {70, "study_vuzir_video"}, {71, ""},
      {79, ""},                   {-1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    UMengAnalyticsService::eventWithType(c.type);
    const auto records = counted();
    // An empty expected id means the call must add no record at all.
    if (*c.id == '\0') {
      EXPECT_TRUE(records.empty());
    } else {
      EXPECT_EQ(records, (std::vector<Record>{{Kind::Event, c.id, nullptr, {}}}));
    }
  }
}

TEST_F(UMengAnalyticsServiceTest, RequestTypesHaveIdsAndLabels) {
  struct Case {
    long long type;
    const char* id;
    const char* label;
  };
  const Case cases[] = {
      {0, "Login", "登录"},          {1, "Register", "注册"},
      {2, "GetHomework", "获取作业列表"}, {3, "OutHomework", "布置作业"},
      {4, "SubjectList", "题目列表"},  {5, "ClassListInfo", "班群详情列表"},
      {6, "", ""},                   {-1, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(UMengAnalyticsService::evertIDForType(c.type), c.id);
    EXPECT_EQ(UMengAnalyticsService::labelForReqeustType(c.type), c.label);
  }
}

TEST_F(UMengAnalyticsServiceTest, FailedRequestsCountTheirStatusWithoutADuration) {
  struct Case {
    const char* name;
    fnd::Error error;
    const char* status;
  };
  // Each case begins, waits 0.25 s, then fails, so the expected records carry no duration despite
  // the elapsed time.
  const Case cases[] = {
      {"business error with msg",
       {kQLBusinessErrorDomain, 30001, "", Json{{"code", 30001}, {"msg", "密码错误"}}},
       "fail:(密码错误)"},
      {"business error without msg", {kQLBusinessErrorDomain, 30001, "", Json::object()},
       "fail:(网络请求失败)"},
      {"another domain", {"net", -1001, "timed out", Json::object()}, "fail:(网络原因)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UMengAnalyticsService::beginAnalytics();
    clock_.advance(fnd::Seconds(0.25));
    UMengAnalyticsService::endAnalytics(0, c.error);
    EXPECT_EQ(counted(), (std::vector<Record>{{Kind::Event, "Login", Json{{"Status", c.status}}, {}}}));
  }
}

// Trace: 1.2345 s is 1,234,500,000 ns, which truncates to 1234 ms. 0.0405 s is 40,500,000 ns,
// which gives 40 ms.
TEST_F(UMengAnalyticsServiceTest, SuccessCarriesTheMillisecondsSinceTheBeginOnlyWhenTimed) {
  // Timed: the manual clock moves 1.2345 s between begin and end.
  UMengAnalyticsService::beginAnalytics();
  clock_.advance(fnd::Seconds(1.2345));
  UMengAnalyticsService::endAnalytics(1, fnd::OptionalError{});
  UMengAnalyticsService::beginAnalytics();
  clock_.advance(fnd::Seconds(0.0405));
  UMengAnalyticsService::endAnalytics(0, true);
  // The end cleared the mark: no duration now.
  clock_.advance(fnd::Seconds(3));
  // The previous end swapped the mark to zero, so the 3 s advance is not reported.
  UMengAnalyticsService::endAnalytics(0, true);
  UMengAnalyticsService::endAnalytics(0, fnd::OptionalError{});
  // A failure by flag is never timed.
  UMengAnalyticsService::beginAnalytics();
  // A false flag passes timed as false, so the fresh begin is consumed without a duration.
  UMengAnalyticsService::endAnalytics(5, false);
  const Json success = {{"Status", "success"}};
  EXPECT_EQ(counted(), (std::vector<Record>{
                           {Kind::Event, "Register", success, 1234},
                           {Kind::Event, "Login", success, 40},
                           {Kind::Event, "Login", success, {}},
                           {Kind::Event, "Login", success, {}},
                           {Kind::Event, "ClassListInfo", Json{{"Status", "fail"}}, {}},
                       }));
}

TEST_F(UMengAnalyticsServiceTest, ARequestTypeWithoutAnIdCountsNothingAndEndsTheTiming) {
  UMengAnalyticsService::beginAnalytics();
  // Type 9 is outside the request table, so nothing is sent, but this first end still clears the
  // mark set by the begin.
  UMengAnalyticsService::endAnalytics(9, true);
  UMengAnalyticsService::endAnalytics(9, fnd::Error{"net", -1, "", Json::object()});
  EXPECT_TRUE(counted().empty());
  clock_.advance(fnd::Seconds(1));
  // The mark was cleared by the id-less end, so this success is sent untimed even after 1 s.
  UMengAnalyticsService::endAnalytics(0, true);
  EXPECT_EQ(counted(),
            (std::vector<Record>{{Kind::Event, "Login", Json{{"Status", "success"}}, {}}}));
}

TEST_F(UMengAnalyticsServiceTest, PageViewsUseTheTitleAndSkipAnEmptyOne) {
  auto titled = std::make_shared<ui::ViewController>();
  titled->setTitle("关于我们");
  auto untitled = std::make_shared<ui::ViewController>();
  // Begin and end of the untitled controller are interleaved and must add nothing between the
  // titled pair.
  UMengAnalyticsService::beginVC(*titled);
  UMengAnalyticsService::beginVC(*untitled);
  UMengAnalyticsService::endVC(*untitled);
  UMengAnalyticsService::endVC(*titled);
  EXPECT_EQ(UMengAnalyticsService::nameForVC(*titled), "关于我们");
  EXPECT_EQ(counted(), (std::vector<Record>{{Kind::BeginPageView, "关于我们", nullptr, {}},
                                            {Kind::EndPageView, "关于我们", nullptr, {}}}));
}

}  // namespace
