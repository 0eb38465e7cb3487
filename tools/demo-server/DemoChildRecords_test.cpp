/*
 * Drives the children records end to end through a running DemoServer, on a manual clock. The
 * fixture sets the query and body salts, starts the server, and posts requests signed the way the
 * app signs them. The default token is a seeded sign-in whose parent has a linked pupil with demo
 * records. The tests check paging by cursor and range, the shape of each record, the summary,
 * clock-following times and refusals. One test, without a server, checks the constructor's refusal
 * of badly ordered ids.
 */
#include "tools/demo-server/DemoChildRecords.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <vector>

#include "fnd/Clock.h"
#include "fnd/Digest.h"
#include "tools/demo-server/DemoServer.h"

namespace {

constexpr const char* kChildRecordsQuerySalt = "T3stSalt";
constexpr const char* kChildRecordsBodySalt = "B0dySa1t9";
constexpr const char* kChildRecordsToken = "demo-7f3a9c2e41b84d6f";  // 李静's seeded sign-in
// Every addTime below is this value minus the record's age while the clock stands still.
constexpr double kChildRecordsNow = 1767225600;  // the manual clock's start
constexpr const char* kBehaviourPath = "/parent/children/get-behaviour-record";
constexpr const char* kStudyPath = "/parent/children/get-study-record";

// The demo server with its data, and a client that signs a POST as the app does.
class DemoChildRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manual clock is installed before the server starts, so the server reads it from the
    // first request.
    clock = &fnd::useManualClock(kChildRecordsNow);
    DemoServer::Options options;
    options.settings.querySalt = kChildRecordsQuerySalt;
    options.settings.bodySalt = kChildRecordsBodySalt;
    server = std::make_unique<DemoServer>(std::move(options));
    // start returns the bound port; 0 or less means the server did not start.
    ASSERT_GT(server->start(), 0);
  }

  // The reply envelope of a signed POST of `bodyText` to `path` for the parent of `token`.
  fnd::Json post(const std::string& path, const std::string& bodyText,
                 const std::string& token = kChildRecordsToken) const {
    const std::string query =
        "appName=DODorudo&appVersion=1.2.0&buildVersion=15&channel=App%20Store&deviceId=&"
        "deviceType=iPhone%206&deviceVersion=9.3&packageName=com.orvane.quillor.parent&"
        "platform=iOS&source=rAZIDIzidiv&token=" + token + "&version=120";
    // The query is signed by its MD5 with the query salt, appended as vqparam.
    const std::string target =
        path + "?" + query + "&vqparam=" + fnd::md5Hex(query + kChildRecordsQuerySalt, true);
    // The closing brace of bodyText is cut and ,"vqparam":"<MD5 of bodyText and body salt>"}
    // appended, so bodyText must be a JSON object with at least one key. Example:
    // {"min_id":"0","time_range":30} becomes {"min_id":"0","time_range":30,"vqparam":"…"}.
    const std::string body = bodyText.substr(0, bodyText.size() - 1) + R"(,"vqparam":")" +
                             fnd::md5Hex(bodyText + kChildRecordsBodySalt, true) + "\"}";
    httplib::Client client("127.0.0.1", server->port());
    // Keeps httplib from re-encoding the target, so the query goes out as the text that was
    // hashed.
    client.set_url_encode(false);
    auto result = client.Post(target, body, "application/json");
    // No reply gives a null Json; an unparsable body gives a discarded value, since parsing does
    // not throw here.
    return result ? fnd::Json::parse(result->body, nullptr, false) : fnd::Json();
  }

  // A sign-in of another demo parent, through the accounts as the login path does it.
  std::string signIn(const std::string& mobile) const {
    // Logs in through the accounts object directly, not over HTTP; every demo parent here uses the
    // same password.
    auto reply = fnd::Json::parse(server->accounts().login({{"mobile", mobile}, {"password", "quillor123"}}).body);
    return reply["data"]["token"];
  }

  static fnd::Json idsOf(const fnd::Json& data, const char* key) {
    fnd::Json ids = fnd::Json::array();
    for (const auto& record : data["list"]) ids.push_back(record[key]);
    return ids;
  }

  fnd::ManualClock* clock = nullptr;
  std::unique_ptr<DemoServer> server;
};

