/*
 * Drives the demo server end to end over real HTTP on the local host: signing of queries and
 * bodies, the request log and its masking, many clients at once, injected DemoFaults, the data
 * folder, loading on a thread of its own, and the state kept across runs through DemoServerState.
 * Every fixture builds a DemoServer with fixed salts and an echo handler, sends it targets exactly
 * as the app escapes and signs them, and reads the JSON envelope of each answer. The state tests
 * run servers one after another on one temporary folder, so the server before must be gone before
 * the next can take the folder's lock. Write failures and slow writes are brought in through
 * fnd::setAtomicWriteFaultForTesting, and every test that sets such a hook clears it again before
 * its assertions can end it early.
 */
#include "tools/demo-server/DemoServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd/AtomicFile.h"
#include "fnd/Clock.h"
#include "fnd/Digest.h"
#include "fnd/Log.h"
#include "QuillorBuildPaths.h"
#include "tools/demo-server/DemoFeed.h"
#include "tools/demo-server/DemoServerState.h"

namespace {

// The two salts differ, so a body signed with the query salt is refused; one of the POST cases
// below relies on that.
constexpr const char* kQuerySalt = "T3stSalt";
constexpr const char* kBodySalt = "B0dySa1t9";
// Expected on every JSON answer, refusals and failures included, not only on successes.
constexpr const char* kJsonType = "application/json; charset=utf-8";

// The common parameters as the app writes them: sorted by key, escaped.
const std::string kCommonQuery =
    "appName=DODorudo&appVersion=1.2.0&buildVersion=15&channel=App%20Store&deviceId=&"
    "deviceType=iPhone%206&deviceVersion=9.3&packageName=com.orvane.quillor.parent&"
    "platform=iOS&source=rAZIDIzidiv&version=120";

// Every key of these queries sorts before "vqparam", so the signature goes last.
std::string signedTarget(const std::string& path, const std::string& query,
                         const std::string& salt = kQuerySalt) {
  // The signature is the MD5 hex of the query text followed by the salt. The `true` argument gives
  // the form the server accepts: the "lower-case signature" case below signs with `false` and is
  // refused. The target keeps the query exactly as signed, so `query` must already be escaped and
  // sorted.
  return path + "?" + query + "&vqparam=" + fnd::md5Hex(query + salt, true);
}

// Each test gets a fresh server on a free port, with the salts fixed so the signatures built here
// check out, and a "/test/echo" handler that shows what the server decoded from a request.
class DemoServerTest : public ::testing::Test {
 protected:
  void SetUp() override { startServer(DemoServer::Options{}); }

  // Resets the old server before building the new one: on a state folder the old server holds the
  // folder's lock, and the new one could not claim it while that server lives. Whatever options
  // are passed, the salts are overwritten with the constants above.
  void startServer(DemoServer::Options options) {
    server.reset();
    options.settings.querySalt = kQuerySalt;
    options.settings.bodySalt = kBodySalt;
    server = std::make_unique<DemoServer>(std::move(options));
    // Echoes the method, the decoded "mobile" parameter and the parsed body, so a test can check
    // what the server made of escapes and signatures: "138%2012" comes back as "138 12".
    server->handle("/test/echo", [](const DemoRequest& request) {
      return DemoReply::ok({{"method", request.method},
                            {"mobile", request.param("mobile")},
                            {"body", request.body}});
    });
    // With no port given the server picks a free one; start() answers -1 when it cannot listen, as
    // the port-in-use test shows, hence the check.
    port = server->start();
    ASSERT_GT(port, 0);
  }

  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port);
    // The server must receive the very bytes that were signed; any change to the escaping on the
    // way would make the signature no longer fit.
    c.set_url_encode(false);  // the targets below are already escaped, as the app sends them
    return c;
  }

  httplib::Result get(const std::string& target) const { return client().Get(target); }
  httplib::Result post(const std::string& target, const std::string& body) const {
    return client().Post(target, body, "application/json");
  }

  // Parses without throwing: text that is not JSON becomes a discarded value, which the
  // malformed-answer test checks with is_discarded().
  static fnd::Json envelope(const httplib::Result& result) {
    return fnd::Json::parse(result->body, nullptr, false);
  }

  std::unique_ptr<DemoServer> server;
  int port = 0;
};

// The echoed body is null: a GET carries none.
TEST_F(DemoServerTest, AcceptsASignedGet) {
  // "mobile" and "token" take their sorted places among the common parameters.
  auto result = get(signedTarget(
      "/test/echo",
      "appName=DODorudo&appVersion=1.2.0&buildVersion=15&channel=App%20Store&deviceId=&"
      "deviceType=iPhone%206&deviceVersion=9.3&mobile=138%2012&packageName=com.orvane.quillor."
      "parent&platform=iOS&source=rAZIDIzidiv&token=abc&version=120"));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->get_header_value("Content-Type"), kJsonType);
  EXPECT_EQ(envelope(result),
            fnd::Json({{"code", 99999},
                       {"msg", "success"},
                       {"data", {{"method", "GET"}, {"mobile", "138 12"}, {"body", nullptr}}}}));
}

// The server must find the "vqparam" entry at the end, at the start or between two fields, take it
// out together with its comma, and check the signature against what is left. In the "first" case
// the body reads {"vqparam":"…","actionType":…}, while the signed text is {"actionType":…}.
TEST_F(DemoServerTest, AcceptsASignedPostWhereverTheWriterPutTheSignature) {
  const std::string target = signedTarget("/test/echo", kCommonQuery);
  struct Case {
    const char* name;
    std::string signedText;
    std::string before;  // the sent body is before + signature entry + after
    std::string after;
  };
  const Case cases[] = {
      {"last", R"({"mobile":"13812345678","userType":"parent"})",
       R"({"mobile":"13812345678","userType":"parent",)", "}"},
      {"first", R"({"actionType":"register","mobile":"13812345678"})", "{",
       R"(,"actionType":"register","mobile":"13812345678"})"},
      {"between", R"({"a":"x","z":"y"})", R"({"a":"x",)", R"(,"z":"y"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The entry is written exactly as the app writes it, with no spaces; the spaced-out POST case
    // below shows that this form is required.
    const std::string entry = "\"vqparam\":\"" + fnd::md5Hex(c.signedText + kBodySalt, true) + "\"";
    std::string body = c.before + entry + c.after;
    auto result = post(target, body);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    auto reply = envelope(result);
    EXPECT_EQ(reply["code"], 99999) << result->body;
    EXPECT_EQ(reply["data"]["method"], "POST");
    // The handler sees the body as sent, signature entry included.
    EXPECT_EQ(reply["data"]["body"], fnd::Json::parse(body));
  }
}

// Every refusal is still HTTP 200 with a JSON envelope holding a non-empty message and no "data".
// The signature problems expect 10002, while a broken escape or a missing common parameter expects
// 10003.
TEST_F(DemoServerTest, RefusesBadlySignedGets) {
  struct Case {
    const char* name;
    std::string target;
    int code;
  };
  const std::string unsorted =
      "appVersion=1.2.0&appName=DODorudo&buildVersion=15&channel=App%20Store&deviceId=&"
      "deviceType=iPhone%206&deviceVersion=9.3&packageName=com.orvane.quillor.parent&"
      "platform=iOS&source=rAZIDIzidiv&version=120";
  std::string tampered = signedTarget("/test/echo", kCommonQuery);
  // Only the final "version=120" matches, since "appVersion=1.2.0" and "deviceVersion=9.3" differ
  // from it; its 11 characters become "version=130" after signing, so the signed text no longer
  // fits.
  tampered.replace(tampered.find("version=120"), 11, "version=130");
  std::string lowerCase =
      "/test/echo?" + kCommonQuery + "&vqparam=" + fnd::md5Hex(kCommonQuery + kQuerySalt, false);
  const std::string noDeviceType =
      "appName=DODorudo&appVersion=1.2.0&buildVersion=15&channel=App%20Store&deviceId=&"
      "deviceVersion=9.3&packageName=com.orvane.quillor.parent&platform=iOS&"
      "source=rAZIDIzidiv&version=120";
  // The "unsorted" case is signed over its own text, so what is refused is the order of the pairs
  // and not a wrong digest.
  const Case cases[] = {
      {"wrong salt", signedTarget("/test/echo", kCommonQuery, "WrongSlt"), 10002},
      {"no vqparam", "/test/echo?" + kCommonQuery, 10002},
      {"empty vqparam", "/test/echo?" + kCommonQuery + "&vqparam=", 10002},
      {"no query at all", "/test/echo", 10002},
      {"unsorted pairs, signed as sent", signedTarget("/test/echo", unsorted), 10002},
      {"value changed after signing", tampered, 10002},
      {"lower-case signature", lowerCase, 10002},
      {"two signatures", signedTarget("/test/echo", kCommonQuery) + "&vqparam=0", 10002},
      {"broken escape", signedTarget("/test/echo", kCommonQuery + "&zz=%G1"), 10003},
      {"common parameter missing", signedTarget("/test/echo", noDeviceType), 10003},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = get(c.target);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), kJsonType);
    auto reply = envelope(result);
    EXPECT_EQ(reply["code"], c.code);
    EXPECT_TRUE(reply["msg"].is_string() && !reply["msg"].get<std::string>().empty());
    EXPECT_FALSE(reply.contains("data"));
  }
}

