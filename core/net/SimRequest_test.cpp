/*
 * Tests that drive SimRequest end to end through the fixture's recording transport: how query and
 * body texts are signed, request keys, sending with no server address, clearing the cache,
 * bounding and redacting the reply log line, how a GET or POST is formed, dropping a duplicate
 * POST, replacing the transport, HTTP status and content-type failures, the base hooks, the
 * error-code hook, the loading overlay, the reply cache and download. EchoRequest makes the
 * caller's query the sent query and the whole reply the payload, and Outcome records what each
 * block received. A test sends, answers last(), then runs the main loop, because answers land on a
 * later turn. A test that leaves requests pending calls failAndLandPending() first, so their
 * failures land while its Outcome locals still exist.
 */
#include "core/net/SimRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/net/SimRequestTestFixture.h"
#include "fnd/Digest.h"
#include "fnd/Log.h"
#include "kit/SimOverlay.h"
#include "net/HttpTask.h"
#include "net/NetError.h"
#include "net/QueryString.h"
#include "ui/View.h"

namespace {

using fnd::Json;

// A request class whose payload is the whole reply and whose query is the caller's, so the
// base's road can be watched end to end.
class EchoRequest : public SimRequest {
 public:
  // Served by an object of class R.
  template <class R = EchoRequest>
  static Task request(const std::string& path, const std::optional<LoadingDic>& loading,
                      const Json& postParam, const Json& getParam, bool cache, Success success,
                      Failure failure) {
    // Each call serves its request with a fresh object of R. The template default lets a test pass
    // a subclass such as Quiet, which overrides more hooks and keeps these three.
    return send(std::make_shared<R>(), path, loading, postParam, getParam, cache,
                std::move(success), std::move(failure));
  }
  // Returning the caller's parameters unchanged makes the sent query exactly those parameters plus
  // "vqparam".
  Json baseInfoDict(const Json& queryParam) override { return queryParam; }
  // The payload is the reply itself, so Outcome::payload can be compared with the full reply body.
  const Json& handleSuccessJson(const Json& reply) override { return reply; }
  // is_object() is checked first, so value() is only asked of an object. A missing "ok" counts as
  // false, and a reply such as "[1]" is never a success.
  bool isSuccessJsonForJsonDict(const Json& reply) override {
    return reply.is_object() && reply.value("ok", false);
  }
};

// What the callbacks of one request received.
struct Outcome {
  // Counted rather than flagged, so a test can show that a block ran exactly once and not again on
  // a later answer.
  int successes = 0;
  int failures = 0;
  Json payload;
  fnd::Error error;

