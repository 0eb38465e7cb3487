/*
 * Tests the web-page bridge at two levels. Direct handlerRequest and shouldStartLoadWithRequest
 * calls under a manual clock cover query and batch parsing, which origins the bridgeHosts setting
 * admits, and the per-batch and per-second call bounds. Real pages from a loopback server cover
 * which pages reach the bridge, the logged refusals, script timing and when the refresh item
 * appears. BridgeRecordingPage records each dispatched call as text before passing it on, and the
 * application's list of opened URLs shows which addresses actually left the app.
 */
#include "features/web/QLBaseWebViewVC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/Log.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "kit/QLNavigationController.h"
#include "kit/SimButton.h"
#include "net/ClosedLoopbackPort.h"
#include "net/LocalTestServer.h"
#include "tests/support/WebProcesses.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Window.h"
#include "webview/WebView.h"

namespace {

using namespace std::chrono_literals;

// The escaping of the pages' encodeURIComponent, to build batches as a page does.
std::string bridgeTestEscape(const std::string& text) {
  // Letters, digits and these nine marks are left as they are; every other byte of the UTF-8 text
  // becomes %XX in upper-case hex. For example, ":" gives "%3A" and "/" gives "%2F", as the
  // expected calls below show.
  static const std::string kept = "-_.!~*'()";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || kept.find(static_cast<char>(c)) != std::string::npos) {
      out.push_back(static_cast<char>(c));
    } else {
      // Four bytes hold "%", two hex digits and the terminator.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// A batch as the service's pages write it: each call escaped, listed, the list escaped.
std::string bridgeTestBatch(const std::vector<std::string>& calls, bool escapeItems = true) {
  // Each call is single-quoted inside a bracketed list, and then the whole list is escaped once
  // more, so an escaped call inside a batch ends up escaped twice.
  std::string list = "[";
  for (std::size_t i = 0; i < calls.size(); ++i) {
    list += (i ? ",'" : "'") + (escapeItems ? bridgeTestEscape(calls[i]) : calls[i]) + "'";
  }
  return "hybird://method/cmdQueue?cmdQueue=" + bridgeTestEscape(list + "]");
}

std::string bridgeTestOpen(const std::string& url) {
  return "hybird://method/openBrowser?url=" + bridgeTestEscape(url);
}

// Every bridge call as "method {k=v,...}" ("nil" without parameters).
class BridgeRecordingPage : public QLBaseWebViewVC {
 public:
  using QLBaseWebViewVC::QLBaseWebViewVC;
  void onCallMethod(const std::string& method, const QLBridgeParams& params) override {
    std::string line = method + " ";
    if (!params) {
      line += "nil";
    } else {
      line += "{";
      // Pairs are written in the order the params iterate, which the expectations show sorted by
      // key (t before url). A comma goes before every pair except one that directly follows "{".
      for (const auto& [key, value] : *params) line += (line.back() == '{' ? "" : ",") + key + "=" + value;
      line += "}";
    }
    calls.push_back(line);
    // The call is recorded and then passed to the real dispatch, so openBrowser still opens its
    // address and the opened list can be checked.
    QLBaseWebViewVC::onCallMethod(method, params);
  }
  void webViewDidFailLoad(webview::WebView& view, const fnd::Error& error) override {
    QLBaseWebViewVC::webViewDidFailLoad(view, error);
    // The hook runs after the base class has handled the failure, so a test waiting on the count
    // sees the page's state after that handling.
    if (onFailure) onFailure();
  }
  std::vector<std::string> calls;
  std::function<void()> onFailure;
};

class QLBaseWebViewVCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    fnd::Settings settings = fnd::Settings::shared();
    settings.bridgeHosts = "127.0.0.1";
    fnd::Settings::override(settings);
  }
  std::vector<std::string> openedSince(std::size_t before) {
    const auto& all = ui::Application::shared().openedURLs();
    // The application's list of opened URLs only grows across tests, so slicing from a count taken
    // earlier gives just the addresses opened since then.
    return std::vector<std::string>(all.begin() + static_cast<long>(before), all.end());
  }

  qltest::TemporaryHome home_;
};

