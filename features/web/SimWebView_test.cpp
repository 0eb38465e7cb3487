/*
 * Tests the question web view against a local HTTP site and a manual clock. Each test loads a
 * fragment or URL, runs the main run loop until a status is reported, then checks the view's
 * frame, mask, progress or page, reading the page through JavaScript. The site counts requests per
 * path, so a test can tell what was fetched from the server and what came from the image cache.
 * The fixture points the question script setting at that site. fetched() must follow any load
 * whose pictures are not yet cached, because the view reads the picture files only after the fetch
 * ends and the clock has moved on.
 */
#include "features/web/SimWebView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/util/Data+QLBase64.h"
#include "features/web/ActivityWebLoadingView.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "gfx/Image.h"
#include "fnd/Paths.h"
#include "kit/SimEmptyView.h"
#include "media/SimPhotoBrowser.h"
#include "net/LocalTestServer.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "webimage/ImageCache.h"
#include "webimage/ImageDownloader.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A solid square `side` pixels wide at scale 1, as PNG bytes. The tests read its size back through
// naturalWidth, so 40 and 100 tell the formula from the figure.
std::string questionPng(int side) {
  return gfx::Image::filled(side, side, 1, gfx::Color{0.2, 0.6, 0.9, 1})->encodePNG();
}

// The pictures and pages of the questions, counting the requests of each path. "/slow.png"
// answers only when the test opens its gate; "/broken.png" fails until it is healed.
class QuestionTestSite {
 public:
  // Handlers run on the server's threads. Every handler counts its path first, so a request is
  // counted even when its answer fails or is held back.
  QuestionTestSite() {
    auto& s = server_.server();
    picture(s, "/formula.png", questionPng(40));
    picture(s, "/figure.png", questionPng(100));
    // Answers 500 until `healed` is set, and then a 40 px picture. A retry can therefore succeed
    // without the address changing.
    s.Get("/broken.png", [this](const httplib::Request&, httplib::Response& res) {
      count("/broken.png");
      if (healed) {
        res.set_content(questionPng(40), "image/png");
      } else {
        res.status = 500;
        res.set_content("no", "text/plain");
      }
    });
    // Holds each request until openGate(). The page then stays unfinished for as long as the test
    // needs.
    s.Get("/slow.png", [this](const httplib::Request&, httplib::Response& res) {
      count("/slow.png");
      std::unique_lock<std::mutex> lock(mutex_);
      gate_.wait(lock, [this] { return open_; });
      res.set_content(questionPng(40), "image/png");
    });
    // The question script that the page template links. stopPlay pauses every audio element, and
    // the audio test counts those pauses.
    s.Get("/bundle.js", [this](const httplib::Request&, httplib::Response& res) {
      count("/bundle.js");
      res.set_content("function stopPlay(){var a=document.getElementsByTagName('audio');"
                      "for(var i=0;i<a.length;i++)a[i].pause();}",
                      "application/javascript");
    });
    // A page whose picture is the gated one, so its document reaches "interactive" but not
    // "complete" until the gate opens.
    s.Get("/slow-page", [this](const httplib::Request&, httplib::Response& res) {
      count("/slow-page");
      res.set_content("<html><body><p>慢图</p><img src='/slow.png'><a id='next' href='/next'>下一页</a></body></html>",
                      "text/html");
    });
    s.Get("/next", [this](const httplib::Request&, httplib::Response& res) {
      count("/next");
      res.set_content("<html><body>下一页</body></html>", "text/html");
    });
    // A path ending in .VQPIC. The view must refuse to navigate to it, so any count above 0 shows
    // that it was not refused.
    s.Get("/skip.VQPIC", [this](const httplib::Request&, httplib::Response& res) {
      count("/skip.VQPIC");
      res.set_content("<html><body>不该来</body></html>", "text/html");
    });
    // Each connection carries a single request and is then closed, so every fetch opens a new
    // connection.
    s.set_keep_alive_max_count(1);
    server_.start();
  }
  // Opens the gate before stopping, so that a handler still waiting on it returns and the server
  // can shut down.
  ~QuestionTestSite() {
    openGate();
    server_.stop();
  }

