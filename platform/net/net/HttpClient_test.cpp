/*
 * Runs HttpClient end to end against a local httplib server whose routes echo requests and return
 * chosen statuses, content types, cookies and cache headers. Some routes hold their answer until
 * the test sets released_, so the test can act while a transfer is in flight. The process-wide URL
 * cache and cookie jar are emptied before and after each test. SentRequests sends requests,
 * records each outcome, and waits until it is delivered. A subclass adds a second server with
 * oversized, deeply nested and slow replies. Two transports that are not the network one check
 * which thread parses a reply.
 */
#include "net/HttpClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd/MainThread.h"
#include "fnd/RunLoop.h"
#include "fnd/StorageEpoch.h"
#include "net-testing/FakeTransport.h"
#include "net-testing/SentRequests.h"
#include "net/CookieStore.h"
#include "net/LocalTestServer.h"
#include "net/NetError.h"
#include "net/URLCache.h"

namespace net {
namespace {

using fnd::Json;
using namespace std::chrono_literals;

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server_.server();
    // Echoes both the raw target and the decoded parameters, so a test sees how the query was
    // written and what it decodes to.
    s.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      Json reply = {{"method", req.method}, {"target", req.target}};
      for (const auto& [k, v] : req.params) reply["params"][k] = v;
      res.set_content(reply.dump(), "application/json; charset=utf-8");
    });
    // Answers as text/json, while the GET echo uses application/json with a charset; with
    // /javascript, the tests cover three JSON content types.
    s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      Json reply = {{"method", req.method},
                    {"target", req.target},
                    {"body", req.body},
                    {"contentType", req.get_header_value("Content-Type")}};
      res.set_content(reply.dump(), "text/json");
    });
    // The status comes from the path and the body is always valid JSON, so only the status can
    // make the request fail.
    s.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content(R"({"code":1})", "application/json");
    });
    // Valid JSON under text/html: only the content type can fail it.
    s.Get("/html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"code":1})", "text/html");
    });
    s.Get("/javascript", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"([1,2])", "text/javascript");
    });
    // An accepted content type with a body that does not parse.
    s.Get("/notjson", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>", "application/json");
    });
    s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    // Blocks until released_ is set, or for at most 5 s, so a test can time out or cancel while
    // the server is silent.
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock<std::mutex> lock(releaseMutex_);
      releaseSlow_.wait_for(lock, 5s, [this] { return released_; });
      res.set_content("{}", "application/json");
    });
    s.Get("/file", [](const httplib::Request&, httplib::Response& res) {
      // 300000 bytes is the size the download test expects on disk once the older, longer file has
      // been replaced.
      res.set_content(std::string(300000, 'x'), "application/octet-stream");
    });
    s.Get("/cookie/set", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Set-Cookie", "session=abc; Path=/");
      res.set_content("{}", "application/json");
    });
    s.Get("/cookie/unset", [](const httplib::Request&, httplib::Response& res) {
      // Max-Age=0 tells the client to drop the session cookie.
      res.set_header("Set-Cookie", "session=; Path=/; Max-Age=0");
      res.set_content("{}", "application/json");
    });
    // A cacheable answer with a cookie, held until released.
    s.Get("/cookie/renew", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Set-Cookie", "session=renewed; Path=/");
      res.set_content("{}", "application/json");
    });
    s.Get("/cookie/held", [this](const httplib::Request&, httplib::Response& res) {
      // Counted so a test can wait until this request has reached the server and is being held.
      ++heldArrivals_;
      // A loop waiting for the arrival wakes for it, not for the next work it happens to get.
      fnd::RunLoop::main().post([] {});
      std::unique_lock<std::mutex> lock(releaseMutex_);
      releaseSlow_.wait_for(lock, 20s, [this] { return released_; });
      // The cookie and the cache header are set only after the release, so they reflect the moment
      // the answer leaves, not when the request began.
      res.set_header("Set-Cookie", "late=1; Path=/");
      res.set_header("Cache-Control", "max-age=60");
      res.set_content("{}", "application/json");
    });
    s.Get("/cookie/read", [](const httplib::Request& req, httplib::Response& res) {
      // Echoes the Cookie header the client sent; it is empty when the jar had nothing for this
      // URL.
      res.set_content(Json{{"cookie", req.get_header_value("Cookie")}}.dump(), "application/json");
    });
    s.Get("/cached", [this](const httplib::Request&, httplib::Response& res) {
      res.set_header("Cache-Control", "max-age=60");
      // The counter rises only when the server itself answers, so a reply served from the cache
      // repeats the earlier number.
      res.set_content(Json{{"hit", ++cachedHits_}}.dump(), "application/json");
    });
    // One request per connection, so that stopping the server never waits for an idle one.
    s.set_keep_alive_max_count(1);
    server_.start();
    // The cache and the jar are one for the process: what an earlier test stored would count
    // here.
    URLCache::shared().removeAllCachedResponses();
    CookieStore::shared().deleteAllCookies();
  }

  void TearDown() override {
    // Cancels first, then releases the held handlers so they return at once instead of waiting out
    // their 5 s or 20 s before the server stops.
    sent_.cancelAll();
    {
      std::lock_guard<std::mutex> lock(releaseMutex_);
      released_ = true;
    }
    releaseSlow_.notify_all();
    server_.stop();
    // The cache and the jar are the process's: each test leaves them as it found them, empty.
    URLCache::shared().removeAllCachedResponses();
    CookieStore::shared().deleteAllCookies();
  }

  LocalTestServer server_;
  // Default-constructed: it sends through the process's network transport.
  HttpClient client_;
  std::mutex releaseMutex_;
  std::condition_variable releaseSlow_;
  // Guarded by releaseMutex_. While false, /slow and /cookie/held keep waiting.
  bool released_ = false;
  // Atomic because the server's handlers run on its own threads.
  std::atomic<int> cachedHits_{0};
  std::atomic<int> heldArrivals_{0};
  SentRequests sent_;
};