TEST_F(QLBaseWebViewVCTest, BridgeRequestsReachTheDispatchAsTheirQueryStands) {
  struct Case {
    const char* name;
    std::string url;
    std::vector<std::string> calls;
    std::vector<std::string> opened;
  };
  // One open call is wrapped in eight batches; the ninth layer, added in a case below, goes past
  // the depth the dispatch follows, so that case calls nothing.
  const std::string nested8 = [] {
    std::string url = bridgeTestOpen("https://a.test/8");
    for (int i = 0; i < 8; ++i) url = bridgeTestBatch({url});
    return url;
  }();
  // A URL without "?" gives nil params, while a bare "?" gives an empty set. A second "=" cuts the
  // value at it, a repeated key keeps its last value, and pairs without "=" are dropped. Values
  // reach the dispatch still escaped, but the address opened is unescaped, and "+" stays a plus.
  // Only http and https addresses with a host are opened, in any letter case; other schemes, and
  // https with no host, are dispatched but not opened, even when an app is installed for that
  // scheme.
  const std::vector<Case> cases = {
      {"no question mark", "hybird://method/openBrowser", {"openBrowser nil"}, {}},
      {"question mark alone", "hybird://method/openBrowser?", {"openBrowser {}"}, {}},
      {"plus and escaped blank", "hybird://method/openBrowser?url=https%3A%2F%2Fa.test%2Fa+b&t=x%20y",
       {"openBrowser {t=x%20y,url=https%3A%2F%2Fa.test%2Fa+b}"}, {"https://a.test/a+b"}},
      {"two equals signs", "hybird://method/m?k=a=b", {"m {k=a}"}, {}},
      {"a key twice", "hybird://method/m?k=1&k=2", {"m {k=2}"}, {}},
      {"pairs without equals", "hybird://method/m?a&k=1&&", {"m {k=1}"}, {}},
      {"batch of escaped calls", bridgeTestBatch({bridgeTestOpen("https://a.test/1"), bridgeTestOpen("https://a.test/2")}),
       {"openBrowser {url=https%3A%2F%2Fa.test%2F1}", "openBrowser {url=https%3A%2F%2Fa.test%2F2}"},
       {"https://a.test/1", "https://a.test/2"}},
      {"batch of plain calls", bridgeTestBatch({bridgeTestOpen("https://a.test/3")}, false),
       {"openBrowser {url=https%3A%2F%2Fa.test%2F3}"}, {"https://a.test/3"}},
      {"nested batch", bridgeTestBatch({bridgeTestBatch({bridgeTestOpen("https://a.test/4")}), bridgeTestOpen("https://a.test/5")}),
       {"openBrowser {url=https%3A%2F%2Fa.test%2F4}", "openBrowser {url=https%3A%2F%2Fa.test%2F5}"},
       {"https://a.test/4", "https://a.test/5"}},
      {"eight batches deep", nested8, {"openBrowser {url=https%3A%2F%2Fa.test%2F8}"}, {"https://a.test/8"}},
      {"nine batches deep", bridgeTestBatch({nested8}), {}, {}},
      {"non-bridge item", bridgeTestBatch({"https://a.test/6"}), {}, {}},
      {"script address", bridgeTestOpen("javascript:alert(1)"), {"openBrowser {url=javascript%3Aalert(1)}"}, {}},
      {"app link", bridgeTestOpen("quillor://link/x"), {"openBrowser {url=quillor%3A%2F%2Flink%2Fx}"}, {}},
      {"unknown method", "hybird://method/nothing?x=1", {"nothing {x=1}"}, {}},
      {"phone call", bridgeTestOpen("tel:10086"), {"openBrowser {url=tel%3A10086}"}, {}},
      {"text message", bridgeTestOpen("sms:10086"), {"openBrowser {url=sms%3A10086}"}, {}},
      {"app install", bridgeTestOpen("itms-services://?action=download-manifest&url=https://a.test/m.plist"),
       {"openBrowser {url=itms-services%3A%2F%2F%3Faction%3Ddownload-manifest%26url%3Dhttps%3A%2F%2Fa.test%2Fm.plist}"}, {}},
      {"https without a host", "hybird://method/openBrowser?url=https%3Aowser%3Furl%3Dhtt2F",
       {"openBrowser {url=https%3Aowser%3Furl%3Dhtt2F}"}, {}},
      // With a host, so only the scheme keeps them shut.
      {"file transfer", bridgeTestOpen("ftp://host/x"), {"openBrowser {url=ftp%3A%2F%2Fhost%2Fx}"}, {}},
      {"text message with a host", bridgeTestOpen("sms://10086"), {"openBrowser {url=sms%3A%2F%2F10086}"}, {}},
      {"upper-case scheme", bridgeTestOpen("HTTPS://a.test/up"), {"openBrowser {url=HTTPS%3A%2F%2Fa.test%2Fup}"},
       {"HTTPS://a.test/up"}},
  };
  // A phone may have an app for any scheme; this one has one for ftp as well.
  ui::Application::shared().registerInstalledScheme("ftp");
  // Each case in a second of its own: a page's calls a second are bounded.
  auto& clock = fnd::useManualClock();
  // One page serves every case, so the one-second advance at the top of the loop is what keeps
  // each case inside its own rate window.
  auto page = std::make_shared<BridgeRecordingPage>("http://127.0.0.1/");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clock.advance(1s);
    page->calls.clear();
    const std::size_t before = ui::Application::shared().openedURLs().size();
    // A bridge URL is never loaded, whether its calls run or not, so false comes back every time;
    // an ordinary web address returns true and calls nothing.
    EXPECT_FALSE(page->handlerRequest(c.url));
    EXPECT_EQ(page->calls, c.calls);
    EXPECT_EQ(openedSince(before), c.opened);
  }
  page->calls.clear();
  EXPECT_TRUE(page->handlerRequest("https://a.test/page"));
  EXPECT_TRUE(page->calls.empty());
}