  // The block captures this, so the Outcome must outlive the request's delivery. This is why tests
  // land pending failures before their locals go.
  SimRequest::Success success() {
    return [this](const std::shared_ptr<SimRequest>& manager, const Json& p) {
      // Every delivery must pass the object that served the request.
      EXPECT_TRUE(manager);
      ++successes;
      // Copied, so the test can read it after the block returns.
      payload = p;
    };
  }
  SimRequest::Failure failure() {
    return [this](const std::shared_ptr<SimRequest>& manager, const fnd::Error& e) {
      EXPECT_TRUE(manager);
      ++failures;
      error = e;
    };
  }
  // True once either block has run. The Quiet case that expects silence waits on
  // task->isFinished() instead, because done() would never become true.
  bool done() const { return successes + failures > 0; }
};

std::string queryOf(const std::string& url) {
  auto at = url.find('?');
  return at == std::string::npos ? std::string() : url.substr(at + 1);
}

// An empty subclass, so these tests are grouped apart from SimRequestFreshProcessTest.
class SimRequestTest : public SimRequestTestFixture {};

TEST_F(SimRequestTest, SignsQueryTextsWithTheQuerySalt) {
  struct Case {
    const char* name;
    const char* params;
    const char* signedText;
    const char* signature;  // MD5 of signedText + "TeStSaLt", worked out by hand
  };
  // The pairs are ordered by byte value, so "B" (0x42) comes before "a": "B=x&a=1&b=2". Space,
  // "/", "+" and UTF-8 bytes are percent-escaped, while "~_.-" stay as they are. A null value
  // gives the bare key "a", numbers print as JSON does, and no entries give an empty signed text.
  const Case cases[] = {
      {"sorted by code value", R"({"b": "2", "a": "1", "B": "x"})", "B=x&a=1&b=2",
       "A6B88443609A394FC40EE76000FFC859"},
      {"escaped bytes", R"({"z": "张", "q": "a b/c+d~_.-"})", "q=a%20b%2Fc%2Bd~_.-&z=%E5%BC%A0",
       "422C0BF15A713EA414B575CC544C3C93"},
      {"null value", R"({"b": "1", "a": null})", "a&b=1", "FD7856199E651D1C654764FE0436D16E"},
      {"numbers", R"({"n": 12, "f": 0.5, "neg": -3})", "f=0.5&n=12&neg=-3",
       "754330D3AFD65EAA0CEC1D5E10A0153F"},
      {"empty", "{}", "", "F70788E4C90BF97E1912160AC859A339"},
  };
  // A plain SimRequest is enough, because signing uses only the salts SetUp put into the settings.
  SimRequest manager;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json params = Json::parse(c.params);
    // The call adds "vqparam" to params in place, as well as returning the text.
    std::string text = manager.queryStrAddSaltForQueryParam(params);
    EXPECT_EQ(params["vqparam"], c.signature);
    // The signature takes its sorted place among the pairs.
    Json expected = Json::parse(c.params);
    expected["vqparam"] = c.signature;
    // Rebuilding the query from the original parameters plus the signature shows that the returned
    // text is the sorted, escaped form of all entries, signature included.
    EXPECT_EQ(text, net::queryString(expected));
    EXPECT_NE(text.find(std::string("vqparam=") + c.signature), std::string::npos);
  }
  // A worked case: the signed text is "a=2&z=1", and "vqparam" sorts between "a" and "z" in the
  // returned text.
  Json params = Json::parse(R"({"z": "1", "a": "2"})");
  EXPECT_EQ(manager.queryStrAddSaltForQueryParam(params),
            "a=2&vqparam=" + fnd::md5Hex(std::string("a=2&z=1") + kQuerySalt) + "&z=1");
}

TEST_F(SimRequestTest, SignsBodyTextsWithoutTheirSignatureEntry) {
  struct Case {
    const char* name;
    const char* body;
    const char* signedText;
    const char* signature;  // MD5 of signedText + "BoDySaLt9", worked out by hand
  };
  // The "a" and "z" cases place the signature's key before and after the other key in sort order.
  // The signed text leaves the signature out either way.
  const Case cases[] = {
      {"typical", R"({"time_range": 1, "min_id": "0"})", R"({"min_id":"0","time_range":1})",
       "93C9E1579F2FAEA6DC87D46D94B20A46"},
      {"one entry before the signature", R"({"a": "1"})", R"({"a":"1"})",
       "F3F18A794C9E60CC67BCCED572F76232"},
      {"one entry after the signature", R"({"z": "1"})", R"({"z":"1"})",
       "8A0E8BDDEB0485F9AFE660026C4942AC"},
      {"text as UTF-8, slash unescaped", R"({"text": "你好/"})", R"({"text":"你好/"})",
       "25E2DB8F4216F4A46E9761C93EFEB25F"},
  };
  SimRequest manager;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json body = Json::parse(c.body);
    // The signed text is compact JSON with sorted keys: {"time_range": 1, "min_id": "0"} becomes
    // {"min_id":"0","time_range":1}.
    EXPECT_EQ(manager.postStrAddSaltForPostParam(body), c.signedText);
    EXPECT_EQ(body["vqparam"], c.signature);
    // Exactly one entry, the signature, is added to the caller's object.
    EXPECT_EQ(body.size(), Json::parse(c.body).size() + 1);
  }
}

TEST_F(SimRequestTest, KeyIsTheMd5OfTheTextWithoutOneTrailingSlash) {
  EXPECT_EQ(SimRequest::keyForURLString("http://h/p"), "48148C8A610106CAD34265B77CAC2479");
  EXPECT_EQ(SimRequest::keyForURLString("http://h/p/"), "48148C8A610106CAD34265B77CAC2479");
  EXPECT_EQ(SimRequest::keyForURLString("http://h/p//"), "BF6603BF02BA35AC5B533E44BA1FBAA7");
  // Unlike the signed query, this text is not escaped: "x y" keeps its space. Keys still come in
  // order.
  EXPECT_EQ(SimRequest::queryStrWithParam(Json::parse(R"({"b": 2, "a": "x y"})")), "a=x y&b=2");
  EXPECT_EQ(SimRequest::queryStrWithParam(Json::object()), "");
}