TEST_F(HttpClientTest, GetSendsTheQueryAndParsesOnTheMainThread) {
  const auto o = sent_.get(client_, server_.url("/echo"), {{"b", "two words"}, {"a", 1}});
  ASSERT_TRUE(sent_.delivered(*o));
  ASSERT_FALSE(o->error);
  EXPECT_TRUE(o->onMainThread);
  EXPECT_EQ(o->object["method"], "GET");
  // The query is written with its keys sorted (a before b) and a space encoded as %20.
  EXPECT_EQ(o->object["target"], "/echo?a=1&b=two%20words");
  EXPECT_EQ(o->object["params"]["b"], "two words");
}

TEST_F(HttpClientTest, PostSendsCompactJsonToAUrlWithAQuery) {
  const auto o = sent_.post(client_, server_.url("/echo?vqparam=ABC&x=1"), {{"name", "张三"}, {"n", 2}});
  ASSERT_TRUE(sent_.delivered(*o));
  ASSERT_FALSE(o->error) << o->error->description;
  EXPECT_TRUE(o->onMainThread);
  EXPECT_EQ(o->object["method"], "POST");
  EXPECT_EQ(o->object["target"], "/echo?vqparam=ABC&x=1");
  // The body is compact JSON with sorted keys and UTF-8 text written as is. The URL's own query is
  // kept untouched.
  EXPECT_EQ(o->object["body"], "{\"n\":2,\"name\":\"张三\"}");
  EXPECT_EQ(o->object["contentType"], "application/json");
}

TEST_F(HttpClientTest, AcceptsTheThreeJsonContentTypes) {
  const auto o = sent_.get(client_, server_.url("/javascript"), nullptr);
  ASSERT_TRUE(sent_.delivered(*o));
  ASSERT_FALSE(o->error);
  EXPECT_EQ(o->object, Json::array({1, 2}));
}

TEST_F(HttpClientTest, EmptyBodyIsSuccessWithNull) {
  // 204 carries no body: this is delivered as success with a null object.
  const auto o = sent_.get(client_, server_.url("/empty"), nullptr);
  ASSERT_TRUE(sent_.delivered(*o));
  ASSERT_FALSE(o->error);
  EXPECT_TRUE(o->object.is_null());
}

struct RejectCase {
  const char* path;
  long code;
  long status;
};