TEST_F(QLBaseWebViewVCTest, TheBridgeAnswersTheOriginsItsSettingNamesAndNoOther) {
  struct Case {
    const char* setting;
    const char* requestingOrigin;
    bool answered;
  };
  // An entry without a scheme admits https on its default port only. Scheme and host compare
  // without regard to case, entries are split on commas and trimmed, a Unicode host matches its
  // punycode form, and a port must match. An entry with an empty label or a user part is dropped
  // on its own, without affecting the other entries.
  const Case cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080", true},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8081", false},
      {"http://127.0.0.1:8080", "https://127.0.0.1:8080", false},
      {"http://127.0.0.1:8080", "", false},
      {"127.0.0.1", "https://127.0.0.1", true},
      {"127.0.0.1", "http://127.0.0.1", false},
      {"HTTPS://A.Test", "https://a.test", true},
      {" http://127.0.0.1:8080 ,\ta.test\n", "https://a.test", true},
      {" http://127.0.0.1:8080 ,\ta.test\n", "http://127.0.0.1:8080", true},
      // The engine reports a host in Unicode in its punycode form.
      {"例子.test", "https://xn--fsqu00a.test", true},
      {"https://例子.test:8443/", "https://xn--fsqu00a.test:8443", true},
      {"https://例子.test:8443/", "https://xn--fsqu00a.test", false},
      {"例子..test", "https://xn--fsqu00a.test", false},
      {"例子..test, a.test", "https://a.test", true},
      // A setting lists origins, never a user: an entry with one trusts neither host.
      {"https://trusted.example@evil.host", "https://evil.host", false},
      {"https://trusted.example@evil.host", "https://trusted.example", false},
      {"trusted.example@evil.host:8443", "https://evil.host:8443", false},
      {"https://trusted.example@evil.host, a.test", "https://a.test", true},
      {"https://a.test/@evil.host", "https://a.test", true},
      {"https://ü@evil.host", "https://evil.host", false},
      // IDNA reads "ü@evil" as one label: "xn--@evil-jva.host", whose host is evil-jva.host.
      {"https://ü@evil.host", "https://evil-jva.host", false},
      // IDNA maps a fullwidth "＠" and a small "﹫" to "@": the entry names a user all the same.
      {"https://trusted.example＠evil.host", "https://evil.host", false},
      {"https://trusted.example＠evil.host", "https://trusted.example", false},
      {"trusted.example﹫evil.host", "https://evil.host", false},
      {"trusted.example﹫evil.host", "https://trusted.example", false},
      // ... and a fullwidth "／" to "/", which would end the host at evil.host.
      {"https://evil.host／.trusted.example", "https://evil.host", false},
      // An ideographic full stop is a full stop.
      {"https://例子。test", "https://xn--fsqu00a.test", true},
  };
  auto& clock = fnd::useManualClock();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " asked by " + c.requestingOrigin);
    fnd::Settings settings = fnd::Settings::shared();
    settings.bridgeHosts = c.setting;
    fnd::Settings::override(settings);
    // A fresh page is made for each case, after the setting has been overridden for that case.
    auto page = std::make_shared<BridgeRecordingPage>("http://127.0.0.1/");
    webview::WebRequest request;
    request.url = "hybird://method/ping";
    request.requestingOrigin = c.requestingOrigin;
    clock.advance(1s);
    // The return is false whether or not the origin is admitted; only the recorded calls show the
    // difference.
    EXPECT_FALSE(page->shouldStartLoadWithRequest(request, webview::NavigationType::LinkClicked));
    EXPECT_EQ(page->calls, c.answered ? std::vector<std::string>{"ping nil"} : std::vector<std::string>{});
  }
}

