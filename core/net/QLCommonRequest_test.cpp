/*
 * Exercises QLCommonRequest end to end through a fake transport. Each test sends requests through
 * the static entry points, answers the exchange from last() with a reply or a transport error, and
 * waits with waitFor(). It then checks what the callbacks heard, which tips the overlay
 * notification reported, the query URL, the reply cache and who is signed in. Sign-ins are started
 * and ended with scoped SignedInUser objects, userWantLogout() or a 20003 reply, so tests can tell
 * answers within a sign-in from those that outlive it. Several tests switch to a manual clock and
 * advance it so loadings and tips fade before the next case.
 */
#include "core/net/QLCommonRequest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/QLEnviroment.h"
#include "core/net/QLNetworkReachability.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/services/QLRiskControlManager.h"
#include "core/services/QLUserService.h"
#include "fnd/Bundle.h"
#include "fnd/Clock.h"
#include "fnd/Digest.h"
#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "kit/SimOverlay.h"
#include "net-testing/FakeReachabilitySource.h"
#include "net-testing/FakeTransport.h"
#include "net/NetError.h"
#include "net/QueryString.h"
#include "net/URLCache.h"
#include "tests/support/QLRiskControlManagerTestAccess.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "QuillorBuildPaths.h"
#include "tests/support/SignedInUser.h"

namespace {

using fnd::Json;

// Adds outcome capture, tip observation and a reply-cache key helper to SimRequestTestFixture.
class QLCommonRequestTest : public SimRequestTestFixture {
 protected:
  // Counts how often each callback ran and keeps the last payload or error it received.
  struct Outcome {
    int successes = 0;
    int failures = 0;
    Json payload;
    fnd::Error error;

    // The returned callbacks capture this Outcome's address, so it must stay in place until the
    // request has answered.
    SimRequest::Success success() {
      return [this](const std::shared_ptr<SimRequest>&, const Json& p) {
        ++successes;
        payload = p;
      };
    }
    SimRequest::Failure failure() {
      return [this](const std::shared_ptr<SimRequest>&, const fnd::Error& e) {
        ++failures;
        error = e;
      };
    }
  };

  // Sends a read, answers it with `body` and returns what the caller heard.
  Outcome answer(const std::string& body, const char* contentType = "application/json") {
    Outcome outcome;
    QLCommonRequest::requestPathQueryParam("/parent/x", std::nullopt, nullptr, outcome.success(),
                                           outcome.failure());
    // Answers the exchange the read just created; a read with null parameters still carries the
    // common ones.
    last().respond(200, contentType, body);
    // Fails the test, not just the wait, when neither callback ran.
    EXPECT_TRUE(waitFor([&] { return outcome.successes + outcome.failures > 0; }));
    return outcome;
  }

  // Tips show in a key window from here on; each one's text goes to `shown`.
  fnd::ObserverToken observeTips(std::function<void(const std::string&)> shown) {
    fnd::Bundle::main().setResourcesDir(std::string(QUILLOR_TEST_SOURCE_DIR) + "/resources");
    // Kept in the fixture so the key window stays alive for the whole test.
    tipWindow_ = std::make_shared<ui::Window>();
    tipWindow_->makeKeyAndVisible();
    return fnd::NotificationCenter::defaultCenter().addObserver(
        SimOverlay::kWillAppearNotification, nullptr, [shown = std::move(shown)](const fnd::Notification& n) {
          // Notifications with non-object user info are ignored; a missing label key reports an
          // empty text.
          if (n.userInfo.is_object()) shown(n.userInfo.value(SimOverlay::kLabelTextUserInfoKey, ""));
        });
  }

  // The reply cache's key of a read: its address and signed query.
  static std::string replyCacheKeyOf(const net::FakeTransport::Exchange& read) {
    const std::string& url = read.url();
    const std::size_t query = url.find('?');
    return SimRequest::keyForURLString(url.substr(0, query) + (query == std::string::npos ? "" : url.substr(query + 1)));
  }