// The same for POST bodies: the body carries its own signature, made with the body salt, and the
// query must still be signed as well.
TEST_F(DemoServerTest, RefusesBadlySignedPosts) {
  const std::string target = signedTarget("/test/echo", kCommonQuery);
  const std::string signedText = R"({"mobile":"13812345678","password":"quillor123"})";
  auto bodyWith = [&](const std::string& signature) {
    return R"({"mobile":"13812345678","password":"quillor123","vqparam":")" + signature + "\"}";
  };
  const std::string good = fnd::md5Hex(signedText + kBodySalt, true);
  std::string tampered = bodyWith(good);
  // Alters the password's value after signing, so the body no longer fits its signature.
  tampered.replace(tampered.find("quillor123"), 10, "quillor124");
  struct Case {
    const char* name;
    std::string target;
    std::string body;
    int code;
  };
  const Case cases[] = {
      {"tampered body", target, tampered, 10002},
      {"body signed with the query salt", target,
       bodyWith(fnd::md5Hex(signedText + kQuerySalt, true)), 10002},
      {"body without vqparam", target, signedText, 10002},
      {"signature entry spaced out", target,
       R"({"mobile":"13812345678","password":"quillor123", "vqparam":")" + good + "\"}", 10002},
      {"signature not a text", target, R"({"mobile":"13812345678","vqparam":12})", 10002},
      {"good body, unsigned query", "/test/echo?" + kCommonQuery, bodyWith(good), 10002},
      {"body not JSON", target, "mobile=13812345678", 10003},
      {"body a JSON array", target, "[1,2]", 10003},
      {"empty body", target, "", 10003},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = post(c.target, c.body);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(envelope(result)["code"], c.code) << result->body;
  }
  // The good body itself passes, so the cases above fail for their own reason.
  auto result = post(target, bodyWith(good));
  ASSERT_TRUE(result);
  EXPECT_EQ(envelope(result)["code"], 99999);
}

// The request log keeps every request in the order it came, whether signed, unsigned or to an
// unknown path, with the values of secret keys replaced by "***".
TEST_F(DemoServerTest, LogsEveryRequestInOrderWithSecretsMasked) {
  // The empty "vcode" is logged as it came, an empty text; the token is masked.
  const std::string query = "appName=DODorudo&token=abc&vcode=&version=120";
  const std::string signedText =
      R"({"code":"123456","mobile":"13812345678","newPassword":"n3w","password":"quillor123"})";
  const std::string body = signedText.substr(0, signedText.size() - 1) + R"(,"vqparam":")" +
                           fnd::md5Hex(signedText + kBodySalt, true) + "\"}";
  ASSERT_TRUE(get(signedTarget("/test/echo", query)));
  ASSERT_TRUE(post(signedTarget("/test/echo", kCommonQuery), body));
  ASSERT_TRUE(get("/parent/unsigned?a=1"));

  const auto log = server->requestLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].method, "GET");
  EXPECT_EQ(log[0].path, "/test/echo");
  EXPECT_EQ(log[0].query, (fnd::Json{{"appName", "DODorudo"},
                                     {"token", "***"},
                                     {"vcode", ""},
                                     {"version", "120"},
                                     {"vqparam", fnd::md5Hex(query + kQuerySalt, true)}}));
  EXPECT_TRUE(log[0].body.is_null());
  EXPECT_EQ(log[1].method, "POST");
  // In the body the code and both passwords are masked, while the mobile and the signature entry
  // stay as sent.
  EXPECT_EQ(log[1].body, (fnd::Json{{"code", "***"},
                                    {"mobile", "13812345678"},
                                    {"newPassword", "***"},
                                    {"password", "***"},
                                    {"vqparam", fnd::md5Hex(signedText + kBodySalt, true)}}));
  // Even an unsigned request to a path with no handler is logged, with a null body.
  EXPECT_EQ(log[2], (DemoServer::LoggedRequest{"GET", "/parent/unsigned", {{"a", "1"}}, nullptr}));

  server->clearRequestLog();
  EXPECT_TRUE(server->requestLog().empty());
}

// 64 clients at once, each sending its requests one after another on a connection of its
// own: the listen backlog holds every connection the server has not taken yet, so every
// request is answered. A connection the backlog turns away is dropped, and waits for its SYN
// to be sent again a second later, or is reset: a connect's time-out under a second makes
// either a failure.
TEST_F(DemoServerTest, SixtyFourClientsAtOnceAreAllAnswered) {
  // 64 × 40 = 2560 requests, each from a client made for it, so each opens a connection of its
  // own.
  constexpr int kClients = 64;
  constexpr int kRequestsEach = 40;
  const std::string target = signedTarget("/test/echo", kCommonQuery);
  // The threads wait on one shared future so that all of them start sending at the same moment,
  // not one after another as they are made.
  std::promise<void> go;
  const std::shared_future<void> started = go.get_future().share();
  std::atomic<int> answered{0};
  std::mutex mutex;
  std::map<std::string, int> failures;  // by the client's error
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&] {
      started.wait();
      for (int r = 0; r < kRequestsEach; ++r) {
        httplib::Client c = client();
        // Under a second, so that a SYN dropped by a full backlog, which is sent again after about
        // a second, shows up as a failure and is not hidden by the retry.
        c.set_connection_timeout(std::chrono::milliseconds(900));
        auto result = c.Get(target);
        if (result && result->status == 200) {
          ++answered;
        } else {
          std::lock_guard lock(mutex);
          // Failures are counted by kind (an HTTP status or the httplib error), so a failed run
          // shows what went wrong and how often.
          ++failures[result ? "HTTP " + std::to_string(result->status) : httplib::to_string(result.error())];
        }
      }
    });
  }
  go.set_value();
  for (auto& thread : clients) thread.join();
  EXPECT_EQ(answered, kClients * kRequestsEach);
  EXPECT_TRUE(failures.empty()) << fnd::Json(failures).dump();
}

// An unknown path is answered with HTTP 404 and still with a JSON envelope, code 10004.
TEST_F(DemoServerTest, AnswersAnUnknownPathWithNotFound) {
  auto result = get(signedTarget("/parent/no/such/path", kCommonQuery));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 404);
  EXPECT_EQ(result->get_header_value("Content-Type"), kJsonType);
  EXPECT_EQ(envelope(result)["code"], 10004);
}

// An exception from a handler does not reach the connection: it becomes HTTP 500 with code 10000.
TEST_F(DemoServerTest, AnswersAFailingHandlerWithAnInternalError) {
  server->handle("/test/throws",
                 [](const DemoRequest&) -> DemoReply { throw std::runtime_error("boom"); });
  auto result = get(signedTarget("/test/throws", kCommonQuery));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 500);
  EXPECT_EQ(envelope(result)["code"], 10000);
}

// A second server cannot take a port already in use, and a running server refuses a second start;
// both give -1. After stop() nothing answers, and start() again picks a new port, which baseURL()
// follows.
TEST_F(DemoServerTest, StartsAgainAfterStopAndReportsAPortInUse) {
  DemoServer::Options options;
  options.settings.querySalt = kQuerySalt;
  options.settings.bodySalt = kBodySalt;
  DemoServer second(options);
  EXPECT_EQ(second.start(port), -1);
  EXPECT_EQ(server->start(), -1);  // already serving

  server->stop();
  EXPECT_FALSE(get(signedTarget("/test/echo", kCommonQuery)));
  port = server->start();
  ASSERT_GT(port, 0);
  EXPECT_EQ(server->baseURL(), "http://127.0.0.1:" + std::to_string(port));
  auto result = get(signedTarget("/test/echo", kCommonQuery));
  ASSERT_TRUE(result);
  EXPECT_EQ(envelope(result)["code"], 99999);
}

// --- Faults -------------------------------------------------------------------------------

TEST_F(DemoServerTest, SlowFaultAnswersOnlyAfterItsDelay) {
  const std::string target = signedTarget("/test/echo", kCommonQuery);
  // Every answer on the path is held for 0.4 s.
  server->setFault("/test/echo", DemoFault::slow(fnd::Seconds(0.4)));

  auto impatient = client();
  // 50 ms is well short of the 0.4 s delay, so the client gives up reading, which httplib reports
  // as Error::Read.
  impatient.set_read_timeout(std::chrono::milliseconds(50));
  auto cut = impatient.Get(target);
  EXPECT_FALSE(cut);
  EXPECT_EQ(cut.error(), httplib::Error::Read);

  auto patient = client();
  patient.set_read_timeout(std::chrono::seconds(30));
  auto answered = patient.Get(target);
  ASSERT_TRUE(answered);
  EXPECT_EQ(envelope(answered)["code"], 99999);
}

TEST_F(DemoServerTest, CodeFaultAnswersThatCodeToAValidRequest) {
  // A valid request is answered with this code and message in place of what the handler would
  // give, and without "data".
  server->setFault("/test/echo", DemoFault::code(20003, "登录信息已失效，需重新登录"));
  auto result = get(signedTarget("/test/echo", kCommonQuery));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(envelope(result), fnd::Json({{"code", 20003}, {"msg", "登录信息已失效，需重新登录"}}));

  // A request that fails its checks is still refused as such.
  auto unsigned_ = get("/test/echo?" + kCommonQuery);
  ASSERT_TRUE(unsigned_);
  EXPECT_EQ(envelope(unsigned_)["code"], 10002);
}

TEST_F(DemoServerTest, MalformedFaultAnswersTextThatIsNotJson) {
  // The body is not JSON, yet the answer keeps status 200 and the JSON content type, as a broken
  // reply from a real server would.
  server->setFault("/test/echo", DemoFault::malformed());
  auto result = get(signedTarget("/test/echo", kCommonQuery));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->get_header_value("Content-Type"), kJsonType);
  EXPECT_FALSE(result->body.empty());
  EXPECT_TRUE(envelope(result).is_discarded());
}

TEST_F(DemoServerTest, DropFaultClosesTheConnectionWithoutAnAnswer) {
  // The connection is closed with nothing written, so the client fails reading.
  server->setFault("/test/echo", DemoFault::drop());
  auto result = get(signedTarget("/test/echo", kCommonQuery));
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error(), httplib::Error::Read);

  // The server itself goes on serving.
  server->clearFault("/test/echo");
  auto next = get(signedTarget("/test/echo", kCommonQuery));
  ASSERT_TRUE(next);
  EXPECT_EQ(envelope(next)["code"], 99999);
}

TEST_F(DemoServerTest, StatusFaultSendsAValidEnvelopeWithThatStatus) {
  // Only the HTTP status changes: the envelope is the handler's own, code and data included.
  server->setFault("/parent/app/config", DemoFault::status(503));
  auto result = get(signedTarget("/parent/app/config", kCommonQuery));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 503);
  EXPECT_EQ(result->get_header_value("Content-Type"), kJsonType);
  auto reply = envelope(result);
  EXPECT_EQ(reply["code"], 99999);
  EXPECT_TRUE(reply["data"].is_object());
}

