#include "webview/WebView.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/Paths.h"
#include "fnd/RunLoop.h"
#include "fnd/StorageEpoch.h"
#include "gfx/Image.h"
#include "net/ClosedLoopbackPort.h"
#include "net/LocalTestIdentity.h"
#include "net/LocalTestServer.h"
#include "net/NetError.h"
#include "net/URLCache.h"
#include "ui/Layer.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace webview {

void PrintTo(const WebEngineState& state, std::ostream* out) {
  *out << "{running " << state.running << ", pages made " << state.pagesMade << ", waiting " << state.pageWaiting
       << ", ready " << state.pageReady << "}";
}

namespace {

using namespace std::chrono_literals;

const char* webViewTypeName(NavigationType type) {
  switch (type) {
    case NavigationType::LinkClicked: return "link";
    case NavigationType::FormSubmitted: return "form";
    case NavigationType::BackForward: return "back";
    case NavigationType::Reload: return "reload";
    case NavigationType::FormResubmitted: return "resubmit";
    case NavigationType::Other: return "other";
  }
  return "?";
}

// A hostile page kept beside the tests.
std::string webViewFixture(const std::string& name) {
  const char* root = std::getenv("QUILLOR_SOURCE_DIR");
  std::ifstream in(std::filesystem::path(root ? root : ".") / "platform/components/webview/testdata" / name,
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each delegate call as one line, with the site's address written as "SITE".
class WebViewRecordingDelegate : public WebViewDelegate {
 public:
  bool webViewShouldStartLoad(WebView&, const WebRequest& request, NavigationType type) override {
    calls.push_back(std::string("should ") + webViewTypeName(type) + " " + local(request.url) + " main=" +
                    local(request.mainDocumentURL));
    return refuse.empty() || request.url.find(refuse) == std::string::npos;
  }
  void webViewDidStartLoad(WebView&) override { calls.push_back("start"); }
  void webViewDidFinishLoad(WebView&) override {
    calls.push_back("finish");
    ++finishes;
  }
  void webViewDidFailLoad(WebView&, const fnd::Error& error) override {
    calls.push_back("fail " + std::to_string(error.code) + " " + local(error.userInfo.value(net::kErrorURLKey, "")));
    ++failures;
  }
  std::string local(std::string url) const {
    if (!site.empty() && url.compare(0, site.size(), site) == 0) url = "SITE" + url.substr(site.size());
    return url;
  }

  std::string site;
  std::string refuse;
  std::vector<std::string> calls;
  int finishes = 0;
  int failures = 0;
};

// A loopback site whose pages each test defines; it counts the requests of every path.
class WebViewTestSite {
 public:
  void page(const std::string& path, const std::string& body, int status = 200,
            const std::string& type = "text/html; charset=utf-8") {
    server_.server().Get(path, [this, path, body, status, type](const httplib::Request&, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++hits_[path];
      }
      res.status = status;
      res.set_content(body, type);
    });
  }
  // A page that answers only once release() is called, so that another load can replace it.
  // Each request is counted as it comes and wakes the main run loop.
  void heldPage(const std::string& path) {
    server_.server().Get(path, [this, path](const httplib::Request&, httplib::Response& res) {
      std::unique_lock<std::mutex> lock(mutex_);
      ++hits_[path];
      fnd::mainQueue().async([] {});
      releasedChanged_.wait(lock, [this] { return released_; });
      res.set_content("<p>迟到</p>", "text/html");
    });
  }
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    releasedChanged_.notify_all();
  }
  void start() {
    // The engine keeps connections open; a long keep-alive would hold the server's stop.
    server_.server().set_keep_alive_max_count(1);
    server_.start();
  }
  // A path pages request as they run: counted as a page is, with the Cookie header of each
  // request kept. Each request wakes the main run loop, so a wait sees it at once.
  void beacon(const std::string& path) {
    server_.server().Get(path, [this, path](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock<std::mutex> lock(mutex_);
      ++hits_[path];
      cookiesSent_[path].push_back(req.get_header_value("Cookie"));
      fnd::mainQueue().async([] {});
      releasedChanged_.wait(lock, [this, &path] { return released_ || !held_.count(path); });
      res.set_content("", "text/plain");
    });
  }
  // From now on the beacon's requests are answered only once release() is called; answers
  // how many had come.
  int hold(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_.insert(path);
    return hits_[path];
  }
  std::vector<std::string> cookiesSent(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cookiesSent_.find(path);
    return it == cookiesSent_.end() ? std::vector<std::string>{} : it->second;
  }
  std::string url(const std::string& path) const { return server_.url(path); }
  std::string root() const { return server_.url(""); }
  int hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }
  httplib::Server& server() { return server_.server(); }
  // A held page must not hold the server's stop.
  ~WebViewTestSite() { release(); }

 private:
  net::LocalTestServer server_;
  mutable std::mutex mutex_;
  std::condition_variable releasedChanged_;
  bool released_ = false;
  std::map<std::string, int> hits_;
  std::map<std::string, std::vector<std::string>> cookiesSent_;
  std::set<std::string> held_;
};