  std::shared_ptr<ui::Window> tipWindow_;
};

TEST_F(QLCommonRequestTest, ReadsTheEnvelope) {
  struct Case {
    const char* name;
    const char* body;
    bool success;
    Json payload;  // on success
    long code;     // on failure
    const char* text;
  };
  // The three 10001 cases come from replies that are not objects or lack "code". Their text falls
  // back because the error's user info is then an empty object.
  const Case cases[] = {
      {"success with data", R"({"code": 99999, "msg": "ok", "data": {"list": [1]}})", true,
       Json::parse(R"({"list": [1]})"), 0, ""},
      {"success without data", R"({"code": 99999})", true, nullptr, 0, ""},
      {"success as text", R"({"code": "99999", "data": 3})", true, 3, 0, ""},
      {"no code", R"({"msg": "x", "data": 1})", false, nullptr, 10001, "网络请求失败"},
      {"not an object", "[1, 2]", false, nullptr, 10001, "网络请求失败"},
      {"a bare text", R"("99999")", false, nullptr, 10001, "网络请求失败"},
      {"sign-in expired", R"({"code": 20003, "msg": "登录信息已失效"})", false, nullptr, 20003,
       "登录信息已失效"},
      {"version unusable", R"({"code": 10005, "msg": "请更新"})", false, nullptr, 10005, "请更新"},
      {"other code with msg", R"({"code": 30001, "msg": "手机号已注册"})", false, nullptr, 30001,
       "手机号已注册"},
      {"other code as text", R"({"code": "30002", "msg": "m"})", false, nullptr, 30002, "m"},
      {"other code without msg", R"({"code": 30001})", false, nullptr, 30001, "网络请求失败"},
      {"empty msg", R"({"code": 30001, "msg": ""})", false, nullptr, 30001, ""},
      {"null msg", R"({"code": 30001, "msg": null})", false, nullptr, 30001, "网络请求失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome outcome = answer(c.body);
    EXPECT_EQ(outcome.successes, c.success ? 1 : 0);
    EXPECT_EQ(outcome.failures, c.success ? 0 : 1);
    if (c.success) {
      // A success without "data" yields null, from handleSuccessJson().
      EXPECT_EQ(outcome.payload, c.payload);
      continue;
    }
    EXPECT_EQ(outcome.error.domain, "com.orvane.business.domain");
    EXPECT_EQ(outcome.error.code, c.code);
    EXPECT_EQ(QLCommonRequest::msgOfError(outcome.error), c.text);
    Json reply = Json::parse(c.body);
    // Business errors carry the whole reply as user info, except malformed ones, which carry an
    // empty object.
    EXPECT_EQ(outcome.error.userInfo, c.code == 10001 ? Json::object() : reply);
  }
}

TEST_F(QLCommonRequestTest, ListPayloadsReachTheCallerAsSent) {
  // Lists, mixed-type ids, nulls and fractional numbers inside "data" must reach the caller
  // unchanged.
  const char* const payloads[] = {
      R"([{"id": 12, "tagName": "积极发言"}, {"id": "13", "score": -12}])",
      R"({"list": [], "hasMore": false, "positiveRate": 87.5, "studentName": null})",
      R"([])",
  };
  int round = 0;
  for (const char* payload : payloads) {
    SCOPED_TRACE(payload);
    Outcome outcome;
    // round++ gives each POST a different min_id, so no body repeats an earlier round's.
    QLCommonRequest::requestPath(
        "/parent/children/get-study-record", std::nullopt, Json{{"min_id", std::to_string(round++)}},
        [&](const std::shared_ptr<SimRequest>&, const Json& p) {
          ++outcome.successes;
          outcome.payload = p;
        },
        [&](const std::shared_ptr<SimRequest>&, const fnd::Error&) { ++outcome.failures; });
    last().respond(200, "application/json",
                   std::string(R"({"code": 99999, "msg": "", "data": )") + payload + "}");
    ASSERT_TRUE(waitFor([&] { return outcome.successes + outcome.failures > 0; }));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.payload, Json::parse(payload));
  }
}

// A list screen's first page: the empty-page loading in the list's view until the answer,
// whatever it is, and exactly one answer even when a cached reply is asked for first.
TEST_F(QLCommonRequestTest, EmptyPageLoadingLastsUntilTheOneAnswer) {
  enum class End { Success, ServerCode, Transport };
  struct Case {
    const char* name;
    End end;
    // 1 asks for the cached reply first; 0 does not.
    long long returnType;
  } cases[] = {
      {"success", End::Success, 0},
      {"server code", End::ServerCode, 0},
      {"transport failure", End::Transport, 0},
      {"cached reply asked, success", End::Success, 1},
      {"cached reply asked, transport failure", End::Transport, 1},
  };
  auto& clock = fnd::useManualClock();
  auto window = std::make_shared<ui::Window>();
  auto list = std::make_shared<ui::View>(gfx::Rect{0, 64, 375, 603});
  window->addSubview(list);
  // Loadings are found by their root view, so only overlays in this list view count.
  auto loadingsIn = [&] {
    std::vector<std::shared_ptr<SimOverlay>> found;
    for (const auto& overlay : SimOverlay::shownOverlays())
      if (overlay->rootView() == list) found.push_back(overlay);
    return found;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome outcome;
    // One request throughout: a layer that kept replies would have one to give by round 4.
    QLCommonRequest::requestPath(
        "/parent/children/get-behaviour-record", SimRequest::LoadingDic{1, list, c.returnType},
        Json{{"min_id", "0"}, {"time_range", 30}},
        [&](const std::shared_ptr<SimRequest>&, const Json&) { ++outcome.successes; },
        [&](const std::shared_ptr<SimRequest>&, const fnd::Error& e) {
          ++outcome.failures;
          outcome.error = e;
        });
    auto shown = loadingsIn();
    ASSERT_EQ(shown.size(), 1u);
    // The loading is a 150x150 overlay, and no callback has run before the answer.
    EXPECT_EQ(shown[0]->overlayRectSize(), (gfx::Size{150, 150}));
    EXPECT_EQ(outcome.successes + outcome.failures, 0);
    switch (c.end) {
      case End::Success: last().respond(200, "application/json", R"({"code": 99999, "data": {"list": []}})"); break;
      case End::ServerCode: last().respond(200, "application/json", R"({"code": 30001, "msg": "未关联学生"})"); break;
      case End::Transport: last().fail(net::makeNetError(net::kErrorTimedOut, last().url())); break;
    }
    ASSERT_TRUE(waitFor([&] { return outcome.successes + outcome.failures > 0; }));
    clock.advance(fnd::Seconds(1));  // the loading fades out
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(outcome.successes, c.end == End::Success ? 1 : 0);
    EXPECT_EQ(outcome.failures, c.end == End::Success ? 0 : 1);
    EXPECT_TRUE(loadingsIn().empty());
  }
  // One exchange per case: even when a cached reply was asked for, every case reached the
  // transport.
  EXPECT_EQ(sent(), 5u);
}

TEST_F(QLCommonRequestTest, OutOfRangeCodesSaturate) {
  struct Case {
    const char* reply;
    long long code;
  };
  const Case cases[] = {
      {R"({"code": 1e19})", 9223372036854775807LL},
      {R"({"code": -1e19})", -9223372036854775807LL - 1},
      {R"({"code": 1e300})", 9223372036854775807LL},
      {R"({"code": 18446744073709551615})", 9223372036854775807LL},
      {R"({"code": 99999.9})", 99999},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QLCommonRequest::codeOfReply(Json::parse(c.reply)), c.code) << c.reply;
  }
  // The saturated code also becomes error.code of the failure the caller hears.
  Outcome outcome = answer(R"({"code": 1e19, "msg": "m"})");
  EXPECT_EQ(outcome.failures, 1);
  EXPECT_EQ(outcome.error.code, 9223372036854775807LL);
}