TEST_F(DemoChildRecordsTest, PagesGoNewestFirstTenAfterTheCursorWithinTheTimeRange) {
  struct Case {
    const char* path;
    const char* body;
    fnd::Json ids;  // as the data holds them: some numbers, some texts
    bool hasMore;
  };
  // With time_range 30, three pages give 10, 10 and 5 behaviours. The 7-day range holds the first
  // ten plus four, and 1 day holds seven. A cursor at the oldest id gives an empty page.
  const Case cases[] = {
      {kBehaviourPath, R"({"min_id":"0","time_range":30})",
       {58240, "58236", 58231, "58227", 58219, "58214", 58202, "58177", 58160, 58152}, true},
      {kBehaviourPath, R"({"min_id":"58152","time_range":30})",
       {"58141", 58133, "58120", 58104, 58077, "58051", 58032, "58010", 57988, 57966}, true},
      {kBehaviourPath, R"({"min_id":"57966","time_range":30})", {"57941", 57920, 57902, "57885", 57861}, false},
      {kBehaviourPath, R"({"min_id":"0","time_range":1})",
       {58240, "58236", 58231, "58227", 58219, "58214", 58202}, false},
      {kBehaviourPath, R"({"min_id":58152,"time_range":7})", {"58141", 58133, "58120", 58104}, false},
      // A cursor between ids still pages by id.
      {kBehaviourPath, R"({"min_id":"58150","time_range":"7"})", {"58141", 58133, "58120", 58104}, false},
      {kBehaviourPath, R"({"min_id":"57861","time_range":30})", fnd::Json::array(), false},
      {kStudyPath, R"({"min_id":"0","time_range":30})",
       {"91566", "91561", 91557, "91550", 91544, "91538", "91512", 91497, "91483", 91470}, true},
      {kStudyPath, R"({"min_id":"91470","time_range":30})",
       {"91456", 91441, "91410", 91388, "91365", 91342, "91320", 91301, "91279", 91255}, true},
      {kStudyPath, R"({"min_id":"91255","time_range":30})", {"91230", 91208, "91187"}, false},
      {kStudyPath, R"({"min_id":"0","time_range":1})", {"91566", "91561", 91557, "91550", 91544, "91538"}, false},
      {kStudyPath, R"({"min_id":"0","time_range":7})",
       {"91566", "91561", 91557, "91550", 91544, "91538", "91512", 91497, "91483", 91470}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.body);
    auto reply = post(c.path, c.body);
    ASSERT_EQ(reply["code"], 99999) << reply.dump();
    EXPECT_EQ(idsOf(reply["data"], c.path == kBehaviourPath ? "behaviourId" : "logId"), c.ids);
    EXPECT_EQ(reply["data"]["hasMore"], c.hasMore);
    EXPECT_EQ(reply["data"]["studentName"], "王小雨");
  }
}

TEST_F(DemoChildRecordsTest, ARecordCarriesTheKeysTheAppReadsWithItsTimeAndPictureAddress) {
  const std::string base = server->baseURL();
  auto behaviours = post(kBehaviourPath, R"({"min_id":"0","time_range":1})");
  EXPECT_EQ(behaviours["data"]["list"][0],
            (fnd::Json{{"behaviourId", 58240}, {"tagName", "积极发言"},
                       {"tagIcon", base + "/resources/children/tags/speak@2x.png"}, {"tagScore", 2},
                       {"addTime", 1767224100}, {"isAllStudent", false}, {"teacherName", "王"}}));
  EXPECT_EQ(behaviours["data"]["list"][2]["isAllStudent"], true);
  auto study = post(kStudyPath, R"({"min_id":"0","time_range":1})");
  // logId stays the text "91566" as in the data. This record is 40 minutes old (2400 s).
  EXPECT_EQ(study["data"]["list"][0],
            (fnd::Json{{"logId", "91566"}, {"note", "口算练习"}, {"studyName", "20以内进位加法"},
                       {"rightRate", "92"}, {"img", base + "/resources/children/pictures/calculation@2x.jpg"},
                       {"addTime", 1767223200}}));
  // The second study record's picture is the one that comes late.
  EXPECT_EQ(study["data"]["list"][1]["img"], base + "/resources/children/slow/pictures/cleanup@2x.webp");
}