class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    site.page("/a", "<html><body><h1>第一页</h1><p><a id='next' href='/b'>下一页</a></p></body></html>");
    site.page("/b", "<html><body><p>第二页</p></body></html>");
    site.page("/framed", "<html><body><p>外页</p><iframe src='/b'></iframe></body></html>");
    site.page("/missing", "<html><body>没有这一页</body></html>", 404);
  }
  // A page that keeps a session: the cookie "visit=1" and local storage's "kept" = "yes".
  void servesASession() {
    site.server().Get("/session", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Set-Cookie", "visit=1; Path=/; Max-Age=3600");
      res.set_content("<p>会话</p><script>localStorage.setItem('kept', 'yes')</script>", "text/html; charset=utf-8");
    });
  }
  void start() {
    site.start();
    delegate->site = site.root();
    view->setDelegate(delegate);
  }
  // Waits for the delegate's `n`th finish or failure. The first load starts the engine's
  // processes, which takes well over ten seconds on a loaded machine.
  bool settled(int n) {
    return fnd::RunLoop::main().runUntil([&] { return delegate->finishes + delegate->failures >= n; }, 60s);
  }
  std::vector<std::string> takeCalls() { return std::exchange(delegate->calls, {}); }
  // A window a case shows would stay on screen for the next test of the process.
  void TearDown() override {
    if (window) window->setHidden(true);
  }

  qltest::TemporaryHome home;
  WebViewTestSite site;
  std::shared_ptr<WebViewRecordingDelegate> delegate = std::make_shared<WebViewRecordingDelegate>();
  std::shared_ptr<WebView> view = std::make_shared<WebView>(gfx::Rect(0, 0, 375, 400));
  std::shared_ptr<ui::Window> window;
};

TEST_F(WebViewTest, EveryPathOffersItsNavigationOnceWithItsUrlMainDocumentAndType) {
  start();
  struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> calls;
  };
  const std::vector<Step> steps = {
      {"request", [&] { view->loadRequest(WebRequest{site.url("/a")}); },
       {"should other SITE/a main=SITE/a", "start", "finish"}},
      {"link tap", [&] { view->stringByEvaluatingJavaScript("document.getElementById('next').click()"); },
       {"should link SITE/b main=SITE/a", "start", "finish"}},
      {"reload", [&] { view->reload(); }, {"should reload SITE/b main=SITE/b", "start", "finish"}},
      {"script location", [&] { view->stringByEvaluatingJavaScript("location.href='/a'"); },
       {"should other SITE/a main=SITE/b", "start", "finish"}},
      {"string", [&] { view->loadHTMLString("<p>串</p>", ""); },
       {"should other about:blank main=about:blank", "start", "finish"}},
      {"frame", [&] { view->loadRequest(WebRequest{site.url("/framed")}); },
       {"should other SITE/framed main=SITE/framed", "start", "should other SITE/b main=SITE/framed", "finish"}},
  };
  int settledLoads = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    ASSERT_TRUE(settled(++settledLoads));
    EXPECT_EQ(takeCalls(), step.calls);
  }
}

TEST_F(WebViewTest, RefusalsAndFailuresEndLoadsAsThePhoneSays) {
  site.heldPage("/hold");
  site.page("/file", "x", 200, "application/octet-stream");
  site.page("/popup", "<a id='p' target='_blank' href='/b'>弹</a><script>window.opened = String(window.open('/b'))</script>");
  start();
  const net::ClosedLoopbackPort closed;
  const std::string closedPort = "http://127.0.0.1:" + std::to_string(closed.port()) + "/gone";
  struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> calls;
  };
  const std::vector<Step> steps = {
      {"refused", [&] { delegate->refuse = "/a"; view->loadRequest(WebRequest{site.url("/a")}); },
       {"should other SITE/a main=SITE/a"}},
      {"closed port", [&] { delegate->refuse.clear(); view->loadRequest(WebRequest{closedPort}); },
       {"should other " + closedPort + " main=" + closedPort, "start", "fail -1004 " + closedPort}},
      {"not found", [&] { view->loadRequest(WebRequest{site.url("/missing")}); },
       {"should other SITE/missing main=SITE/missing", "start", "finish"}},
      {"other scheme", [&] { view->loadRequest(WebRequest{"quillor://link.test/x"}); },
       {"should other quillor://link.test/x main=quillor://link.test/x", "fail -1002 quillor://link.test/x"}},
      {"superseded", [&] {
         view->loadRequest(WebRequest{site.url("/hold")});
         fnd::RunLoop::main().runUntil([&] { return delegate->calls.size() == 2; }, 5s);
         view->loadRequest(WebRequest{site.url("/b")});
       },
       {"should other SITE/hold main=SITE/hold", "start", "should other SITE/b main=SITE/b", "fail -999 SITE/hold",
        "start", "finish"}},
      {"download", [&] { view->loadRequest(WebRequest{site.url("/file")}); },
       {"should other SITE/file main=SITE/file", "start", "fail 102 SITE/file"}},
  };
  int settledLoads = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    if (std::string(step.name) == "refused") {
      // Nothing comes of a refusal: give the engine time to act on it wrongly.
      fnd::RunLoop::main().runUntil([] { return false; }, 500ms);
      EXPECT_EQ(site.hits("/a"), 0);
    } else {
      settledLoads += std::string(step.name) == "superseded" ? 2 : 1;
      ASSERT_TRUE(settled(settledLoads));
      fnd::RunLoop::main().runUntil([] { return false; }, 100ms);
    }
    EXPECT_EQ(takeCalls(), step.calls);
  }
  site.release();

  // Pop-ups open nothing.
  view->loadRequest(WebRequest{site.url("/popup")});
  ASSERT_TRUE(settled(++settledLoads + 0));
  EXPECT_EQ(view->stringByEvaluatingJavaScript("window.opened"), "null");
}