TEST_F(SimRequestTest, WithoutServerAddressNothingIsSentOrShownAndTheCallerHearsWhy) {
  // An empty address means nothing may be sent. TearDown puts back the address SetUp saved.
  SimRequest::setServerAddress("");
  auto view = std::make_shared<ui::View>();
  Outcome outcome;
  // Loading type 2 with a view would show an overlay if the request went out.
  auto task = EchoRequest::request("/p", SimRequest::LoadingDic{2, view, 0}, Json{{"a", 1}},
                                   nullptr, false, outcome.success(), outcome.failure());
  EXPECT_FALSE(task);
  EXPECT_FALSE(outcome.done());  // never before the call returns
  // The bad-URL failure is queued, so it lands only when the main loop runs.
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(sent(), 0u);
  EXPECT_EQ(outcome.successes, 0);
  EXPECT_EQ(outcome.failures, 1);
  EXPECT_EQ(outcome.error.domain, "NSURLErrorDomain");
  EXPECT_EQ(outcome.error.code, net::kErrorBadURL);
  EXPECT_EQ(outcome.error.description, "no server address is set");
  // No overlay is left over from a request that was never sent.
  EXPECT_TRUE(SimOverlay::shownOverlays().empty());
}

// The cache's folder is looked up at the process's first use: the test must be that use.
class SimRequestFreshProcessTest : public SimRequestTestFixture {};