TEST_F(DemoServerTest, FaultsGivenAtConstructionApplyToTheirPathOnly) {
  DemoServer::Options options;
  // Faults may be given in Options, keyed by path; a code given without a message uses
  // DemoFault::kDefaultMessage.
  options.faults.emplace("/parent/app/version", DemoFault::code(10005));
  startServer(std::move(options));

  auto faulty = get(signedTarget("/parent/app/version", kCommonQuery));
  ASSERT_TRUE(faulty);
  EXPECT_EQ(envelope(faulty), fnd::Json({{"code", 10005}, {"msg", DemoFault::kDefaultMessage}}));

  auto other = get(signedTarget("/parent/app/config", kCommonQuery));
  ASSERT_TRUE(other);
  EXPECT_EQ(envelope(other)["code"], 99999);
}

// An SMS goes to the listener with the full number and text, and to the log with the number masked
// to its first three and last four digits, while the code stays readable there.
TEST_F(DemoServerTest, WritesSmsToTheLogAndHandsThemToTheListener) {
  std::vector<std::pair<std::string, std::string>> delivered;
  server->setSmsListener([&](const std::string& mobile, const std::string& text) {
    delivered.emplace_back(mobile, text);
  });
  fnd::LogCapture log;
  server->sendSms("13812345678", "您的验证码是 482913，5分钟内有效");

  EXPECT_EQ(delivered, (std::vector<std::pair<std::string, std::string>>{
                           {"13812345678", "您的验证码是 482913，5分钟内有效"}}));
  ASSERT_EQ(log.lines().size(), 1u);
  // The log masks the number; the code is what a developer reads there.
  EXPECT_NE(log.lines()[0].find("138****5678"), std::string::npos);
  EXPECT_NE(log.lines()[0].find("482913"), std::string::npos);
}

// --- Password change and feedback --------------------------------------------------------

// The common query of the demo parent 李静 signed in with her seeded token, with `extra`
// (already escaped, sorting between "deviceVersion" and "packageName") in its place.
std::string liJingQuery(const std::string& extra = "") {
  // Keys sort "deviceVersion" < extra < "packageName", and "token" falls between "source" and
  // "version", so the query stays in the sorted order that signedTarget() expects.
  return "appName=DODorudo&appVersion=1.2.0&buildVersion=15&channel=App%20Store&deviceId=&"
         "deviceType=iPhone%206&deviceVersion=9.3&" + extra +
         "packageName=com.orvane.quillor.parent&platform=iOS&source=rAZIDIzidiv&"
         "token=demo-7f3a9c2e41b84d6f&version=120";
}

// The query's pairs sort "password" after "packageName": it goes in by hand.
std::string passwordChangeTarget(const std::string& password, const std::string& newPassword) {
  // "newPassword" starts with "n", so it falls between "deviceVersion" and "packageName" where
  // liJingQuery() puts it.
  std::string query = liJingQuery("newPassword=" + newPassword + "&");
  const std::string before = "platform=";
  // "password" sorts after "packageName" ("pac" < "pas") and before "platform" ("pas" < "pla"), so
  // it goes in just before "platform=".
  query.insert(query.find(before), "password=" + password + "&");
  return signedTarget("/parent/user/modify-password", query);
}

// A wrong old password expects 20110 and changes nothing; the right one changes the password and
// keeps the sign-in, whose token comes back in the answer. Both tries must leave the passwords out
// of the log lines and the request log.
TEST_F(DemoServerTest, PasswordChangeAnswersTheUserAndKeepsBothPasswordsOutOfEveryLog) {
  fnd::LogCapture log;
  auto wrong = get(passwordChangeTarget("quillor12", "n3wpass1"));
  auto changed = get(passwordChangeTarget("quillor123", "n3wpass1"));
  ASSERT_TRUE(wrong && changed);
  EXPECT_EQ(envelope(wrong), (fnd::Json{{"code", 20110}, {"msg", "原密码错误"}}));
  auto reply = envelope(changed);
  EXPECT_EQ(reply["code"], 99999);
  EXPECT_EQ(reply["data"]["userName"], "李静");
  EXPECT_EQ(reply["data"]["token"], "demo-7f3a9c2e41b84d6f");

  for (const auto& line : log.lines()) {
    // The wrong old password is the right one less its last character, so this one search covers
    // both.
    EXPECT_EQ(line.find("quillor12"), std::string::npos) << line;
    EXPECT_EQ(line.find("n3wpass1"), std::string::npos) << line;
  }
  // One line per request and nothing else, in the form method, path, "->", HTTP status.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1], "[demo-server] GET /parent/user/modify-password -> HTTP 200");
  const auto requests = server->requestLog();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].query["password"], "***");
  EXPECT_EQ(requests[1].query["newPassword"], "***");
}

// The limit counts characters and not bytes: 120 of "字" take 360 bytes in UTF-8 and are kept,
// while 121 characters are refused with the length message.
TEST_F(DemoServerTest, FeedbackKeepsMessagesOfOneTo120Characters) {
  auto feedback = [&](const fnd::Json& message) {
    const std::string signedText = fnd::Json{{"message", message}}.dump();
    const std::string body = signedText.substr(0, signedText.size() - 1) + R"(,"vqparam":")" +
                             fnd::md5Hex(signedText + kBodySalt, true) + "\"}";
    return envelope(post(signedTarget("/parent/user/feedback", liJingQuery()), body));
  };
  std::string longest;
  for (int i = 0; i < 120; ++i) longest += "字";
  const fnd::Json refused{{"code", 10003}, {"msg", "反馈内容应为1到120个字"}};
  EXPECT_EQ(feedback(""), refused);
  EXPECT_EQ(feedback(longest + "a"), refused);
  // A message that is not text is refused with the general parameter message, not the length one.
  EXPECT_EQ(feedback(7), (fnd::Json{{"code", 10003}, {"msg", "参数错误"}}));
  EXPECT_EQ(feedback("a")["code"], 99999);
  EXPECT_EQ(feedback(longest)["code"], 99999);
  // Only the accepted messages are kept, in order, each with the sender's mobile.
  EXPECT_EQ(server->feedback().messages(),
            (std::vector<DemoFeedback::Message>{{"13812345678", "a"}, {"13812345678", longest}}));
}

// --- App configuration and version ----------------------------------------------------------

fnd::Json shippedData(const std::string& file) {
  // The default server serves the data shipped in the source tree, which this reads from the
  // source folder that the build names.
  std::ifstream in(std::string(QUILLOR_TEST_SOURCE_DIR) + "/tools/demo-server/data/" + file);
  return fnd::Json::parse(in);
}

TEST_F(DemoServerTest, ServesTheAppConfigurationFromTheDemoData) {
  auto result = get(signedTarget("/parent/app/config", kCommonQuery));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->get_header_value("Content-Type"), kJsonType);
  auto reply = envelope(result);
  EXPECT_EQ(reply["code"], 99999);
  EXPECT_EQ(reply["data"], shippedData("app-config.json"));
  EXPECT_TRUE(reply["data"]["isDisplayLearningCenter"].is_boolean());
}

TEST_F(DemoServerTest, ServesTheVersionInfoFromTheDemoData) {
  auto result = get(signedTarget("/parent/app/version", kCommonQuery));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  auto reply = envelope(result);
  EXPECT_EQ(reply["code"], 99999);
  const auto& data = reply["data"];
  EXPECT_EQ(data, shippedData("app-version.json"));
  EXPECT_TRUE(data["type"].is_number_integer());
  EXPECT_TRUE(data["downloadUrl"].is_string());
  EXPECT_TRUE(data["newFeature"].is_string());
}

// Tests on a data folder of their own: SetUp starts no server, so each test writes its files first
// and only then starts one.
class DemoServerDataTest : public DemoServerTest {
 protected:
  void SetUp() override {}  // each test starts its server on the folder it wrote
  void write(const std::string& name, const std::string& text) {
    // The stream is a temporary closed at the end of the statement, so the file is complete before
    // any server reads it.
    std::ofstream(folder / name) << text;
  }
  qltest::TemporaryFolder data_;
  std::filesystem::path folder = data_.path();
};

TEST_F(DemoServerDataTest, ServesWhateverTheDataFolderHolds) {
  write("app-config.json", R"({"isDisplayLearningCenter": false})");
  write("app-version.json",
        R"({"type": 2, "downloadUrl": "https://x.example/d", "newFeature": "必须更新"})");
  DemoServer::Options options;
  options.dataFolder = folder;
  startServer(std::move(options));

  auto config = get(signedTarget("/parent/app/config", kCommonQuery));
  ASSERT_TRUE(config);
  EXPECT_EQ(envelope(config), fnd::Json({{"code", 99999},
                                         {"msg", "success"},
                                         {"data", {{"isDisplayLearningCenter", false}}}}));
  auto version = get(signedTarget("/parent/app/version", kCommonQuery));
  ASSERT_TRUE(version);
  EXPECT_EQ(
      envelope(version)["data"],
      fnd::Json({{"type", 2}, {"downloadUrl", "https://x.example/d"}, {"newFeature", "必须更新"}}));
}

// A text in "learning-pages.json" replaces the built-in page of that name; a value that is not a
// text, as 7 is here, leaves the built-in page in its place.
TEST_F(DemoServerDataTest, ALearningPageOfTheDataFolderReplacesTheBuiltInOne) {
  write("learning-pages.json", R"({"plan": "<p>自带的页面</p>", "member": 7})");
  DemoServer::Options options;
  options.dataFolder = folder;
  startServer(std::move(options));

  auto own = get("/learning/pages/plan.html");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->status, 200);
  EXPECT_EQ(own->body, "<p>自带的页面</p>");
  // Not a text: the built-in page stays.
  auto builtIn = get("/learning/pages/member.html");
  ASSERT_TRUE(builtIn);
  EXPECT_NE(builtIn->body.find("家长会员服务"), std::string::npos);
}

// With "app-version.json" missing the server still starts; only the path that needs that file
// fails, with HTTP 500 and code 10000.
TEST_F(DemoServerDataTest, AnswersAnInternalErrorWhenAPathsDataIsMissing) {
  write("app-config.json", R"({"isDisplayLearningCenter": true})");
  DemoServer::Options options;
  options.dataFolder = folder;
  startServer(std::move(options));

  auto result = get(signedTarget("/parent/app/version", kCommonQuery));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 500);
  EXPECT_EQ(envelope(result)["code"], 10000);
}