  std::string url(const std::string& path) const { return server_.url(path); }
  // Guarded by the same mutex as count(), because handlers write the map from server threads. The
  // mutex is mutable so this const reader can lock it.
  int hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }
  void openGate() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    gate_.notify_all();
  }

  // Atomic because the test sets it on the main thread while the broken-picture handler reads it
  // on a server thread.
  std::atomic<bool> healed{false};

 private:
  // The handler keeps the path it was registered under. A request with a query, such as
  // "/figure.png?remote", is therefore counted as "/figure.png".
  void picture(httplib::Server& s, const std::string& path, std::string png) {
    s.Get(path, [this, path, png](const httplib::Request&, httplib::Response& res) {
      count(path);
      res.set_content(png, "image/png");
    });
  }
  void count(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++hits_[path];
  }

  net::LocalTestServer server_;
  mutable std::mutex mutex_;
  std::condition_variable gate_;
  bool open_ = false;
  std::map<std::string, int> hits_;
};

class SimWebViewTest : public ::testing::Test {
 protected:
  // Points the question script setting at the local bundle, so the template's script tag loads
  // from this site and is counted.
  void SetUp() override {
    fnd::Settings settings = fnd::Settings::shared();
    settings.questionScriptURL = site.url("/bundle.js");
    fnd::Settings::override(settings);
  }
  // Opens the gate so that no request stays blocked. It then waits up to 10 s for the downloader
  // to go idle and for the cache's disk writes, so no fetch or write from one test carries into
  // the next.
  void TearDown() override {
    site.openGate();
    fnd::RunLoop::main().runUntil([] { return webimage::ImageDownloader::shared().runningDownloads() == 0; }, 10s);
    webimage::ImageCache::shared().waitForDiskWrites();
  }

  // Loads `html`, recording every status reported.
  void load(const std::string& html) {
    // Every status goes into `statuses`. A later repeat of the same content reports through this
    // block as well.
    view->loadHTMLString(html, [this](SimWebView&, long status) { statuses.push_back(status); });
  }
  // Returns false if fewer than n statuses arrive within 30 s.
  bool reported(std::size_t n) {
    return fnd::RunLoop::main().runUntil([&] { return statuses.size() >= n; }, 30s);
  }
  // Waits for the picture fetch, then lets the view's check for the cache files find them.
  void fetched() {
    // Waits for the prefetcher to be released, which happens once every picture has either
    // succeeded or failed.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !view->isPrefetchingImages(); }, 30s));
    webimage::ImageCache::shared().waitForDiskWrites();
    clock.advance(50ms);
  }
  std::string evaluate(const std::string& script) { return view->stringByEvaluatingJavaScript(script); }
  fs::path cacheFile(const std::string& url) {
    auto& cache = webimage::ImageCache::shared();
    return cache.defaultCachePathForKey(webimage::ImageCache::cacheKeyForURL(url));
  }
  // Saves through the downloader and waits for the disk write, so the file already exists when the
  // view checks for it at load time.
  void putInCache(const std::string& url, int side) {
    webimage::ImageDownloader::shared().saveImageToCache(gfx::Image::filled(side, side, 1, gfx::Color{0, 0, 0, 1}), url);
    webimage::ImageCache::shared().waitForDiskWrites();
  }
  // The text of the tip in the mask, or "" when there is none.
  std::string maskTip() const {
    // When the mask holds a spinner or the plain loading cover, no SimEmptyView is found and the
    // result is "".
    if (!view->maskView()) return "";
    for (const auto& subview : view->maskView()->subviews()) {
      if (auto tip = std::dynamic_pointer_cast<SimEmptyView>(subview)) return tip->emptyLb()->text();
    }
    return "";
  }

  // Members are built in declaration order: the temporary home, the manual clock, the site, then
  // the view. They are destroyed in reverse, so the view goes before the site and the home.
  qltest::TemporaryHome home;
  fnd::ManualClock& clock = fnd::useManualClock();
  QuestionTestSite site;
  std::shared_ptr<SimWebView> view = SimWebView::make(gfx::Rect(0, 0, 375, 100));
  std::vector<long> statuses;
};

// An empty fragment reports 1 before loadHTMLString returns, since the status is checked without
// running the loop. The view is set to a height of 30.
TEST_F(SimWebViewTest, AnEmptyQuestionIsThirtyHighAndFinishedAtOnce) {
  load("");
  EXPECT_EQ(statuses, std::vector<long>{1});
  EXPECT_EQ(view->frame(), gfx::Rect(0, 0, 375, 30));
  EXPECT_EQ(view->finishStatus(), 1);
}