TEST_F(QLCommonRequestTest, VersionUnusableShowsTheErrorTipBeforeTheCallerHears) {
  fnd::ManualClock& clock = fnd::useManualClock();
  std::vector<std::string> events;
  auto observer = observeTips([&](const std::string& text) { events.push_back("tip " + text); });
  // A plain business code comes first as the contrast: its tip comes from the caller.
  for (const char* body : {R"({"code": 30001, "msg": "x"})", R"({"code": 10005, "msg": "x"})"}) {
    QLCommonRequest::requestPathQueryParam(
        "/parent/x", std::nullopt, nullptr, nullptr,
        [&](const std::shared_ptr<SimRequest>&, const fnd::Error& e) {
          // As callers do: the reply's message for the error.
          QLCommonRequest::showCommonErrorInfo(e);
          // Pushed after the caller's tip call, so a tip from the caller would appear before this
          // entry.
          events.push_back("failure " + std::to_string(e.code));
        });
    last().respond(200, "application/json", body);
    const std::size_t before = events.size();
    // Waits for this round's failure entry, not merely for a tip.
    ASSERT_TRUE(waitFor([&] { return events.size() > before && events.back().starts_with("failure"); }));
  }
  // The version tip stays the one message: the caller's would replace it unread.
  EXPECT_EQ(events, (std::vector<std::string>{"tip x", "failure 30001", "tip 当前版本不可用，需要更新至最新版本",
                                              "failure 10005"}));
  // The forced update check went out with the tip, once, and nothing more follows the tip.
  ASSERT_EQ(sent(), 3u);
  // The third exchange is the update check forced by the 10005 reply.
  EXPECT_NE(last().url().find("/parent/app/version"), std::string::npos) << last().url();
  // Twenty seconds later there are still three exchanges, so the forced check did not repeat.
  clock.advance(fnd::Seconds(20));
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(sent(), 3u);
}

TEST_F(QLCommonRequestTest, AFailureWhoseMsgIsEmptyShowsNoTip) {
  std::vector<std::string> tips;
  auto observer = observeTips([&](const std::string& text) { tips.push_back(text); });
  const Json replies[] = {{{"code", 30001}, {"msg", ""}},
                          {{"code", 30001}, {"msg", nullptr}},
                          {{"code", 30001}, {"msg", "手机号已注册"}}};
  for (const Json& reply : replies) {
    QLCommonRequest::showCommonErrorInfo(fnd::Error{"com.orvane.business.domain", 30001, "", reply});
  }
  // The empty msg shows nothing, the null msg falls back to the generic text, and the text msg
  // shows itself.
  EXPECT_EQ(tips, (std::vector<std::string>{"网络请求失败", "手机号已注册"}));
}