TEST_F(DemoChildRecordsTest, TheSummaryCoversTheWholeRangeWhicheverPageIsAsked) {
  struct Case {
    const char* path;
    const char* body;
    fnd::Json summary;
  };
  // The behaviour rates come from positives over all records in range. 6 of 7 in one day gives
  // 85.7, 11 of 14 in seven days gives 78.6, and 20 of 25 in thirty days gives 80.0.
  const Case cases[] = {
      {kBehaviourPath, R"({"min_id":"0","time_range":1})",
       {{"positiveRate", 85.7}, {"positiveScore", 19}, {"negativeScore", "2"}}},
      {kBehaviourPath, R"({"min_id":"0","time_range":7})",
       {{"positiveRate", 78.6}, {"positiveScore", 31}, {"negativeScore", "10"}}},
      {kBehaviourPath, R"({"min_id":"57966","time_range":30})",
       {{"positiveRate", 80.0}, {"positiveScore", 60}, {"negativeScore", "24"}}},
      {kStudyPath, R"({"min_id":"0","time_range":1})",
       {{"rightRateAverage", 89.6}, {"homeworkMatchNum", 3}, {"PKNum", 2}, {"errorCleanNum", "1"}}},
      {kStudyPath, R"({"min_id":"0","time_range":7})",
       {{"rightRateAverage", 88.8}, {"homeworkMatchNum", 7}, {"PKNum", 3}, {"errorCleanNum", "2"}}},
      {kStudyPath, R"({"min_id":"91255","time_range":30})",
       {{"rightRateAverage", 90.2}, {"homeworkMatchNum", 14}, {"PKNum", 5}, {"errorCleanNum", "4"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.body);
    fnd::Json data = post(c.path, c.body)["data"];
    // Only the summary keys remain for comparison.
    data.erase("list");
    data.erase("hasMore");
    data.erase("studentName");
    EXPECT_EQ(data, c.summary);
  }
}

TEST_F(DemoChildRecordsTest, RecordTimesFollowTheServersClock) {
  // Three hours on, every record is still as old: the demo always looks current.
  clock->setWallTime(kChildRecordsNow + 3 * 3600);
  auto reply = post(kBehaviourPath, R"({"min_id":"0","time_range":1})");
  EXPECT_EQ(idsOf(reply["data"], "behaviourId"),
            (fnd::Json{58240, "58236", 58231, "58227", 58219, "58214", 58202}));
  // Clock start plus 10800 s, minus 1500 s for the 25-minute-old record.
  EXPECT_EQ(reply["data"]["list"][0]["addTime"], 1767234900);
  // 78000 s (1300 minutes) before the new time, still inside the one-day range.
  EXPECT_EQ(reply["data"]["list"][6]["addTime"], 1767158400);
}

TEST_F(DemoChildRecordsTest, RefusesWhatItCannotServe) {
  const std::string withoutChild = signIn("13712345678");  // 张伟
  struct Case {
    const char* name;
    std::string token;
    const char* body;
    fnd::Json reply;
  };
  // Each case is posted to both paths and expects the same whole envelope, with no data key.
  const Case cases[] = {
      {"no child linked", withoutChild, R"({"min_id":"0","time_range":30})",
       {{"code", 20111}, {"msg", "尚未关联孩子的学生账号"}}},
      {"signed out", "demo-unknown", R"({"min_id":"0","time_range":30})",
       {{"code", 20003}, {"msg", "登录信息已失效"}}},
      {"no cursor", kChildRecordsToken, R"({"time_range":30})", {{"code", 10003}, {"msg", "缺少参数 min_id"}}},
      {"no range", kChildRecordsToken, R"({"min_id":"0"})", {{"code", 10003}, {"msg", "缺少参数 time_range"}}},
      {"cursor no number", kChildRecordsToken, R"({"min_id":"abc","time_range":30})",
       {{"code", 10003}, {"msg", "参数错误"}}},
      {"negative cursor", kChildRecordsToken, R"({"min_id":-5,"time_range":30})",
       {{"code", 10003}, {"msg", "参数错误"}}},
      {"cursor beyond any id", kChildRecordsToken, R"({"min_id":18446744073709551615,"time_range":30})",
       {{"code", 10003}, {"msg", "参数错误"}}},
      {"empty range", kChildRecordsToken, R"({"min_id":"0","time_range":0})",
       {{"code", 10003}, {"msg", "参数错误"}}},
      {"range as a fraction", kChildRecordsToken, R"({"min_id":"0","time_range":7.5})",
       {{"code", 10003}, {"msg", "参数错误"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* path : {kBehaviourPath, kStudyPath}) {
      EXPECT_EQ(post(path, c.body, c.token), c.reply);
    }
  }
}

TEST_F(DemoChildRecordsTest, APupilWithoutDemoRecordsHasEmptyListsUnderHisName) {
  // Links a pupil who exists in the accounts but has no child-records seed.
  const std::string token = signIn("13712345678");  // 张伟, who now links 张子轩
  auto linked = server->accounts().linkChild(
      token, {{"mobile", "13987650001"}, {"password", "zixuan2016"}, {"type", 0}});
  ASSERT_EQ(fnd::Json::parse(linked.body)["code"], 99999);
  // Without records, the rate is 0.0, the scores are 0 and "0", and the name still comes from the
  // linked pupil.
  EXPECT_EQ(post(kBehaviourPath, R"({"min_id":"0","time_range":30})", token)["data"],
            (fnd::Json{{"list", fnd::Json::array()}, {"hasMore", false}, {"studentName", "张子轩"},
                       {"positiveRate", 0.0}, {"positiveScore", 0}, {"negativeScore", "0"}}));
  EXPECT_EQ(post(kStudyPath, R"({"min_id":"0","time_range":30})", token)["data"],
            (fnd::Json{{"list", fnd::Json::array()}, {"hasMore", false}, {"studentName", "张子轩"},
                       {"rightRateAverage", 0.0}, {"homeworkMatchNum", 0}, {"PKNum", 0},
                       {"errorCleanNum", "0"}}));
}

TEST(DemoChildRecordsDataTest, RefusesIdsThatDoNotFallWithAge) {
  // Accounts with a null seed and an SMS callback that drops every message; only a reference is
  // needed here.
  DemoAccounts accounts(fnd::Json(), [](const std::string&, const std::string&) {});
  const fnd::Json seed = {{"300912",
                           {{"behaviours",
                             {{{"behaviourId", 10}, {"minutesAgo", 5}, {"tagScore", 1}},
                              {{"behaviourId", "12"}, {"minutesAgo", 50}, {"tagScore", 1}}}}}}};
  // The ids rise with age (10 at 5 minutes, 12 at 50), so construction must throw.
  EXPECT_THROW(DemoChildRecords(seed, accounts, [] { return std::string(); }), std::runtime_error);
}

}  // namespace