// After the first full load, the same text again causes no fetch of the picture or the script, and
// no new load starts in the engine.
TEST_F(SimWebViewTest, TheSameQuestionAgainReportsItsStatusWithoutReloading) {
  const std::string question = "<p>3+4=?</p><img src=\"" + site.url("/formula.png") + "\">";
  load(question);
  ASSERT_NO_FATAL_FAILURE(fetched());
  ASSERT_TRUE(reported(1));
  EXPECT_EQ(statuses, std::vector<long>{1});
  bool laterBlockCalled = false;
  view->loadHTMLString(question, [&](SimWebView&, long) { laterBlockCalled = true; });
  // The first load's block hears it again; the new one is not taken.
  EXPECT_EQ(statuses, (std::vector<long>{1, 1}));
  EXPECT_FALSE(laterBlockCalled);
  EXPECT_FALSE(view->isLoading());
  EXPECT_EQ(site.hits("/formula.png"), 1);
  EXPECT_EQ(site.hits("/bundle.js"), 1);
}

// A picture that is already on disk needs no prefetch. The page loads at once with the file
// address in place of the http one, and the server is never asked for it.
TEST_F(SimWebViewTest, CachedPicturesLoadAtOnceFromTheirFiles) {
  const std::string formula = site.url("/formula.png");
  putInCache(formula, 40);
  int starts = 0;
  view->setStartLoad([&] { ++starts; });
  load("<p>算一算</p><img src=\"" + formula + "\">");
  EXPECT_FALSE(view->isPrefetchingImages());
  ASSERT_TRUE(reported(1));
  EXPECT_EQ(statuses, std::vector<long>{1});
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(site.hits("/formula.png"), 0);
  EXPECT_EQ(evaluate("document.images[0].src"), "file://" + cacheFile(formula).string());
  EXPECT_EQ(evaluate("String(document.images[0].naturalWidth)"), "40");
  EXPECT_EQ(view->maskView(), nullptr);
}

// One picture is cached and one is not, so the page waits for the fetch. The empty request URL
// shows that nothing has reached the engine yet. Only the missing picture is requested.
TEST_F(SimWebViewTest, AMissingPictureIsFetchedBeforeThePageLoads) {
  const std::string formula = site.url("/formula.png");
  const std::string figure = site.url("/figure.png");
  putInCache(formula, 40);
  int starts = 0;
  view->setStartLoad([&] { ++starts; });
  load("<img src=\"" + formula + "\"><p>看图</p><img src=\"" + figure + "\">");
  EXPECT_TRUE(view->isPrefetchingImages());
  // Nothing is loaded into the engine while the prefetch runs.
  EXPECT_EQ(view->request().url, "");
  ASSERT_NO_FATAL_FAILURE(fetched());
  ASSERT_TRUE(reported(1));
  EXPECT_EQ(statuses, std::vector<long>{1});
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(site.hits("/formula.png"), 0);
  EXPECT_EQ(site.hits("/figure.png"), 1);
  EXPECT_EQ(evaluate("document.images[1].src"), "file://" + cacheFile(figure).string());
  EXPECT_EQ(evaluate("String(document.images[1].naturalWidth)"), "100");
  EXPECT_EQ(view->maskView(), nullptr);
}

// The view sits in a key window so that the tap on the mask reaches it.
TEST_F(SimWebViewTest, AFailedPictureLeavesTheRetryTipAndARetryFetchesOnlyIt) {
  auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  window->makeKeyAndVisible();
  window->addSubview(view);
  const std::string formula = site.url("/formula.png");
  load("<p>看图列式</p><img src=\"" + formula + "\"><img src=\"" + site.url("/broken.png") + "\">");
  // A failed picture still reports status 1. The failure shows only as the tip covering the whole
  // view.
  ASSERT_TRUE(reported(1));
  EXPECT_EQ(statuses, std::vector<long>{1});
  ASSERT_NE(view->maskView(), nullptr);
  EXPECT_EQ(view->maskView()->frame(), view->bounds());
  EXPECT_EQ(maskTip(), "题目图片加载失败\n点击重试加载");
  EXPECT_EQ(site.hits("/formula.png"), 1);
  EXPECT_EQ(site.hits("/broken.png"), 1);

  site.healed = true;
  // The tap on the tip starts the retry synchronously, so the checks after it see the new fetch
  // already running.
  ui::TouchDriver::tap(*view->maskView());
  // The loading cover replaces the tip while the missing picture comes.
  EXPECT_TRUE(view->isPrefetchingImages());
  ASSERT_NE(view->maskView(), nullptr);
  EXPECT_EQ(maskTip(), "");
  ASSERT_NO_FATAL_FAILURE(fetched());
  // The second status goes to the same block as the first. The formula's request count stays at 1,
  // which shows that the retry fetched only the picture that had failed.
  ASSERT_TRUE(reported(2));
  EXPECT_EQ(statuses, (std::vector<long>{1, 1}));
  EXPECT_EQ(view->maskView(), nullptr);
  EXPECT_EQ(site.hits("/formula.png"), 1);
  EXPECT_EQ(site.hits("/broken.png"), 2);
  EXPECT_EQ(evaluate("String(document.images[1].naturalWidth)"), "40");
}