TEST_F(WebViewTest, CachedPagesComeFromTheCacheUntilThePurgeWhichAlsoEmptiesTheEngineData) {
  servesASession();
  start();
  WebRequest cached{site.url("/a")};
  cached.cachePolicy = CachePolicy::ReturnCacheDataElseLoad;
  for (int load = 1; load <= 2; ++load) {
    view->loadRequest(cached);
    ASSERT_TRUE(settled(load));
  }
  EXPECT_EQ(site.hits("/a"), 1);
  EXPECT_EQ(view->request().url, site.url("/a"));
  EXPECT_EQ(view->stringByEvaluatingJavaScript("document.querySelector('h1').textContent"), "第一页");

  view->loadRequest(WebRequest{site.url("/session")});
  ASSERT_TRUE(settled(3));
  EXPECT_EQ(view->stringByEvaluatingJavaScript("document.cookie"), "visit=1");
  EXPECT_EQ(view->stringByEvaluatingJavaScript("localStorage.getItem('kept')"), "yes");
  for (const char* folder : {"Library/Caches/WebKit", "Library/Cookies"}) {
    struct stat info{};
    ASSERT_EQ(::stat((home / folder).c_str(), &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }

  bool purged = false;
  WebView::endSession([&] { purged = true; });
  net::URLCache::shared().removeAllCachedResponses();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return purged; }, 10s));
  view->loadRequest(cached);
  ASSERT_TRUE(settled(4));
  EXPECT_EQ(site.hits("/a"), 2);
  EXPECT_EQ(view->stringByEvaluatingJavaScript("document.cookie"), "");
  EXPECT_EQ(view->stringByEvaluatingJavaScript("String(localStorage.getItem('kept'))"), "null");
}

// Another session of the process (the simulator's next, a test's) on another home: its pages
// start from nothing of the one before, and keep their data under their own home. So does a
// view made there after a page was started ahead under the old home: the page started ahead
// belongs to the session in use as it started.
TEST_F(WebViewTest, APageOnAnotherHomeSeesNoCookieOfTheHomeBefore) {
  servesASession();
  start();
  struct Case {
    const char* name;
    bool startedAhead;
  };
  const Case cases[] = {{"made on the new home", false}, {"started ahead under the old home", true}};
  int loads = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qltest::TemporaryHome old;
    auto before = std::make_shared<WebView>(gfx::Rect(0, 0, 375, 400));
    before->setDelegate(delegate);
    before->loadRequest(WebRequest{site.url("/session")});
    ASSERT_TRUE(settled(++loads));
    EXPECT_EQ(before->stringByEvaluatingJavaScript("document.cookie"), "visit=1");
    before.reset();
    if (c.startedAhead) {
      WebView::startEngineWhenIdle({375, 400});
      ASSERT_TRUE(fnd::RunLoop::main().runUntil([] { return WebView::engineState().pageReady; }, 60s));
    }

    qltest::TemporaryHome next;
    auto nextView = std::make_shared<WebView>(gfx::Rect(0, 0, 375, 400));
    nextView->setDelegate(delegate);
    nextView->loadRequest(WebRequest{site.url("/b")});
    ASSERT_TRUE(settled(++loads));
    EXPECT_EQ(nextView->stringByEvaluatingJavaScript("document.cookie"), "");
    EXPECT_TRUE(std::filesystem::is_directory(next / "Library/Cookies"));
  }
}

// A session left and come back to on the same home (a parent signed in across runs) is the
// one it was: its pages find what they saved.
TEST_F(WebViewTest, APageOnTheSameHomeAgainFindsTheSessionItHad) {
  servesASession();
  start();
  view->loadRequest(WebRequest{site.url("/session")});
  ASSERT_TRUE(settled(1));
  view.reset();
  {
    qltest::TemporaryHome other;
    auto elsewhere = std::make_shared<WebView>(gfx::Rect(0, 0, 375, 400));
    elsewhere->setDelegate(delegate);
    elsewhere->loadRequest(WebRequest{site.url("/b")});
    ASSERT_TRUE(settled(2));
  }
  fnd::Paths::setHome(home.path());
  auto again = std::make_shared<WebView>(gfx::Rect(0, 0, 375, 400));
  again->setDelegate(delegate);
  again->loadRequest(WebRequest{site.url("/b")});
  ASSERT_TRUE(settled(3));
  EXPECT_EQ(again->stringByEvaluatingJavaScript("document.cookie + '|' + localStorage.getItem('kept')"), "visit=1|yes");
}

// How often the lesson and the reader below tick, in milliseconds: often, so that a case sees
// many of their ticks in a fraction of a second.
constexpr int kTickMs = 20;
// Ticks of the reader in which a page of an ended session, were it running, would have
// saved as often: the window of a case that proves it does not.
constexpr int kWindowTicks = 10;

// The tick as the pages' script has it.
std::string tickVariable() { return "var TICK = " + std::to_string(kTickMs) + ";"; }

// A lesson page as the learning park's are: it saves its progress as soon as its database is
// open and every tick after, in a cookie, local storage, IndexedDB and the cache storage,
// telling /tick once a save is whole and ticking again once /tick has answered. readAll()
// puts what its origin holds of that into window.found, as "COOKIE|LOCAL|INDEXED|CACHED".
constexpr const char* kLessonReadAll = R"JS(
function readAll() {
  window.found = '';
  var open = indexedDB.open('lesson', 1);
  open.onupgradeneeded = function () { open.result.createObjectStore('progress'); };
  open.onsuccess = function () {
    var get = open.result.transaction('progress').objectStore('progress').get('step');
    get.onsuccess = function () {
      var indexed = String(get.result);
      caches.match('/saved').then(function (r) { return r ? r.text() : 'none'; }).then(function (cached) {
        window.found = document.cookie + '|' + localStorage.getItem('progress') + '|' + indexed + '|' + cached;
      });
    };
  };
}
)JS";