TEST_F(QLCommonRequestTest, QueryCarriesTheCommonParametersOverTheCallersAndIsSigned) {
  // Makes sure startup configuration has run before commonParameter() is read.
  QLEnviroment::enviroment().doStartUpConfigurationIfNeed();
  Json common = QLEnviroment::enviroment().commonParameter();
  // Checks that the common parameters have a "source" entry, so the caller's "mine" has an entry
  // to be overwritten by.
  ASSERT_EQ(common["source"], "rAZIDIzidiv");

  QLCommonRequest::requestPathQueryParam("/parent/x", std::nullopt,
                                         Json{{"source", "mine"}, {"page", 1}}, nullptr, nullptr);
  Json expected = common;
  // Only "page" survives from the caller; "source" is the common one.
  expected["page"] = 1;
  const std::string signedText = net::queryString(expected);
  // The signature is the MD5 of the query string of all other entries plus kQuerySalt, added as
  // "vqparam".
  expected["vqparam"] = fnd::md5Hex(signedText + kQuerySalt);
  EXPECT_EQ(last().url(), std::string(kServer) + "/parent/x?" + net::queryString(expected));
}

TEST_F(QLCommonRequestTest, TransportErrorTextDependsOnTheNetwork) {
  const auto sourceBefore = net::ReachabilitySource::current();
  // A fake source lets posted notifications alone decide the status; the previous source is
  // restored at the end.
  net::ReachabilitySource::install(std::make_shared<net::FakeReachabilitySource>());
  QLNetworkReachability::shareReachability();
  const fnd::Error timeout = net::makeNetError(net::kErrorTimedOut, "http://api.test/x");
  // With the fake source freshly installed the text is the data-failed one, so its status is not
  // 0.
  EXPECT_EQ(QLCommonRequest::msgOfError(timeout), "数据请求失败");
  // reachType 0 makes networkStatus() 0 and so yields the no-network text.
  fnd::NotificationCenter::defaultCenter().post("com.orvane.reachability.change", nullptr,
                                                {{"reachType", 0}});
  EXPECT_EQ(QLCommonRequest::msgOfError(timeout), "网络连接失败");
  // The mobile notification with a nonzero reachType brings back the data-failed text.
  fnd::NotificationCenter::defaultCenter().post("com.orvane.mobile.reachability.change", nullptr,
                                                {{"reachType", 5}});
  EXPECT_EQ(QLCommonRequest::msgOfError(timeout), "数据请求失败");
  net::ReachabilitySource::install(sourceBefore);
}

TEST_F(QLCommonRequestTest, ErrorTextOfBusinessErrorsPrefersMsgThenDescription) {
  const fnd::Error withDescription{"com.orvane.business.domain", 1, "手机号错误", Json::object()};
  // With no "msg" in the user info, the description is used.
  EXPECT_EQ(QLCommonRequest::msgOfError(withDescription), "手机号错误");
  const fnd::Error both{"com.orvane.business.domain", 1, "手机号错误", Json{{"msg", "服务器"}}};
  // A "msg" wins over the description.
  EXPECT_EQ(QLCommonRequest::msgOfError(both), "服务器");
}

TEST_F(QLCommonRequestTest, SecretQueryRepliesSkipTheUrlCacheAndErrorsCarryNoUrl) {
  // Headers that would let an ordinary reply be stored for a minute.
  const net::HttpHeaders cacheable{{"Cache-Control", "max-age=60"}};
  const std::string reply = R"({"code": 99999, "msg": "ok", "data": {"userId": 7}})";
  int successes = 0;
  for (int round = 0; round < 2; ++round) {
    QLCommonRequest::requestPathSecretQueryParam(
        "/parent/secret", std::nullopt, Json{{"password", "old-pass1"}},
        [&](const std::shared_ptr<SimRequest>&, const Json&) { ++successes; }, nullptr);
    // The second round still reaches the transport: nothing answered it from the cache.
    ASSERT_EQ(sent(), static_cast<std::size_t>(round + 1));
    last().respond(200, "application/json", reply, cacheable);
    ASSERT_TRUE(waitFor([&] { return successes == round + 1; }));
  }
  // Nothing from either round was stored in the shared URL cache.
  EXPECT_EQ(net::URLCache::shared().count(), 0u);

  fnd::Error heard;
  int failures = 0;
  QLCommonRequest::requestPathSecretQueryParam(
      "/parent/secret", std::nullopt, Json{{"password", "old-pass1"}}, nullptr,
      [&](const std::shared_ptr<SimRequest>&, const fnd::Error& e) {
        ++failures;
        heard = e;
      });
  // The timeout is built with the exchange's URL, so there is an entry to remove.
  last().fail(net::makeNetError(net::kErrorTimedOut, last().url()));
  ASSERT_TRUE(waitFor([&] { return failures == 1; }));
  EXPECT_EQ(heard.domain, net::kNetErrorDomain);
  EXPECT_EQ(heard.code, net::kErrorTimedOut);
  // The URL entry was removed, leaving an empty user info.
  EXPECT_EQ(heard.userInfo, Json::object());
}