// With fitting off, the frame stays 40 high. The retry cover is then a single spinner rather than
// the loading view.
TEST_F(SimWebViewTest, ALowViewRetriesUnderASpinner) {
  auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  window->makeKeyAndVisible();
  window->addSubview(view);
  view->setAutoFitType(0);
  view->setFrame({0, 0, 375, 40});
  load("<img src=\"" + site.url("/broken.png") + "\">");
  ASSERT_TRUE(reported(1));
  EXPECT_EQ(maskTip(), "题目图片加载失败\n点击重试加载");
  site.healed = true;
  ui::TouchDriver::tap(*view->maskView());
  ASSERT_NE(view->maskView(), nullptr);
  ASSERT_EQ(view->maskView()->subviews().size(), 1u);
  auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(view->maskView()->subviews()[0]);
  ASSERT_TRUE(spinner);
  EXPECT_TRUE(spinner->isAnimating());
  // (187.5, 20) is the middle of the 375 × 40 view.
  EXPECT_EQ(spinner->center(), gfx::Point(187.5, 20));
  ASSERT_NO_FATAL_FAILURE(fetched());
  ASSERT_TRUE(reported(2));
  EXPECT_EQ(view->maskView(), nullptr);
  EXPECT_EQ(view->frame(), gfx::Rect(0, 0, 375, 40));
}

// A single-quoted source is left as it is: there is no prefetch, the page asks for the http
// address itself, and no cache file is written.
TEST_F(SimWebViewTest, ASingleQuotedSourceStaysRemote) {
  const std::string figure = site.url("/figure.png");
  load("<p>看图</p><img src='" + figure + "'>");
  EXPECT_FALSE(view->isPrefetchingImages());
  ASSERT_TRUE(reported(1));
  EXPECT_EQ(evaluate("document.images[0].src"), figure);
  EXPECT_FALSE(fs::exists(cacheFile(figure)));
}

// A formula inlined whole as a data address, a megabyte in one picture tag: the page shows
// it, with nothing to fetch first.
TEST_F(SimWebViewTest, AMegabyteInlinePictureShowsWithoutAFetch) {
  // 480 × 480 pixels of noise from a fixed seed. The picture is the same on every run and its PNG
  // compresses poorly, which keeps the data address over a megabyte.
  std::vector<std::uint32_t> noise(480 * 480);
  std::uint32_t seed = 12345;
  for (auto& pixel : noise) {
    seed = seed * 1664525u + 1013904223u;
    pixel = seed | 0xFF000000u;
  }
  const std::string source =
      "data:image/png;base64," + base64Encoding(gfx::Image::fromPixels(480, 480, 1, std::move(noise))->encodePNG());
  // Guards the test's premise. A smaller encoding would not exercise a megabyte-long tag.
  ASSERT_GT(source.size(), 1'000'000u);
  load("<p>计算</p><img alt=\"公式\" src=\"" + source + "\"><p>=?</p>");
  EXPECT_FALSE(view->isPrefetchingImages());
  ASSERT_TRUE(reported(1));
  EXPECT_EQ(statuses, std::vector<long>{1});
  EXPECT_EQ(evaluate("String(document.images[0].naturalWidth)"), "480");
  EXPECT_EQ(view->maskView(), nullptr);
}