// Valid JSON bodies still fail when the status or the content type is wrong.
TEST_F(HttpClientTest, RejectsStatusContentTypeAndNonJson) {
  // A 300 status also fails, because it is outside the accepted range. The status field is 0 for
  // /notjson, which answered 200, so its status key is not checked.
  const RejectCase cases[] = {
      {"/status/500", kErrorBadServerResponse, 500},
      {"/status/404", kErrorBadServerResponse, 404},
      {"/status/400", kErrorBadServerResponse, 400},
      {"/status/300", kErrorBadServerResponse, 300},
      {"/html", kErrorCannotDecodeContentData, 200},
      {"/notjson", kErrorCannotParseResponse, 0},
  };
  for (const auto& c : cases) {
    const auto o = sent_.get(client_, server_.url(c.path), nullptr);
    ASSERT_TRUE(sent_.delivered(*o));
    ASSERT_TRUE(o->error) << c.path;
    EXPECT_EQ(o->error->domain, kNetErrorDomain) << c.path;
    EXPECT_EQ(o->error->code, c.code) << c.path;
    // Exactly one callback per request, even when it fails.
    EXPECT_EQ(o->calls, 1) << c.path;
    EXPECT_TRUE(o->onMainThread);
    if (c.status) {
      EXPECT_EQ(o->error->userInfo[kErrorStatusCodeKey], c.status) << c.path;
    }
  }
}

TEST_F(HttpClientTest, TimesOutWhenTheServerIsSilent) {
  // 0.3 s is far below the 5 s that /slow waits, so the deadline is what ends the request.
  client_.requestSerializer().setTimeoutInterval(0.3s);
  const auto o = sent_.get(client_, server_.url("/slow"), nullptr);
  ASSERT_TRUE(sent_.delivered(*o));
  ASSERT_TRUE(o->error);
  EXPECT_EQ(o->error->code, kErrorTimedOut);
  EXPECT_TRUE(o->onMainThread);
}

TEST_F(HttpClientTest, ReportsARefusedConnection) {
  int port = server_.port();
  // Stopping the server leaves a port on which nothing listens, so the connection is refused.
  server_.stop();
  const auto o = sent_.get(client_, "http://127.0.0.1:" + std::to_string(port) + "/echo", nullptr);
  ASSERT_TRUE(sent_.delivered(*o));
  ASSERT_TRUE(o->error);
  EXPECT_EQ(o->error->code, kErrorCannotConnectToHost);
}

TEST_F(HttpClientTest, UnsupportedSchemesAreRefused) {
  // A file URL is refused before anything is read.
  const auto o = sent_.get(client_, "file:///etc/passwd", nullptr);
  ASSERT_TRUE(sent_.delivered(*o));
  ASSERT_TRUE(o->error);
  EXPECT_EQ(o->error->code, kErrorUnsupportedURL);
}

TEST_F(HttpClientTest, CancelDeliversOnlyTheCancellation) {
  const auto o = sent_.get(client_, server_.url("/slow"), nullptr);
  auto& task = sent_.last();
  // Two cancels still produce a single delivery, and neither one delivers synchronously.
  task.cancel();
  task.cancel();
  EXPECT_FALSE(o->done);  // never synchronously
  ASSERT_TRUE(sent_.delivered(*o));
  ASSERT_TRUE(o->error);
  EXPECT_EQ(o->error->code, kErrorCancelled);
  // Drains the main queue, so a second delivery, if one were queued, would show up in calls.
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(o->calls, 1);
  EXPECT_TRUE(task.isFinished());
}