// A parent's request answered after her sign-in has ended reaches nobody: whatever the answer,
// the caller hears only a cancellation (and shows nothing for it), no reply is cached and no
// answer acts on the app (an expiry signs out no one). The cancellation tells only whether the
// server did what was asked (a success), refused it (any other well-formed reply), or left it
// unknown (no answer). Answers come after each way a sign-in ends, each on a request of its own.
TEST_F(QLCommonRequestTest, AnAnswerOutlivingItsSignInReachesOnlyACancellation) {
  enum class Answer { Success, Refusal, Expiry, Transport };
  // Four answers for each of the four ways a sign-in ends: sixteen cases, each with its own
  // request.
  const std::pair<const char*, Answer> answers[] = {{"success", Answer::Success},
                                                    {"refusal", Answer::Refusal},
                                                    {"expiry", Answer::Expiry},
                                                    {"transport failure", Answer::Transport}};
  enum class End { SignOut, Expiry, OtherParent, SameParentAgain };
  const std::pair<const char*, End> ends[] = {{"her sign-out", End::SignOut},
                                              {"her sign-in expired", End::Expiry},
                                              {"another parent signed in", End::OtherParent},
                                              {"she signed out and in again", End::SameParentAgain}};
  fnd::useManualClock();
  std::vector<std::string> tips;
  auto tipObserver = observeTips([&](const std::string& text) { tips.push_back(text); });
  auto& users = QLUserService::sharedUserService();
  for (const auto& [endName, end] : ends) {
    for (const auto& [answerName, answer] : answers) {
      SCOPED_TRACE(std::string(endName) + ", then " + answerName);
      // Each case signs her in afresh with the same token.
      auto her = std::make_unique<qltest::SignedInUser>("c0ffee");
      Outcome outcome;
      // A cached read, so the test can check that the reply is not kept.
      auto task = QLCommonRequest::requestPath("/parent/x", std::nullopt, nullptr, Json{{"page", 1}}, true,
                                               outcome.success(), outcome.failure());
      ASSERT_TRUE(task);
      // Her exchange is held now, because ending the sign-in below can add exchanges of its own.
      auto& hers = last();
      std::unique_ptr<qltest::SignedInUser> next;
      switch (end) {
        case End::SignOut: EXPECT_TRUE(users.userWantLogout()); break;
        case End::Expiry: {
          // The expiry comes from another request of hers answered with 20003, which signs her
          // out.
          auto expired = QLCommonRequest::requestPathQueryParam("/parent/y", std::nullopt, nullptr, nullptr, nullptr);
          last().respond(200, "application/json", R"({"code": 20003, "msg": "登录信息已失效"})");
          ASSERT_TRUE(waitFor([&] { return expired->isFinished(); }));
          ASSERT_FALSE(users.userAvailable());
          break;
        }
        // Another parent signs in while her request is still out.
        case End::OtherParent: next = std::make_unique<qltest::SignedInUser>("beef"); break;
        case End::SameParentAgain:
          EXPECT_TRUE(users.userWantLogout());
          // The same token again: only the sign-in serial tells this sign-in apart from hers.
          next = std::make_unique<qltest::SignedInUser>("c0ffee");
          break;
      }
      her.reset();
      // Records who is signed in before her answer, to show the answer changes nobody's sign-in.
      const auto nowSignedIn = users.user();
      const std::size_t tipsBefore = tips.size();
      switch (answer) {
        case Answer::Success: hers.respond(200, "application/json", R"({"code": 99999, "data": {"name": "李静"}})"); break;
        case Answer::Refusal: hers.respond(200, "application/json", R"({"code": 30001, "msg": "未关联学生"})"); break;
        case Answer::Expiry: hers.respond(200, "application/json", R"({"code": 20003, "msg": "登录信息已失效"})"); break;
        case Answer::Transport: hers.fail(net::makeNetError(net::kErrorTimedOut, hers.url())); break;
      }
      ASSERT_TRUE(waitFor([&] { return task->isFinished(); }));
      fnd::RunLoop::main().runUntilIdle();
      EXPECT_EQ(outcome.successes, 0);
      EXPECT_EQ(outcome.failures, 1);
      // Whatever the answer was, the caller sees the cancellation error.
      EXPECT_EQ(outcome.error.domain, "NSURLErrorDomain");
      EXPECT_EQ(outcome.error.code, -999);
      EXPECT_TRUE(QLCommonRequest::isCancellation(outcome.error));
      // The cancellation still tells a success apart from a refusal, and both apart from a
      // transport failure.
      EXPECT_EQ(QLCommonRequest::wasTaken(outcome.error), answer == Answer::Success);
      EXPECT_EQ(QLCommonRequest::wasRefused(outcome.error), answer == Answer::Refusal || answer == Answer::Expiry);
      EXPECT_EQ(QLCommonRequest::msgOfError(outcome.error), "");
      QLCommonRequest::showCommonErrorInfo(outcome.error);
      EXPECT_EQ(tips.size(), tipsBefore);
      // Whoever uses the device now is still signed in, and nothing was kept of the reply: a
      // read of the cache goes through the queue its writes go to, so it sees any write of
      // this reply.
      EXPECT_EQ(users.user(), nowSignedIn);
      EXPECT_TRUE(SimRequest::cacheDictForURLKey(replyCacheKeyOf(hers)).is_null());
      // Neither the reply-cache entry nor any file in the cache directory remains.
      EXPECT_TRUE(std::filesystem::is_empty(SimRequest::dirForCacheReqeust()));
      // Ends any sign-in left over, including the next parent's, before the next case.
      qltest::signOutWhoeverSignedIn();
    }
  }
}