// Checks the full page text. In it, 355 is the 375 width less 20, #666666 is the default grey
// rgb(102, 102, 102), and the badge carries the order number 3. A tapped picture sends the page to
// "webimage:click:" followed by its source.
TEST_F(SimWebViewTest, ThePageTextWithABadge) {
  view->setOrderNum(3);
  view->setFontSize(16);
  load("<p>3+4=?</p>");
  EXPECT_EQ(view->formatedHtmlContent(),
            "<!DOCTYPE html><html>\n"
            "<head>\n"
            "<script type=\"text/javascript\">\n"
            "window.onload=function(){\n"
            "for(var i=0;i< document.getElementsByTagName(\"img\").length;i++){var imgeElement = "
            "document.getElementsByTagName(\"img\")[i];imgeElement.style.maxWidth=\"355.000000px\";"
            "imgeElement.onclick=function(){document.location=\"webimage:click:\"+this.src;};}}</script>\n"
            "<style type=\"text/css\"> \n"
            "body {font-family: \"Times New Roman\"; word-wrap:break-word; border:1px;font-size:16.000000px; "
            "color:#666666; line-height: 25.000000px; padding:5px 5px;}\n"
            "</style> \n"
            "</head> \n"
            "<body><span style=\"background:#8f8f8f;color:#fff;padding:0px 4px 0px 4px;float:left;"
            "font-size:14.000000px;font-family:'Arial';border-radius:2px;-moz-border-radius:2px; "
            "-webkit-border-radius:2px;\">3</span>&nbsp;&nbsp;<p>3+4=?</p><script src=" +
                site.url("/bundle.js") + "></script></body></html>");
}

// rgb(39, 184, 244) is written as #27B8F4, since 39, 184 and 244 are 0x27, 0xB8 and 0xF4.
TEST_F(SimWebViewTest, ThePageTextNamesCachedFilesAndTheSettings) {
  const std::string formula = site.url("/formula.png");
  view->setTextColor(gfx::Color::rgb(39, 184, 244));
  view->setLineHeight(30);
  view->setFontSize(18);
  load("<p>1+1=<img src=\"" + formula + "\"><img src='" + formula + "'></p>");
  const std::string file = "file://" + cacheFile(formula).string();
  const std::string text = view->formatedHtmlContent();
  EXPECT_NE(text.find("font-size:18.000000px; color:#27B8F4; line-height: 30.000000px;"), std::string::npos) << text;
  // Every occurrence of a double-quoted source becomes its file, the quotes it stood in kept.
  EXPECT_NE(text.find("<body><p>1+1=<img src=\"" + file + "\"><img src='" + file + "'></p><script src="),
            std::string::npos)
      << text;
}