// Data that is not JSON, or a data folder that does not exist, makes the constructor throw, so no
// server starts.
TEST_F(DemoServerDataTest, RefusesToStartOnBrokenData) {
  write("app-config.json", R"({"isDisplayLearningCenter": tru)");
  DemoServer::Options options;
  options.dataFolder = folder;
  EXPECT_THROW(DemoServer{options}, std::runtime_error);

  options.dataFolder = folder / "missing";
  EXPECT_THROW(DemoServer{options}, std::runtime_error);
}

// The video is served whole or by byte range. In an MP4 the first four bytes hold a box's size and
// the next four its type, so bytes 4–11 are 8 bytes that start with "ftyp".
TEST_F(DemoServerTest, ServesTheDemoVideoWithByteRanges) {
  auto whole = get("/resources/video/lesson.mp4");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->get_header_value("Content-Type"), "video/mp4");
  // The index comes before the media, so a player starts without reading to the end.
  ASSERT_NE(whole->body.find("moov"), std::string::npos);
  EXPECT_LT(whole->body.find("moov"), whole->body.find("mdat"));
  EXPECT_NE(whole->body.find("第一课：20以内的进位加法"), std::string::npos);

  auto part = client().Get("/resources/video/lesson.mp4", {{"Range", "bytes=4-11"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  EXPECT_EQ(part->body.substr(0, 4), "ftyp");
  EXPECT_EQ(part->body.size(), 8u);
  // The total after the slash is the file's whole size, as taken from the full answer.
  EXPECT_EQ(part->get_header_value("Content-Range"),
            "bytes 4-11/" + std::to_string(whole->body.size()));

  auto playlist = get("/resources/video/hls/index.m3u8");
  ASSERT_TRUE(playlist);
  EXPECT_EQ(playlist->status, 200);
  EXPECT_EQ(playlist->get_header_value("Content-Type"), "application/vnd.apple.mpegurl");
  for (const char* segment : {"lesson0.ts", "lesson9.ts"}) {
    EXPECT_NE(playlist->body.find(segment), std::string::npos) << segment;
  }
  // 188 bytes (0–187) is one transport stream packet, whose first byte is 0x47.
  auto segment = client().Get("/resources/video/hls/lesson9.ts", {{"Range", "bytes=0-187"}});
  ASSERT_TRUE(segment);
  EXPECT_EQ(segment->status, 206);
  EXPECT_EQ(segment->body[0], 0x47);  // a transport stream's sync byte

  // A path that climbs out with "..", or names no file, is answered 404, not served.
  for (const char* outside : {"/resources/video/../data/account.json", "/resources/video/hls/..",
                              "/resources/video/missing.mp4"}) {
    auto refused = get(outside);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 404) << outside;
  }
}

}  // namespace

// Without faults, one feed picture answers 500 and one comes late; a fault given in Options for
// either replaces that behaviour with its own status.
TEST_F(DemoServerTest, OneFeedPictureFailsAndOneComesLateUnlessAFaultIsGivenForThem) {
  auto failing = get(DemoFeed::kFailingPicture);
  ASSERT_TRUE(failing);
  EXPECT_EQ(failing->status, 500);
  auto fine = get("/resources/feed/5060-750x500.jpg");
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->status, 200);
  EXPECT_EQ(fine->get_header_value("Content-Type"), "image/jpeg");

  // The slow picture keeps a client with a 1 s read time-out waiting past it.
  auto impatient = client();
  // One second and no microseconds, which the slow picture outlasts.
  impatient.set_read_timeout(1, 0);
  EXPECT_FALSE(impatient.Get(DemoFeed::kSlowPicture));

  DemoServer::Options options;
  options.faults.emplace(DemoFeed::kSlowPicture, DemoFault::status(404));
  options.faults.emplace(DemoFeed::kFailingPicture, DemoFault::status(503));
  startServer(std::move(options));
  auto chosen = get(DemoFeed::kSlowPicture);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->status, 404);
  auto failingAsChosen = get(DemoFeed::kFailingPicture);
  ASSERT_TRUE(failingAsChosen);
  EXPECT_EQ(failingAsChosen->status, 503);
}

// Servers that bind at once and read their data on a thread of their own.
class DemoServerLoadingTest : public DemoServerDataTest {
 protected:
  // startLoading() listens at once and reads the data on its own thread; it gives nullptr with the
  // reason in `error` when it cannot start, so that reason is printed on failure.
  void startLoading() {
    DemoServer::Options options;
    options.dataFolder = folder;
    options.settings.querySalt = kQuerySalt;
    options.settings.bodySalt = kBodySalt;
    std::string error;
    server = DemoServer::startLoading(std::move(options), error);
    ASSERT_TRUE(server) << error;
    port = server->port();
    ASSERT_GT(port, 0);
  }
  // Data that takes a while to read, so that what follows the start likely meets the
  // server still loading.
  void writeSlowData() {
    // 60000 small objects make the data slow to read. The tests pass whether or not a request
    // meets the server still loading; "likely" is all the size gives.
    std::ofstream out(folder / "padding.json");
    out << "[";
    for (int i = 0; i < 60000; ++i) out << (i ? "," : "") << R"({"name": "王小雨", "score": 98.5})";
    out << "]";
  }
};

// A request made while loading waits for the data and is answered from it; waitUntilLoaded() gives
// nullopt when loading worked, and data() then holds each file by its name without ".json".
TEST_F(DemoServerLoadingTest, ARequestMadeWhileLoadingWaitsAndIsAnswered) {
  write("app-config.json", R"({"isDisplayLearningCenter": false})");
  writeSlowData();
  startLoading();
  EXPECT_EQ(server->baseURL(), "http://127.0.0.1:" + std::to_string(port));

  auto config = get(signedTarget("/parent/app/config", kCommonQuery));
  ASSERT_TRUE(config);
  EXPECT_EQ(config->status, 200);
  EXPECT_EQ(envelope(config), fnd::Json({{"code", 99999},
                                         {"msg", "success"},
                                         {"data", {{"isDisplayLearningCenter", false}}}}));
  EXPECT_EQ(server->waitUntilLoaded(), std::nullopt);
  EXPECT_EQ(server->data().at("app-config"), fnd::Json({{"isDisplayLearningCenter", false}}));
}

// The demo's handlers are put in place when loading ends, yet one given before that, as here, is
// the one that answers.
TEST_F(DemoServerLoadingTest, AHandlerGivenWhileLoadingIsNotReplacedByTheDemos) {
  write("app-config.json", R"({"isDisplayLearningCenter": false})");
  writeSlowData();
  startLoading();
  server->handle("/parent/app/config", [](const DemoRequest&) { return DemoReply::ok({{"mine", 1}}); });

  auto config = get(signedTarget("/parent/app/config", kCommonQuery));
  ASSERT_TRUE(config);
  EXPECT_EQ(envelope(config)["data"], fnd::Json({{"mine", 1}}));
}

// Once loading has failed, every request, signed API call or plain resource alike, expects 503
// with code 10000. The reason names the file, and using the server's parts throws.
TEST_F(DemoServerLoadingTest, BrokenDataAnswersEveryRequestAndTellsWhy) {
  write("app-config.json", R"({"isDisplayLearningCenter": tru)");
  startLoading();

  for (const std::string target :
       {signedTarget("/parent/app/config", kCommonQuery), std::string("/resources/video/lesson.mp4")}) {
    auto result = get(target);
    ASSERT_TRUE(result) << target;
    EXPECT_EQ(result->status, 503) << target;
    EXPECT_EQ(envelope(result), fnd::Json({{"code", 10000}, {"msg", "服务器内部错误"}}))
        << target;
  }
  EXPECT_EQ(server->waitUntilLoaded(), "demo data " + (folder / "app-config.json").string() + ": not JSON");
  EXPECT_THROW(server->accounts(), std::runtime_error);
  EXPECT_THROW(server->setFault("/parent/app/config", DemoFault::drop()), std::runtime_error);
  // Requests answered while the data is broken are not entered in the request log.
  EXPECT_EQ(server->requestLog(), std::vector<DemoServer::LoggedRequest>{});
}

// stop() returns while the data is still being read and closes the port at once; the load still
// ends, without error.
TEST_F(DemoServerLoadingTest, StopWhileLoadingReturnsAndClosesThePort) {
  write("app-config.json", R"({"isDisplayLearningCenter": false})");
  writeSlowData();
  startLoading();
  server->stop();

  EXPECT_FALSE(get(signedTarget("/parent/app/config", kCommonQuery)));
  EXPECT_EQ(server->waitUntilLoaded(), std::nullopt);
  server.reset();
}

// --- State kept across runs ----------------------------------------------------------------

class DemoServerStateTest : public DemoServerTest {
 protected:
  // Every server in these tests keeps its state in `folder`, which the first one makes.
  void SetUp() override { startServer(optionsOnFolder()); }

  DemoServer::Options optionsOnFolder() const {
    DemoServer::Options options;
    options.settings.querySalt = kQuerySalt;
    options.settings.bodySalt = kBodySalt;
    options.stateFolder = folder;
    return options;
  }