// Her read kept in the reply cache stands in for a transport failure within her sign-in only:
// once her sign-in has ended, the failure of her read is a cancellation and her cached answer
// reaches nobody, even when it is in the cache (a write of hers that landed after the sign-out's
// purge).
TEST_F(QLCommonRequestTest, ATransportFailureAfterHerSignInEndedGetsNoneOfHerCachedAnswer) {
  enum class End { None, SignOut, OtherParent };
  struct Case {
    const char* name;
    End end;
    int successes;  // her cached answer
    int failures;   // the cancellation
  };
  const Case cases[] = {
      {"within her sign-in", End::None, 1, 0},
      {"after her sign-out", End::SignOut, 0, 1},
      {"after 张伟 signed in", End::OtherParent, 0, 1},
  };
  auto& users = QLUserService::sharedUserService();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qltest::SignedInUser her("c0ffee");
    // Same path and query each time, so both reads share one reply-cache key.
    const auto read = [](Outcome& outcome) {
      return QLCommonRequest::requestPath("/parent/x", std::nullopt, nullptr, Json{{"page", 1}}, true,
                                          outcome.success(), outcome.failure());
    };
    Outcome first;
    read(first);
    const std::string key = replyCacheKeyOf(last());
    last().respond(200, "application/json", R"({"code": 99999, "data": {"name": "李静"}})");
    ASSERT_TRUE(waitFor([&] { return first.successes == 1; }));
    // The first read, within her sign-in, stored its reply.
    ASSERT_EQ(SimRequest::cacheDictForURLKey(key), Json::parse(R"({"code": 99999, "data": {"name": "李静"}})"));

    Outcome second;
    auto task = read(second);
    auto& hers = last();
    ASSERT_EQ(replyCacheKeyOf(hers), key);
    std::unique_ptr<qltest::SignedInUser> next;
    if (c.end == End::SignOut) EXPECT_TRUE(users.userWantLogout());
    if (c.end == End::OtherParent) next = std::make_unique<qltest::SignedInUser>("beef");
    // Writes her reply back after the sign-in ends, as a late write of hers would land after the
    // purge.
    std::make_shared<QLCommonRequest>()->saveResponseDict(Json::parse(R"({"code": 99999, "data": {"name": "李静"}})"), key);
    ASSERT_FALSE(SimRequest::cacheDictForURLKey(key).is_null());
    // The transport failure is what makes the cached reply the fallback.
    hers.fail(net::makeNetError(net::kErrorTimedOut, hers.url()));
    ASSERT_TRUE(waitFor([&] { return task->isFinished(); }));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(second.successes, c.successes);
    EXPECT_EQ(second.failures, c.failures);
    // Within her sign-in, the cached "data" stands in for the failed read.
    if (c.successes > 0) EXPECT_EQ(second.payload, Json::parse(R"({"name": "李静"})"));
    if (c.failures > 0) EXPECT_TRUE(QLCommonRequest::isCancellation(second.error));
    next.reset();
    qltest::signOutWhoeverSignedIn();
    // Clearing the cache keeps one case's entry from serving the next case.
    SimRequest::clearCache();
  }
}

