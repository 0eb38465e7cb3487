/*
 * Tests WebPageController with the real web engine and a local server. LoadRecordingController
 * records each delegate call after the base class has handled it, together with the title at that
 * moment, so the tests see the titles the base class set. Each test opens a controller, whose view
 * loading starts the first load, and runs the main loop until enough calls have been recorded.
 */
#include "webpage/WebPageController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/RunLoop.h"
#include "net/LocalTestServer.h"
#include "net/NetError.h"
#include "ui/View.h"

namespace webpage {
namespace {

using namespace std::chrono_literals;

// Hears the loads as a subclass does.
class LoadRecordingController : public WebPageController {
 public:
  using WebPageController::WebPageController;
  void webViewDidStartLoad(webview::WebView& view) override {
    WebPageController::webViewDidStartLoad(view);
    // Recorded after the base call, so the entry shows the title that call set.
    loads.push_back("start " + title());
  }
  void webViewDidFinishLoad(webview::WebView& view) override {
    WebPageController::webViewDidFinishLoad(view);
    loads.push_back("finish " + title());
  }
  void webViewDidFailLoad(webview::WebView& view, const fnd::Error& error) override {
    WebPageController::webViewDidFailLoad(view, error);
    loads.push_back("fail " + std::to_string(error.code));
  }
  std::vector<std::string> loads;
};

class WebPageControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    site_.server().Get("/titled", [this](const httplib::Request&, httplib::Response& res) {
      // Counts page requests, so a reload can be shown to reach the server.
      ++hits_;
      res.set_content("<title>页面标题</title><p>内容</p>", "text/html; charset=utf-8");
    });
    site_.server().set_keep_alive_max_count(1);
    site_.start();
  }
  // The title is set before the view loads, so the first load saves it. Reading view() runs
  // viewDidLoad, which posts the first load, and the frame gives the loading bar a width.
  std::shared_ptr<LoadRecordingController> open(const std::string& url) {
    auto controller = std::make_shared<LoadRecordingController>(url);
    controller->setTitle("原标题");
    controller->view()->setFrame(gfx::Rect(0, 0, 375, 600));
    return controller;
  }
  // The first load starts the engine's processes, which takes well over ten seconds on a
  // loaded machine, and longer under the sanitizers.
  bool loaded(LoadRecordingController& controller, std::size_t calls) {
    // Returns whether at least `calls` delegate calls were recorded within 60 s.
    return fnd::RunLoop::main().runUntil([&] { return controller.loads.size() >= calls; }, 60s);
  }

  qltest::TemporaryHome home_;
  net::LocalTestServer site_;
  int hits_ = 0;
};

TEST_F(WebPageControllerTest, LoadsItsAddressUnderThePageTitleWhileTheBarShows) {
  auto controller = open(site_.url("/titled"));
  controller->setLoadingBarTintColor(gfx::Color::rgb(116, 184, 44));
  ASSERT_TRUE(loaded(*controller, 2));
  // The start shows the address, because showing addresses is on by default; the finish shows the
  // page's document.title.
  EXPECT_EQ(controller->loads, (std::vector<std::string>{"start " + site_.url("/titled"), "finish 页面标题"}));
  EXPECT_EQ(controller->loadingBar()->backgroundColor(), gfx::Color::rgb(116, 184, 44));
  // A finished load sets the progress to 0, which hides the bar.
  EXPECT_TRUE(controller->loadingBar()->isHidden());

  // Without titles or addresses the screen keeps its own; a reload loads the page again.
  controller->setShowsPageTitles(false);
  controller->setShowsURLWhileLoading(false);
  controller->setTitle("原标题");
  // A page has loaded, so this is the web view's own reload; hits_ reaching 2 shows it went to the
  // server.
  controller->reload();
  ASSERT_TRUE(loaded(*controller, 4));
  EXPECT_EQ(controller->loads[2], "start 原标题");
  EXPECT_EQ(controller->loads[3], "finish 原标题");
  EXPECT_EQ(hits_, 2);
}

TEST_F(WebPageControllerTest, OnlyWebAddressesLoadAndTheHandlerMayRefuse) {
  // Not http or https, so the posted load fails at once with the unsupported-URL error, and no
  // start is recorded.
  auto other = open("quillor://link.test/x");
  ASSERT_TRUE(loaded(*other, 1));
  EXPECT_EQ(other->loads, std::vector<std::string>{"fail -1002"});

  auto refused = std::make_shared<LoadRecordingController>(site_.url("/titled"));
  std::vector<std::string> asked;
  refused->setShouldStartLoadHandler([&](const webview::WebRequest& request, webview::NavigationType) {
    asked.push_back(request.url);
    return false;
  });
  // Loading the view posts the first load, which the handler refuses.
  refused->view();
  fnd::RunLoop::main().runUntil([&] { return !asked.empty(); }, 60s);
  // The predicate is never true: this just runs the loop for 300 ms, so any late delegate call has
  // time to show up.
  fnd::RunLoop::main().runUntil([] { return false; }, 300ms);
  EXPECT_EQ(asked, std::vector<std::string>{site_.url("/titled")});
  EXPECT_TRUE(refused->loads.empty());
  // A refused load reaches neither the server nor any delegate call.
  EXPECT_EQ(hits_, 0);
}

}  // namespace
}  // namespace webpage