TEST_F(QLBaseWebViewVCTest, TheBridgeSettingIsTrimmedAndAHostThatIsNoNameIsLeftOutAloud) {
  fnd::Settings settings = fnd::Settings::shared();
  // A setting is read, and its refusals logged, once for each text it takes: another text
  // first, so this one is read anew whatever an earlier test read.
  settings.bridgeHosts = "a.test";
  fnd::Settings::override(settings);
  (void)QLCacheWebViewVC::bridgeOrigins();
  settings.bridgeHosts = "  例子.test ,\thttp://127.0.0.1:8080/\n, 例子..test,,a.test";
  fnd::Settings::override(settings);
  fnd::LogCapture log;
  EXPECT_EQ(QLCacheWebViewVC::bridgeOrigins(),
            (std::vector<std::string>{"https://xn--fsqu00a.test:443", "http://127.0.0.1:8080", "https://a.test:443"}));
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"web: the bridge host \"例子..test\" is not a host name; its pages are refused"}));
}

TEST_F(QLBaseWebViewVCTest, AnEntryLeftOutIsLoggedOnceAsTheSettingIsRead) {
  fnd::Settings settings = fnd::Settings::shared();
  settings.bridgeHosts =
      "例子..test, https://trusted.example@evil.host, https://ü@evil.host, https://trusted.example＠evil.host, 127.0.0.1";
  fnd::Settings::override(settings);
  fnd::LogCapture log;
  auto& clock = fnd::useManualClock();
  auto page = std::make_shared<BridgeRecordingPage>("https://127.0.0.1/");
  webview::WebRequest request;
  request.url = "hybird://method/ping";
  request.requestingOrigin = "https://127.0.0.1";
  // Three answered requests from the one surviving origin produce only the log lines written when
  // the setting was read, not a line per request, and there are none for the request itself.
  for (int i = 0; i < 3; ++i) {
    clock.advance(1s);
    EXPECT_FALSE(page->shouldStartLoadWithRequest(request, webview::NavigationType::LinkClicked));
  }
  EXPECT_EQ(page->calls, (std::vector<std::string>{"ping nil", "ping nil", "ping nil"}));
  EXPECT_EQ(QLCacheWebViewVC::bridgeOrigins(), std::vector<std::string>{"https://127.0.0.1:443"});
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "web: the bridge host \"例子..test\" is not a host name; its pages are refused",
                "web: the bridge host \"https://trusted.example@evil.host\" names a user, which an origin never "
                "has; its pages are refused",
                "web: the bridge host \"https://ü@evil.host\" names a user, which an origin never has; its pages "
                "are refused",
                "web: the bridge host \"https://trusted.example＠evil.host\" names a user, which an origin never "
                "has; its pages are refused"}));
}