TEST_F(HttpClientTest, DownloadStreamsToTheFileWithProgressAndOverwrites) {
  qltest::TemporaryFolder dir;
  auto path = (dir / "file.bin").string();
  // If the download were written over the old file without truncating it, the size would stay at
  // 400000 instead of 300000.
  std::ofstream(path) << std::string(400000, 'o');  // longer than the download

  const auto o = sent_.download(client_, server_.url("/file"), path);
  ASSERT_TRUE(sent_.delivered(*o));
  EXPECT_FALSE(o->error);
  EXPECT_TRUE(o->onMainThread);
  EXPECT_EQ(std::filesystem::file_size(path), 300000u);
  const auto& reports = o->progress;
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(std::int64_t{300000}, std::int64_t{300000}));
  // Progress reports may be coalesced, but the received count must never go back.
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_LE(reports[i - 1].first, reports[i].first);
  // No temporary files are left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(HttpClientTest, FailedDownloadLeavesTheFileAlone) {
  qltest::TemporaryFolder dir;
  auto path = (dir / "file.bin").string();
  std::ofstream(path) << "old";

  // On a 404 the temporary download is removed, and the target keeps its old content.
  const auto o = sent_.download(client_, server_.url("/status/404"), path);
  ASSERT_TRUE(sent_.delivered(*o));
  ASSERT_TRUE(o->error);
  EXPECT_EQ(o->error->code, kErrorBadServerResponse);
  std::ifstream in(path);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "old");
  // Only file.bin remains: no temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(HttpClientTest, CookiesGoBackUntilTheStoreIsCleared) {
  const auto set = sent_.get(client_, server_.url("/cookie/set"), nullptr);
  ASSERT_TRUE(sent_.delivered(*set));
  ASSERT_EQ(CookieStore::shared().cookies().size(), 1u);
  EXPECT_EQ(CookieStore::shared().cookies()[0].name, "session");
  EXPECT_EQ(CookieStore::shared().cookies()[0].value, "abc");

  const auto read = sent_.get(client_, server_.url("/cookie/read"), nullptr);
  ASSERT_TRUE(sent_.delivered(*read));
  // The cookie set by /cookie/set goes back on the next request to the same host.
  EXPECT_EQ(read->object["cookie"], "session=abc");

  CookieStore::shared().deleteAllCookies();
  EXPECT_TRUE(CookieStore::shared().cookies().empty());
  const auto readAfter = sent_.get(client_, server_.url("/cookie/read"), nullptr);
  ASSERT_TRUE(sent_.delivered(*readAfter));
  EXPECT_EQ(readAfter->object["cookie"], "");

  // A cookie the server expires leaves the jar.
  const auto again = sent_.get(client_, server_.url("/cookie/set"), nullptr);
  ASSERT_TRUE(sent_.delivered(*again));
  ASSERT_EQ(CookieStore::shared().cookies().size(), 1u);
  const auto unset = sent_.get(client_, server_.url("/cookie/unset"), nullptr);
  ASSERT_TRUE(sent_.delivered(*unset));
  EXPECT_TRUE(CookieStore::shared().cookies().empty());
}

// An answer that comes after the storage epoch its request began in has ended, and after the
// purge that followed, reaches its caller but sets no cookie and enters no cache; one of the
// epoch in use is kept as usual.
TEST_F(HttpClientTest, AnAnswerAfterItsEpochEndedKeepsNoCookieAndNoCacheEntry) {
  // The case where the epoch ends runs first and caches nothing, so the second case starts with an
  // empty cache and jar. released_ is reset each time so /cookie/held holds again.
  for (bool epochEnds : {true, false}) {
    SCOPED_TRACE(epochEnds ? "her epoch ended on the way" : "within its epoch");
    {
      std::lock_guard<std::mutex> lock(releaseMutex_);
      released_ = false;
    }
    const std::string url = server_.url("/cookie/held");
    // The request begins in the current epoch. When epochEnds is true, the epoch is renewed and
    // the jar and cache are purged while its answer is still held.
    const auto held = sent_.get(client_, url, nullptr);
    if (epochEnds) {
      fnd::StorageEpoch::renew();
      CookieStore::shared().deleteAllCookies();
      URLCache::shared().removeAllCachedResponses();
    }
    {
      std::lock_guard<std::mutex> lock(releaseMutex_);
      released_ = true;
    }
    releaseSlow_.notify_all();
    ASSERT_TRUE(sent_.delivered(*held));
    EXPECT_FALSE(held->error);
    // The held answer sets late=1. The test expects it in the jar only when the request's epoch is
    // still current.
    EXPECT_EQ(CookieStore::shared().cookies().size(), epochEnds ? 0u : 1u);
    // The completion stores the response along with the epoch captured when the request started.
    // The test expects the cache to hold it only if that epoch did not end.
    EXPECT_EQ(URLCache::shared().cachedResponse(url).has_value(), !epochEnds);
  }
}