std::string lessonPage() {
  return std::string("<p>第三课</p><script>") + kLessonReadAll + tickVariable() + R"JS(
var step = 0, db = null;
var open = indexedDB.open('lesson', 1);
open.onupgradeneeded = function () { open.result.createObjectStore('progress'); };
open.onsuccess = function () { db = open.result; save(); };
function save() {
  step += 1;
  document.cookie = 'progress=' + step + '; path=/; max-age=3600';
  localStorage.setItem('progress', String(step));
  var put = db.transaction('progress', 'readwrite');
  put.objectStore('progress').put(step, 'step');
  var stored = new Promise(function (done) { put.oncomplete = put.onerror = put.onabort = done; });
  var cached = caches.open('lesson').then(function (c) { return c.put('/saved', new Response(String(step))); });
  Promise.allSettled([stored, cached])
      .then(function () { return fetch('/tick?step=' + step); })
      .finally(function () { setTimeout(save, TICK); });
}
</script>)JS";
}

// Another page of the lesson's site, which tells /reader-tick every tick.
std::string readerPage() {
  return std::string("<p>读者</p><script>") + kLessonReadAll + tickVariable() +
         "fetch('/reader-tick'); setInterval(function () { fetch('/reader-tick'); }, TICK);</script>";
}

// What the page's readAll() finds, once it has.
std::string lessonFound(WebView& page) {
  page.stringByEvaluatingJavaScript("readAll()");
  std::string found;
  fnd::RunLoop::main().runUntil([&] {
    found = page.stringByEvaluatingJavaScript("window.found");
    return !found.empty();
  }, 10s);
  return found;
}

std::vector<std::string> foldersIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

// Her page saves every tick as her sign-in ends, a save of hers waiting for its answer: from
// the end on it runs no more (the answer let go after it, it saves nothing), a page of the
// next session reads and sends nothing it saved, and it loads again on a reload.
TEST_F(WebViewTest, APageOfAnEndedSessionRunsNoMoreLeavesNothingAndLoadsAgainOnAReload) {
  site.page("/lesson", lessonPage());
  site.page("/reader", readerPage());
  site.beacon("/tick");
  site.beacon("/reader-tick");
  start();
  view->loadRequest(WebRequest{site.url("/lesson")});
  ASSERT_TRUE(settled(1));
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return site.hits("/tick") >= 2; }, 30s));
  // What it saves is there for itself.
  const std::string saved = lessonFound(*view);
  EXPECT_EQ(saved.rfind("progress=", 0), 0u) << saved;
  for (const char* nothing : {"|null", "|undefined", "|none"}) EXPECT_EQ(saved.find(nothing), std::string::npos) << saved;
  takeCalls();

  // The end comes while a save waits for its answer: the next follows the answer.
  const int ticks = site.hold("/tick");
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return site.hits("/tick") > ticks; }, 10s));
  const auto ended = std::make_shared<bool>(false);
  WebView::endSession([ended] { *ended = true; });
  const int ticksAtTheEnd = site.hits("/tick");
  site.release();
  EXPECT_TRUE(view->isPageGone());
  EXPECT_FALSE(view->isLoading());
  EXPECT_EQ(view->dumpTexts(), std::vector<std::string>{});
  EXPECT_EQ(view->layer()->contents(), nullptr);
  EXPECT_EQ(view->stringByEvaluatingJavaScript("document.title + 'x'"), "");
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return *ended; }, 30s));
  // A page shown ends without a word; the ended session's folders are gone.
  EXPECT_EQ(takeCalls(), std::vector<std::string>{});
  const auto folders = foldersIn(home / "Library/Caches/WebKit");
  EXPECT_EQ(folders.size(), 1u);
  EXPECT_EQ(foldersIn(home / "Library/Cookies"), folders);

  auto next = std::make_shared<WebView>(gfx::Rect(0, 0, 375, 400));
  next->setDelegate(delegate);
  next->loadRequest(WebRequest{site.url("/reader")});
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(lessonFound(*next), "|null|undefined|none");
  // Ticks of the reader, in which her page would have saved as often.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return site.hits("/reader-tick") >= kWindowTicks; }, 30s));
  EXPECT_EQ(site.hits("/tick"), ticksAtTheEnd);
  for (const auto& cookie : site.cookiesSent("/reader-tick")) EXPECT_EQ(cookie, "");
  takeCalls();

  // Her page again, as she comes back to it: it loads, in the session in use.
  view->reload();
  ASSERT_TRUE(settled(3));
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"should reload SITE/lesson main=SITE/lesson", "start", "finish"}));
  EXPECT_FALSE(view->isPageGone());
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return site.hits("/tick") > ticksAtTheEnd; }, 30s));
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return view->dumpTexts() == std::vector<std::string>{"第三课"}; }, 10s));
}