TEST_F(QLBaseWebViewVCTest, APageMakesAtMostTenCallsABatchAndTwentyASecond) {
  auto& clock = fnd::useManualClock();
  auto page = std::make_shared<BridgeRecordingPage>("http://127.0.0.1/");
  std::vector<std::string> calls;
  for (int i = 0; i < 20000; ++i) calls.push_back(bridgeTestOpen("https://a.test/" + std::to_string(i)));
  const std::size_t before = ui::Application::shared().openedURLs().size();
  // Of the 20,000 calls in one batch, only the first ten, /0 to /9, run.
  EXPECT_FALSE(page->handlerRequest(bridgeTestBatch(calls)));
  auto opened = openedSince(before);
  ASSERT_EQ(opened.size(), 10u);
  EXPECT_EQ(opened.front(), "https://a.test/0");
  EXPECT_EQ(opened.back(), "https://a.test/9");

  // Within the second those ten began, ten more; then none, singly or batched.
  clock.advance(0.5s);
  // Half a second later, a 12-call batch runs only ten calls, which brings the count to twenty,
  // the bound for one second. At 0.9 s, both the single call and the batched call are dropped.
  page->handlerRequest(bridgeTestBatch({calls.begin(), calls.begin() + 12}));
  EXPECT_EQ(page->calls.size(), 20u);
  clock.advance(0.4s);
  page->handlerRequest(bridgeTestOpen("https://a.test/late"));
  page->handlerRequest(bridgeTestBatch({bridgeTestOpen("https://a.test/late2")}));
  EXPECT_EQ(page->calls.size(), 20u);
  // A second after the first ten, room for ten.
  clock.advance(0.1s);
  // At 1.0 s the first ten fall out of the one-second window while the ten from 0.5 s still count,
  // so an 11-call batch runs ten (/0 to /9), and the single call after it is dropped.
  page->handlerRequest(bridgeTestBatch({calls.begin(), calls.begin() + 11}));
  EXPECT_EQ(page->calls.size(), 30u);
  EXPECT_EQ(page->calls.back(), "openBrowser {url=https%3A%2F%2Fa.test%2F9}");
  page->handlerRequest(bridgeTestOpen("https://a.test/full"));
  EXPECT_EQ(page->calls.size(), 30u);
  EXPECT_EQ(openedSince(before).size(), 30u);
}

TEST_F(QLBaseWebViewVCTest, ScriptCallsQuoteTheFirstParameterSinglyAndDropLineBreaks) {
  struct Case {
    std::vector<std::string> params;
    const char* script;
  };
  const Case cases[] = {
      {{"x", "y", "z"}, "show('x',\"y\",\"z\");"},
      {{}, "show();"},
      {{"a\nb\r\nc\rd"}, "show('abcd');"},
  };
  // The first parameter is single-quoted and any others double-quoted; with no parameters the call
  // has empty parentheses, and CR and LF are removed, so "a\nb\r\nc\rd" becomes 'abcd'.
  for (const auto& c : cases) EXPECT_EQ(QLCacheWebViewVC::getJsContent("show", c.params), c.script);
}

// Pages of a loopback site, with the bridge's links and scripts.
class QLBaseWebViewVCPageTest : public QLBaseWebViewVCTest {
 protected:
  void SetUp() override {
    QLBaseWebViewVCTest::SetUp();
    // The /bridge page holds one link that makes an openBrowser call; the setting below lists this
    // server's own origin, http on its own port, as the only bridge origin.
    site_.server().Get("/bridge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          "<html><body><a id='open' href='hybird://method/openBrowser?url=https%3A%2F%2Fa.test%2Flink'>开</a>"
          "</body></html>",
          "text/html; charset=utf-8");
    });
    for (const char* name : {"frame-cross-origin", "frame-sandboxed", "frame-srcdoc", "frame-asks", "batch-20000",
                             "open-without-host"}) {
      site_.server().Get(std::string("/") + name, [page = fixture(name)](const httplib::Request&, httplib::Response& res) {
        res.set_content(page, "text/html; charset=utf-8");
      });
    }
    site_.start();
    fnd::Settings settings = fnd::Settings::shared();
    settings.bridgeHosts = "http://127.0.0.1:" + std::to_string(site_.port());
    fnd::Settings::override(settings);
  }
  // A hostile page kept beside the tests.
  static std::string fixture(const std::string& name) {
    // Without QUILLOR_SOURCE_DIR the files are looked for below the current directory; a file that
    // cannot be opened reads as an empty page.
    const char* root = std::getenv("QUILLOR_SOURCE_DIR");
    std::ifstream in(std::filesystem::path(root ? root : ".") / "features/web/testdata" / (name + ".html"),
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Waits until the bridge has refused `n` requests in all.
  bool refused(const fnd::LogCapture& log, std::size_t n) {
    // Refusal lines are counted since the log capture began, so n is a running total across
    // requests; the wait gives up after 60 s and returns false.
    return fnd::RunLoop::main().runUntil([&] {
      auto lines = log.lines();
      return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), std::string(kRefusalLine))) >= n;
    }, 60s);
  }
  static constexpr const char* kRefusalLine = "web: a bridge request from a page the app does not trust was refused";
  std::shared_ptr<BridgeRecordingPage> open(const std::string& url) {
    auto page = std::make_shared<BridgeRecordingPage>(url);
    page->view()->setFrame(gfx::Rect(0, 0, 375, 600));
    EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return page->isFinish(); }, 30s));
    return page;
  }
  // Asks the page to request a bridge URL, then lets the loop turn until it is handled or
  // refused (the engine decides within a few turns).
  void request(BridgeRecordingPage& page, const std::string& how, std::size_t expectedCalls) {
    page.webView()->stringByEvaluatingJavaScript(how);
    // The call count is the only sign to wait on, so a request expected to make no call just waits
    // a short 1 s; timing out is not a failure here, and the caller then checks the calls.
    fnd::RunLoop::main().runUntil([&] { return page.calls.size() >= expectedCalls; }, expectedCalls ? 5s : 1s);
  }

  net::LocalTestServer site_;
};