  std::string stateText() const {
    std::ifstream in(folder / "state.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The names of the folder's entries but its lock and the uploaded files' folder.
  std::vector<std::string> files() const {
    // The lock and the uploaded files' folder are left out, so the list holds only the state file
    // and whatever was set aside.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name != DemoServerState::kLockFileName && name != "files") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  qltest::TemporaryFolder temporary_;
  // Made by the server that takes it.
  std::filesystem::path folder = temporary_ / "state";
};

// Each write takes 300 ms, so an answer sent before its write ended would reach the client before
// the file held the change. The copy is made after the answer came, while the first server still
// owns its folder, and the next server reads the copy.
TEST_F(DemoServerStateTest, AnAnsweredChangeIsAlreadySavedForAServerStartedNext) {
  // A slow disk: the answer must wait for the write rather than race it.
  fnd::setAtomicWriteFaultForTesting([](const std::filesystem::path&) -> fnd::OptionalError {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return std::nullopt;
  });
  auto changed = get(passwordChangeTarget("quillor123", "n3wpass1"));
  // The first server still runs and keeps its folder: a copy of what it saved before the
  // answer went out is what the next server reads.
  const std::filesystem::path copy = temporary_ / "copy";
  std::filesystem::create_directories(copy);
  std::filesystem::copy_file(folder / "state.json", copy / "state.json");
  DemoServer::Options onCopy = optionsOnFolder();
  onCopy.stateFolder = copy;
  DemoServer next(onCopy);
  fnd::setAtomicWriteFaultForTesting(nullptr);
  ASSERT_TRUE(changed);
  ASSERT_EQ(envelope(changed)["code"], 99999);
  // The old password fails and the new one works, so the copy holds the change; the seeded sign-in
  // outlives the change of password.
  EXPECT_EQ(next.accounts().login({{"mobile", "13812345678"}, {"password", "quillor123"}}).body,
            DemoReply::error(DemoAccounts::kWrongPassword, "密码错误").body);
  EXPECT_EQ(fnd::Json::parse(next.accounts().login({{"mobile", "13812345678"}, {"password", "n3wpass1"}}).body)["code"],
            99999);
  EXPECT_TRUE(next.accounts().userOfToken("demo-7f3a9c2e41b84d6f"));
}

// The parts are driven directly, not over HTTP. Resetting the server saves what is pending and
// frees the folder, and the next server must find sign-ins, links, likes and comments as they
// were, with no token or password readable in the file.
TEST_F(DemoServerStateTest, SignInsLinksCommentsAndLikesCarryOverWithNoSecretInTheClear) {
  DemoAccounts& accounts = server->accounts();
  const fnd::Json signedIn = fnd::Json::parse(
      accounts.login({{"mobile", "13812345678"}, {"password", "quillor123"}}).body)["data"];
  const std::string token = signedIn["token"];
  accounts.logout("demo-7f3a9c2e41b84d6f");
  const fnd::Json comment = fnd::Json::parse(server->feed()
                                                 .createComment(token, {{"fragment_id", "5060"},
                                                                        {"reply_id", "0"},
                                                                        {"message", "谢谢老师"}})
                                                 .body);
  ASSERT_EQ(comment["code"], 99999) << comment;
  ASSERT_EQ(fnd::Json::parse(server->feed().modifyLike(token, {{"fragment_id", "5060"}, {"status", "1"}}).body)["code"],
            99999);
  const fnd::Json before = fnd::Json::parse(server->feed().commentList(token, "5060", "0").body)["data"];
  // Saved, and the folder free for the next server.
  server.reset();

  const std::string saved = stateText();
  for (const std::string secret : {token, std::string("demo-7f3a9c2e41b84d6f"), std::string("quillor123")}) {
    EXPECT_EQ(saved.find(secret), std::string::npos) << secret;
  }
  // The file is readable and writable by its owner only.
  EXPECT_EQ(std::filesystem::status(folder / "state.json").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  DemoServer next(optionsOnFolder());
  next.start();
  auto user = next.accounts().userOfToken(token);
  ASSERT_TRUE(user);
  EXPECT_EQ((*user)["userName"], "李静");
  EXPECT_FALSE(next.accounts().userOfToken("demo-7f3a9c2e41b84d6f")) << "signed out on the first run";
  // The link to a child comes from the demo data and must survive the save as well.
  EXPECT_EQ(next.accounts().linkedPupilOfToken(token)->value("studentID", ""), "300912");
  EXPECT_TRUE(next.feed().isLikedBy("5060", "100284"));
  const fnd::Json after = fnd::Json::parse(next.feed().commentList(token, "5060", "0").body)["data"];
  ASSERT_EQ(after["list"].size(), before["list"].size());
  EXPECT_EQ(after["list"][0]["content"], "谢谢老师");
  EXPECT_EQ(after["list"][0]["replyID"], comment["data"]["replyID"]);
  EXPECT_EQ(after["list"][0]["addTime"], comment["data"]["addTime"]);
  // The seeded comments keep their age from the demo data.
  for (std::size_t i = 1; i < after["list"].size(); ++i) {
    EXPECT_EQ(after["list"][i]["replyID"], before["list"][i]["replyID"]);
    EXPECT_EQ(after["list"][i]["content"], before["list"][i]["content"]);
  }
}

// A state the server cannot use is moved aside, its contents intact, with one log line giving the
// reason; the demo data is served in its place. A sign-out then saves a whole new state beside
// what was set aside.
TEST_F(DemoServerStateTest, AStateThatCannotBeUsedIsSetAsideAndTheDemoDataServed) {
  server.reset();
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  // A state with no parents and `feed`.
  auto withFeed = [](const std::string& feed) {
    // An empty parents list and ids counting from 1, with `feed` spliced in as text.
    return R"({"version": 1, "accounts": {"parents": [], "signIns": {}, "nextId": 1}, "feed": )" + feed + "}";
  };
  // A feed whose one saved comment was added at `addTime`.
  auto withCommentAt = [](const std::string& addTime) {
    return R"({"statuses": {"5060": {"likes": [], "comments": [{"replyID": "9", "userID": "100284",)"
           R"( "fromUserName": "李静", "toUserName": "", "headPhoto": "", "content": "谢谢老师", "addTime": )" +
           addTime + R"(}]}}, "unread": {}, "nextId": 10})";
  };
  const Case cases[] = {
      {"cut short", R"({"version": 1, "accounts": {"parents": [)", "does not hold a JSON object"},
      {"parents not a list", R"({"version": 1, "accounts": {"parents": 5, "signIns": {}, "nextId": 1}, "feed": {}})",
       nullptr},
      {"another version", R"({"version": 7})", "(not of version 1)"},
      // Read as a long long, 1e19 would be undefined; held at the largest one, the next id
      // handed out would overflow.
      {"an account id counter past every id",
       R"({"version": 1, "accounts": {"parents": [], "signIns": {}, "nextId": 1e19},)"
       R"( "feed": {"statuses": {}, "unread": {}, "nextId": 1}})",
       "(an id counter out of range)"},
      {"a feed id counter past every id",
       R"({"version": 1, "accounts": {"parents": [], "signIns": {}, "nextId": 1},)"
       R"( "feed": {"statuses": {}, "unread": {}, "nextId": 1e19}})",
       "(an id counter out of range)"},
      {"a feed id counter with a fraction", withFeed(R"({"statuses": {}, "unread": {}, "nextId": 1.5})"),
       "(an id counter out of range)"},
      // 1e19 as a long long is undefined, as each saved number below would be if it were cast.
      {"an unread count past every count", withFeed(R"({"statuses": {}, "unread": {"100284": 1e19}, "nextId": 1})"),
       "(an unread count out of range)"},
      {"a negative unread count", withFeed(R"({"statuses": {}, "unread": {"100284": -1}, "nextId": 1})"),
       "(an unread count out of range)"},
      {"an unread count as text", withFeed(R"({"statuses": {}, "unread": {"100284": "3"}, "nextId": 1})"),
       "(an unread count out of range)"},
      {"unread counts not an object", withFeed(R"({"statuses": {}, "unread": [3], "nextId": 1})"),
       "(the unread counts are not an object)"},
      {"a comment's time past every time", withFeed(withCommentAt("1e19")), "(a comment's time out of range)"},
      {"a comment's time with a fraction", withFeed(withCommentAt("1767225600.5")), "(a comment's time out of range)"},
      // Would let anyone sign in as her with an empty password.
      {"a parent without a password",
       R"({"version": 1, "accounts": {"parents": [{"user": {"mobile": "13812345678"}, "passwordSalt": "",)"
       R"( "passwordHash": "", "children": []}], "signIns": {}, "nextId": 1},)"
       R"( "feed": {"statuses": {}, "unread": {}, "nextId": 1}})",
       "(a parent without a password)"},
  };
  for (const Case& c : cases) {
    // The folder is emptied for each case, so only this case's file can be set aside.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "state.json") << c.text;
    fnd::LogCapture log;
    {
      DemoServer next(optionsOnFolder());
      EXPECT_TRUE(next.accounts().userOfToken("demo-7f3a9c2e41b84d6f")) << c.name;
      const auto names = files();
      // Exactly one file, the one set aside; no state.json is written before a change is made.
      ASSERT_EQ(names.size(), 1u) << c.name;
      EXPECT_TRUE(names[0].starts_with("state.json.corrupt-")) << names[0];
      std::ifstream aside(folder / names[0]);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), c.text) << c.name;
      ASSERT_EQ(log.lines().size(), 1u) << c.name;
      EXPECT_TRUE(log.lines()[0].starts_with("DemoServer: ignoring")) << log.lines()[0];
      EXPECT_NE(log.lines()[0].find("moved it aside as " + names[0]), std::string::npos) << log.lines()[0];
      if (c.reason) {
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
      }
      // The sign-out is the change that makes the server write a fresh state.json, checked once
      // `next` is gone.
      next.accounts().logout("demo-7f3a9c2e41b84d6f");
    }
    // The next change is saved whole beside what was set aside.
    EXPECT_EQ(files().size(), 2u) << c.name;
    const fnd::Json saved = fnd::Json::parse(stateText());
    EXPECT_EQ(saved["version"], 1) << c.name;
    // Three parents: the demo's own, not the empty list the unusable file held.
    EXPECT_EQ(saved["accounts"]["parents"].size(), 3u) << c.name;
  }
}

// A state file that is not a regular file, or that is larger than 4 MB, is set aside without being
// read. Exactly 4 MB is still read and used.
TEST_F(DemoServerStateTest, AStateThatIsNoRegularFileOrTooLargeIsSetAsideUnread) {
  server.reset();
  // A whole state the server can use, padded with white space to `size` bytes.
  auto writeUsable = [this](std::uintmax_t size) {
    std::string text = R"({"version": 1, "accounts": {"parents": [], "signIns": {}, "nextId": 7},)"
                       R"( "feed": {"statuses": {}, "unread": {}, "nextId": 9}})";
    // Padding with spaces keeps the JSON valid, so only the size decides the outcome.
    text.resize(size, ' ');
    std::ofstream(folder / "state.json") << text;
  };
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* reason;  // nullptr: read and used
  };
  const Case cases[] = {
      {"a FIFO, which would block the start", [this] { ASSERT_EQ(::mkfifo((folder / "state.json").c_str(), 0600), 0); },
       "(not a regular file)"},
      {"a folder", [this] { std::filesystem::create_directory(folder / "state.json"); }, "(not a regular file)"},
      {"200 MB",
       [this] {
         std::ofstream(folder / "state.json").close();
         // A 200 MB file made by resizing, with no need to write its bytes.
         std::filesystem::resize_file(folder / "state.json", 200u << 20);
       },
       "(larger than 4 MB)"},
      {"a byte over 4 MB", [&] { writeUsable(4194305); }, "(larger than 4 MB)"},
      {"4 MB", [&] { writeUsable(4194304); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    c.make();
    fnd::LogCapture log;
    DemoServer next(optionsOnFolder());
    // The demo's parents when set aside; the saved state, which has none, when used.
    EXPECT_EQ(next.accounts().userOfToken("demo-7f3a9c2e41b84d6f").has_value(), c.reason != nullptr);
    if (!c.reason) {
      EXPECT_TRUE(log.lines().empty());
      EXPECT_EQ(files(), std::vector<std::string>{"state.json"});
      continue;
    }
    const auto names = files();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("state.json.corrupt-")) << names[0];
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], std::string("DemoServer: ignoring state.json ") + c.reason + "; moved it aside as " + names[0]);
  }
}