// Each case starts again from a 375 × 100 frame. The view fits itself according to the flags: 1 is
// height, 2 is width, 3 is both. The expected frames are what the view derives from the same 359 ×
// 210 scroll size under each flag. A hidden body gives a zero scroll size and a zero frame.
TEST_F(SimWebViewTest, TheContentFitFollowsTheScrollSizes) {
  struct Case {
    const char* name;
    unsigned fit;
    const char* body;
    gfx::Rect frame;
    gfx::Size scrollSize;
  };
  // Body: 8 px margins, 5 px padding. A 200 px block gives 359 × 210 in a 375 px page.
  const Case cases[] = {
      {"height", 1, "<div style='height:200px'></div>", {0, 0, 375, 220}, {359, 210}},
      {"width", 2, "<div style='height:200px'></div>", {0, 0, 171, 100}, {359, 210}},
      {"both", 3, "<div style='height:200px'></div>", {0, 0, 377, 220}, {359, 210}},
      {"hidden body", 3, "<style>body{display:none}</style>", {0, 0, 0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    statuses.clear();
    view->setFrame({0, 0, 375, 100});
    view->setAutoFitType(c.fit);
    // The comment with the case name makes each fragment differ from the one before. Otherwise the
    // same text would only report again and would not reload.
    load(std::string(c.body) + "<!--" + c.name + "-->");
    ASSERT_TRUE(reported(1));
    EXPECT_EQ(view->frame(), c.frame);
    EXPECT_EQ(view->scrollSize(), c.scrollSize);
    // Scrolling is turned off during a load and must be turned back on once the load ends.
    EXPECT_TRUE(view->scrollView()->isScrollEnabled());
  }
}

// Each case loads a new fragment, and the colour is read back from the page body's computed style.
TEST_F(SimWebViewTest, TheBackgroundColourComesFromTheBodyStyle) {
  struct Case {
    const char* style;
    gfx::Color color;
  };
  const Case cases[] = {
      {"background-color:rgb(10,20,30)", gfx::Color::rgb(10, 20, 30)},
      {"background-color:rgba(10,20,30,0.5)", gfx::Color::whiteColor()},  // alpha's integer part is 0
      {"background-color:#ff8000", gfx::Color::rgb(255, 128, 0)},
      {"color:red", gfx::Color::whiteColor()},  // transparent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    statuses.clear();
    load(std::string("<style>body{") + c.style + "}</style><p>题</p>");
    ASSERT_TRUE(reported(1));
    EXPECT_EQ(view->webViewPageBackgroundColor(), c.color);
  }
}

// The phone reports a frame's finish while the page still waits for a picture: the page is
// then interactive, the listener's marker ends the load, and the progress never goes back.
TEST_F(SimWebViewTest, AnInteractivePageEndsWithTheLoadMarker) {
  // The tint set here must become the bar's background colour.
  view->setShowLoadingBar(true);
  view->setLoadingBarTintColor(gfx::Color::rgb(39, 184, 244));
  std::vector<double> progress;
  int resets = 0;
  view->setResetLoad([&] { ++resets; });
  auto note = [&] { progress.push_back(view->loadingProgressState().loadingProgress); };
  view->loadURLStr(site.url("/slow-page"), [&](SimWebView&, long status) { statuses.push_back(status); });
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return site.hits("/slow.png") == 1; }, 30s));
  // By the time the gated picture is requested, the view has counted one load in progress and the
  // top-level start has called the reset block once.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return view->loadingProgressState().loadingCount == 1; }, 30s));
  EXPECT_EQ(resets, 1);
  note();
  // The bar slid in from the left to a tenth of the width.
  clock.advance(1s);
  ASSERT_TRUE(view->loadingBarView()->superview());
  // A tenth of 375 is 37.5 visible pixels, so x = 37.5 − 375 = −337.5.
  EXPECT_EQ(view->loadingBarView()->frame(), gfx::Rect(-337.5, 0, 375, 2));
  EXPECT_EQ(view->loadingBarView()->backgroundColor(), gfx::Color::rgb(39, 184, 244));

  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return evaluate("document.readyState") == "interactive"; }, 30s));
  // Simulates a frame finishing while the page is only interactive. The progress moves forward,
  // but no status is reported and finishStatus stays 0.
  view->webViewDidStartLoad(*view);  // a frame of the page
  view->webViewDidFinishLoad(*view);
  note();
  EXPECT_TRUE(view->loadingProgressState().interactive);
  EXPECT_EQ(view->finishStatus(), 0);
  EXPECT_TRUE(statuses.empty());

  // Opening the gate lets the picture arrive. The page finishes, and the load-end marker sends
  // status 1.
  site.openGate();
  ASSERT_TRUE(reported(1));
  note();
  EXPECT_EQ(statuses.front(), 1);
  clock.advance(1s);
  EXPECT_EQ(view->loadingBarView()->alpha(), 0);
  // The three notes taken: 0.1 after the start, then 0.3 once interactive, then 1 at the end. The
  // middle value is expected as double(0.3f), the value a float 0.3 widens to.
  EXPECT_EQ(progress, (std::vector<double>{0.1, double(0.3f), 1}));

  // A new top-level page is what resets the progress.
  view->loadURLStr(site.url("/next"), nullptr);
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return site.hits("/next") == 1; }, 30s));
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(view->webviewURL()->absoluteString(), site.url("/next"));
}

// The first URL object is not the one held afterwards. The equality is therefore tested with the
// held object and with a copy of it.
TEST_F(SimWebViewTest, TheSameUrlObjectOnlyReportsAgain) {
  auto url = std::make_shared<const fnd::Url>(*fnd::Url::parse(site.url("/next")));
  view->loadURL(url, [&](SimWebView&, long status) { statuses.push_back(status); });
  ASSERT_TRUE(reported(1));
  // The page's own navigation took the place of the URL given: an equal one loads again.
  const auto held = view->webviewURL();
  // The very object held, passed with no block, reports through the first load's block without
  // fetching again.
  view->loadURL(held, nullptr);
  EXPECT_EQ(statuses, (std::vector<long>{1, 1}));
  EXPECT_EQ(site.hits("/next"), 1);
  // An equal but distinct object loads again and reports through its own block. That block adds
  // 10, so status 1 arrives as 11.
  view->loadURL(std::make_shared<const fnd::Url>(*held), [&](SimWebView&, long status) { statuses.push_back(status + 10); });
  ASSERT_TRUE(reported(3));
  EXPECT_EQ(statuses.back(), 11);
  EXPECT_EQ(site.hits("/next"), 2);
}