// Two transfers overlap: the older one, started with the jar as it was, ends after a newer one
// replaced a cookie. It hands back only what its own answer changed, so the newer cookie stays.
TEST_F(HttpClientTest, AnOlderTransferEndingLastKeepsTheCookieANewerOneSet) {
  // session=abc is in the jar before the held transfer starts, so that transfer begins with the
  // old value.
  const auto set = sent_.get(client_, server_.url("/cookie/set"), nullptr);
  ASSERT_TRUE(sent_.delivered(*set));
  const auto held = sent_.get(client_, server_.url("/cookie/held"), nullptr);
  // Waits until the held request has reached the server, so it certainly began before the renewal.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return heldArrivals_ == 1; }, 20s));
  // Replaces session=abc with session=renewed and finishes while the older transfer is still held.
  const auto renewed = sent_.get(client_, server_.url("/cookie/renew"), nullptr);
  ASSERT_TRUE(sent_.delivered(*renewed));
  // The race this is about: the renewal began and ended while the older transfer was held.
  ASSERT_FALSE(held->done);
  {
    std::lock_guard<std::mutex> lock(releaseMutex_);
    released_ = true;
  }
  releaseSlow_.notify_all();
  ASSERT_TRUE(sent_.delivered(*held));
  std::map<std::string, std::string> jar;
  for (const auto& cookie : CookieStore::shared().cookies()) jar[cookie.name] = cookie.value;
  // The jar keeps the held answer's own cookie (late=1) and the renewal's session. The older
  // transfer does not restore abc.
  EXPECT_EQ(jar, (std::map<std::string, std::string>{{"late", "1"}, {"session", "renewed"}}));
}

TEST_F(HttpClientTest, CacheableRepliesAreServedFromTheUrlCacheUntilCleared) {
  const auto first = sent_.get(client_, server_.url("/cached"), nullptr);
  ASSERT_TRUE(sent_.delivered(*first));
  const auto second = sent_.get(client_, server_.url("/cached"), nullptr);
  ASSERT_TRUE(sent_.delivered(*second));
  EXPECT_EQ(first->object["hit"], 1);
  // Both replies say 1: the second was answered from the cache and never reached the server.
  EXPECT_EQ(second->object["hit"], 1);
  // Two GETs of one URL make a single entry.
  EXPECT_EQ(URLCache::shared().count(), 1u);

  URLCache::shared().removeAllCachedResponses();
  EXPECT_EQ(URLCache::shared().count(), 0u);
  const auto third = sent_.get(client_, server_.url("/cached"), nullptr);
  ASSERT_TRUE(sent_.delivered(*third));
  // Clearing the cache sends the third GET back to the server, which answers 2.
  EXPECT_EQ(third->object["hit"], 2);
}

TEST_F(HttpClientTest, AClientWithoutTheUrlCacheNeitherFillsNorReadsIt) {
  HttpClient secret;
  secret.setUsesURLCache(false);
  const auto first = sent_.get(secret, server_.url("/cached"), nullptr);
  ASSERT_TRUE(sent_.delivered(*first));
  // Nothing is stored, and the second GET reaches the server again, so the server answers 2.
  EXPECT_EQ(URLCache::shared().count(), 0u);
  const auto second = sent_.get(secret, server_.url("/cached"), nullptr);
  ASSERT_TRUE(sent_.delivered(*second));
  EXPECT_EQ(second->object["hit"], 2);

  // Filled by an ordinary client, the cache is still passed by.
  const auto cachedRead = sent_.get(client_, server_.url("/cached"), nullptr);
  ASSERT_TRUE(sent_.delivered(*cachedRead));
  ASSERT_EQ(URLCache::shared().count(), 1u);
  const auto third = sent_.get(secret, server_.url("/cached"), nullptr);
  ASSERT_TRUE(sent_.delivered(*third));
  // cachedRead reaches the server (3) and is stored. The secret client ignores that entry and
  // reaches the server too (4).
  EXPECT_EQ(cachedRead->object["hit"], 3);
  EXPECT_EQ(third->object["hit"], 4);
}

