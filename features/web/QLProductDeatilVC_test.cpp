/*
 * Drives QLProductDeatilVC through appearance transitions, bridge calls and stack pops, and checks
 * the mall page's fixed title, address and class name. The reload test loads a real page from a
 * local HTTP server and waits on the main run loop. The video tests put the page in a window over
 * a fake video player on the manual clock, so the player's calls can be read back and the clock
 * moved by hand. Each video test ends by checking the no-video state: no video view, both bars
 * shown, and the navigation bar below the status bar.
 */
#include "features/web/QLProductDeatilVC.h"

#include <gtest/gtest.h>

#include "analytics/AnalyticsClient.h"
#include "features/video/CBPlayerView.h"
#include "features/video/FakeVideoPlayer_testing.h"
#include "features/video/VideoTopView.h"
#include "features/video/VideoView.h"
#include "features/web/QLBookStoreVC.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "kit/QLNavigationController.h"
#include "net/LocalTestServer.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/Screen.h"
#include "ui/Window.h"
#include "webview/WebView.h"

namespace {

using namespace std::chrono_literals;

// Counts the page's finished loads.
class ProductPageUnderTest : public QLProductDeatilVC {
 public:
  using QLProductDeatilVC::QLProductDeatilVC;
  // The base handler runs first, so the page's own finish work is done before `finishes` goes up;
  // the test waits on this count as its sign that a load ended.
  void webViewDidFinishLoad(webview::WebView& view) override {
    QLProductDeatilVC::webViewDidFinishLoad(view);
    ++finishes;
  }
  int finishes = 0;
};

TEST(QLProductDeatilVCTest, TheProductPageLoadsAgainAtEveryAppearanceAndDoesNotBounce) {
  qltest::TemporaryHome home;
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  net::LocalTestServer site;
  site.server().Get("/plan", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<h1>口算能力提升计划</h1>", "text/html; charset=utf-8");
  });
  // One request per connection, so the reload cannot reuse the first load's connection.
  site.server().set_keep_alive_max_count(1);
  site.start();
  auto page = std::make_shared<ProductPageUnderTest>(site.url("/plan"));
  page->setDeatilTitle("口算能力提升计划");
  page->view()->setFrame(gfx::Rect(0, 0, 375, 603));
  // The view() call above loads the view, whose viewDidLoad sets the title from deatilTitle and
  // turns bouncing off.
  EXPECT_EQ(page->title(), "口算能力提升计划");
  EXPECT_FALSE(page->webView()->scrollView()->bounces());
  // An appearance with no window around it is enough to make the page start its load.
  page->beginAppearanceTransition(true, false);
  page->endAppearanceTransition();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return page->finishes == 1; }, 60s));
  // The variable lives only as long as this document does, so it shows whether the next load
  // replaced the document.
  page->webView()->stringByEvaluatingJavaScript("window.seen = 1");

  // Back from a screen pushed over it: a fresh page (no script state left).
  page->beginAppearanceTransition(false, false);
  page->endAppearanceTransition();
  // Disappearing and appearing again: loadsAgainAtEveryAppearance is true for this page, so the
  // appearance loads it once more.
  page->beginAppearanceTransition(true, false);
  page->endAppearanceTransition();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return page->finishes == 2; }, 60s));
  // "undefined" means the document was replaced, not just shown again.
  EXPECT_EQ(page->webView()->stringByEvaluatingJavaScript("String(window.seen)"), "undefined");
  EXPECT_EQ(page->title(), "口算能力提升计划");
}

TEST(QLBookStoreVCTest, TheMallPageHasItsOwnTitle) {
  qltest::TemporaryHome home;
  auto mall = std::make_shared<QLBookStoreVC>(*fnd::Url::parse("https://mall.test/page/ToMall.aspx"));
  // view() forces viewDidLoad, which sets the title checked below.
  mall->view();
  EXPECT_EQ(mall->title(), "Fennimo商城");
  EXPECT_EQ(mall->url(), "https://mall.test/page/ToMall.aspx");
  EXPECT_EQ(mall->className(), "QLBookStoreVC");
}