// A screen's loading belongs to the request that showed it. Her request's loading is in the
// tab's view when her sign-in ends; his request shows its own there; her late answer, whatever
// it is, leaves his loading up until his own answer comes.
TEST_F(QLCommonRequestTest, HerLateAnswerLeavesHisLoadingUp) {
  auto& clock = fnd::useManualClock();
  fnd::Bundle::main().setResourcesDir(std::string(QUILLOR_TEST_SOURCE_DIR) + "/resources");
  auto window = std::make_shared<ui::Window>();
  window->makeKeyAndVisible();
  auto tab = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 480});
  window->addSubview(tab);
  auto loadingsIn = [&] {
    int n = 0;
    // Only live overlays in the tab count; ones already fading out do not.
    for (const auto& overlay : SimOverlay::shownOverlays()) n += overlay->rootView() == tab && !overlay->willHide();
    return n;
  };
  const std::pair<const char*, std::function<void(net::FakeTransport::Exchange&)>> herAnswers[] = {
      {"success", [](auto& e) { e.respond(200, "application/json", R"({"code": 99999, "data": 1})"); }},
      {"refusal", [](auto& e) { e.respond(200, "application/json", R"({"code": 30001, "msg": "x"})"); }},
      {"transport failure", [](auto& e) { e.fail(net::makeNetError(net::kErrorTimedOut, e.url())); }},
  };
  for (const auto& [name, answerHers] : herAnswers) {
    SCOPED_TRACE(name);
    auto her = std::make_unique<qltest::SignedInUser>("c0ffee");
    // Both requests use the same LoadingDic, so their loadings land in the same view.
    const SimRequest::LoadingDic loading{2, tab, 0};
    auto hers = QLCommonRequest::requestPathQueryParam("/parent/x", loading, nullptr, nullptr, nullptr);
    auto& herExchange = last();
    EXPECT_EQ(loadingsIn(), 1);
    her.reset();
    // He signs in with a different token before her answer arrives.
    qltest::SignedInUser him("beef");
    auto his = QLCommonRequest::requestPathQueryParam("/parent/x", loading, nullptr, nullptr, nullptr);
    auto& hisExchange = last();
    answerHers(herExchange);
    ASSERT_TRUE(waitFor([&] { return hers->isFinished(); }));
    fnd::RunLoop::main().runUntilIdle();
    clock.advance(fnd::Seconds(1));  // past any fade
    // His loading survived her answer, whatever that answer was.
    EXPECT_EQ(loadingsIn(), 1);
    hisExchange.respond(200, "application/json", R"({"code": 99999, "data": 2})");
    ASSERT_TRUE(waitFor([&] { return his->isFinished(); }));
    fnd::RunLoop::main().runUntilIdle();
    clock.advance(fnd::Seconds(1));
    // His own answer takes his loading down.
    EXPECT_EQ(loadingsIn(), 0);
  }
}

// What a parent's sign-in does not end, and what nobody's request carries, is answered as usual:
// a reply to her request under the same sign-in, and one sent while nobody was signed in
// (signing in) answered after the sign-in it led to.
TEST_F(QLCommonRequestTest, AnAnswerWithinItsSignInOrToNobodysRequestIsDelivered) {
  auto& users = QLUserService::sharedUserService();
  {
    qltest::SignedInUser her("c0ffee");
    auto update = std::make_shared<QLUser>();
    update->setUserName("李静");
    // Her details change within her sign-in: still hers.
    EXPECT_TRUE(users.updateCurrentUserWithUser(*update));
    Outcome outcome = answer(R"({"code": 99999, "data": 5})");
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.payload, 5);
  }
  ASSERT_FALSE(users.userAvailable());
  Outcome outcome;
  // A POST sent while nobody is signed in, so it belongs to nobody.
  auto task = QLCommonRequest::requestPath("/parent/user/login", std::nullopt, Json{{"mobile", "13800000000"}},
                                           outcome.success(), outcome.failure());
  auto& sent = last();
  // Signing him in before the answer does not make the answer outlive anything.
  qltest::SignedInUser him("beef");
  sent.respond(200, "application/json", R"({"code": 99999, "data": {"token": "beef"}})");
  ASSERT_TRUE(waitFor([&] { return task->isFinished(); }));
  EXPECT_EQ(outcome.successes, 1);
  EXPECT_EQ(outcome.failures, 0);
  EXPECT_EQ(outcome.payload, Json::parse(R"({"token": "beef"})"));
}