// Her page's load ends around the end of her sign-in: it is cut off there, and nothing its
// script would have saved at load is there for the next session.
TEST_F(WebViewTest, APageLoadingWhenItsSessionEndsFailsAsCancelledAndSavesNothing) {
  std::atomic<bool> asked{false};
  std::atomic<bool> released{false};
  site.server().Get("/held-lesson", [&](const httplib::Request&, httplib::Response& res) {
    asked = true;
    fnd::mainQueue().async([] {});
    for (int i = 0; i < 500 && !released; ++i) std::this_thread::sleep_for(10ms);
    res.set_content(lessonPage(), "text/html; charset=utf-8");
  });
  site.page("/reader", readerPage());
  site.beacon("/tick");
  site.beacon("/reader-tick");
  start();
  struct Case {
    const char* name;
    CachePolicy policy;  // the engine loads the one page, net fetches the other
  };
  const Case cases[] = {{"engine", CachePolicy::UseProtocolCachePolicy},
                        {"cache first", CachePolicy::ReturnCacheDataElseLoad}};
  int loads = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    asked = false;
    released = false;
    auto page = std::make_shared<WebView>(gfx::Rect(0, 0, 375, 400));
    page->setDelegate(delegate);
    WebRequest request{site.url("/held-lesson")};
    request.cachePolicy = c.policy;
    page->loadRequest(request);
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return asked && delegate->calls.size() == 2; }, 60s));
    const auto ended = std::make_shared<bool>(false);
    WebView::endSession([ended] { *ended = true; });
    released = true;
    ASSERT_TRUE(settled(++loads));
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return *ended; }, 30s));
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"should other SITE/held-lesson main=SITE/held-lesson", "start",
                                                     "fail -999 SITE/held-lesson"}));
    EXPECT_TRUE(page->isPageGone());

    auto next = std::make_shared<WebView>(gfx::Rect(0, 0, 375, 400));
    next->setDelegate(delegate);
    next->loadRequest(WebRequest{site.url("/reader")});
    ASSERT_TRUE(settled(++loads));
    const int readerTicks = site.hits("/reader-tick");
    ASSERT_TRUE(fnd::RunLoop::main().runUntil(
        [&] { return site.hits("/reader-tick") >= readerTicks + kWindowTicks; }, 30s));
    EXPECT_EQ(lessonFound(*next), "|null|undefined|none");
    EXPECT_EQ(site.hits("/tick"), 0);
    EXPECT_FALSE(net::URLCache::shared().cachedResponseIgnoringAge(site.url("/held-lesson")));
    takeCalls();
  }
}

// Her page is in the middle of its script as her sign-in ends, waiting for a request of its
// own: the end stops it there, for good. The request is answered after the end, and not one
// line more of the script runs (a page whose view only closed would go on to its next line,
// a request, before its web process heard of the close).
TEST_F(WebViewTest, APageInTheMiddleOfItsScriptRunsNotOneLineMoreOnceItsSessionEnded) {
  site.heldPage("/hold");
  site.beacon("/after");
  site.page("/reader", readerPage());
  site.beacon("/reader-tick");
  site.page("/busy", R"(<p>忙</p><script>
window.onload = function () {
  setTimeout(function () {
    var held = new XMLHttpRequest();
    held.open('GET', '/hold', false);
    try { held.send(); } catch (e) {}
    fetch('/after');
  }, 0);
};
</script>)");
  start();
  view->loadRequest(WebRequest{site.url("/busy")});
  ASSERT_TRUE(settled(1));
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return site.hits("/hold") == 1; }, 30s));
  bool ended = false;
  WebView::endSession([&] { ended = true; });
  site.release();

  auto next = std::make_shared<WebView>(gfx::Rect(0, 0, 375, 400));
  next->setDelegate(delegate);
  next->loadRequest(WebRequest{site.url("/reader")});
  ASSERT_TRUE(settled(2));
  // Ticks of the reader, in which her page would have gone on.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return site.hits("/reader-tick") >= kWindowTicks; }, 30s));
  EXPECT_EQ(site.hits("/after"), 0);
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return ended; }, 30s));
}

// A page shown cache-first whose fetch began before its storage epoch ended (the sign-out of
// the parent it was for) and came after the purge that followed: it is shown, not kept.
TEST_F(WebViewTest, ACacheFirstPageThatComesAfterItsEpochEndedIsShownButNotKept) {
  std::atomic<bool> asked{false};
  std::atomic<bool> released{false};
  site.server().Get("/held", [&](const httplib::Request&, httplib::Response& res) {
    asked = true;
    for (int i = 0; i < 500 && !released; ++i) std::this_thread::sleep_for(10ms);
    res.set_content("<p>迟到</p>", "text/html; charset=utf-8");
  });
  start();
  WebRequest cached{site.url("/held")};
  cached.cachePolicy = CachePolicy::ReturnCacheDataElseLoad;
  view->loadRequest(cached);
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return asked.load(); }, 60s));
  fnd::StorageEpoch::renew();
  net::URLCache::shared().removeAllCachedResponses();
  released = true;
  ASSERT_TRUE(settled(1));
  EXPECT_EQ(view->stringByEvaluatingJavaScript("document.querySelector('p').textContent"), "迟到");
  EXPECT_FALSE(net::URLCache::shared().cachedResponseIgnoringAge(site.url("/held")));
}

