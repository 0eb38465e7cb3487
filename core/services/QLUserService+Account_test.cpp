/*
 * Exercises the account operations of the shared QLUserService against a recording transport: SMS
 * codes, mobile checks, registration, sign-in, child linking and sign-out. For each operation the
 * tests check the request's path, method and body, then feed a reply back by hand. SetUp
 * subscribes to the six user notifications and keeps their names in arrival order, and record()
 * gives each operation a Heard that counts completions and keeps the last error. A typical test
 * sends a request, answers the last exchange, and waits until the completion has run. It then
 * checks the service's user, the stored defaults and secure store, and the notifications heard.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "analytics/AnalyticsClient.h"
#include "core/model/QLEnviroment.h"
#include "core/net/QLCommonRequest.h"
#include "core/net/QLLoadParameter.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/services/QLPushService.h"
#include "core/services/QLUserService.h"
#include "fnd-testing/HeldWrites.h"
#include "fnd/AtomicFile.h"
#include "fnd/DispatchQueue.h"
#include "fnd/Log.h"
#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "fnd/SecureStore.h"
#include "fnd/UserDefaults.h"
#include "gfx/Image.h"
#include "net/HttpTask.h"
#include "net/NetError.h"
#include "tests/support/QLRiskControlManagerTestAccess.h"
#include "webimage/ImageCache.h"

namespace {

using fnd::Json;

// The shared user service over a fresh home, its requests on the recording transport, with
// the user notifications in the order they came and each operation's completions counted.
class QLUserServiceAccountTest : public SimRequestTestFixture {
 protected:
  // A test's own: what its requests' completions tell while it runs. A request still on its
  // way when the test ends is failed after the test's locals are gone: its completion then
  // tells nobody.
  struct Heard {
    Heard() = default;
    // Copying is deleted because record() captures the Heard by reference, so a copy's counters
    // would never move while completions kept writing to the original.
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    // Clears the shared flag, so a completion that runs after the test's locals are gone sees
    // false and returns before it touches this object.
    ~Heard() { *alive = false; }

    int calls = 0;
    fnd::OptionalError error;
    // Each completion made by record() holds its own copy of this pointer, so the flag can still
    // be read after the Heard is destroyed.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  };

  void SetUp() override {
    SimRequestTestFixture::SetUp();
    // The sender is null, so notifications from any object are recorded. Tests compare the whole
    // ordered list, so a sign-in must yield exactly will-login followed by did-login.
    for (const char* name : {kQLUserWillLoginNotification, kQLUserDidLoginNotification,
                             kQLUserWillLogoutNotification, kQLUserDidLogoutNotification,
                             kQLUserWillUpdateNotification, kQLUserDidUpdateNotification}) {
      // The lambda captures this, so each notification is appended to the current test's
      // notifications_. The tokens are kept in observers_.
      observers_.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
          name, nullptr, [this](const fnd::Notification& n) { notifications_.push_back(n.name); }));
    }
  }

  // Every test goes through this one service, so state left by one case (a signed-in user, stored
  // defaults) is reset explicitly by the next case.
  static QLUserService& service() { return QLUserService::sharedUserService(); }

  QLUserService::Completion record(Heard& heard) {
    // Each call increments calls and overwrites error, so after two completions calls is 2 and
    // error holds the second one's value.
    return [&heard, alive = heard.alive](const fnd::OptionalError& error) {
      if (!*alive) return;
      ++heard.calls;
      heard.error = error;
    };
  }

  // The path of the last request, without the server and the query.
  std::string lastPath() {
    std::string url = last().url();
    // The prefix is cut by the length of kServer, so the URL must start with it. For example,
    // kServer followed by /parent/user/check-mobile?mobile=13812345678 leaves
    // /parent/user/check-mobile?mobile=13812345678.
    url = url.substr(std::string(kServer).size());
    // When there is no query, find returns npos, and substr(0, npos) keeps the whole remaining
    // path.
    return url.substr(0, url.find('?'));
  }

  // The last request's body without its signature.
  Json lastBody() {
    Json body = Json::parse(last().body());
    // The signature is removed so that the expected literals, which leave it out, can be compared
    // whole.
    body.erase("vqparam");
    return body;
  }

  void answer(const std::string& body, Heard& heard) {
    // Only the most recent exchange is answered, so callers must answer before they send another
    // request.
    last().respond(200, "application/json", body);
    // An ASSERT inside a void helper only returns from the helper, which is why callers wrap
    // answer() in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(waitFor([&] { return heard.calls > 0; }));
  }

  void signIn(const Json& user) {
    // The notifications raised by the sign-in are cleared afterwards, so each test only sees what
    // its own operation posts.
    ASSERT_TRUE(service().userWantLogin(QLBaseModel::modelWithJson<QLUser>(user)));
    notifications_.clear();
  }

  // One token for each of the six names, kept for the fixture's lifetime.
  std::vector<fnd::ObserverToken> observers_;
  // Names in arrival order. Tests clear the list just before the step whose notifications they
  // check.
  std::vector<std::string> notifications_;
};

TEST_F(QLUserServiceAccountTest, OnlyTheTwoCheckingOperationsRefuseBadNumbersLocally) {
  struct Case {
    const char* name;
    const char* mobile;
    bool valid;
  };
  // sendCode and checkParentMobile check the number before sending, but verifyCode is always sent.
  // An invalid number therefore costs one request and a valid one three. The masked form with
  // asterisks passes the local check.
  const Case cases[] = {
      {"five digits", "12345", false},
      {"starts with 2", "23812345678", false},
      {"ten digits", "1381234567", false},
      {"twelve digits", "138123456789", false},
      {"country code", "+8613812345678", false},
      {"with spaces", "138 1234 5678", false},
      {"masked", "138****5678", true},
      {"valid", "13812345678", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Counts are taken relative to before because the transport keeps every exchange from earlier
    // cases.
    const std::size_t before = sent();
    Heard send, check, verify;
    service().sendCode(kQLSmsActionRegister, c.mobile, nullptr, record(send));
    service().checkParentMobile(c.mobile, record(check));
    service().verifyCode(kQLSmsActionRegister, c.mobile, "123456", nullptr, record(verify));
    if (c.valid) {
      EXPECT_EQ(sent(), before + 3);
      // No reply is given to the valid requests, so neither completion has run yet.
      EXPECT_EQ(send.calls, 0);
      EXPECT_EQ(check.calls, 0);
    } else {
      // Only the code check goes out.
      EXPECT_EQ(sent(), before + 1);
      // The one request that went out is verifyCode's, so it is also the last one.
      EXPECT_EQ(lastPath(), "/common/sms/verifycode");
      for (Heard* heard : {&send, &check}) {
        EXPECT_EQ(heard->calls, 1);
        ASSERT_TRUE(heard->error);
        // A local refusal uses the business error domain and code 1 with a fixed message, the same
        // shape a server refusal has.
        EXPECT_EQ(heard->error->domain, "com.orvane.business.domain");
        EXPECT_EQ(heard->error->code, 1);
        EXPECT_EQ(heard->error->description, "手机号错误");
      }
    }
  }
}

TEST_F(QLUserServiceAccountTest, ActionIndexPicksTheActionTypeOrIsRefused) {
  struct Case {
    long long index;
    const char* actionType;  // nullptr: refused
  };
  // Index 0 maps to register and 1 to forgetpwd. Indexes 2 and -1 are refused before any request
  // is made, by both sendCode and verifyCode.
  for (const Case& c : {Case{0, "register"}, Case{1, "forgetpwd"}, Case{2, nullptr},
                        Case{-1, nullptr}}) {
    SCOPED_TRACE(c.index);
    const std::size_t before = sent();
    Heard send, verify;
    service().sendCode(c.index, "13812345678", nullptr, record(send));
    if (c.actionType) {
      ASSERT_EQ(sent(), before + 1);
      EXPECT_EQ(lastPath(), "/common/sms/sendcode");
      EXPECT_EQ(last().method(), "POST");
      // The body carries the mapped actionType string and the fixed userType parent, not the
      // numeric index.
      EXPECT_EQ(lastBody(), Json::parse(std::string(R"({"mobile":"13812345678","actionType":")") +
                                        c.actionType + R"(","userType":"parent"})"));
    }
    // verifyCode runs even when sendCode was refused, so the counts below are measured from the
    // same before: two requests when the index is accepted, none when it is refused.
    service().verifyCode(c.index, "13812345678", "246810", nullptr, record(verify));
    if (c.actionType) {
      ASSERT_EQ(sent(), before + 2);
      EXPECT_EQ(lastBody(), Json::parse(std::string(R"({"mobile":"13812345678","actionType":")") +
                                        c.actionType +
                                        R"(","userType":"parent","code":"246810"})"));
    } else {
      EXPECT_EQ(sent(), before);
      for (Heard* heard : {&send, &verify}) {
        EXPECT_EQ(heard->calls, 1);
        ASSERT_TRUE(heard->error);
        EXPECT_EQ(heard->error->code, 1);
        // A bad index shares code 1 with a bad number but carries a different message.
        EXPECT_EQ(heard->error->description, "参数错误");
      }
    }
  }
}

TEST_F(QLUserServiceAccountTest, RequestsCarryTheirParametersWhereTheServerReadsThem) {
  // One Heard serves all four calls. None of them is answered, so it is never read.
  Heard heard;
  service().checkParentMobile("13812345678", record(heard));
  // check-mobile is a GET with the mobile number in the query. The other three are checked by
  // their bodies.
  EXPECT_EQ(last().method(), "GET");
  EXPECT_EQ(lastPath(), "/parent/user/check-mobile");
  EXPECT_NE(last().url().find("mobile=13812345678"), std::string::npos);

  service().registerWithMobile("13812345678", "secret1", "135790", nullptr, record(heard));
  EXPECT_EQ(lastPath(), "/parent/user/register");
  EXPECT_EQ(lastBody(), Json::parse(R"({"mobile":"13812345678","password":"secret1","code":"135790"})"));

  service().loginWithMobile("13812345678", "secret2", nullptr, record(heard));
  EXPECT_EQ(lastPath(), "/parent/user/login");
  EXPECT_EQ(lastBody(), Json::parse(R"({"mobile":"13812345678","password":"secret2"})"));
  // The password travels in the body only.
  EXPECT_EQ(last().url().find("secret2"), std::string::npos);

  service().resetMobile("13812345678", "secret3", "864200", nullptr, record(heard));
  EXPECT_EQ(lastPath(), "/parent/user/forget-password");
  // The reset names its fields newPassword and passwordCode, unlike register's password and code.
  EXPECT_EQ(lastBody(),
            Json::parse(R"({"mobile":"13812345678","newPassword":"secret3","passwordCode":"864200"})"));
}

TEST_F(QLUserServiceAccountTest, RegisterAndSignInTakeOnlyAnObjectAsTheUser) {
  struct Case {
    const char* name;
    const char* payload;
    bool signedIn;
  };
  // Only a JSON object in data becomes the user, and an object without a token still signs in. An
  // array, a string or null is refused with code 1 and a fixed message, leaving nobody signed in
  // and no notifications posted.
  const Case cases[] = {
      {"object", R"({"userID":"7","token":"t-7","hasbindStudent":true})", true},
      {"object without token", R"({"userID":"8"})", true},
      {"array", R"([{"userID":"7"}])", false},
      {"string", R"("7")", false},
      {"null", "null", false},
  };
  // Each payload goes through both sign-in and registration, which must treat data the same way.
  for (bool registering : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(registering ? "register, " : "sign in, ") + c.name);
      // Every case starts with nobody signed in, so an empty user() after a refusal shows that the
      // refusal signed nobody in.
      EXPECT_TRUE(service().userWantLogout());
      notifications_.clear();
      Heard heard;
      // A load parameter is passed here, so the payload handling is also checked with one present.
      auto load = std::make_shared<QLLoadParameter>();
      if (registering) {
        service().registerWithMobile("13812345678", "secret1", "135790", load, record(heard));
      } else {
        service().loginWithMobile("13812345678", "secret1", load, record(heard));
      }
      // Code 99999 is the success reply throughout these tests. The payload is spliced in verbatim
      // as data.
      ASSERT_NO_FATAL_FAILURE(answer(std::string(R"({"code":99999,"msg":"ok","data":)") + c.payload + "}", heard));
      EXPECT_EQ(heard.calls, 1);
      if (c.signedIn) {
        EXPECT_FALSE(heard.error);
        ASSERT_TRUE(service().user());
        // Compared through modelToDictionary against a model built from the same payload, so every
        // field the model reads must match.
        EXPECT_EQ(service().user()->modelToDictionary(),
                  QLBaseModel::modelWithJson<QLUser>(Json::parse(c.payload))->modelToDictionary());
        EXPECT_EQ(notifications_, (std::vector<std::string>{kQLUserWillLoginNotification,
                                                            kQLUserDidLoginNotification}));
      } else {
        ASSERT_TRUE(heard.error);
        EXPECT_EQ(heard.error->code, 1);
        EXPECT_EQ(heard.error->description, "数据出错,请稍后重试");
        EXPECT_FALSE(service().user());
        EXPECT_TRUE(notifications_.empty());
      }
    }
  }
}

// A full disk: the signed-in parent cannot be stored, so she would be gone at the next start.
TEST_F(QLUserServiceAccountTest, ASignInThatCannotBeSavedIsReportedAsFailed) {
  for (bool registering : {false, true}) {
    SCOPED_TRACE(registering ? "register" : "sign in");
    EXPECT_TRUE(service().userWantLogout());
    Heard heard;
    if (registering) {
      service().registerWithMobile("13812345678", "secret1", "135790", nullptr, record(heard));
    } else {
      service().loginWithMobile("13812345678", "secret1", nullptr, record(heard));
    }
    // The fault is installed after the request is sent and before the answer, so the atomic writes
    // made while handling the answer fail with ENOSPC.
    fnd::setAtomicWriteFaultForTesting([](const std::filesystem::path&) -> fnd::OptionalError {
      return fnd::Error{fnd::kAtomicFileErrorDomain, ENOSPC, "No space left on device", Json::object()};
    });
    ASSERT_NO_FATAL_FAILURE(answer(R"({"code":99999,"msg":"ok","data":{"userID":"7","token":"t-7"}})", heard));
    // Removed straight after the answer, so later cases write normally again.
    fnd::setAtomicWriteFaultForTesting(nullptr);
    EXPECT_EQ(heard.calls, 1);
    ASSERT_TRUE(heard.error);
    EXPECT_EQ(heard.error->code, 1);
    // The failed save is reported with the same code and message as an unusable payload, not as
    // the disk error.
    EXPECT_EQ(heard.error->description, "数据出错,请稍后重试");
  }
}

TEST_F(QLUserServiceAccountTest, AServerRefusalReachesTheCallerUnchanged) {
  Heard heard;
  service().loginWithMobile("13812345678", "wrong1", nullptr, record(heard));
  // A code other than success becomes the error. The domain is the business domain, the code is
  // taken from the reply (20203), and msgOfError recovers msg.
  ASSERT_NO_FATAL_FAILURE(answer(R"({"code":20203,"msg":"密码错误"})", heard));
  ASSERT_TRUE(heard.error);
  EXPECT_EQ(heard.error->domain, "com.orvane.business.domain");
  EXPECT_EQ(heard.error->code, 20203);
  EXPECT_EQ(QLCommonRequest::msgOfError(*heard.error), "密码错误");
  EXPECT_FALSE(service().user());
}

TEST_F(QLUserServiceAccountTest, LinkingMarksTheParentLinkedWhateverTheReplySays) {
  struct Case {
    const char* name;
    std::optional<std::string> password;
    long long type;
    const char* payload;
    Json body;
    bool sameMobileChild;
    const char* userName;
  };
  // Each case starts from an unlinked parent holding token t-1, and the link is set whatever the
  // reply says. Type 1 links her own number, sends an empty password and sets hasSameMobileChild.
  // A reply object may rename the user but never replaces the token, and a reply saying unlinked
  // is overridden.
  const Case cases[] = {
      {"own number, nothing replied", std::nullopt, 1, "null",
       Json::parse(R"({"mobile":"13812345678","password":"","type":1})"), true, "李静"},
      {"child account, reply without the flags", "xiaoyu2016", 0,
       R"({"userID":"100284","userName":"李静妈妈"})",
       Json::parse(R"({"mobile":"13987654321","password":"xiaoyu2016","type":0})"), false,
       "李静妈妈"},
      {"reply saying unlinked", "xiaoyu2016", 0,
       R"({"userID":"100284","hasbindStudent":false,"existStudent":true})",
       Json::parse(R"({"mobile":"13987654321","password":"xiaoyu2016","type":0})"), false, "李静"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signIn(Json::parse(R"({"userID":"100284","userName":"李静","token":"t-1",
                            "hasbindStudent":false,"existStudent":true})"));
    // The analytics client keeps its records across cases, so exactly one new event must appear,
    // recorded before any reply.
    const auto eventsBefore = analytics::AnalyticsClient::shared().records().size();
    Heard heard;
    // Type 1 is paired with the parent's own number. Its password is nullopt, and it goes out as
    // an empty string.
    service().associateChildWithMobile(c.type == 1 ? "13812345678" : "13987654321", c.password,
                                       c.type, nullptr, record(heard));
    auto events = analytics::AnalyticsClient::shared().records();
    ASSERT_EQ(events.size(), eventsBefore + 1);
    EXPECT_EQ(events.back().id, "me_connect_submit");
    EXPECT_EQ(lastPath(), "/parent/user/relation-student");
    EXPECT_EQ(lastBody(), c.body);
    ASSERT_NO_FATAL_FAILURE(answer(std::string(R"({"code":99999,"data":)") + c.payload + "}", heard));
    EXPECT_FALSE(heard.error);
    auto user = service().user();
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->hasAssociate());
    EXPECT_EQ(user->hasSameMobileChild(), c.sameMobileChild);
    EXPECT_EQ(user->userName(), c.userName);
    EXPECT_EQ(user->token(), "t-1");
    // A link is an update, not a login, so only will-update then did-update are posted.
    EXPECT_EQ(notifications_, (std::vector<std::string>{kQLUserWillUpdateNotification,
                                                        kQLUserDidUpdateNotification}));
    // Stored as it is now.
    EXPECT_TRUE(fnd::UserDefaults::standard().object(kQLUserDefaultsKey).at("hasbindStudent").get<bool>());
  }
}

// 李静 asks for a link and is signed out (her sign-in expired elsewhere) before the answer;
// 张伟 signs in, or nobody does. The link is hers: nobody's user takes it, nobody hears of it.
TEST_F(QLUserServiceAccountTest, ALinkAnsweredAfterHerSignOutIsNobodyElses) {
  struct Case {
    const char* name;
    bool zhangWeiSignsIn;
    const char* reply;
  };
  // Three outcomes reach a link whose parent has since signed out: success with a full user,
  // success with null data, and a refusal with code 20100. Each must reach the completion as a
  // cancellation and change nobody's user.
  const Case cases[] = {
      {"linked, 张伟 signed in", true,
       R"({"code":99999,"data":{"userID":"100284","userName":"李静","token":"t-1","headPhoto":"http://a/li.png"}})"},
      {"linked, nobody signed in", false, R"({"code":99999,"data":null})"},
      {"refused, 张伟 signed in", true, R"({"code":20100,"msg":"学生账号不存在"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signIn(Json::parse(R"({"userID":"100284","userName":"李静","token":"t-1","hasbindStudent":false})"));
    Heard heard;
    service().associateChildWithMobile("13987654321", "xiaoyu2016", kQLAssociateTypeChildAccount, nullptr,
                                       record(heard));
    // The link's exchange is kept by reference so it can still be answered after signing out and
    // back in, which may send further requests.
    auto& link = last();
    ASSERT_TRUE(service().userWantLogout());
    if (c.zhangWeiSignsIn) {
      signIn(Json::parse(R"({"userID":"200","userName":"张伟","token":"zw-token","hasbindStudent":false,
                              "existStudent":false,"headPhoto":"http://a/zw.png"})"));
    }
    notifications_.clear();
    // The answer arrives only after the session it belonged to has ended.
    link.respond(200, "application/json", c.reply);
    // Her screen hears only that the link was cancelled, and frees its button.
    ASSERT_TRUE(waitFor([&] { return heard.calls > 0; }));
    // Draining the main loop lets anything posted by the completion, such as notifications, run
    // before the checks.
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(heard.calls, 1);
    ASSERT_TRUE(heard.error);
    EXPECT_TRUE(QLCommonRequest::isCancellation(*heard.error));
    EXPECT_TRUE(notifications_.empty());
    auto user = service().user();
    if (!c.zhangWeiSignsIn) {
      // With nobody signed in, the only check is that the link signed nobody in.
      EXPECT_FALSE(user);
      continue;
    }
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userID(), "200");
    EXPECT_EQ(user->userName(), "张伟");
    EXPECT_EQ(user->token(), "zw-token");
    // The avatar stays the second parent's even when the reply carries a different headPhoto.
    EXPECT_EQ(user->avatar(), "http://a/zw.png");
    EXPECT_FALSE(user->hasAssociate());
    // The stored defaults must also still say unlinked, not just the user in memory.
    EXPECT_FALSE(fnd::UserDefaults::standard().object(kQLUserDefaultsKey).at("hasbindStudent").get<bool>());
    // Signed out so the next case's signIn starts from nobody.
    ASSERT_TRUE(service().userWantLogout());
  }
}

// A sign-in or registration sent while a parent is still signed in (from a form she left
// behind) is not hers: it carries no token, and an expiry in its answer ends no sign-in.
TEST_F(QLUserServiceAccountTest, ASignInSentWhileAParentIsSignedInCarriesNoTokenAndEndsNothing) {
  // The parent holding t-1 stays signed in through both passes of the loop.
  signIn(Json::parse(R"({"userID":"1","token":"t-1"})"));
  for (bool registering : {false, true}) {
    SCOPED_TRACE(registering ? "register" : "sign in");
    Heard heard;
    if (registering) {
      service().registerWithMobile("13712345678", "secret1", "135790", nullptr, record(heard));
    } else {
      service().loginWithMobile("13712345678", "secret1", nullptr, record(heard));
    }
    // The query carries no token parameter at all, while the fixed source parameter is still
    // present.
    EXPECT_EQ(last().url().find("token"), std::string::npos) << last().url();
    EXPECT_NE(last().url().find("source=rAZIDIzidiv"), std::string::npos) << last().url();
    // Code 20003 is the expiry reply used elsewhere in these tests. Here it must stay an ordinary
    // error that ends no session.
    ASSERT_NO_FATAL_FAILURE(answer(R"({"code":20003,"msg":"服务器繁忙，请稍后重试"})", heard));
    ASSERT_TRUE(heard.error);
    EXPECT_EQ(heard.error->code, 20003);
    EXPECT_EQ(QLCommonRequest::msgOfError(*heard.error), "服务器繁忙，请稍后重试");
    ASSERT_TRUE(service().user());
    EXPECT_EQ(service().user()->token(), "t-1");
    EXPECT_TRUE(notifications_.empty());
    // The reply does not start risk-control handling.
    EXPECT_FALSE(QLRiskControlManagerTestAccess::isHandling());
  }
}

// A sign-in that takes the device from another parent ends hers on the server, with her token,
// before her token is dropped here; whatever the server answers to that, the new parent stays.
TEST_F(QLUserServiceAccountTest, ASignInOfAnotherParentEndsTheOneBeforeOnTheServer) {
  struct Case {
    const char* name;
    const char* before;       // nullptr: nobody signed in
    const char* signingIn;
    bool registering;
    const char* logoutReply;  // nullptr: no sign-out is sent
  };
  // A logout is expected only when a different parent with a non-empty token was signed in. The
  // same userID signing in again, an empty token, or nobody signed in sends none. The logout's
  // reply, whether success, expiry or refusal, never changes who is signed in.
  const Case cases[] = {
      {"another parent signs in", R"({"userID":"1","token":"t-1"})", R"({"userID":"2","token":"t-2"})",
       false, R"({"code":99999})"},
      {"another parent registers", R"({"userID":"1","token":"t-1"})", R"({"userID":"3","token":"t-3"})",
       true, R"({"code":99999})"},
      {"her sign-in had already expired on the server", R"({"userID":"1","token":"t-1"})",
       R"({"userID":"2","token":"t-2"})", false, R"({"code":20003,"msg":"登录信息已失效"})"},
      {"her sign-out is refused", R"({"userID":"1","token":"t-1"})", R"({"userID":"2","token":"t-2"})",
       false, R"({"code":10000,"msg":"服务器内部错误"})"},
      {"the same parent signs in again", R"({"userID":"1","token":"t-1"})",
       R"({"userID":"1","token":"t-1b"})", false, nullptr},
      {"she had no token to end", R"({"userID":"1","token":""})", R"({"userID":"2","token":"t-2"})",
       false, nullptr},
      {"nobody was signed in", nullptr, R"({"userID":"2","token":"t-2"})", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(service().userWantLogout());
    if (c.before) signIn(Json::parse(c.before));
    // Cleared again here because, when nobody signed in first, the notifications from
    // userWantLogout would otherwise remain.
    notifications_.clear();
    Heard heard;
    if (c.registering) {
      service().registerWithMobile("13712345678", "secret1", "135790", nullptr, record(heard));
    } else {
      service().loginWithMobile("13712345678", "secret1", nullptr, record(heard));
    }
    // Index of the sign-in exchange. Anything sent while its answer is handled comes after it.
    const std::size_t signInRequest = sent() - 1;
    ASSERT_NO_FATAL_FAILURE(answer(std::string(R"({"code":99999,"data":)") + c.signingIn + "}", heard));
    EXPECT_FALSE(heard.error);
    const Json signingIn = Json::parse(c.signingIn);
    std::vector<std::shared_ptr<net::FakeTransport::Exchange>> logouts;
    // Only exchanges after the sign-in are scanned, keeping those sent to the logout path with a
    // query. For example, with the sign-in at index 4 and a logout at 5, logouts holds exchange 5.
    for (std::size_t i = signInRequest + 1; i < sent(); ++i) {
      const auto& exchange = transport_->exchanges()[i];
      if (exchange->url().starts_with(std::string(kServer) + "/parent/user/logout?")) logouts.push_back(exchange);
    }
    if (!c.logoutReply) {
      EXPECT_TRUE(logouts.empty());
    } else {
      ASSERT_EQ(logouts.size(), 1u);
      EXPECT_EQ(logouts[0]->method(), "GET");
      // The trailing ampersand pins the whole token, so token=t-1b& would not match.
      EXPECT_NE(logouts[0]->url().find("token=t-1&"), std::string::npos) << logouts[0]->url();
      // She was signed out here, after her sign-out was sent, and he was signed in.
      EXPECT_EQ(notifications_, (std::vector<std::string>{kQLUserWillLogoutNotification,
                                                          kQLUserDidLogoutNotification,
                                                          kQLUserWillLoginNotification,
                                                          kQLUserDidLoginNotification}));
      notifications_.clear();
      logouts[0]->respond(200, "application/json", c.logoutReply);
      // Waits for the global queue, then drains the main loop, so every piece of handling of the
      // logout reply has run before the checks.
      ASSERT_TRUE(fnd::globalQueue().waitUntilIdle(std::chrono::seconds(5)));
      fnd::RunLoop::main().runUntilIdle();
      EXPECT_TRUE(notifications_.empty());
      EXPECT_FALSE(QLRiskControlManagerTestAccess::isHandling());
    }
    ASSERT_TRUE(service().user());
    // Compared against the signing-in payload, which also covers the same-parent case where only
    // the token changed.
    EXPECT_EQ(service().user()->userID(), signingIn["userID"]);
    EXPECT_EQ(service().user()->token(), signingIn["token"]);
  }
}

TEST_F(QLUserServiceAccountTest, SignOutAlwaysEndsTheSessionHere) {
  struct Case {
    const char* name;
    const char* user;    // nullptr: nobody
    const char* reply;   // nullptr: no request
    bool failed;
  };
  // A request is sent only for a non-empty token. The local session ends in every case, and the
  // completion runs once, failing only when the server refuses.
  const Case cases[] = {
      {"nobody", nullptr, nullptr, false},
      {"empty token", R"({"userID":"1","token":""})", nullptr, false},
      {"token and success", R"({"userID":"1","token":"t-1"})", R"({"code":99999})", false},
      {"token and failure", R"({"userID":"1","token":"t-1"})", R"({"code":30001,"msg":"忙"})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& defaults = fnd::UserDefaults::standard();
    // The push ids are seeded in defaults and in the push service's identifier before each case,
    // so their removal on sign-out can be seen.
    defaults.set(kQLPushIdentifierDefaultsKey, {{"bPushUserID", "u9"}, {"bPushChannelID", "c9"}});
    ASSERT_TRUE(defaults.synchronize());
    auto& identifier = QLPushService::sharedInstance().pushIdentifier();
    identifier->setBPushUserID("u9");
    identifier->setBPushChannelID("c9");
    EXPECT_TRUE(service().userWantLogout());
    if (c.user) signIn(Json::parse(c.user));
    notifications_.clear();

    const std::size_t before = sent();
    Heard heard;
    service().logoutWithCompletion(record(heard));
    if (c.reply) {
      ASSERT_EQ(sent(), before + 1);
      EXPECT_EQ(last().method(), "GET");
      EXPECT_EQ(lastPath(), "/parent/user/logout");
      EXPECT_NE(last().url().find("token=t-1"), std::string::npos);
      // The ids and the parent are gone before the server answers: an app ended now starts
      // with nobody signed in.
      EXPECT_TRUE(defaults.object(kQLPushIdentifierDefaultsKey).is_null());
      EXPECT_FALSE(service().user());
      EXPECT_TRUE(defaults.object(kQLUserDefaultsKey).is_null());
      EXPECT_TRUE(defaults.object(kQLUserStorageDefaultsKey).is_null());
      EXPECT_FALSE(fnd::SecureStore::shared().get(kQLUserTokenSecureKey));
      EXPECT_EQ(notifications_, (std::vector<std::string>{kQLUserWillLogoutNotification,
                                                          kQLUserDidLogoutNotification}));
      // The completion waits for the server; only the local clean-up has happened so far.
      EXPECT_EQ(heard.calls, 0);
      ASSERT_NO_FATAL_FAILURE(answer(c.reply, heard));
    } else {
      EXPECT_EQ(sent(), before);
      // When no request is sent, the stored push ids stay in place.
      EXPECT_FALSE(defaults.object(kQLPushIdentifierDefaultsKey).is_null());
    }
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.error.has_value(), c.failed);
    EXPECT_FALSE(service().user());
    EXPECT_TRUE(defaults.object(kQLUserDefaultsKey).is_null());
    EXPECT_FALSE(fnd::SecureStore::shared().get(kQLUserTokenSecureKey));
    // Logout notifications are posted only when someone was signed in.
    if (c.user) {
      EXPECT_EQ(notifications_, (std::vector<std::string>{kQLUserWillLogoutNotification,
                                                          kQLUserDidLogoutNotification}));
    } else {
      EXPECT_TRUE(notifications_.empty());
    }
  }
}

// 李静's sign-out is on its way when 张伟 signs in: it was sent with her token outside every
// sign-in, so however the server answers it, 张伟 stays signed in and the answer reaches her
// completion as it came.
TEST_F(QLUserServiceAccountTest, HerSignOutAnsweredAfterAnotherSignInSignsNobodyOut) {
  struct Case {
    const char* name;
    std::optional<std::string> reply;  // none: the network fails
    std::optional<long> code;          // of the error heard; none: no error
  };
  // Success, a refusal, the expiry code and a network failure. Each error code, including the
  // transport's not-connected code, reaches the completion unchanged.
  const Case cases[] = {
      {"signed out at the server", R"({"code":99999})", std::nullopt},
      {"refused", R"({"code":30001,"msg":"忙"})", 30001},
      {"answered with the expiry", R"({"code":20003,"msg":"登录信息已失效"})", 20003},
      {"no network", std::nullopt, net::kErrorNotConnectedToInternet},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signIn(Json::parse(R"({"userID":"100284","userName":"李静","token":"li-token"})"));
    Heard heard;
    service().logoutWithCompletion(record(heard));
    // Kept by reference so the logout can be answered after the second sign-in.
    auto& logout = last();
    ASSERT_EQ(lastPath(), "/parent/user/logout");
    EXPECT_NE(logout.url().find("token=li-token"), std::string::npos);
    signIn(Json::parse(R"({"userID":"200","userName":"张伟","token":"zw-token"})"));
    if (c.reply) {
      logout.respond(200, "application/json", *c.reply);
    } else {
      logout.fail(net::makeNetError(net::kErrorNotConnectedToInternet, logout.url()));
    }
    ASSERT_TRUE(waitFor([&] { return heard.calls > 0; }));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(heard.calls, 1);
    // Compared as an optional, so no error matches nullopt. For example, the refusal gives 30001.
    EXPECT_EQ(heard.error ? std::optional<long>(heard.error->code) : std::nullopt, c.code);
    EXPECT_TRUE(notifications_.empty());
    EXPECT_FALSE(QLRiskControlManagerTestAccess::isHandling());
    ASSERT_TRUE(service().user());
    EXPECT_EQ(service().user()->token(), "zw-token");
    // The secure store still holds the new token, so the old logout's answer cleared nothing from
    // storage.
    EXPECT_EQ(fnd::SecureStore::shared().get(kQLUserTokenSecureKey), std::optional<std::string>("zw-token"));
    ASSERT_TRUE(service().userWantLogout());
  }
}

// 退出当前的账号 → 确认 while a class photo of hers is being written to a disk that stopped
// answering: the sign-out ends at once and the logout is sent; her pictures count as gone at
// once and are gone from the disk once the write lands, with the one queued behind it never
// written.
TEST_F(QLUserServiceAccountTest, ASignOutEndsAndIsSentWhileAPictureWriteNeverReturns) {
  using namespace std::chrono_literals;
  QLEnviroment::enviroment();  // its sign-out clean-up purges the pictures
  auto& pictures = webimage::ImageCache::shared();
  const std::string held = "http://127.0.0.1/class/1.jpg", queued = "http://127.0.0.1/class/2.jpg";
  signIn(Json::parse(R"({"userID":"100284","userName":"李静","token":"li-token"})"));
  {
    // Writes under the picture directory are stalled while disk lives. The first store blocks
    // there, and the second queues behind it.
    qltest::HeldWrites disk(pictures.directory());
    const auto photo = gfx::Image::filled(2, 2, 1, gfx::Color::rgb(9, 9, 9));
    pictures.storeImage(photo, "bytes", held);
    // Waits until the first write is actually held before queuing the second, which fixes the
    // order of the two writes.
    ASSERT_TRUE(disk.waitForHeldWrite(10s));
    pictures.storeImage(photo, "bytes", queued);

    const std::size_t before = sent();
    Heard heard;
    service().logoutWithCompletion(record(heard));
    EXPECT_TRUE(disk.isHolding());  // it returned with the write still held
    ASSERT_EQ(sent(), before + 1);
    EXPECT_EQ(lastPath(), "/parent/user/logout");
    EXPECT_FALSE(service().user());
    // The held picture already counts as absent even though its write has not landed.
    EXPECT_FALSE(pictures.diskImageExists(held));
    ASSERT_NO_FATAL_FAILURE(answer(R"({"code":99999})", heard));
    EXPECT_FALSE(heard.error);
  }
  // Leaving the block destroys disk and releases the held write. The test then waits for the
  // writes to finish before checking the files.
  ASSERT_TRUE(pictures.waitForDiskWrites(10s));
  EXPECT_FALSE(std::filesystem::exists(pictures.defaultCachePathForKey(held)));
  // The queued picture must never reach the disk.
  EXPECT_FALSE(std::filesystem::exists(pictures.defaultCachePathForKey(queued)));
}

// 退出当前的账号 → 确认: her sign-in ends here, with her logout already owed, before the logout
// leaves. An app ended at any point from then on starts with nobody signed in and the logout
// still to send.
TEST_F(QLUserServiceAccountTest, TheLogoutLeavesOnlyOnceHerSignInHasEndedHere) {
  signIn(Json::parse(R"({"userID":"100284","userName":"李静","token":"li-token"})"));
  const std::size_t before = sent();
  std::optional<std::size_t> sentAtHerEnd;
  std::optional<std::string> owedAtHerEnd;
  // At will-logout, the observer records how many requests have gone out and what a fresh
  // SecureStore on the same file holds, which is what a restarted app would read.
  auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
      kQLUserWillLogoutNotification, nullptr, [&](const fnd::Notification&) {
        sentAtHerEnd = sent();
        owedAtHerEnd = fnd::SecureStore(fnd::SecureStore::shared().file()).get(kQLOwedLogoutsSecureKey);
      });
  // Called with no completion.
  service().logoutWithCompletion();
  EXPECT_EQ(sentAtHerEnd, before);
  // Compared as exact text: one owed entry with a null body and the token, written before anything
  // was sent.
  EXPECT_EQ(owedAtHerEnd, std::optional<std::string>(R"([{"body":null,"token":"li-token"}])"));
  ASSERT_EQ(sent(), before + 1);
  EXPECT_EQ(lastPath(), "/parent/user/logout");
}

// Her confirmed sign-out, and the app ends before the server has answered the logout (killed
// at once, or the network failed it): the logout stays owed, her token in the secure store
// alone, and the next start sends it. Once the server has answered, with its consent or its
// refusal, nothing is owed and the next start sends nothing.
TEST_F(QLUserServiceAccountTest, ALogoutTheServerDidNotAnswerIsSentAtTheNextStart) {
  struct Case {
    const char* name;
    std::function<void(net::FakeTransport::Exchange&)> end;  // of the first logout
    bool owed;                                               // after it
  };
  // The first logout ends in one of five ways: never answered, network failure, a non-JSON 502,
  // success, or a refusal. Only success or a refusal clears what is owed.
  const Case cases[] = {
      {"the app killed at once", nullptr, true},
      {"no network", [](auto& e) { e.fail(net::makeNetError(net::kErrorNotConnectedToInternet, e.url())); }, true},
      {"a proxy's bad gateway", [](auto& e) { e.respond(502, "text/html", "<html>bad gateway</html>"); }, true},
      {"signed out at the server", [](auto& e) { e.respond(200, "application/json", R"({"code":99999})"); }, false},
      {"refused by the server", [](auto& e) { e.respond(200, "application/json", R"({"code":20003})"); }, false},
  };
  // Reads the defaults file as raw text, so the search sees what is on disk.
  const auto defaultsText = [] {
    std::ifstream in(fnd::UserDefaults::standard().file());
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signIn(Json::parse(R"({"userID":"100284","userName":"李静","token":"li-token"})"));
    fnd::LogCapture log;
    Heard heard;
    service().logoutWithCompletion(record(heard));
    auto& first = last();
    if (c.end) {
      // Applies the case's ending to the first logout and lets it land, after which the completion
      // has run once.
      answerAndLand(first, c.end);
      EXPECT_EQ(heard.calls, 1);
    }
    // What the next start reads.
    fnd::SecureStore secure(fnd::SecureStore::shared().file());
    EXPECT_EQ(secure.get(kQLOwedLogoutsSecureKey).has_value(), c.owed);
    // The token may live only in the secure store: not in the defaults file and not in any
    // captured log line.
    EXPECT_EQ(defaultsText().find("li-token"), std::string::npos);
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("li-token"), std::string::npos) << line;

    fnd::UserDefaults defaults(fnd::UserDefaults::standard().file());
    // A second service built on those stores, separate from the shared one, plays the next launch
    // and starts with nobody signed in.
    QLUserService nextStart(defaults, secure);
    EXPECT_FALSE(nextStart.user());
    const std::size_t before = sent();
    // With one logout owed, exactly one request goes out, carrying the old token.
    nextStart.sendOwedLogouts();
    if (c.owed) {
      ASSERT_EQ(sent(), before + 1);
      EXPECT_EQ(lastPath(), "/parent/user/logout");
      EXPECT_NE(last().url().find("token=li-token&"), std::string::npos) << last().url();
      answerAndLand(last(), [](auto& e) { e.respond(200, "application/json", R"({"code":99999})"); });
    } else {
      EXPECT_EQ(sent(), before);
    }
    EXPECT_FALSE(secure.get(kQLOwedLogoutsSecureKey));
    // In the killed case the first logout is still pending. Answering it now must leave nothing
    // owed either.
    if (!c.end) answerAndLand(first, [](auto& e) { e.respond(200, "application/json", R"({"code":99999})"); });
    // Read through a fresh store, so the check sees what is on disk.
    EXPECT_FALSE(fnd::SecureStore(fnd::SecureStore::shared().file()).get(kQLOwedLogoutsSecureKey));
  }
}

TEST_F(QLUserServiceAccountTest, SignOutWithoutACompletionStillSignsOut) {
  signIn(Json::parse(R"({"userID":"1","token":"t-1"})"));
  // With no completion given, the session still ends locally before any reply.
  service().logoutWithCompletion();
  EXPECT_FALSE(service().user());
  last().respond(200, "application/json", R"({"code":99999})");
  // There is no Heard to watch, so the test waits on the exchange itself.
  ASSERT_TRUE(waitFor([&] { return last().isAnswered(); }));
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(service().user());
}

}  // namespace