TEST_F(SimRequestFreshProcessTest, ClearCacheEmptiesTheFolderAnEarlierProcessFilled) {
  // Left by the previous user's session; this process never touched the cache.
  const auto folder = home_ / "Library/Caches/SimRequestCache";
  std::filesystem::create_directories(folder);
  // The file is named like a request key, as a real cached reply would be.
  std::ofstream(folder / "48148C8A610106CAD34265B77CAC2479") << R"({"token":"old"})";
  SimRequest::clearCache();
  // clearCache() removes the folder itself, not just its files, even though this process had not
  // used the cache before.
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(SimRequestTest, AHugeReplyIsLoggedAsABoundedPrefix) {
  fnd::LogCapture log;
  Outcome outcome;
  EchoRequest::request("/big", std::nullopt, nullptr, nullptr, false, outcome.success(),
                       outcome.failure());
  // 5000 bytes of text with a two-byte character across the cut.
  std::string pad = std::string(4077, 'a') + "好" + std::string(900, 'b');
  // dump() writes "ok" before "pad", which gives the 18-byte prefix counted above.
  last().respond(200, "application/json", Json{{"ok", true}, {"pad", pad}}.dump());
  ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
  // The log line is written beside the delivery, not before it, so the test waits for it rather
  // than reading the capture at once.
  const auto lines = log.waitForLines(1, std::chrono::seconds(5));  // logged beside the delivery
  ASSERT_EQ(lines.size(), 1u);
  const std::string line = lines[0];
  // {"ok":true,"pad":" is 18 bytes; with 4077 "a" the cut at 4096 falls inside "好".
  EXPECT_EQ(line, "/big jsonDict:{\"ok\":true,\"pad\":\"" + std::string(4077, 'a') +
                      "… (5000 bytes)");
}

TEST_F(SimRequestTest, TheLoggedHeadOfAReplyIsRedactedUpToAndAcrossTheCut) {
  fnd::LogCapture log;
  Outcome outcome;
  EchoRequest::request("/big", std::nullopt, nullptr, nullptr, false, outcome.success(),
                       outcome.failure());
  // Redacted, the reply reads {"mobile":"138****5678","ok":true,"pad":" (41 bytes), the pad,
  // then ","token": (10 bytes): the token's value starts at byte 4090 and the cut at 4096
  // falls inside it.
  const std::string pad(4039, 'a');
  // The mobile number goes in as a number. The log shows it masked as the text "138****5678", two
  // bytes longer than the raw 11 digits.
  const std::string body = Json{{"ok", true},
                                {"mobile", 13812345678LL},
                                {"pad", pad},
                                {"token", "s3cr3t-session-value"}}
                               .dump();
  // This size pins the offsets the comment above works out: the raw head before the pad is 39
  // bytes, and the token's value runs from byte 4089 to 4109.
  ASSERT_EQ(body.size(), 4111u);
  last().respond(200, "application/json", body);
  ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
  // Redaction touches only the log line, never the payload.
  EXPECT_EQ(outcome.payload["token"], "s3cr3t-session-value");  // the caller gets it whole
  const auto lines = log.waitForLines(1, std::chrono::seconds(5));
  ASSERT_EQ(lines.size(), 1u);
  // The head ends in "<red… (4111 bytes)", which the log's own pass over an unclosed secret
  // value turns into "<redacted>.
  EXPECT_EQ(lines[0], "/big jsonDict:{\"mobile\":\"138****5678\",\"ok\":true,\"pad\":\"" + pad +
                                "\",\"token\":\"<redacted>");
}

TEST_F(SimRequestTest, GetCarriesTheSignedQueryAndAnswersAfterReturning) {
  Outcome outcome;
  auto task = EchoRequest::request("/parent/list", std::nullopt, nullptr,
                                   Json{{"page", 2}, {"name", "a b"}}, false, outcome.success(),
                                   outcome.failure());
  ASSERT_TRUE(task);
  ASSERT_EQ(sent(), 1u);
  EXPECT_EQ(last().method(), "GET");
  // The signed text sorts "name" before "page" and escapes the space in "a b".
  const std::string signature = fnd::md5Hex(std::string("name=a%20b&page=2") + kQuerySalt);
  EXPECT_EQ(last().url(), std::string(kServer) +
                              "/parent/list?name=a%20b&page=2&vqparam=" + signature);
  EXPECT_EQ(last().body(), "");
  EXPECT_EQ(last().request().timeout, fnd::Seconds(60));

  last().respond(200, "application/json", R"({"ok": true, "data": [1]})");
  // respond() on the fake transport does not deliver in the same call.
  EXPECT_FALSE(outcome.done());  // never before the reply reaches the main loop
  ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
  EXPECT_EQ(outcome.successes, 1);
  // The whole reply is the payload because of EchoRequest's hook.
  EXPECT_EQ(outcome.payload, Json::parse(R"({"ok": true, "data": [1]})"));
}

TEST_F(SimRequestTest, PostCarriesTheSignedQueryAndBody) {
  Outcome outcome;
  Json body = {{"min_id", "0"}, {"time_range", 1}};
  ASSERT_TRUE(EchoRequest::request("/parent/save", std::nullopt, body, Json{{"a", "1"}}, false,
                                   outcome.success(), outcome.failure()));
  // The signature is added to a copy, never to the caller's object.
  EXPECT_EQ(body, (Json{{"min_id", "0"}, {"time_range", 1}}));  // the caller's stays unchanged
  EXPECT_EQ(last().method(), "POST");
  EXPECT_EQ(last().url(), std::string(kServer) + "/parent/save?a=1&vqparam=" +
                              fnd::md5Hex(std::string("a=1") + kQuerySalt));
  EXPECT_EQ(last().header("Content-Type"), "application/json");
  // The body matches the "typical" body-signing case, so its signature is the one expected there.
  // The signature sorts last among these keys.
  EXPECT_EQ(last().body(), R"({"min_id":"0","time_range":1,"vqparam":")" +
                               std::string("93C9E1579F2FAEA6DC87D46D94B20A46") + "\"}");
  // The POST is still pending. Failing it here lets its failure land while outcome still exists.
  failAndLandPending();
}

TEST_F(SimRequestTest, PostWithoutBodyEntriesGoesOutAsGetWithoutTheDuplicateGuard) {
  // Both a null body and an empty object count as having no entries.
  for (const Json& body : {Json(), Json::object()}) {
    Outcome first;
    Outcome second;
    EXPECT_TRUE(EchoRequest::request("/p", std::nullopt, body, nullptr, false, first.success(),
                                     first.failure()));
    // The duplicate guard covers only POSTs, so the identical second request is sent too.
    EXPECT_TRUE(EchoRequest::request("/p", std::nullopt, body, nullptr, false, second.success(),
                                     second.failure()));
    EXPECT_EQ(last().method(), "GET");
    EXPECT_EQ(last().body(), "");
    failAndLandPending();
    // Each failed GET reaches its own failure block.
    EXPECT_EQ(first.failures + second.failures, 2);
  }
  // Two body forms times two requests each.
  EXPECT_EQ(sent(), 4u);
}