// Servers that try to exhaust the client: huge, deeply nested and dripping replies.
class HttpClientHostileServerTest : public HttpClientTest {
 protected:
  void SetUp() override {
    auto& s = hostile_.server();
    s.Get("/big", [](const httplib::Request& req, httplib::Response& res) {
      // The reply is a JSON array holding one string of spaces, exactly `bytes` long: [" and "]
      // add 4 bytes, so bytes=1000 gives 996 spaces.
      std::size_t bytes = std::stoul(req.get_param_value("bytes"));
      res.set_content("[\"" + std::string(bytes - 4, ' ') + "\"]", "application/json");
    });
    s.Get("/deep", [](const httplib::Request& req, httplib::Response& res) {
      std::size_t levels = std::stoul(req.get_param_value("levels"));
      // levels='[' followed by levels=']': 128 gives arrays nested 128 deep.
      res.set_content(std::string(levels, '[') + std::string(levels, ']'), "application/json");
    });
    s.Get("/drip", [](const httplib::Request&, httplib::Response& res) {
      // Not a compressible type: the server must send each byte as it comes.
      res.set_chunked_content_provider("application/octet-stream", [](std::size_t offset, httplib::DataSink& sink) {
        // 40 bytes at 100 ms each take about 4 s, far past the 0.5 s deadline, while no gap ever
        // exceeds 0.1 s.
        if (offset >= 40) {
          sink.done();
          return true;
        }
        std::this_thread::sleep_for(100ms);  // the server's pace, not the test's
        return sink.write(offset == 0 ? "[" : " ", 1);
      });
    });
    s.set_keep_alive_max_count(1);
    hostile_.start();
    HttpClientTest::SetUp();
  }
  void TearDown() override {
    HttpClientTest::TearDown();
    hostile_.stop();
  }

  LocalTestServer hostile_;
};