// readSavedId() accepts whole numbers from 1 to kMaxSavedId (2^53 = 9007199254740992) and throws
// for anything else. 200005.0 is whole and read as 200005; 200005.7, 2^53 + 1, 1e19, the largest
// 64-bit unsigned, -1e300, 0, -3, a text, a bool and null are refused.
TEST_F(DemoServerStateTest, SavedIdCountersAreWholeNumbersWellShortOfOverflow) {
  const std::pair<fnd::Json, std::optional<long long>> cases[] = {
      {fnd::Json(1), 1},
      {fnd::Json(200005), 200005},
      {fnd::Json(200005.0), 200005},
      {fnd::Json(200005.7), std::nullopt},
      {fnd::Json(1.5), std::nullopt},
      {fnd::Json(9007199254740992LL), 9007199254740992LL},
      {fnd::Json(9007199254740993LL), std::nullopt},
      {fnd::Json::parse("1e19"), std::nullopt},
      {fnd::Json::parse("18446744073709551615"), std::nullopt},
      {fnd::Json::parse("-1e300"), std::nullopt},
      {fnd::Json(0), std::nullopt},
      {fnd::Json(-3), std::nullopt},
      {fnd::Json("200005"), std::nullopt},
      {fnd::Json(true), std::nullopt},
      {fnd::Json(nullptr), std::nullopt},
  };
  for (const auto& [saved, expected] : cases) {
    SCOPED_TRACE(saved.dump());
    if (expected) {
      EXPECT_EQ(DemoServerState::readSavedId(saved), *expected);
    } else {
      EXPECT_THROW(DemoServerState::readSavedId(saved), std::runtime_error);
    }
  }
}

// readSavedNumber() with a lowest of 0: 0 and 2^53 are read, 2^53 + 1, -1, 2.5, a text and null
// throw, and the message is "<what> out of range" with the given `what`.
TEST_F(DemoServerStateTest, SavedCountsAndTimesAreWholeNumbersFromZero) {
  const std::pair<fnd::Json, std::optional<long long>> cases[] = {
      {fnd::Json(0), 0},
      {fnd::Json(1767225600), 1767225600},
      {fnd::Json(9007199254740992LL), 9007199254740992LL},
      {fnd::Json(9007199254740993LL), std::nullopt},
      {fnd::Json::parse("1e19"), std::nullopt},
      {fnd::Json(-1), std::nullopt},
      {fnd::Json(2.5), std::nullopt},
      {fnd::Json("3"), std::nullopt},
      {fnd::Json(nullptr), std::nullopt},
  };
  for (const auto& [saved, expected] : cases) {
    SCOPED_TRACE(saved.dump());
    if (expected) {
      EXPECT_EQ(DemoServerState::readSavedNumber(saved, 0, "a count"), *expected);
      continue;
    }
    try {
      DemoServerState::readSavedNumber(saved, 0, "a count");
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "a count out of range");
    }
  }
}

// Two states set aside within one second, by each way a state is found unusable.
TEST_F(DemoServerStateTest, EveryStateSetAsideKeepsANameOfItsOwn) {
  server.reset();
  // The fixed time gives every set-aside the same second.
  fnd::useManualClock(1767225600.0);
  const std::string unusable[] = {
      R"({"version": 7})",
      R"({"version": 1, "accounts": {"parents": [)",
      R"({"version": 1, "accounts": {"parents": 5, "signIns": {}, "nextId": 1}, "feed": {}})",
      R"({"version": 7, "again": true})",
  };
  for (const std::string& text : unusable) {
    std::ofstream(folder / "state.json") << text;
    // Each server ends at the end of its turn, freeing the folder's lock for the next one.
    DemoServer next(optionsOnFolder());
  }
  // The real clock is put back before the assertions, which could otherwise leave the test early
  // with the fixed clock still in place.
  fnd::Clock::install(std::make_shared<fnd::RealClock>());
  const std::vector<std::string> names = {"state.json.corrupt-1767225600", "state.json.corrupt-1767225600-2",
                                          "state.json.corrupt-1767225600-3", "state.json.corrupt-1767225600-4"};
  ASSERT_EQ(files(), names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::ifstream aside(folder / names[i]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), unusable[i]) << names[i];
  }
}

// Every write fails as on a full disk. Each change is refused as the server's failure and undone
// in memory, while requests that change nothing are answered as usual.
TEST_F(DemoServerStateTest, AChangeThatCannotBeSavedIsAnsweredAsTheServersFailure) {
  // A folder that cannot be written, as a full disk leaves it.
  fnd::setAtomicWriteFaultForTesting([](const std::filesystem::path& file) -> fnd::OptionalError {
    return fnd::Error{fnd::kAtomicFileErrorDomain, ENOSPC, "cannot write " + file.string() + ": No space left on device"};
  });
  fnd::LogCapture log;
  const fnd::Json serverError = {{"code", 10000}, {"msg", "服务器内部错误"}};
  struct Step {
    std::string target;
    int status;
    int code;
  };
  // Each change fails, not only the first, and is undone: the password stays "quillor123".
  // What changes nothing is answered as ever.
  const Step whileUnwritable[] = {
      {passwordChangeTarget("quillor123", "n3wpass1"), 500, 10000},
      {passwordChangeTarget("n3wpass1", "n3wpass2"), 200, 20110},
      {passwordChangeTarget("quillor123", "n3wpass2"), 500, 10000},
      {passwordChangeTarget("wrong-one", "n3wpass3"), 200, 20110},
      {signedTarget("/test/echo", kCommonQuery), 200, 99999},
  };
  for (const Step& step : whileUnwritable) {
    SCOPED_TRACE(step.target);
    auto result = get(step.target);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, step.status);
    EXPECT_EQ(envelope(result)["code"], step.code);
    if (step.code == 10000) {
      EXPECT_EQ(envelope(result), serverError);
    }
  }
  // No write ever landed, so the file was never made.
  EXPECT_FALSE(std::filesystem::exists(folder / "state.json"));
  const auto lines = log.lines();
  // Both refused changes are logged with their status 500.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[demo-server] GET /parent/user/modify-password -> HTTP 500"), 2);

  // Writable again: the next change is saved, and answered as done.
  fnd::setAtomicWriteFaultForTesting(nullptr);
  auto saved = get(passwordChangeTarget("quillor123", "n3wpass4"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, 200);
  EXPECT_EQ(envelope(saved)["code"], 99999);
  EXPECT_TRUE(std::filesystem::exists(folder / "state.json"));
}