TEST_F(SimRequestTest, DuplicatePostInFlightIsDroppedUntilItsReplyOrFailure) {
  Json body = {{"text", "hi"}};
  Outcome first;
  ASSERT_TRUE(EchoRequest::request("/comment", std::nullopt, body, nullptr, false,
                                   first.success(), first.failure()));
  Outcome dropped;
  // The same path, body and query while the first is pending: no task is returned and nothing is
  // sent.
  EXPECT_FALSE(EchoRequest::request("/comment", std::nullopt, body, nullptr, false,
                                    dropped.success(), dropped.failure()));
  EXPECT_EQ(sent(), 1u);
  // Its caller hears on a later turn, as of any answer, so what it marked busy is freed.
  EXPECT_FALSE(dropped.done());
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(dropped.successes, 0);
  EXPECT_EQ(dropped.failures, 1);
  EXPECT_EQ(dropped.error.domain, kSimRequestErrorDomain);
  EXPECT_EQ(dropped.error.code, kSimRequestDuplicateCode);
  // Dropping the twin did not end or answer the first request.
  EXPECT_FALSE(first.done());
  // Another body or another query is another request.
  Outcome other;
  EXPECT_TRUE(EchoRequest::request("/comment", std::nullopt, Json{{"text", "ho"}}, nullptr, false,
                                   other.success(), other.failure()));
  EXPECT_TRUE(EchoRequest::request("/comment", std::nullopt, body, Json{{"a", 1}}, false,
                                   other.success(), other.failure()));
  EXPECT_EQ(sent(), 3u);

  // Answering the first request releases the guard for this body.
  transport_->exchanges()[0]->respond(200, "application/json", R"({"ok": true})");
  ASSERT_TRUE(waitFor([&] { return first.done(); }));
  Outcome again;
  ASSERT_TRUE(EchoRequest::request("/comment", std::nullopt, body, nullptr, false,
                                   again.success(), again.failure()));
  EXPECT_EQ(sent(), 4u);

  // A network failure releases the guard as well.
  last().fail(net::makeNetError(net::kErrorTimedOut, last().url()));
  ASSERT_TRUE(waitFor([&] { return again.done(); }));
  EXPECT_EQ(again.failures, 1);
  // Null blocks are accepted, and the request is sent all the same.
  EXPECT_TRUE(EchoRequest::request("/comment", std::nullopt, body, nullptr, false, nullptr,
                                   nullptr));
  EXPECT_EQ(sent(), 5u);
  fnd::RunLoop::main().runUntilIdle();
  // The first request's single success is unchanged by the sends that followed.
  EXPECT_EQ(first.successes, 1);
  EXPECT_EQ(dropped.failures, 1);  // the first one's answer was not handed on
  failAndLandPending();
}

// A write sent through a transport since replaced (a test's, left on its way) is no longer on
// its way: its twin sent under the new transport goes out, and the old one's late answer frees
// nothing the twin holds.
TEST_F(SimRequestTest, AWriteUnderAReplacedTransportNeitherRefusesNorFreesItsTwin) {
  const Json body = {{"text", "hi"}};
  Outcome old;
  // Sent through the fixture's transport_, which is then replaced.
  ASSERT_TRUE(EchoRequest::request("/comment", std::nullopt, body, nullptr, false, old.success(),
                                   old.failure()));
  auto replacement = std::make_shared<net::FakeTransport>();
  // After this, the old POST no longer counts as on its way, so its twin is not dropped.
  SimRequest::setTransport(replacement);

  Outcome twin;
  EXPECT_TRUE(EchoRequest::request("/comment", std::nullopt, body, nullptr, false, twin.success(),
                                   twin.failure()));
  EXPECT_EQ(replacement->exchanges().size(), 1u);

  // answerAndLand runs what the answer puts on the global queue and then the main loop, so the old
  // request's delivery is complete here.
  answerAndLand(*transport_->exchanges()[0], [](net::FakeTransport::Exchange& exchange) {
    exchange.respond(200, "application/json", R"({"ok": true})");
  });
  EXPECT_EQ(old.successes, 1);
  Outcome again;
  // Refused as a duplicate: the old answer released nothing for the twin, which is still pending
  // on the replacement.
  EXPECT_FALSE(EchoRequest::request("/comment", std::nullopt, body, nullptr, false, again.success(),
                                    again.failure()));
  EXPECT_EQ(replacement->exchanges().size(), 1u);

  // failAndLandPending() acts only on transport_, so the replacement's pending work is failed and
  // landed by hand.
  fnd::testing::StepExecutor background(fnd::globalQueue());
  replacement->failPending();
  background.runAll();
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(twin.failures, 1);
  EXPECT_EQ(again.failures, 1);
  EXPECT_EQ(again.error.code, kSimRequestDuplicateCode);
  // transport_ is restored so TearDown fails and lands whatever is left on it.
  SimRequest::setTransport(transport_);
}