TEST_F(WebViewTest, AnUntrustedCertificateFailsTheLoadBeforeAnyPageIsServed) {
  start();
  net::LocalTestIdentity identity;
  net::LocalTestServer secure(std::make_unique<httplib::SSLServer>(identity.certificate(), identity.key()), "https");
  std::atomic<int> secureHits{0};
  secure.server().Get("/secret", [&](const httplib::Request&, httplib::Response& res) {
    ++secureHits;
    res.set_content("<p>机密</p>", "text/html; charset=utf-8");
  });
  secure.server().set_keep_alive_max_count(1);
  secure.start();
  const std::string url = secure.url("/secret");
  struct Case {
    const char* name;
    CachePolicy policy;  // the cache-first page is fetched by net, the other by the engine
  };
  const Case cases[] = {{"engine", CachePolicy::UseProtocolCachePolicy},
                        {"cache first", CachePolicy::ReturnCacheDataElseLoad}};
  int loads = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WebRequest request{url};
    request.cachePolicy = c.policy;
    view->loadRequest(request);
    ASSERT_TRUE(settled(++loads));
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"should other " + url + " main=" + url, "start",
                                                     "fail -1202 " + url}));
  }
  EXPECT_EQ(secureHits, 0);
  EXPECT_EQ(view->stringByEvaluatingJavaScript("document.body ? document.body.textContent : ''"), "");
}

TEST_F(WebViewTest, ScriptsAnswerTheirValueAsJavaScriptText) {
  start();
  view->loadHTMLString("<p id='p'>文字</p>", "");
  ASSERT_TRUE(settled(1));
  struct Case {
    const char* script;
    const char* text;
  };
  const Case cases[] = {
      {"1 + 1", "2"},
      {"0.5 * 3", "1.5"},
      {"'口算' + 'x'", "口算x"},
      {"document.getElementById('p').textContent", "文字"},
      {"true", "true"},
      {"[1, 2]", "1,2"},
      {"undefined", ""},
      {"void 0", ""},
      {"nosuchname.field", ""},
      {"throw new Error('x')", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(view->stringByEvaluatingJavaScript(c.script), c.text) << c.script;
}

TEST_F(WebViewTest, AScriptThatNeverEndsIsGivenUpAfterFiveSeconds) {
  start();
  view->loadHTMLString("<p>x</p>", "");
  ASSERT_TRUE(settled(1));
  auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(view->stringByEvaluatingJavaScript("while (true) {}"), "");
  // The limit is the contract here, not a speed: it bounds how long the app is held.
  auto held = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  EXPECT_GE(held, 5.0);
  EXPECT_LT(held, 8.0);
}

// The display is had once for a process, at the engine's start: a case that starts it without
// one begins a process of its own.
class WebViewFreshProcessTest : public WebViewTest {};

TEST_F(WebViewFreshProcessTest, WithoutADisplayThePageShowsOnAPrivateServer) {
  ::unsetenv("DISPLAY");
  start();
  view->loadRequest(WebRequest{site.url("/a")});
  ASSERT_TRUE(settled(1));
  const char* display = std::getenv("DISPLAY");
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display[0], ':');
  EXPECT_EQ(view->stringByEvaluatingJavaScript("document.querySelector('h1').textContent"), "第一页");
}

TEST_F(WebViewTest, ThePageIsDrawnTappedAndScrolled) {
  site.page("/long", "<html><body style='margin:0'>"
                     "<div style='height:60px;font-size:40px;color:#000;overflow:hidden'>汉字</div>"
                     "<div style='height:40px;overflow:hidden'><a href='/b' style='font-size:20px'>前往</a></div>"
                     "<div style='height:1000px'></div><div style='height:20px;overflow:hidden'>底部</div></body></html>");
  start();
  view->loadRequest(WebRequest{site.url("/long")});
  ASSERT_TRUE(settled(1));

  // The texts with their boxes; the snapshot shows dark glyph pixels inside the heading's.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] {
    return view->dumpTextBoxes().size() == 2 && view->layer()->contents() != nullptr &&
           view->scrollView()->contentSize().height > 1000;
  }, 5s));
  auto boxes = view->dumpTextBoxes();
  EXPECT_EQ(boxes[0].text, "汉字");
  EXPECT_GE(boxes[0].box.minY(), 0);
  EXPECT_LE(boxes[0].box.maxY(), 60);
  EXPECT_EQ(boxes[1].text, "前往");
  EXPECT_EQ(view->dumpTexts(), (std::vector<std::string>{"汉字", "前往"}));
  EXPECT_EQ(view->scrollView()->contentSize(), gfx::Size(375, 1120));
  auto snapshot = view->layer()->contents();
  EXPECT_EQ(snapshot->size(), gfx::Size(375, 400));
  int dark = 0;
  const gfx::Rect heading = boxes[0].box;
  const double scale = snapshot->scale();
  for (int y = static_cast<int>(heading.minY() * scale); y < static_cast<int>(heading.maxY() * scale); ++y) {
    for (int x = static_cast<int>(heading.minX() * scale); x < static_cast<int>(heading.maxX() * scale); ++x) {
      if (snapshot->pixelColor(x, y).a > 0.5 && snapshot->pixelColor(x, y).r < 0.3) ++dark;
    }
  }
  EXPECT_GT(dark, 100);

  // A drag scrolls the page; a tap on the link arrives as a clicked link.
  auto& clock = fnd::useManualClock();
  window = std::make_shared<ui::Window>(gfx::Rect(0, 0, 375, 667));
  window->addSubview(view);
  window->makeKeyAndVisible();
  ui::TouchDriver::drag({100, 350}, {100, 150});
  clock.advance(3s);
  const double offset = view->scrollView()->contentOffset().y;
  EXPECT_GT(offset, 150);
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] {
    return view->stringByEvaluatingJavaScript("scrollY") == std::to_string(static_cast<int>(offset));
  }, 5s));
  view->scrollView()->setContentOffset({0, 0});
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return view->stringByEvaluatingJavaScript("scrollY") == "0"; }, 5s));
  takeCalls();
  ui::TouchDriver::tapAt({20, boxes[1].box.midY()});
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"should link SITE/b main=SITE/long", "start", "finish"}));
}