TEST_F(QLBaseWebViewVCPageTest, OnlyAListedHostsPageReachesTheBridge) {
  const std::size_t before = ui::Application::shared().openedURLs().size();
  auto listed = open(site_.url("/bridge"));
  request(*listed, "document.getElementById('open').click()", 1);
  request(*listed, "location.href='" + bridgeTestOpen("https://a.test/script") + "'", 2);
  EXPECT_EQ(listed->calls, (std::vector<std::string>{"openBrowser {url=https%3A%2F%2Fa.test%2Flink}",
                                                     "openBrowser {url=https%3A%2F%2Fa.test%2Fscript}"}));
  EXPECT_EQ(openedSince(before), (std::vector<std::string>{"https://a.test/link", "https://a.test/script"}));

  // The same page from a host not listed, and as a string under a listed address.
  auto unlisted = open("http://localhost:" + std::to_string(site_.port()) + "/bridge");
  request(*unlisted, "document.getElementById('open').click()", 0);
  EXPECT_TRUE(unlisted->calls.empty());
  unlisted->webView()->loadHTMLString("<a id='open' href='" + bridgeTestOpen("https://a.test/s") + "'>开</a>",
                                      site_.url("/"));
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !unlisted->webView()->isLoading() && unlisted->webView()->isShowingHTMLString(); }, 30s));
  request(*unlisted, "document.getElementById('open').click()", 0);
  EXPECT_TRUE(unlisted->calls.empty());

  // The listed host at another port.
  net::LocalTestServer otherPort;
  otherPort.server().Get("/bridge", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body><a id='open' href='" + bridgeTestOpen("https://a.test/port") + "'>开</a></body></html>",
                    "text/html; charset=utf-8");
  });
  otherPort.start();
  // The same host on an unlisted port is refused with a logged line.
  auto atOtherPort = open(otherPort.url("/bridge"));
  fnd::LogCapture log;
  atOtherPort->webView()->stringByEvaluatingJavaScript("document.getElementById('open').click()");
  EXPECT_TRUE(refused(log, 1));
  EXPECT_TRUE(atOtherPort->calls.empty());

  // A link that left the listed page for an unlisted one.
  listed->webView()->stringByEvaluatingJavaScript("location.href='http://localhost:" + std::to_string(site_.port()) + "/bridge'");
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] {
    return listed->webView()->request().url.rfind("http://localhost", 0) == 0 && !listed->webView()->isLoading();
  }, 30s));
  request(*listed, "document.getElementById('open').click()", 3);
  EXPECT_EQ(listed->calls.size(), 2u);
  EXPECT_EQ(openedSince(before).size(), 2u);
}

TEST_F(QLBaseWebViewVCPageTest, AFrameOfAnotherOriginInsideATrustedPageIsRefused) {
  fnd::LogCapture log;
  const std::size_t before = ui::Application::shared().openedURLs().size();
  std::size_t refusals = 0;
  // Each fixture frames an origin the setting does not list, so each one adds a single refusal,
  // and none of these pages gets a refresh item.
  for (const char* name : {"frame-cross-origin", "frame-sandboxed", "frame-srcdoc"}) {
    SCOPED_TRACE(name);
    auto page = open(site_.url(std::string("/") + name));
    EXPECT_TRUE(refused(log, ++refusals));
    EXPECT_TRUE(page->calls.empty());
    EXPECT_EQ(page->navigationItem()->rightBarButtonItem(), nullptr);
  }
  EXPECT_TRUE(openedSince(before).empty());
}