TEST_F(SimRequestTest, TwoEqualGetsMayBeInFlightTogether) {
  EXPECT_TRUE(EchoRequest::request("/p", std::nullopt, nullptr, Json{{"a", 1}}, false, nullptr,
                                   nullptr));
  EXPECT_TRUE(EchoRequest::request("/p", std::nullopt, nullptr, Json{{"a", 1}}, false, nullptr,
                                   nullptr));
  // Equal GETs are never dropped. Both stay pending until TearDown fails them.
  EXPECT_EQ(transport_->pending().size(), 2u);
}

TEST_F(SimRequestTest, StatusAndContentTypeFailuresReachTheFailureBlockWithTheClientError) {
  struct Case {
    long status;
    const char* contentType;
    long code;
  };
  // 500 and 404 become a bad-server-response error, and a 200 with "text/html" becomes a
  // cannot-decode error.
  const Case cases[] = {
      {500, "application/json", net::kErrorBadServerResponse},
      {404, "application/json", net::kErrorBadServerResponse},
      {200, "text/html", net::kErrorCannotDecodeContentData},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    Outcome outcome;
    ASSERT_TRUE(EchoRequest::request("/p", std::nullopt, nullptr, nullptr, false,
                                     outcome.success(), outcome.failure()));
    // The body is the same valid success in every case, so only the status and content type decide
    // the outcome.
    last().respond(c.status, c.contentType, R"({"ok": true})");
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error.domain, net::kNetErrorDomain);
    EXPECT_EQ(outcome.error.code, c.code);
  }
  // Each of these three content types is accepted as JSON.
  for (const char* type : {"application/json", "text/json", "text/javascript"}) {
    Outcome outcome;
    EchoRequest::request("/p", std::nullopt, nullptr, nullptr, false, outcome.success(),
                         outcome.failure());
    last().respond(200, type, R"({"ok": true})");
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.successes, 1) << type;
  }
}

TEST_F(SimRequestTest, BaseHooksTakeAnyReplyAsSuccessWithoutPayload) {
  for (const char* body : {R"({"code": 1})", "[1, 2]"}) {
    Outcome outcome;
    // The base class's own request method serves this with a plain SimRequest, so its hooks are
    // the ones under test.
    ASSERT_TRUE(SimRequest::requestPathQueryParam("/p", std::nullopt, Json{{"a", 1}},
                                                  outcome.success(), outcome.failure()));
    // The base's baseInfoDict drops the caller's "a". The signed text is empty, so the signature
    // is the MD5 of the salt alone.
    EXPECT_EQ(queryOf(last().url()), "vqparam=" + fnd::md5Hex(kQuerySalt));  // base sends no query
    last().respond(200, "application/json", body);
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.successes, 1);
    // Both an object and an array count as success under the base hooks, and the payload they
    // deliver is null.
    EXPECT_TRUE(outcome.payload.is_null());
  }
  fnd::Error error = SimRequest().errorForValidateJson(Json{{"code", 3}});
  EXPECT_EQ(error.domain, "SimRequestError");
  EXPECT_EQ(error.code, -1);
  // The base error carries the reply as its user info, with code -1 in the request error domain.
  EXPECT_EQ(error.userInfo, (Json{{"code", 3}}));
}