// The click goes through the view's request check, which refuses this address.
TEST_F(SimWebViewTest, ALinkEndingInVqpicIsRefused) {
  load("<p>题</p><a id='l' href='" + site.url("/skip.VQPIC") + "'>看解析</a>");
  ASSERT_TRUE(reported(1));
  evaluate("document.getElementById('l').click()");
  // The condition is never true, so this only runs the loop for 500 ms to give any navigation time
  // to happen.
  fnd::RunLoop::main().runUntil([] { return false; }, 500ms);
  EXPECT_EQ(site.hits("/skip.VQPIC"), 0);
  // The link text is still on the page, so no navigation took place.
  EXPECT_EQ(evaluate("document.getElementById('l').textContent"), "看解析");
}

TEST_F(SimWebViewTest, AudioStopsOnTheNotificationAndWhenTheViewEntersAWindow) {
  // Counts the pauses, as no sound plays without a sound card.
  load("<script>window.pauses=0;HTMLMediaElement.prototype.pause=function(){window.pauses++;};</script>"
       "<audio id='a'></audio><p>听一听</p>");
  ASSERT_TRUE(reported(1));
  EXPECT_EQ(evaluate("String(window.pauses)"), "0");
  // Any sender will do. Posting stops the audio once, so the count becomes 1.
  fnd::NotificationCenter::defaultCenter().post(kSimWebListenAudioStopNoti, &site);
  EXPECT_EQ(evaluate("String(window.pauses)"), "1");
  auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  // Being added to a window stops the audio once more.
  window->addSubview(view);
  EXPECT_EQ(evaluate("String(window.pauses)"), "2");
  // Removal moves the view to no window, and that does not stop the audio.
  view->removeFromSuperview();
  EXPECT_EQ(evaluate("String(window.pauses)"), "2");
}

