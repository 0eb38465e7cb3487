/*
 * Checks one AnalyticsClient end to end: the stored configuration, the in-memory records, and the
 * JSON lines appended to the log file in a temporary home.
 */
#include "analytics/AnalyticsClient.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"

namespace analytics {
namespace {

using fnd::Json;
using Kind = AnalyticsClient::Kind;

TEST(AnalyticsClientTest, KeepsEveryRecordInOrderAndAppendsItToTheFile) {
  qltest::TemporaryHome home;
  // The fixed clock makes every line's "time" the same known value.
  fnd::useManualClock(1767225600.0);

  // Of its own: the shared one keeps the records of the process's earlier tests.
  AnalyticsClient client;
  client.setAppVersion("2.3.1");
  // The fields follow the order of Configuration: appKey, channelId, crashReportEnabled,
  // sendPolicy.
  client.start({"5f2d8d634f58dccae1fcbc07", "App Store", true, 6});
  EXPECT_TRUE(client.isStarted());
  EXPECT_EQ(client.configuration().appKey, "5f2d8d634f58dccae1fcbc07");
  EXPECT_EQ(client.configuration().channelId, "App Store");
  EXPECT_TRUE(client.configuration().crashReportEnabled);
  EXPECT_EQ(client.configuration().sendPolicy, 6);
  EXPECT_EQ(client.appVersion(), "2.3.1");

  client.event("tab_me");
  client.event("Login", Json{{"Status", "success"}});
  // The same event with a duration gets its own record, which differs only by durationMs.
  client.event("Login", Json{{"Status", "success"}}, 250);
  client.beginLogPageView("设置");
  client.endLogPageView("设置");

  const std::vector<AnalyticsClient::Record> expected = {
      {Kind::Event, "tab_me", nullptr, {}},
      {Kind::Event, "Login", Json{{"Status", "success"}}, {}},
      {Kind::Event, "Login", Json{{"Status", "success"}}, 250},
      {Kind::BeginPageView, "设置", nullptr, {}},
      {Kind::EndPageView, "设置", nullptr, {}},
  };
  // Records compare field by field, so null attributes and empty durations must match exactly.
  EXPECT_EQ(client.records(), expected);

  EXPECT_EQ(AnalyticsClient::logFile(), home / "Library/Caches/Analytics/events.log");
  std::ifstream in(AnalyticsClient::logFile());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  // The first line has neither "attributes" nor "durationMs", because add() leaves both out when
  // they are null or empty.
  EXPECT_EQ(Json::parse(lines[0]),
            Json::parse(R"({"kind":"event","id":"tab_me","time":1767225600.0,)"
                        R"("version":"2.3.1","channel":"App Store"})"));
  EXPECT_EQ(Json::parse(lines[2]),
            Json::parse(R"({"kind":"event","id":"Login","time":1767225600.0,"version":"2.3.1",)"
                        R"("channel":"App Store","attributes":{"Status":"success"},)"
                        R"("durationMs":250})"));
  EXPECT_EQ(Json::parse(lines[3])["kind"], "beginPageView");
}

}  // namespace
}  // namespace analytics