// A save to a disk that stopped answering holds the request whose change it writes, and so
// the server's end: a stop with a deadline returns by it, saying so. Once the disk answers,
// the server stops and the request is answered.
TEST_F(DemoServerStateTest, AStopWithADeadlineReturnsByItWhileASaveHangs) {
  std::promise<void> diskAnswers;
  std::shared_future<void> answers = diskAnswers.get_future().share();
  std::promise<void> writing;
  std::atomic<bool> reached{false};
  fnd::setAtomicWriteFaultForTesting(
      [answers, &writing, &reached](const std::filesystem::path&) -> fnd::OptionalError {
        // Only the first call sets the promise: exchange() turns `reached` true once, and a second
        // set_value() on the same promise would throw std::future_error.
        if (!reached.exchange(true)) writing.set_value();
        answers.wait();
        return std::nullopt;
      });
  auto changed = std::async(std::launch::async, [this] { return get(passwordChangeTarget("quillor123", "n3wpass1")); });
  // Waits until the write is under way before stopping, so the stop surely meets a hanging write.
  ASSERT_EQ(writing.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  auto stopped = std::async(std::launch::async, [this] {
    return server->stop(std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
  });
  const bool returned = stopped.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  diskAnswers.set_value();
  // Clears the hook only after the disk was let go: a write still blocked in the old hook is let
  // through first.
  fnd::setAtomicWriteFaultForTesting(nullptr);
  ASSERT_TRUE(returned);
  EXPECT_FALSE(stopped.get());

  server->stop();
  auto answer = changed.get();
  ASSERT_TRUE(answer);
  EXPECT_EQ(envelope(answer)["code"], 99999);
  // The write that hung has landed, so the file holds the versioned state.
  EXPECT_NE(stateText().find("\"version\":1"), std::string::npos) << stateText();
}

// A stop with a deadline that everything meets says so, and leaves the state saved.
TEST_F(DemoServerStateTest, AStopWithADeadlineThatIsMetSaysSo) {
  auto changed = get(passwordChangeTarget("quillor123", "n3wpass1"));
  ASSERT_TRUE(changed);
  EXPECT_TRUE(server->stop(std::chrono::steady_clock::now() + std::chrono::seconds(30)));
  EXPECT_FALSE(get(signedTarget("/test/echo", kCommonQuery)));
  EXPECT_TRUE(std::filesystem::exists(folder / "state.json"));
}

// `query` (the common parameters, sorted) with the sign-in `token` in its sorted place.
std::string queryWithToken(const std::string& token) {
  // Case matters: "appVersion=" and "deviceVersion=" hold a capital V, so the first "version=" is
  // the final "version=120", and the token goes in just before it, in its sorted place after
  // "source".
  std::string query = kCommonQuery;
  query.insert(query.find("version="), "token=" + token + "&");
  return query;
}

// `fields` as the app posts them: the JSON text with its signature entry added last.
std::string signedBody(const fnd::Json& fields) {
  // Drops the closing brace of the dump and adds the signature entry last, signed over the dump
  // itself.
  const std::string text = fields.dump();
  return text.substr(0, text.size() - 1) + R"(,"vqparam":")" + fnd::md5Hex(text + kBodySalt, true) + "\"}";
}

// For each kind of change, a fresh server is brought to a known saved state, the change is sent
// while writes fail, and then the memory state and the file must both match what they were before.
// The next change that is saved must write only itself, with nothing of the refused one.
TEST_F(DemoServerStateTest, AChangeWhoseSaveFailsIsUndoneAndNoLaterSaveWritesIt) {
  const std::string liJing = "demo-7f3a9c2e41b84d6f";
  struct Change {
    const char* name;
    std::string path;
    const char* signedInAs;  // "李静", "陈晓燕" or nobody
    fnd::Json body;          // null: a GET
  };
  // 陈晓燕 likes 5060 (5 likes) and wrote the seeded comment 80024; 李静 is linked to
  // 王小雨 and has 3 unread notices.
  const Change changes[] = {
      {"a like", "/parent/fragment/modify-like", "李静", {{"fragment_id", "5060"}, {"status", "1"}}},
      {"an unlike", "/parent/fragment/modify-like", "陈晓燕", {{"fragment_id", "5060"}, {"status", "0"}}},
      {"a comment", "/parent/fragment/create-comment", "李静",
       {{"fragment_id", "5060"}, {"reply_id", "0"}, {"message", "谢谢老师"}}},
      {"a reply", "/parent/fragment/create-comment", "李静",
       {{"fragment_id", "5053"}, {"reply_id", "80024"}, {"message", "同意"}}},
      {"a seeded comment deleted", "/parent/fragment/del-comment", "陈晓燕", {{"reply_id", "80024"}}},
      {"the notices read", "/parent/fragment/get-notice-list", "李静", nullptr},
      {"a child linked", "/parent/user/relation-student", "李静",
       {{"mobile", "13987650001"}, {"password", "zixuan2016"}, {"type", 0}}},
      {"an avatar", "/parent/user/modify-info", "李静", nullptr},  // body below: it needs the port
      {"a sign-in", "/parent/user/login", nullptr, {{"mobile", "13712345678"}, {"password", "quillor123"}}},
      {"a sign-out", "/parent/user/logout", "李静", nullptr},
      {"a password change", "/parent/user/modify-password", "李静", nullptr},
      {"a password reset", "/parent/user/forget-password", nullptr,
       {{"mobile", "13812345678"}, {"newPassword", "n3wpass1"}}},
      {"a registration", "/parent/user/register", nullptr, {{"mobile", "13900000001"}, {"password", "n3wpass1"}}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    server.reset();
    std::filesystem::remove_all(folder);
    startServer(optionsOnFolder());
    std::map<std::string, std::string> codes;
    server->setSmsListener([&codes](const std::string& mobile, const std::string& text) {
      // The code is the six characters after the SMS's fixed prefix; size() counts that prefix's
      // bytes, which is what substr() needs.
      codes[mobile] = text.substr(std::string("您的验证码是").size(), 6);
    });
    // Codes for the password reset and for the registration are asked for before the change, so
    // those cases have a valid code to send.
    for (const auto& [mobile, action] : {std::pair{"13812345678", "forgetpwd"}, std::pair{"13900000001", "register"}}) {
      const DemoReply sent = server->accounts().sendCode({{"mobile", mobile}, {"actionType", action}, {"userType", "parent"}});
      ASSERT_EQ(fnd::Json::parse(sent.body)["code"], 99999) << mobile;
    }
    const std::string uploadToken = fnd::Json::parse(server->profile().uploadToken(liJing).body)["data"]["token"];
    DemoResourceRequest upload{"POST", "/upload", {}, {{"token", uploadToken}, {"key", "avatar-1.png"}},
                               {{"file", {"avatar-1.png", "image/png", "\x89PNG\r\n\x1a\n-avatar-bytes"}}}};
    // The avatar is uploaded now, so the "an avatar" case has a file at the address it sets.
    ASSERT_EQ(server->profile().upload(upload).status, 200);
    // Her sign-in is answered once it is saved: the file then holds all that went before.
    auto signIn = post(signedTarget("/parent/user/login", kCommonQuery),
                       signedBody({{"mobile", "13612345678"}, {"password", "quillor123"}}));
    ASSERT_TRUE(signIn);
    const std::string chen = envelope(signIn)["data"]["token"];

    fnd::Json body = change.body;
    // The avatar's address holds the port, known only once the server runs, and the reset and the
    // registration need the codes sent above.
    if (change.path == "/parent/user/modify-info") body = {{"headphoto", server->baseURL() + "/files/avatar-1.png"}};
    if (change.path == "/parent/user/forget-password") body["passwordCode"] = codes.at("13812345678");
    if (change.path == "/parent/user/register") body["code"] = codes.at("13900000001");
    std::string target;
    if (change.path == "/parent/user/modify-password") {
      target = passwordChangeTarget("quillor123", "n3wpass1");
    } else {
      // The case's token: none, the seeded parent's or the one signed in just above.
      const std::string token = !change.signedInAs ? "" : change.signedInAs == std::string("李静") ? liJing : chen;
      target = signedTarget(change.path, token.empty() ? kCommonQuery : queryWithToken(token));
    }
    // Taken before the fault is set, as the state every refused change must return to.
    const fnd::Json before = {{"accounts", server->accounts().state()}, {"feed", server->feed().state()}};
    const std::string fileBefore = stateText();

    fnd::setAtomicWriteFaultForTesting([](const std::filesystem::path& file) -> fnd::OptionalError {
      return fnd::Error{fnd::kAtomicFileErrorDomain, ENOSPC, "cannot write " + file.string() + ": No space left on device"};
    });
    auto refused = body.is_null() ? get(target) : post(target, signedBody(body));
    fnd::setAtomicWriteFaultForTesting(nullptr);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 500);
    EXPECT_EQ(envelope(refused), (fnd::Json{{"code", 10000}, {"msg", "服务器内部错误"}}));
    // As a patch, which names what stayed changed.
    const fnd::Json after = {{"accounts", server->accounts().state()}, {"feed", server->feed().state()}};
    // An empty patch means nothing stayed changed, and a failed patch names what did.
    EXPECT_EQ(fnd::Json::diff(before, after), fnd::Json::array());
    EXPECT_EQ(stateText(), fileBefore);

    // The next change that is saved writes itself alone.
    auto signOut = get(signedTarget("/parent/user/logout", queryWithToken(chen)));
    ASSERT_TRUE(signOut);
    ASSERT_EQ(signOut->status, 200);
    fnd::Json expected = before;
    fnd::Json& signIns = expected["accounts"]["signIns"];
    // What a saved sign-out should leave: the state before the change, without the sign-in of the
    // mobile 13612345678.
    for (auto it = signIns.begin(); it != signIns.end();) {
      it = it.value() == "13612345678" ? signIns.erase(it) : std::next(it);
    }
    // One sign-in must be left, the seeded one; anything else means the erase matched the wrong
    // entries.
    ASSERT_EQ(signIns.size(), 1u) << "李静's seeded sign-in";
    expected["version"] = 1;
    EXPECT_EQ(fnd::Json::diff(expected, fnd::Json::parse(stateText())), fnd::Json::array());
  }
}

// The code goes with the change it paid for: a change undone leaves it for the next try.
TEST_F(DemoServerStateTest, ARegistrationOrResetWhoseSaveFailsLeavesItsCodeUsable) {
  // A code stays with the change it was spent on. A refused change leaves it usable, so the same
  // request works once writes work again; a third try is refused, the registration because the
  // mobile now has an account and the reset because its code is used up.
  struct Case {
    const char* name;
    const char* path;
    const char* mobile;
    const char* action;
    const char* codeKey;
    const char* passwordKey;
    int codeOnceSaved;
  } cases[] = {
      {"a registration", "/parent/user/register", "13900000001", "register", "code", "password",
       DemoAccounts::kMobileRegistered},
      // The code is used up.
      {"a password reset", "/parent/user/forget-password", "13812345678", "forgetpwd", "passwordCode",
       "newPassword", DemoAccounts::kWrongCode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string code;
    server->setSmsListener([&code](const std::string&, const std::string& text) {
      code = text.substr(std::string("您的验证码是").size(), 6);
    });
    const DemoReply sent = server->accounts().sendCode({{"mobile", c.mobile}, {"actionType", c.action}, {"userType", "parent"}});
    ASSERT_EQ(fnd::Json::parse(sent.body)["code"], 99999);
    const std::string body = signedBody({{"mobile", c.mobile}, {c.passwordKey, "n3wpass1"}, {c.codeKey, code}});

    fnd::setAtomicWriteFaultForTesting([](const std::filesystem::path& file) -> fnd::OptionalError {
      return fnd::Error{fnd::kAtomicFileErrorDomain, ENOSPC, "cannot write " + file.string() + ": No space left on device"};
    });
    auto refused = post(signedTarget(c.path, kCommonQuery), body);
    fnd::setAtomicWriteFaultForTesting(nullptr);
    ASSERT_TRUE(refused);
    EXPECT_EQ(envelope(refused), (fnd::Json{{"code", 10000}, {"msg", "服务器内部错误"}}));

    auto again = post(signedTarget(c.path, kCommonQuery), body);
    ASSERT_TRUE(again);
    EXPECT_EQ(envelope(again)["code"], 99999) << envelope(again);
    // Once the change is saved, the same request is refused.
    auto thirdTime = post(signedTarget(c.path, kCommonQuery), body);
    ASSERT_TRUE(thirdTime);
    EXPECT_EQ(envelope(thirdTime)["code"], c.codeOnceSaved);
  }
  // The reset that was saved is what lets this sign-in with the new password succeed.
  auto signIn = post(signedTarget("/parent/user/login", kCommonQuery),
                     signedBody({{"mobile", "13812345678"}, {"password", "n3wpass1"}}));
  ASSERT_TRUE(signIn);
  EXPECT_EQ(envelope(signIn)["code"], 99999);
}

// A failed save undoes only the change it was for: the code of a reset saved before it stays
// used up, while the registration's comes back.
TEST_F(DemoServerStateTest, AFailedSaveGivesBackOnlyTheCodeOfTheChangeItUndid) {
  std::map<std::string, std::string> codes;  // by mobile
  server->setSmsListener([&codes](const std::string& mobile, const std::string& text) {
    codes[mobile] = text.substr(std::string("您的验证码是").size(), 6);
  });
  const auto sendCode = [&](const char* mobile, const char* action) {
    const DemoReply sent = server->accounts().sendCode({{"mobile", mobile}, {"actionType", action}, {"userType", "parent"}});
    ASSERT_EQ(fnd::Json::parse(sent.body)["code"], 99999);
  };
  sendCode("13812345678", "forgetpwd");
  const std::string reset =
      signedBody({{"mobile", "13812345678"}, {"newPassword", "n3wpass1"}, {"passwordCode", codes.at("13812345678")}});
  auto saved = post(signedTarget("/parent/user/forget-password", kCommonQuery), reset);
  ASSERT_TRUE(saved);
  ASSERT_EQ(envelope(saved)["code"], 99999);

  sendCode("13900000001", "register");
  const std::string registration =
      signedBody({{"mobile", "13900000001"}, {"password", "n3wpass1"}, {"code", codes.at("13900000001")}});
  fnd::setAtomicWriteFaultForTesting([](const std::filesystem::path& file) -> fnd::OptionalError {
    return fnd::Error{fnd::kAtomicFileErrorDomain, ENOSPC, "cannot write " + file.string() + ": No space left on device"};
  });
  auto refused = post(signedTarget("/parent/user/register", kCommonQuery), registration);
  fnd::setAtomicWriteFaultForTesting(nullptr);
  ASSERT_TRUE(refused);
  ASSERT_EQ(envelope(refused)["code"], 10000);

  auto resetAgain = post(signedTarget("/parent/user/forget-password", kCommonQuery), reset);
  ASSERT_TRUE(resetAgain);
  // The reset was saved before the failed write, so its code stays spent.
  EXPECT_EQ(envelope(resetAgain)["code"], DemoAccounts::kWrongCode) << "the saved reset's code came back";
  auto registered = post(signedTarget("/parent/user/register", kCommonQuery), registration);
  ASSERT_TRUE(registered);
  EXPECT_EQ(envelope(registered)["code"], 99999);
}

// While a server owns the folder, a second server is refused, both by startLoading() (nullptr and
// the reason) and by the constructor (an exception with the same text). After the first ends, the
// next server takes the folder and finds its last change.
TEST_F(DemoServerStateTest, AFolderInUseIsRefusedToASecondServerUntilTheFirstEnds) {
  const std::string inUse = folder.string() + " is in use by another process (a simulator on the same home?)";
  std::string error;
  EXPECT_EQ(DemoServer::startLoading(optionsOnFolder(), error), nullptr);
  EXPECT_EQ(error, inUse);
  try {
    DemoServer second(optionsOnFolder());
    ADD_FAILURE() << "a second server took the folder";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), inUse);
  }
  // The first server's changes still land, and nobody else's replaced them.
  ASSERT_EQ(fnd::Json::parse(server->accounts().logout("demo-7f3a9c2e41b84d6f").body)["code"], 99999);
  server.reset();

  error.clear();
  auto next = DemoServer::startLoading(optionsOnFolder(), error);
  ASSERT_NE(next, nullptr) << error;
  EXPECT_EQ(next->waitUntilLoaded(), std::nullopt);
  // The seeded sign-in stays ended, so the next server read what the first one wrote.
  EXPECT_FALSE(next->accounts().userOfToken("demo-7f3a9c2e41b84d6f"));
}