TEST_F(QLBaseWebViewVCPageTest, AStringPageUnderATrustedAddressIsRefused) {
  fnd::LogCapture log;
  auto page = open(site_.url("/bridge"));
  page->webView()->loadHTMLString("<a id='open' href='" + bridgeTestOpen("https://a.test/s") + "'>串</a>", site_.url("/"));
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] {
    return page->webView()->isShowingHTMLString() && !page->webView()->isLoading() &&
           page->webView()->stringByEvaluatingJavaScript("document.getElementById('open').textContent") == "串";
  }, 30s));
  page->webView()->stringByEvaluatingJavaScript("document.getElementById('open').click()");
  EXPECT_TRUE(refused(log, 1));
  EXPECT_TRUE(page->calls.empty());
}

// The hostless address is dispatched but not opened. The 20,000-call page logs that its batch was
// cut, and only ten calls run and open.
TEST_F(QLBaseWebViewVCPageTest, AHostlessAddressAndATwentyThousandCallBatchOpenLittle) {
  fnd::LogCapture log;
  const std::size_t before = ui::Application::shared().openedURLs().size();
  auto hostless = open(site_.url("/open-without-host"));
  request(*hostless, "document.getElementById('open').click()", 1);
  EXPECT_EQ(hostless->calls, (std::vector<std::string>{"openBrowser {url=https%3Aowser%3Furl%3Dhtt2F}"}));
  EXPECT_TRUE(openedSince(before).empty());

  auto batch = open(site_.url("/batch-20000"));
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] {
    auto lines = log.lines();
    return std::find(lines.begin(), lines.end(), "web: a batch's calls beyond its bound were dropped") != lines.end();
  }, 30s));
  EXPECT_EQ(batch->calls.size(), 10u);
  EXPECT_EQ(openedSince(before).size(), 10u);
}

TEST_F(QLBaseWebViewVCPageTest, RefreshDoesNotComeBackWhenALaterPageFails) {
  auto page = open(site_.url("/bridge"));
  int failures = 0;
  page->onFailure = [&] { ++failures; };
  const net::ClosedLoopbackPort closed;
  // Nothing listens on the closed port, so this later load fails, yet no refresh item appears
  // because the first load had succeeded.
  page->webView()->loadRequest(webview::WebRequest{"http://127.0.0.1:" + std::to_string(closed.port()) + "/gone"});
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return failures == 1; }, 30s));
  EXPECT_EQ(page->navigationItem()->rightBarButtonItem(), nullptr);
}

TEST_F(QLBaseWebViewVCPageTest, ScriptsWaitForTheFirstFinishedLoad) {
  auto page = std::make_shared<BridgeRecordingPage>(site_.url("/bridge"));
  // A script given before the first load finishes is kept in jsContent but never run, so
  // window.early is undefined afterwards; once the load has finished, runJs runs at once.
  page->runJs("window.early = 1");
  EXPECT_EQ(page->jsContent(), "window.early = 1");
  page->view()->setFrame(gfx::Rect(0, 0, 375, 600));
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return page->isFinish(); }, 30s));
  EXPECT_EQ(page->webView()->stringByEvaluatingJavaScript("String(window.early)"), "undefined");
  page->runJs("window.late = 2");
  EXPECT_EQ(page->jsContent(), "window.late = 2");
  EXPECT_EQ(page->webView()->stringByEvaluatingJavaScript("String(window.late)"), "2");
}

TEST_F(QLBaseWebViewVCPageTest, RefreshAppearsAfterAFailedFirstLoadAndGoesWithTheNextStart) {
  net::ClosedLoopbackPort closed;
  const int port = closed.port();
  auto page = std::make_shared<BridgeRecordingPage>("http://127.0.0.1:" + std::to_string(port) + "/up");
  page->view()->setFrame(gfx::Rect(0, 0, 375, 600));
  auto refreshItem = [&] { return page->navigationItem()->rightBarButtonItem(); };
  // When the first load fails, a "刷新" refresh item appears.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return refreshItem() != nullptr; }, 60s));
  auto button = std::dynamic_pointer_cast<ui::Button>(refreshItem()->customView());
  ASSERT_TRUE(button);
  EXPECT_EQ(button->titleLabel()->text(), "刷新");

  httplib::Server up;
  up.Get("/up", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<p>上线了</p>", "text/html; charset=utf-8");
  });
  // The closed port is released first so the server can bind to the same port; doRefresh then
  // loads the page, and the refresh item goes once the load finishes.
  closed.release();
  ASSERT_TRUE(up.bind_to_port("127.0.0.1", port));
  std::thread serving([&] { up.listen_after_bind(); });
  page->doRefresh();
  EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return page->isFinish(); }, 30s));
  EXPECT_EQ(refreshItem(), nullptr);
  up.stop();
  serving.join();
}