// A product page at the top of its stack in a window on a 320 × 568 screen, over a player
// double, on the manual clock.
class ProductPageVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone5);
    window_->setRootViewController(stack_);
    window_->makeKeyAndVisible();
    // Moves the manual clock off its start before any call is made.
    clock_.advance(1s);
  }
  // The status bar is the whole application's, so a test that fails while a video is shown must
  // not leave it hidden for the tests after it.
  void TearDown() override { ui::Application::shared().setStatusBarHidden(false); }

  // Goes straight to the call handler with a method name and parameters, with no page request to
  // parse.
  void playVideo(const QLBridgeParams& params) { page_->onCallMethod("playVideo", params); }
  std::size_t productVideoEvents() const {
    std::size_t count = 0;
    // Each playVideoWithParams records one event under this id, even when it then ignores the
    // call.
    for (const auto& record : analytics::AnalyticsClient::shared().records()) count += record.id == "study_vuzir_video";
    return count;
  }
  std::size_t productVideoViewsShown() const {
    std::size_t count = 0;
    // Counts every VideoView in the page, so a second view behind the first would show up as 2.
    for (const auto& subview : page_->view()->subviews()) count += dynamic_cast<VideoView*>(subview.get()) != nullptr;
    return count;
  }
  // The no-video state: both bars shown, no video view left in the page.
  void expectNoVideoState() {
    EXPECT_EQ(page_->videoView(), nullptr);
    EXPECT_EQ(productVideoViewsShown(), 0u);
    EXPECT_FALSE(page_->prefersStatusBarHidden());
    EXPECT_FALSE(stack_->isNavigationBarHidden());
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    // 20 points of status bar above, then a 44-point bar as wide as the 320-point screen.
    EXPECT_EQ(stack_->navigationBar()->frame(), (gfx::Rect{0, 20, 320, 44})) << "below the status bar";
  }

  qltest::TemporaryHome home_;
  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<FakeVideoPlayer> player_ = FakeVideoPlayer::install();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 568});
  std::shared_ptr<QLProductDeatilVC> page_ = std::make_shared<QLProductDeatilVC>("http://127.0.0.1:9/plan");
  // The page is the stack's root, so it sits at the top with nothing pushed above it.
  std::shared_ptr<QLNavigationController> stack_ = std::make_shared<QLNavigationController>(page_);
};

using ProductVideoCalls = std::vector<std::string>;