// A server ended in the middle of its writes left their temp files, holding the accounts'
// tokens: the next server on the folder takes them at its start. Its own files stay.
TEST_F(DemoServerStateTest, AServerStartsBySweepingTheCutWritesOfTheOneBefore) {
  ASSERT_EQ(fnd::Json::parse(server->accounts().logout("demo-7f3a9c2e41b84d6f").body)["code"], 99999);
  server.reset();
  const std::string state = stateText();
  const std::filesystem::path cut[] = {folder / "state.json.tmp-Ab12Cd", folder / "files" / "avatar-1.png.tmp-Zz98Yy"};
  for (const auto& file : cut) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"accounts":{"tokens":["demo-7f3a9c2e41b84d6f"]})";
  }
  // A real file beside the leftover one, which must be kept.
  std::ofstream(folder / "files" / "avatar-1.png") << "kept";

  startServer(optionsOnFolder());
  for (const auto& file : cut) EXPECT_FALSE(std::filesystem::exists(file)) << file;
  // The sweep touches no state.
  EXPECT_EQ(stateText(), state);
  EXPECT_TRUE(std::filesystem::exists(folder / "files" / "avatar-1.png"));
}

// A saved avatar address points at the server that wrote it. The next server, on another port,
// must give the avatar under its own base URL and still serve the file's bytes and type.
TEST_F(DemoServerStateTest, TheAvatarCarriesOverUnderTheNextServersAddress) {
  const std::string token = "demo-7f3a9c2e41b84d6f";
  const std::string uploadToken =
      fnd::Json::parse(server->profile().uploadToken(token).body)["data"]["token"];
  const std::string png = "\x89PNG\r\n\x1a\n-avatar-bytes";
  DemoResourceRequest upload{"POST", "/upload", {}, {{"token", uploadToken}, {"key", "avatar-1.png"}},
                             {{"file", {"avatar-1.png", "image/png", png}}}};
  ASSERT_EQ(server->profile().upload(upload).status, 200);
  const std::string address = server->baseURL() + "/files/avatar-1.png";
  ASSERT_EQ(fnd::Json::parse(server->profile().modifyInfo(token, {{"headphoto", address}}).body)["code"], 99999);
  server.reset();
  // Holding the old port, so the next server listens on another.
  httplib::Server holder;
  ASSERT_TRUE(holder.bind_to_port("127.0.0.1", port));

  DemoServer next(optionsOnFolder());
  ASSERT_GT(next.start(), 0);
  EXPECT_EQ((*next.accounts().userOfToken(token))["headPhoto"], next.baseURL() + "/files/avatar-1.png");
  const DemoResource kept = next.profile().file("/files/avatar-1.png");
  EXPECT_EQ(kept.status, 200);
  EXPECT_EQ(kept.contentType, "image/png");
  EXPECT_EQ(kept.body, png);
}

namespace {

// The push service's record of a device's channel: one parent holds it, the one who added it
// last; her sign-out drops hers and a sign-out with a token that signs nobody in drops nothing.
TEST_F(DemoServerTest, ADevicesChannelBelongsToTheParentWhoAddedItLast) {
  const auto signIn = [this](const char* mobile) {
    auto reply = post(signedTarget("/parent/user/login", kCommonQuery),
                      signedBody({{"mobile", mobile}, {"password", "quillor123"}}));
    EXPECT_TRUE(reply);
    // An empty token on failure lets the assertions below stop the test.
    return reply ? envelope(reply)["data"].value("token", "") : std::string();
  };
  const std::string liJing = signIn("13812345678");
  const std::string chen = signIn("13612345678");
  ASSERT_FALSE(liJing.empty());
  ASSERT_FALSE(chen.empty());
  const std::string liJingsEarlier = liJing + "-ended";

  using Devices = std::vector<DemoDevices::Device>;
  struct Step {
    const char* name;
    // A reference to one of the two tokens above, or to the stale one, which all live as long as
    // the steps do.
    const std::string& token;
    const char* channel;  // add-device with this channel; null: a sign-out
    long code;
    Devices liJings;
    Devices chens;
  };
  const Step steps[] = {
      {"she adds the channel", liJing, "c1", 99999, {{"c1", "u1"}}, {}},
      {"she adds it again", liJing, "c1", 99999, {{"c1", "u1"}}, {}},
      {"he adds it: his alone", chen, "c1", 99999, {}, {{"c1", "u1"}}},
      {"she adds another", liJing, "c2", 99999, {{"c2", "u1"}}, {{"c1", "u1"}}},
      {"an add with a token that signs nobody in", liJingsEarlier, "c1", 20003, {{"c2", "u1"}}, {{"c1", "u1"}}},
      {"a sign-out with a token that signs nobody in", liJingsEarlier, nullptr, 99999, {{"c2", "u1"}}, {{"c1", "u1"}}},
      {"her sign-out", liJing, nullptr, 99999, {}, {{"c1", "u1"}}},
      {"her sign-out again, her token now stale", liJing, nullptr, 99999, {}, {{"c1", "u1"}}},
      {"his sign-out", chen, nullptr, 99999, {}, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    std::string query = queryWithToken(step.token);
    std::string path = "/parent/user/logout";
    if (step.channel) {
      path = "/parent/user/add-device";
      // "bPushChannelID" and "bPushUserID" sort after "appVersion" and before "buildVersion",
      // since "P" and "U" come before "u", so they go in just before "buildVersion=".
      query.insert(query.find("buildVersion="), std::string("bPushChannelID=") + step.channel + "&bPushUserID=u1&");
    }
    auto reply = get(signedTarget(path, query));
    ASSERT_TRUE(reply);
    EXPECT_EQ(envelope(reply)["code"], step.code) << reply->body;
    // Both parents' channels are checked after every step, so a step that touches the wrong parent
    // shows up at once.
    EXPECT_EQ(server->devices().devicesOf("13812345678"), step.liJings);
    EXPECT_EQ(server->devices().devicesOf("13612345678"), step.chens);
  }
}

}  // namespace