TEST_F(SimRequestTest, FailedReplyGoesToTheFailureBlockUnlessTheCodeHookKeepsIt) {
  class Quiet : public EchoRequest {
   public:
    // A well-formed failed reply reaches the failure block only when it has "tell": true.
    bool dealWithErrorCodeJson(const Json& reply) override { return reply.value("tell", false); }
    // "[1]" is not well-formed under this hook, so it takes the other path and is always heard, as
    // the cases expect.
    bool isValidateJsonForJsonDict(const Json& reply) override { return reply.is_object(); }
  };
  struct Case {
    const char* body;
    int failures;
  };
  const Case cases[] = {{R"({"ok": false, "tell": true})", 1}, {R"({"ok": false})", 0}, {"[1]", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    Outcome outcome;
    auto task = EchoRequest::request<Quiet>("/p", std::nullopt, nullptr, nullptr, false, outcome.success(),
                               outcome.failure());
    ASSERT_TRUE(task);
    last().respond(200, "application/json", c.body);
    // Waits on the task, because in the silent case neither block ever runs.
    ASSERT_TRUE(waitFor([&] { return task->isFinished(); }));
    EXPECT_EQ(outcome.failures, c.failures);
    EXPECT_EQ(outcome.successes, 0);
  }
}

TEST_F(SimRequestTest, LogLineHasThePathAndTheReplyWithSecretsRedacted) {
  fnd::LogCapture log;
  Outcome outcome;
  EchoRequest::request("/parent/login", std::nullopt, nullptr, nullptr, false, outcome.success(),
                       outcome.failure());
  last().respond(200, "application/json",
                 R"({"ok": true, "data": {"token": "T0KEN-SECRET", "userName": "li"}})");
  ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
  EchoRequest::request("/parent/other", std::nullopt, nullptr, nullptr, false, outcome.success(),
                       outcome.failure());
  last().respond(200, "application/json", "[1]");
  // outcome is reused, so this waits for the second delivery. "[1]" lacks "ok" and arrives as a
  // failure.
  ASSERT_TRUE(waitFor([&] { return outcome.successes + outcome.failures == 2; }));
  const auto lines = log.waitForLines(2, std::chrono::seconds(5));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            R"(/parent/login jsonDict:{"data":{"token":"<redacted>","userName":"li"},"ok":true})");
  // A non-object reply is logged as "(null)", just as the hooks receive it as null.
  EXPECT_EQ(lines[1], "/parent/other jsonDict:(null)");
  EXPECT_EQ(outcome.payload["data"]["token"], "T0KEN-SECRET");  // the caller gets it whole
}

TEST_F(SimRequestTest, LoadingIsShownByTypeAndDismissedOnReplyOrFailure) {
  // Counts the shown overlays whose root is this view.
  auto countIn = [](const std::shared_ptr<ui::View>& view) {
    int n = 0;
    for (const auto& overlay : SimOverlay::shownOverlays()) n += overlay->rootView() == view;
    return n;
  };
  // A manual clock lets the fade-out be stepped instead of waited for.
  auto& clock = fnd::useManualClock();
  auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 480});
  // Type 1 is the empty-page loading, and 2 and 7 both take the overlay path. Each shows exactly
  // one overlay.
  for (long long type : {1LL, 2LL, 7LL}) {
    SCOPED_TRACE(type);
    Outcome outcome;
    EchoRequest::request("/p", SimRequest::LoadingDic{type, view, 0}, nullptr, nullptr, false,
                         outcome.success(), outcome.failure());
    EXPECT_EQ(countIn(view), 1);
    last().respond(200, "application/json", R"({"ok": true})");
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    // The dismissal fades, and a second of manual time lets the fade finish.
    clock.advance(fnd::Seconds(1));  // the overlay fades out
    EXPECT_EQ(countIn(view), 0);
  }
  Outcome failed;
  EchoRequest::request("/p", SimRequest::LoadingDic{2, view, 0}, nullptr, nullptr, false,
                       failed.success(), failed.failure());
  // A network failure dismisses the loading too.
  last().fail(net::makeNetError(net::kErrorNotConnectedToInternet, last().url()));
  ASSERT_TRUE(waitFor([&] { return failed.done(); }));
  clock.advance(fnd::Seconds(1));
  EXPECT_EQ(countIn(view), 0);

  Outcome none;
  // Type 0 shows nothing, even with a view.
  EchoRequest::request("/p", SimRequest::LoadingDic{0, view, 0}, nullptr, nullptr, false,
                       none.success(), none.failure());
  EXPECT_EQ(countIn(view), 0);
  // The last request is still pending, so it is failed and landed while none exists.
  failAndLandPending();
}