// The first case shows that, after five seconds of waiting for a file that never comes, the view
// loads the page as it is and reports 1. The second case shows that a newer load cancels that
// wait.
TEST_F(SimWebViewTest, ANewerLoadDropsTheWaitForAnOlderOnesFiles) {
  struct Case {
    const char* name;
    bool secondLoad;
    std::vector<long> firstStatuses;
  };
  const Case cases[] = {{"alone: the page as it is after five seconds", false, {1}},
                        {"a second load meanwhile", true, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In memory but not on disk: the fetch ends at once and the file never comes.
    const std::string formula = site.url(std::string("/formula.png?") + (c.secondLoad ? "b" : "a"));
    webimage::ImageCache::shared().storeImage(gfx::Image::filled(40, 40, 1, gfx::Color{0, 0, 0, 1}), "",
                                              webimage::ImageCache::cacheKeyForURL(formula), false);
    auto first = SimWebView::make(gfx::Rect(0, 0, 375, 100));
    std::vector<long> firstStatuses;
    std::vector<long> secondStatuses;
    first->loadHTMLString("<img src=\"" + formula + "\">",
                          [&](SimWebView&, long status) { firstStatuses.push_back(status); });
    EXPECT_FALSE(first->isPrefetchingImages());
    // 4.9 s is under the five-second wait. Adding the later 200 ms crosses it (5.1 s), so the
    // newer load arrives just before the wait would end.
    clock.advance(4.9s);
    EXPECT_EQ(first->request().url, "");
    // A load of no URL: nothing of its own to show, so anything loaded now is the first's.
    if (c.secondLoad) first->loadURL(nullptr, [&](SimWebView&, long status) { secondStatuses.push_back(status); });
    clock.advance(200ms);
    // When the newer load is expected to drop the wait, 1 s is long enough to show that nothing
    // arrives.
    fnd::RunLoop::main().runUntil([&] { return !firstStatuses.empty(); }, c.secondLoad ? 1s : 30s);
    EXPECT_EQ(firstStatuses, c.firstStatuses);
    EXPECT_EQ(secondStatuses, std::vector<long>{});
    // The request URL stays empty only when the wait was dropped.
    EXPECT_EQ(first->request().url.empty(), c.secondLoad);
  }
}

// A screen in a window holding the question view, so a picture has a controller to open on.
struct SimWebViewHost {
  // Sets the controller as the window's root before showing the window, so a tapped picture has a
  // controller to present the browser from.
  explicit SimWebViewHost(const std::shared_ptr<SimWebView>& view) {
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    controller->view()->addSubview(view);
  }
  std::shared_ptr<SimPhotoBrowser> browser() const {
    return std::dynamic_pointer_cast<SimPhotoBrowser>(controller->presentedViewController());
  }
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<ui::ViewController> controller = std::make_shared<ui::ViewController>();
};

// Each case makes a fresh view and host, so a browser left open by one case cannot be counted in
// the next.
TEST_F(SimWebViewTest, ATappedPictureOpensTheBrowserOnlyWhenItIsLarge) {
  struct Case {
    const char* name;
    int image;
    bool opens;
  };
  // 40 × 40 is 1600 square points, under the 2000 that open; 100 × 100 opens, from its
  // cache file and over http alike.
  const Case cases[] = {{"cached formula", 0, false}, {"cached figure", 1, true}, {"remote figure", 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    statuses.clear();
    view = SimWebView::make(gfx::Rect(0, 0, 375, 100));
    SimWebViewHost host(view);
    load("<p>看图</p><img src=\"" + site.url("/formula.png") + "\"><br><img src=\"" + site.url("/figure.png") +
         "\"><br><img src='" + site.url("/figure.png?remote") + "'>");
    ASSERT_NO_FATAL_FAILURE(fetched());
    ASSERT_TRUE(reported(1));
    const std::string image = "document.images[" + std::to_string(c.image) + "].getBoundingClientRect()";
    // A point 5 px inside the picture's top-left corner, in the page's coordinates.
    gfx::Point centre{std::stod(evaluate(image + ".left")) + 5, std::stod(evaluate(image + ".top")) + 5};
    // The view grows to fit the page after the load; a tap below the engine's old height is
    // dropped, so wait until the engine has taken the new size.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil(
        [&] { return std::stod(evaluate("String(window.innerHeight)")) > centre.y; }, 30s));
    ui::TouchDriver::tapAt(centre);
    // When no browser should open, 1 s is long enough to show that none does.
    fnd::RunLoop::main().runUntil([&] { return host.browser() != nullptr; }, c.opens ? 30s : 1s);
    ASSERT_EQ(host.browser() != nullptr, c.opens);
    if (!c.opens) continue;
    // The browser is expected to have a white background and to hold exactly one image, the 100 ×
    // 100 figure.
    EXPECT_EQ(host.browser()->zoomScrollViewBgColor(), gfx::Color::whiteColor());
    ASSERT_EQ(host.browser()->imageContents().size(), 1u);
    auto shown = std::get<std::shared_ptr<const gfx::Image>>(host.browser()->imageContents()[0]);
    EXPECT_EQ(shown->size(), gfx::Size(100, 100));
  }
}

// Only a plain file address inside the cache folder opens the browser. Paths that leave the
// folder, whether through "..", a symbolic link or a host part, and addresses with another scheme
// are all refused.
TEST_F(SimWebViewTest, APictureFileOutsideTheCacheFolderIsRefused) {
  SimWebViewHost host(view);
  const fs::path cacheFolder = webimage::ImageCache::shared().directory();
  const fs::path outside = fnd::Paths::documents() / "figure.png";
  fs::create_directories(cacheFolder);
  fs::create_directories(outside.parent_path());
  std::ofstream(outside, std::ios::binary) << questionPng(100);
  // A link inside the cache folder that points outside it.
  fs::create_symlink(outside, cacheFolder / "link.png");
  std::ofstream(cacheFolder / "inside.png", std::ios::binary) << questionPng(100);
  struct Case {
    std::string address;
    bool opens;
  };
  // The one case that opens is last. Once presented, the browser stays, so every earlier check can
  // expect none.
  const Case cases[] = {
      {"file://" + outside.string(), false},
      {"file://" + (cacheFolder / ".." / ".." / "Documents" / "figure.png").string(), false},
      {"file://" + (cacheFolder / "link.png").string(), false},
      {"file://localhost" + (cacheFolder / "inside.png").string(), false},
      {"ftp://127.0.0.1/figure.png", false},
      {"file://" + (cacheFolder / "inside.png").string(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    webview::WebRequest request;
    request.url = "webimage:click:" + c.address;
    request.mainDocumentURL = request.url;
    // The click address is never loaded in any case. Its only effect is whether the browser opens.
    EXPECT_FALSE(view->webViewShouldStartLoad(*view, request, webview::NavigationType::Other));
    EXPECT_EQ(host.browser() != nullptr, c.opens);
  }
}

}  // namespace