// A request that belongs to nobody has no sign-in the server could have found expired: its
// 20003 is a plain failure with the reply's tip, and whoever is signed in stays so.
TEST_F(QLCommonRequestTest, AnExpiryAnsweredToNobodysRequestIsAPlainFailure) {
  enum class Sent { WhileNobodySignedIn, OutsideHerSignIn };
  struct Case {
    const char* name;
    Sent sent;
    bool signedInWhenSent;
    bool signedInWhenAnswered;
  };
  // Two ways of being nobody's request: sent while nobody is signed in, or through
  // requestPathOutsideSignIn with an empty token. Each is answered both with someone signed in and
  // with nobody.
  const Case cases[] = {
      {"sent and answered while nobody is signed in", Sent::WhileNobodySignedIn, false, false},
      {"sent while nobody is signed in, answered after her sign-in", Sent::WhileNobodySignedIn, false, true},
      {"sent outside her sign-in, answered within it", Sent::OutsideHerSignIn, true, true},
      {"sent outside her sign-in, answered after it", Sent::OutsideHerSignIn, true, false},
  };
  fnd::ManualClock& clock = fnd::useManualClock();
  std::vector<std::string> tips;
  auto tipObserver = observeTips([&](const std::string& text) { tips.push_back(text); });
  int signOuts = 0;
  auto signOutObserver = fnd::NotificationCenter::defaultCenter().addObserver(
      kQLUserDidLogoutNotification, nullptr, [&](const fnd::Notification&) { ++signOuts; });
  auto& users = QLUserService::sharedUserService();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tips.clear();
    std::unique_ptr<qltest::SignedInUser> her;
    if (c.signedInWhenSent) her = std::make_unique<qltest::SignedInUser>("c0ffee");
    Outcome outcome;
    const Json body{{"mobile", "13812345678"}, {"password", "quillor123"}};
    auto task = c.sent == Sent::OutsideHerSignIn
                    ? QLCommonRequest::requestPathOutsideSignIn("/parent/user/login", std::nullopt, body, "",
                                                                outcome.success(), outcome.failure())
                    : QLCommonRequest::requestPath("/parent/user/login", std::nullopt, body,
                                                   outcome.success(), outcome.failure());
    ASSERT_TRUE(task);
    auto& sentRequest = last();
    // Signs her in after sending when the case is answered within a sign-in.
    if (c.signedInWhenAnswered && !her) her = std::make_unique<qltest::SignedInUser>("c0ffee");
    // Ends her sign-in before the answer when the case is answered after it.
    if (!c.signedInWhenAnswered) her.reset();
    const auto signedIn = users.user();
    const int signOutsBefore = signOuts;
    // The reply's msg is shown unchanged as the tip, as for any other business failure.
    sentRequest.respond(200, "application/json", R"({"code": 20003, "msg": "服务器繁忙，请稍后重试"})");
    ASSERT_TRUE(waitFor([&] { return task->isFinished(); }));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(outcome.successes, 0);
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error.domain, "com.orvane.business.domain");
    EXPECT_EQ(outcome.error.code, 20003);
    QLCommonRequest::showCommonErrorInfo(outcome.error);
    EXPECT_EQ(tips, std::vector<std::string>{"服务器繁忙，请稍后重试"});
    // No relogin alert and no risk handling: the 20003 ended nobody's sign-in.
    EXPECT_FALSE(QLRiskControlManager::shareManager().reloginAlert());
    EXPECT_FALSE(QLRiskControlManagerTestAccess::isHandling());
    EXPECT_EQ(users.user(), signedIn);
    // No sign-out notification was posted either.
    EXPECT_EQ(signOuts, signOutsBefore);
    her.reset();
    // The tip fades before the next case.
    clock.advance(fnd::Seconds(5));
    fnd::RunLoop::main().runUntilIdle();
  }
}

// A request outside every sign-in carries the token it is given, or none, never the one of
// the parent signed in: the rest of the common parameters and the signature are as usual.
TEST_F(QLCommonRequestTest, ARequestOutsideEverySignInCarriesOnlyTheTokenItIsGiven) {
  QLEnviroment::enviroment().doStartUpConfigurationIfNeed();
  qltest::SignedInUser her("c0ffee");
  // Tries both an empty token and a given one, while the signed-in parent holds a third.
  for (const char* token : {"", "beef"}) {
    SCOPED_TRACE(std::string("token \"") + token + "\"");
    QLCommonRequest::requestPathOutsideSignIn("/parent/user/logout", std::nullopt, nullptr, token, nullptr,
                                              nullptr);
    Json expected = QLEnviroment::enviroment().commonParameter();
    // The common parameters still hold her token, which the outside request must not carry.
    ASSERT_EQ(expected["token"], "c0ffee");
    expected.erase("token");
    // An empty token leaves the entry out entirely rather than sending it empty.
    if (*token) expected["token"] = token;
    const std::string signedText = net::queryString(expected);
    expected["vqparam"] = fnd::md5Hex(signedText + kQuerySalt);
    // A null post body makes the request a GET.
    EXPECT_EQ(last().method(), "GET");
    EXPECT_EQ(last().url(), std::string(kServer) + "/parent/user/logout?" + net::queryString(expected));
  }
}

// A parent's request answered with the expiry of her own sign-in: she is signed out with the
// relogin alert, and the caller hears the cancellation, so no tip of its own covers the alert.
TEST_F(QLCommonRequestTest, ARequestWhoseOwnAnswerEndsItsSignInHearsACancellation) {
  fnd::useManualClock();
  std::vector<std::string> tips;
  auto tipObserver = observeTips([&](const std::string& text) { tips.push_back(text); });
  qltest::SignedInUser her("c0ffee");
  fnd::OptionalError heard;
  auto task = QLCommonRequest::requestPath(
      "/parent/fragment/create-comment", std::nullopt, Json{{"message", "好"}}, nullptr,
      [&](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        heard = error;
        // Shows the tip as a caller would, to prove the cancellation shows none.
        QLCommonRequest::showCommonErrorInfo(error);
      });
  last().respond(200, "application/json", R"({"code": 20003, "msg": "登录信息已失效"})");
  ASSERT_TRUE(waitFor([&] { return task->isFinished(); }));
  // Her own request's 20003 signed her out.
  EXPECT_FALSE(QLUserService::sharedUserService().userAvailable());
  EXPECT_TRUE(QLRiskControlManager::shareManager().reloginAlert());
  ASSERT_TRUE(heard);
  // The caller got the cancellation, not the 20003.
  EXPECT_EQ(heard->code, -999);
  // The relogin alert is the only message: no tip was shown.
  EXPECT_EQ(tips, std::vector<std::string>{});
}

}  // namespace