TEST_F(SimRequestTest, ReplyCacheKeepsSuccessfulRepliesAndServesThemFirstOrOnFailure) {
  // returnType 1 asks for the cached reply first. With no view, nothing is shown.
  const SimRequest::LoadingDic cachedFirst{0, nullptr, 1};
  Outcome first;
  EchoRequest::request("/p", cachedFirst, nullptr, Json{{"a", 1}}, true, first.success(),
                       first.failure());
  // The key is the server, the path and the sent query, joined with no "?".
  const std::string key = SimRequest::keyForURLString(
      std::string(kServer) + "/p" + queryOf(last().url()));
  EXPECT_TRUE(SimRequest::cacheDictForURLKey(key).is_null());
  last().respond(200, "application/json", R"({"ok": true, "n": 1})");
  ASSERT_TRUE(waitFor([&] { return first.done(); }));
  // A successful reply is stored under that key by the time the success block has run.
  EXPECT_EQ(SimRequest::cacheDictForURLKey(key), Json::parse(R"({"ok": true, "n": 1})"));

  // Cached reply first, at once; the request still goes out, and its failure is then silent.
  Outcome second;
  auto task = EchoRequest::request("/p", cachedFirst, nullptr, Json{{"a", 1}}, true,
                                   second.success(), second.failure());
  // The cached reply comes before request() returns, while the request still goes out.
  EXPECT_EQ(second.successes, 1);
  EXPECT_EQ(second.payload["n"], 1);
  last().fail(net::makeNetError(net::kErrorTimedOut, last().url()));
  // The capture starts here, so it holds only what follows this point.
  fnd::LogCapture log;
  ASSERT_TRUE(waitFor([&] { return task->isFinished(); }));
  EXPECT_EQ(second.successes, 1);
  // After the cached reply was already delivered, the timeout reaches neither block.
  EXPECT_EQ(second.failures, 0);

  // Without "cached first", a failure falls back to the cache.
  Outcome third;
  EchoRequest::request("/p", std::nullopt, nullptr, Json{{"a", 1}}, true, third.success(),
                       third.failure());
  // Without returnType 1, the cache is not served before the answer.
  EXPECT_FALSE(third.done());
  last().fail(net::makeNetError(net::kErrorTimedOut, last().url()));
  ASSERT_TRUE(waitFor([&] { return third.done(); }));
  // The failure is turned into a success carrying the cached reply.
  EXPECT_EQ(third.successes, 1);
  EXPECT_EQ(third.payload["n"], 1);
  ASSERT_FALSE(log.lines().empty());
  // The fallback is logged with a line that starts with this prefix and the path.
  EXPECT_EQ(log.lines().back().rfind("***User Cahce ** /p \njsonDict:", 0), 0u);

  SimRequest::clearCache();
  // Clearing removes the stored reply's file.
  EXPECT_FALSE(std::filesystem::exists(home_ / "Library/Caches/SimRequestCache" / key));
}

TEST_F(SimRequestTest, DownloadReplacesTheFileAndReportsTheOutcome) {
  const auto path = home_ / "video.mp4";
  std::filesystem::create_directories(home_.path());
  // The old text is longer than "new", so any bytes left over would show that the file was not
  // replaced.
  std::ofstream(path) << "old contents that are longer";
  std::optional<bool> ok;
  ASSERT_TRUE(SimRequest::download("http://cdn.test/v.mp4", path.string(), nullptr,
                                   [&](bool result) { ok = result; }));
  // The URL goes out exactly as given.
  EXPECT_EQ(last().url(), "http://cdn.test/v.mp4");  // no server address, no signature
  last().respond(200, "video/mp4", "new");
  ASSERT_TRUE(waitFor([&] { return ok.has_value(); }));
  EXPECT_TRUE(*ok);
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "new");

  ok.reset();
  SimRequest::download("http://cdn.test/missing", (home_ / "m").string(), nullptr,
                       [&](bool result) { ok = result; });
  last().respond(404, "text/html", "no");
  ASSERT_TRUE(waitFor([&] { return ok.has_value(); }));
  // A 404 reports false to the completion.
  EXPECT_FALSE(*ok);
}

}  // namespace
