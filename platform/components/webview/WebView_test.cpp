#include "webview/WebView.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/Paths.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "net/LocalTestServer.h"
#include "net/NetError.h"
#include "net/URLCache.h"
#include "ui/Layer.h"

namespace webview {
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
  void start() {
    // The engine keeps connections open; a long keep-alive would hold the server's stop.
    server_.server().set_keep_alive_max_count(1);
    server_.start();
  }
  std::string url(const std::string& path) const { return server_.url(path); }
  std::string root() const { return server_.url(""); }
  int hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }
  httplib::Server& server() { return server_.server(); }

 private:
  net::LocalTestServer server_;
  mutable std::mutex mutex_;
  std::map<std::string, int> hits_;
};

class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    site.page("/a", "<html><body><h1>第一页</h1><p><a id='next' href='/b'>下一页</a></p></body></html>");
    site.page("/b", "<html><body><p>第二页</p></body></html>");
    site.page("/framed", "<html><body><p>外页</p><iframe src='/b'></iframe></body></html>");
    site.page("/missing", "<html><body>没有这一页</body></html>", 404);
  }
  void start() {
    site.start();
    delegate->site = site.root();
    view->setDelegate(delegate);
  }
  // Waits for the delegate's `n`th finish or failure.
  bool settled(int n) {
    return fnd::RunLoop::main().runUntil([&] { return delegate->finishes + delegate->failures >= n; }, 10s);
  }
  std::vector<std::string> takeCalls() { return std::exchange(delegate->calls, {}); }

  qltest::TemporaryHome home;
  WebViewTestSite site;
  std::shared_ptr<WebViewRecordingDelegate> delegate = std::make_shared<WebViewRecordingDelegate>();
  std::shared_ptr<WebView> view = std::make_shared<WebView>(gfx::Rect(0, 0, 375, 400));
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

}  // namespace
}  // namespace webview