// Ends the web process of every page alive, through the engine's own call, as a crash would.
void endEveryPagesWebProcess() {
  GList* windows = gtk_window_list_toplevels();
  for (GList* window = windows; window; window = window->next) {
    GtkWidget* child = GTK_IS_BIN(window->data) ? gtk_bin_get_child(GTK_BIN(window->data)) : nullptr;
    if (child && WEBKIT_IS_WEB_VIEW(child)) webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(child));
  }
  g_list_free(windows);
}

TEST_F(WebViewTest, APageWhoseWebProcessEndsFailsOnceShowsNothingAndComesBackOnAReload) {
  site.heldPage("/hold");
  start();
  const std::vector<std::string> pageTexts = {"第一页", "下一页"};
  auto shown = [&] {
    return fnd::RunLoop::main().runUntil(
        [&] { return view->dumpTexts() == pageTexts && view->layer()->contents() != nullptr; }, 10s);
  };
  view->loadRequest(WebRequest{site.url("/a")});
  ASSERT_TRUE(settled(1));
  ASSERT_TRUE(shown());
  takeCalls();

  // Shown: the page fails, and what it showed goes with it.
  endEveryPagesWebProcess();
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"fail -1005 SITE/a"});
  EXPECT_TRUE(view->isPageGone());
  EXPECT_FALSE(view->isLoading());
  EXPECT_EQ(view->dumpTexts(), std::vector<std::string>{});
  EXPECT_EQ(view->layer()->contents(), nullptr);
  EXPECT_EQ(view->stringByEvaluatingJavaScript("document.title + 'x'"), "");

  view->reload();
  ASSERT_TRUE(settled(3));
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"should reload SITE/a main=SITE/a", "start", "finish"}));
  EXPECT_FALSE(view->isPageGone());
  EXPECT_EQ(view->stringByEvaluatingJavaScript("document.querySelector('h1').textContent"), "第一页");
  ASSERT_TRUE(shown());

  // Loading: the load fails once, with the address it was loading.
  view->loadRequest(WebRequest{site.url("/hold")});
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return delegate->calls.size() == 2; }, 10s));
  endEveryPagesWebProcess();
  ASSERT_TRUE(settled(4));
  site.release();
  view->loadRequest(WebRequest{site.url("/b")});
  ASSERT_TRUE(settled(5));
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"should other SITE/hold main=SITE/hold", "start",
                                                   "fail -1005 SITE/hold", "should other SITE/b main=SITE/b",
                                                   "start", "finish"}));
  EXPECT_EQ(view->stringByEvaluatingJavaScript("document.body.textContent"), "第二页");
}

// Lets the main loop come to `count` idle moments: each ends when an idle block posted
// behind whatever idle work waits has run.
void webViewIdleMoments(int count) {
  for (int i = 0; i < count; ++i) {
    // Shared with the block, which stays posted when the wait times out.
    const auto ran = std::make_shared<bool>(false);
    fnd::RunLoop::main().postWhenIdle([ran] { *ran = true; });
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return *ran; }, 60s));
  }
}

// From an engine not yet running: the first start of a process.
TEST_F(WebViewFreshProcessTest, TheEngineStartedAtIdleHandsItsPageToTheNextViewAlone) {
  auto& clock = fnd::useManualClock();
  start();
  WebView::startEngineWhenIdle({375, 400});
  // Running what is due and moving the clock are no idle moments.
  fnd::RunLoop::main().runUntilIdle();
  clock.advance(1s);
  EXPECT_EQ(WebView::engineState(), WebEngineState{});
  // A step a moment: the module, the display, GTK, the web session with its page.
  ASSERT_NO_FATAL_FAILURE(webViewIdleMoments(3));
  EXPECT_EQ(WebView::engineState(), (WebEngineState{true, 0, false, false}));
  ASSERT_NO_FATAL_FAILURE(webViewIdleMoments(1));
  EXPECT_EQ(WebView::engineState().pagesMade, 1);
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([] { return WebView::engineState().pageReady; }, 60s));
  EXPECT_EQ(WebView::engineState(), (WebEngineState{true, 1, true, true}));
  // Asked again while its page waits: nothing more.
  WebView::startEngineWhenIdle({375, 400});
  ASSERT_NO_FATAL_FAILURE(webViewIdleMoments(4));
  EXPECT_EQ(WebView::engineState(), (WebEngineState{true, 1, true, true}));

  // The next view takes it: its load is the only one its delegate hears of, and it shows.
  view->loadRequest(WebRequest{site.url("/a")});
  EXPECT_EQ(WebView::engineState(), (WebEngineState{true, 1, false, false}));
  ASSERT_TRUE(settled(1));
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"should other SITE/a main=SITE/a", "start", "finish"}));
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return view->dumpTexts().size() == 2; }, 10s));
  EXPECT_EQ(view->dumpTexts(), (std::vector<std::string>{"第一页", "下一页"}));

  // The view after it makes a page of its own.
  auto second = std::make_shared<WebView>(gfx::Rect(0, 0, 375, 400));
  second->setDelegate(delegate);
  second->loadRequest(WebRequest{site.url("/b")});
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(WebView::engineState(), (WebEngineState{true, 2, false, false}));
}