TEST_F(ProductPageVideoTest, AVideoCoversTheScreenWithoutBarsUntilItLeavesFullScreen) {
  struct Case {
    const char* how;
    std::function<void()> leave;
    ProductVideoCalls calls;  // to the player, from the leaving on
  };
  const Case cases[] = {
      {"the end of the video",
       [this] {
         // The player reports its end with its state already set to ended; the view answers with a
         // single "stop".
         player_->state = videoplayer::kPlaybackStateEnded;
         player_->deliver(videoplayer::kPlaybackCompletedNotification);
       },
       {"stop"}},
      {"the top bar's back button while playing",
       [this] {
         player_->state = videoplayer::kPlaybackStatePlaying;
         // Tapping the top bar's back button while playing pauses and then stops the player.
         page_->videoView()->topView()->backBut()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
       },
       {"pause", "stop"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // Each case starts from a stopped player and first checks that the case before it left nothing
    // behind.
    player_->state = videoplayer::kPlaybackStateStopped;
    expectNoVideoState();
    const std::size_t events = productVideoEvents();
    player_->calls.clear();
    playVideo(std::map<std::string, std::string>{
        {"videoUrl", "http%3A%2F%2F127.0.0.1%3A8080%2Fresources%2Fvideo%2F%E7%AC%AC%E4%B8%80%E8%AF%BE.mp4"}});
    EXPECT_EQ(productVideoEvents(), events + 1);
    // The percent-encoded videoUrl reaches the player decoded, followed by autoplay and prepare.
    EXPECT_EQ(player_->calls, (ProductVideoCalls{"content http://127.0.0.1:8080/resources/video/第一课.mp4",
                                                 "autoplay on", "prepare"}));
    auto video = page_->videoView();
    ASSERT_TRUE(video);
    EXPECT_EQ(video->superview(), page_->view());
    EXPECT_EQ(video->topView()->nameLabel()->text(), "Quillor学习计划");
    EXPECT_TRUE(page_->prefersStatusBarHidden());
    EXPECT_TRUE(stack_->isNavigationBarHidden());
    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());

    // Lets the turn to full screen run; the view's bounds in window coordinates must then cover
    // the whole 320 × 568 screen.
    clock_.advance(100ms);
    page_->view()->layoutIfNeeded();
    gfx::Rect onScreen = video->convertRect(video->bounds(), nullptr);
    EXPECT_NEAR(onScreen.x(), 0, 1e-9);
    EXPECT_NEAR(onScreen.y(), 0, 1e-9);
    EXPECT_NEAR(onScreen.width(), 320, 1e-9);
    EXPECT_NEAR(onScreen.height(), 568, 1e-9);

    player_->calls.clear();
    c.leave();
    EXPECT_EQ(page_->videoView(), video) << "the video state lasts until the view reports NO";
    // Drops the test's own reference, so only the page could still hold the view.
    video.reset();
    // The view's report comes later on the clock; only then does endVideo remove it and bring both
    // bars back.
    clock_.advance(100ms);
    expectNoVideoState();
    EXPECT_EQ(player_->calls, c.calls);
  }
}

TEST_F(ProductPageVideoTest, ASecondPlayVideoIsCountedAndIgnored) {
  playVideo(std::map<std::string, std::string>{{"videoUrl", "http%3A%2F%2Fv.test%2Fa.mp4"}});
  clock_.advance(100ms);
  auto first = page_->videoView();
  ASSERT_TRUE(first);
  const std::size_t events = productVideoEvents();
  player_->calls.clear();
  playVideo(std::map<std::string, std::string>{{"videoUrl", "http%3A%2F%2Fv.test%2Fb.mp4"}});
  // The event is recorded before the check for a shown video, so the ignored call still counts.
  EXPECT_EQ(productVideoEvents(), events + 1);
  EXPECT_EQ(page_->videoView(), first);
  EXPECT_EQ(productVideoViewsShown(), 1u);
  EXPECT_EQ(player_->calls, ProductVideoCalls{});
  // The first view keeps its own address; the second call changed nothing in it.
  EXPECT_EQ(first->videoPath(), "http://v.test/a.mp4");
}

TEST_F(ProductPageVideoTest, AVideoThatFailsAtOnceEndsInTheNoVideoState) {
  struct Case {
    const char* how;
    QLBridgeParams params;
    bool refusedByThePlayer;  // else the player view fails it before the player is asked
    ProductVideoCalls calls;  // the going view stops the player in every case
  };
  // With no address the player gets an empty content and is stopped, never asked to autoplay or
  // prepare.
  const ProductVideoCalls noAddress = {"content ", "stop"};
  const Case cases[] = {
      {"no parameters", std::nullopt, false, noAddress},
      {"no videoUrl", std::map<std::string, std::string>{{"title", "x"}}, false, noAddress},
      {"an escape that does not decode", std::map<std::string, std::string>{{"videoUrl", "%E7%AC"}}, false, noAddress},
      {"a file address", std::map<std::string, std::string>{{"videoUrl", "file%3A%2F%2F%2Fetc%2Fpasswd"}}, true,
       {"content file:///etc/passwd", "autoplay on", "prepare", "stop"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const std::size_t events = productVideoEvents();
    player_->calls.clear();
    playVideo(c.params);
    EXPECT_EQ(productVideoEvents(), events + 1);
    if (c.refusedByThePlayer) {
      // The refusal is posted while the turn to full screen still runs.
      player_->state = videoplayer::kPlaybackStateEnded;
      // The fake player posts an error with a code, as a refusal would arrive.
      player_->deliver(videoplayer::kErrorNotification, {{"code", 513}});
    }
    // A second on the clock lets the failure report arrive and endVideo run.
    clock_.advance(1s);
    expectNoVideoState();
    EXPECT_EQ(player_->calls, c.calls);
    // Back to stopped, so the next case starts from the same player state.
    player_->state = videoplayer::kPlaybackStateStopped;
  }
}

// A page popped while its video is full screen (every tab is popped when another parent signs
// in) takes its full screen with it: the status bar is the whole app's, and the next parent's
// screens would sit 20 points higher under a grey band.
TEST(ProductPageVideoLeavingTest, APagePoppedDuringItsVideoGivesTheStatusBarBack) {
  struct Case {
    const char* how;
    bool animated;
    bool shown;  // the stack on screen, else under another tab
  };
  const Case cases[] = {{"popped to the root at once", false, true},
                        {"popped with the animation", true, true},
                        {"popped under another tab", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // Every case builds its own home, clock, player, window and stack, so none inherits state from
    // the one before.
    qltest::TemporaryHome home;
    ui::Screen::setMain(ui::ScreenClass::iPhone5);
    fnd::ManualClock& clock = fnd::useManualClock();
    auto player = FakeVideoPlayer::install();
    auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 568});
    auto root = std::make_shared<ui::ViewController>();
    auto stack = std::make_shared<QLNavigationController>(root);
    auto page = std::make_shared<QLProductDeatilVC>("http://127.0.0.1:9/plan");
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    // The page is pushed above a root, so popping to the root takes it off the stack.
    stack->pushViewController(page, false);
    clock.advance(1s);
    page->onCallMethod("playVideo", std::map<std::string, std::string>{{"videoUrl", "http%3A%2F%2Fv.test%2Fa.mp4"}});
    clock.advance(1s);
    ASSERT_TRUE(page->videoView());
    ASSERT_TRUE(ui::Application::shared().isStatusBarHidden());
    if (!c.shown) {
      // A stack made to disappear stands for one under another tab.
      stack->beginAppearanceTransition(false, false);
      stack->endAppearanceTransition();
    }
    player->calls.clear();

    // The pop calls willMoveToParentViewController with no parent, and that ends the video before
    // the pop returns.
    stack->popToRootViewController(c.animated);
    // Checked at once, before the clock moves: the bar comes back during the pop itself.
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    EXPECT_EQ(page->videoView(), nullptr);
    EXPECT_FALSE(page->prefersStatusBarHidden());
    EXPECT_EQ(player->calls, (std::vector<std::string>{"stop"})) << "the video stops with its page";
    clock.advance(1s);
    if (!c.shown) {
      // The stack appears again, as when its tab is chosen once more.
      stack->beginAppearanceTransition(true, false);
      stack->endAppearanceTransition();
    }
    EXPECT_EQ(stack->topViewController(), root);
    EXPECT_FALSE(stack->isNavigationBarHidden());
    EXPECT_EQ(stack->navigationBar()->frame(), (gfx::Rect{0, 20, 320, 44})) << "below the status bar";
    // No fixture tears this test down, so each case shows the status bar again itself.
    ui::Application::shared().setStatusBarHidden(false);
  }
}

}  // namespace