TEST_F(HttpClientHostileServerTest, RepliesLongerThanTheLimitFailClearly) {
  struct Case {
    const char* name;
    std::size_t bytes;
    std::size_t limit;
    bool fails;
  };
  // The server compresses these replies (the client accepts gzip), so the limit counts
  // the unpacked bytes: 20 MB of spaces arrive as a few kilobytes.
  const Case cases[] = {
      {"at the limit", 1000, 1000, false},
      {"one byte over", 1001, 1000, true},
      {"20 MB against the default 16 MB", 20 * 1024 * 1024, kDefaultMaxBodyBytes, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The limit is set anew in each case, because the serializer keeps it across requests.
    client_.requestSerializer().setMaximumBodyBytes(c.limit);
    const auto o = sent_.get(client_, hostile_.url("/big"), Json{{"bytes", std::to_string(c.bytes)}});
    // 20 MB made, packed, unpacked and counted take a loaded machine well past the usual bound.
    ASSERT_TRUE(sent_.delivered(*o, 60s));
    EXPECT_EQ(o->error.has_value(), c.fails);
    if (c.fails) {
      EXPECT_EQ(o->error->code, kErrorDataLengthExceedsMaximum);
      EXPECT_EQ(o->error->description, "resource exceeds maximum size");
    }
  }
}

TEST_F(HttpClientHostileServerTest, RepliesNestedDeeperThan128AreMalformed) {
  struct Case {
    std::size_t levels;
    bool fails;
  };
  // 128 levels are accepted, and one level more is rejected.
  const Case cases[] = {{128, false}, {129, true}, {30000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levels);
    const auto o = sent_.get(client_, hostile_.url("/deep"), Json{{"levels", std::to_string(c.levels)}});
    ASSERT_TRUE(sent_.delivered(*o));
    EXPECT_EQ(o->error.has_value(), c.fails);
    if (c.fails) EXPECT_EQ(o->error->code, kErrorCannotParseResponse);
  }
}

TEST_F(HttpClientHostileServerTest, ADrippingServerMeetsTheWholeRequestDeadline) {
  // A byte every 0.1 s never leaves the line idle for 0.5 s, but the reply takes 4 s.
  client_.requestSerializer().setTimeoutInterval(0.5s);
  const auto o = sent_.get(client_, hostile_.url("/drip"), nullptr);
  ASSERT_TRUE(sent_.delivered(*o));
  ASSERT_TRUE(o->error);
  EXPECT_EQ(o->error->code, kErrorTimedOut);
}

// Answers the one request it gets from a thread of its own, as the network's transport does.
class OwnThreadTransport final : public Transport {
 public:
  explicit OwnThreadTransport(std::string body) : body_(std::move(body)) {}
  // Joins the answering thread, which captures this, so it cannot outlive the transport.
  ~OwnThreadTransport() override {
    if (thread_.joinable()) thread_.join();
  }

  std::shared_ptr<Task> start(HttpRequest request, Handlers handlers) override {
    thread_ = std::thread([this, url = request.url, handlers = std::move(handlers)] {
      // Recorded before the completion runs, so the test can compare it with the thread that
      // parsed the reply.
      answeredOn = std::this_thread::get_id();
      HttpResponse response;
      response.statusCode = 200;
      response.url = url;
      response.headers.emplace_back("Content-Type", "application/json");
      response.body = body_;
      // The completion runs off the main thread, so a reply of up to 16 KB is parsed right here on
      // this thread.
      handlers.completion(std::move(response), std::nullopt);
    });
    // A task that cannot be stopped: cancel does nothing.
    return std::make_shared<Unstoppable>();
  }

  std::thread::id answeredOn;

 private:
  struct Unstoppable final : Task {
    void cancel() override {}
  };
  std::string body_;
  std::thread thread_;
};

// Where a reply was parsed: the observer runs right after the parse, on its thread. Shared
// with the request's callbacks, which may outlive a test that gave up waiting.
struct ParseThread {
  std::thread::id id;
  // Starts true, so a test that sees false knows the observer actually ran off the main thread.
  bool main = true;
  bool delivered = false;
  Json reply;
};

void observeParse(HttpClient& client, const std::shared_ptr<ParseThread>& parse) {
  // The observer runs right after a successful parse, on the thread that parsed, and records that
  // thread.
  client.setReplyObserver([parse](const HttpResponse&, std::shared_ptr<const Json>) {
    parse->id = std::this_thread::get_id();
    parse->main = fnd::isMainThread();
  });
}

std::shared_ptr<HttpTask> getInto(HttpClient& client, const std::shared_ptr<ParseThread>& parse) {
  // This URL is never fetched, because the transports used here answer it themselves. Both
  // callbacks set delivered, so the wait also ends on failure.
  return client.get("http://api.test/list", nullptr,
                    [parse](const Json& reply) {
                      parse->reply = reply;
                      parse->delivered = true;
                    },
                    [parse](const fnd::Error&) { parse->delivered = true; });
}

TEST(HttpClientParseThreadTest, ASmallReplyIsParsedOnTheTransportsThreadABigOneOnAnother) {
  struct Case {
    const char* name;
    std::size_t textBytes;
    bool onTransportThread;
  };
  const Case cases[] = {
      {"4 KB", 4096, true}, {"16 KB", 16 * 1024 - 4, true}, {"17 KB", 17 * 1024, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new transport for each case, since each one answers a single request.
    auto transport = std::make_shared<OwnThreadTransport>("[\"" + std::string(c.textBytes, 'x') + "\"]");
    HttpClient client(transport);
    const auto parse = std::make_shared<ParseThread>();
    observeParse(client, parse);
    getInto(client, parse);
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return parse->delivered; }, 20s));
    ASSERT_EQ(parse->reply.size(), 1u);
    EXPECT_EQ(parse->reply[0].get_ref<const std::string&>().size(), c.textBytes);
    // Whichever thread parses the reply, it is never the main thread.
    EXPECT_FALSE(parse->main);
    EXPECT_EQ(parse->id == transport->answeredOn, c.onTransportThread);
  }
}

TEST(HttpClientParseThreadTest, AReplyHandedOverOnTheMainThreadIsParsedOnAnother) {
  auto transport = std::make_shared<FakeTransport>();
  HttpClient client(transport);
  const auto parse = std::make_shared<ParseThread>();
  observeParse(client, parse);
  getInto(client, parse);
  // Here the reply is handed over on the main thread. Although it is only 3 bytes, the completion
  // sends it to the global queue instead of parsing it in place.
  transport->last().respond(200, "application/json", "[1]");
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return parse->delivered; }, 20s));
  EXPECT_EQ(parse->reply, Json::array({1}));
  // Parsed on the global queue, not the main thread, even though the reply is small.
  EXPECT_FALSE(parse->main);
}

}  // namespace
}  // namespace net