TEST_F(WebViewTest, AViewMadeDuringTheStartEndsItWithoutAPageStartedAhead) {
  start();
  const int pagesBefore = WebView::engineState().pagesMade;
  WebView::startEngineWhenIdle({375, 400});
  ASSERT_NO_FATAL_FAILURE(webViewIdleMoments(2));
  view->loadRequest(WebRequest{site.url("/a")});
  ASSERT_TRUE(settled(1));
  ASSERT_NO_FATAL_FAILURE(webViewIdleMoments(4));
  EXPECT_EQ(WebView::engineState(), (WebEngineState{true, pagesBefore + 1, false, false}));
}

// The page started ahead is of the session in use as it starts: at the session's end it goes,
// and one of the next session starts in its place, which the next view takes.
TEST_F(WebViewTest, ThePageStartedAheadIsStartedAgainForTheNextSession) {
  servesASession();
  start();
  view->loadRequest(WebRequest{site.url("/session")});
  ASSERT_TRUE(settled(1));
  WebView::startEngineWhenIdle({375, 400});
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([] { return WebView::engineState().pageReady; }, 60s));
  const int pagesMade = WebView::engineState().pagesMade;

  bool ended = false;
  WebView::endSession([&] { ended = true; });
  EXPECT_EQ(WebView::engineState(), (WebEngineState{true, pagesMade, false, false}));
  webViewIdleMoments(1);
  ASSERT_TRUE(WebView::engineState().pageWaiting);
  EXPECT_EQ(WebView::engineState().pagesMade, pagesMade + 1);
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return ended && WebView::engineState().pageReady; }, 60s));

  auto next = std::make_shared<WebView>(gfx::Rect(0, 0, 375, 400));
  next->setDelegate(delegate);
  next->loadRequest(WebRequest{site.url("/b")});
  EXPECT_EQ(WebView::engineState(), (WebEngineState{true, pagesMade + 1, false, false}));
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(next->stringByEvaluatingJavaScript("document.cookie"), "");
}

TEST_F(WebViewTest, APageThatReplacesTheScriptGlobalsNeitherCrashesNorInventsTheFacts) {
  site.page("/replaces", webViewFixture("replaces-json-stringify.html"));
  site.page("/invents", webViewFixture("invented-boxes.html"));
  start();
  int loads = 0;
  for (const char* path : {"/replaces", "/invents"}) {
    SCOPED_TRACE(path);
    view->loadRequest(WebRequest{site.url(path)});
    ASSERT_TRUE(settled(++loads));
    // The page's own text, where it stands, and the page's real size.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !view->dumpTextBoxes().empty(); }, 10s));
    auto boxes = view->dumpTextBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "真正的文字");
    EXPECT_GE(boxes[0].box.minY(), 0);
    EXPECT_LE(boxes[0].box.maxY(), 60);
    EXPECT_EQ(view->scrollView()->contentSize(), gfx::Size(375, 400));
    // Gone before the next page reports.
    view->loadHTMLString("<p></p>", "");
    ASSERT_TRUE(settled(++loads));
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return view->dumpTextBoxes().empty(); }, 10s));
  }
}

TEST_F(WebViewTest, AFramesRefusedNavigationIsNotThePagesFailure) {
  site.page("/framed-refused", "<html><body><p>外页</p><iframe src='tel:10086'></iframe>"
                               "<iframe src='data:text/html,x'></iframe></body></html>");
  site.page("/alone", "<html><body><p>独页</p></body></html>");
  start();
  view->loadRequest(WebRequest{site.url("/framed-refused")});
  ASSERT_TRUE(settled(1));
  fnd::RunLoop::main().runUntil([&] { return delegate->calls.size() >= 5; }, 5s);
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"should other SITE/framed-refused main=SITE/framed-refused", "start",
                                                   "should other tel:10086 main=SITE/framed-refused",
                                                   "should other data:text/html,x main=SITE/framed-refused", "finish"}));
  // The page's own navigation to what the engine does not load is the page's failure.
  view->loadRequest(WebRequest{site.url("/alone")});
  ASSERT_TRUE(settled(2));
  takeCalls();
  view->stringByEvaluatingJavaScript("location.href = 'tel:10086'");
  ASSERT_TRUE(settled(3));
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"should other tel:10086 main=SITE/alone", "fail -1002 tel:10086"}));
}

TEST_F(WebViewTest, FilesReachOnlyAStringPageFromTheCacheFolder) {
  start();
  auto picture = fnd::Paths::caches() / "dot.png";
  {
    auto image = gfx::Image::filled(2, 2, 1, gfx::Color{1, 0, 0, 1});
    std::ofstream(picture, std::ios::binary) << image->encodePNG();
  }
  const std::string page = "<img id='i' src='file://" + picture.string() + "'>";
  struct Case {
    const char* name;
    std::string baseURL;
    bool loads;
    std::string failCall;
  };
  // A string page under another folder is not loaded at all: the one before stays.
  const Case cases[] = {
      {"http base", site.url("/"), false, "finish"},
      {"other folder", "file:///tmp/", false, "fail -1002 file:///tmp/"},
      {"cache folder", "file://" + fnd::Paths::caches().string() + "/", true, "finish"},
  };
  int settledLoads = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view->loadHTMLString(page, c.baseURL);
    ASSERT_TRUE(settled(++settledLoads));
    fnd::RunLoop::main().runUntil([] { return false; }, 200ms);
    EXPECT_EQ(view->stringByEvaluatingJavaScript("String(document.getElementById('i').naturalWidth)"), c.loads ? "2" : "0");
    EXPECT_EQ(takeCalls().back(), c.failCall);
  }
}

}  // namespace
}  // namespace webview