// A page shown in full whose web process is killed is gone: "刷新" is the way back to it,
// and goes once its tap has loaded the page again in a new process.
TEST_F(QLBaseWebViewVCPageTest, RefreshAppearsForAShownPageWhoseWebProcessIsKilled) {
  auto page = open(site_.url("/bridge"));
  auto refreshItem = [&] { return page->navigationItem()->rightBarButtonItem(); };
  auto link = [&] { return page->webView()->stringByEvaluatingJavaScript("document.getElementById('open').textContent"); };
  ASSERT_EQ(link(), "开");
  ASSERT_EQ(refreshItem(), nullptr);

  // Killing the web process leaves the page gone with an empty document, and the refresh item
  // appears; tapping it reloads in a new process and removes the item.
  ASSERT_GE(qltest::killWebProcesses(), 1);
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return refreshItem() != nullptr; }, 60s));
  auto button = std::dynamic_pointer_cast<ui::Button>(refreshItem()->customView());
  ASSERT_TRUE(button);
  EXPECT_EQ(button->titleLabel()->text(), "刷新");
  EXPECT_TRUE(page->webView()->isPageGone());
  EXPECT_EQ(link(), "");

  button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return refreshItem() == nullptr && link() == "开"; }, 60s));
  EXPECT_FALSE(page->webView()->isPageGone());
}

// Her screen stays pushed for her return after her sign-in ended with its page: the page
// loads again as the screen appears. A page that is there stays as it is.
TEST_F(QLBaseWebViewVCPageTest, APageGoneWithItsSessionLoadsAgainAsItsScreenAppears) {
  struct Case {
    const char* name;
    bool sessionEnds;
    const char* scriptState;  // what the page's script kept, after the appearance
  };
  const Case cases[] = {{"session ended", true, "undefined"}, {"page there", false, "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto page = open(site_.url("/bridge"));
    auto link = [&] { return page->webView()->stringByEvaluatingJavaScript("document.getElementById('open').textContent"); };
    ASSERT_EQ(link(), "开");
    page->webView()->stringByEvaluatingJavaScript("window.seen = 1");
    // The screen disappears before the session is ended, as a pushed screen does when the user
    // leaves it.
    page->beginAppearanceTransition(false, false);
    page->endAppearanceTransition();
    if (c.sessionEnds) {
      const auto ended = std::make_shared<bool>(false);
      webview::WebView::endSession([ended] { *ended = true; });
      ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return *ended; }, 30s));
      ASSERT_TRUE(page->webView()->isPageGone());
    }

    // On appearance, a page whose session ended is loaded again, losing window.seen; a page still
    // there keeps it. Neither shows a refresh item.
    page->beginAppearanceTransition(true, false);
    page->endAppearanceTransition();
    EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return link() == "开"; }, 60s));
    EXPECT_EQ(page->webView()->stringByEvaluatingJavaScript("String(window.seen)"), c.scriptState);
    EXPECT_EQ(page->navigationItem()->rightBarButtonItem(), nullptr);
  }
}

TEST_F(QLBaseWebViewVCTest, TheBackItemOfALoneScreenDismissesItsStack) {
  auto& clock = fnd::useManualClock();
  auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  auto host = std::make_shared<ui::ViewController>();
  window->setRootViewController(host);
  window->makeKeyAndVisible();
  // A page alone in a presented stack gets the page's back button as its left item; clicking it
  // dismisses the whole stack from the host, and the clock advance lets the presentation and
  // dismissal finish.
  auto page = std::make_shared<BridgeRecordingPage>("http://127.0.0.1:9/");
  auto stack = std::make_shared<QLNavigationController>(page);
  host->presentViewController(stack, false);
  clock.advance(1s);
  ASSERT_EQ(host->presentedViewController(), stack);
  auto back = page->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->customView().get(), static_cast<ui::View*>(page->backButton().get()));
  page->didClickBackButton();
  clock.advance(1s);
  EXPECT_EQ(host->presentedViewController(), nullptr);
}

}  // namespace
