#include <gtest/gtest.h>


#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "analytics/AnalyticsClient.h"
#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "features/video/VideoToolBarView.h"
#include "features/video/VideoTopView.h"
#include "features/video/VideoView.h"
#include "features/web/QLProductDeatilVC.h"
#include "fnd/NotificationCenter.h"
#include "gfx/Image.h"
#include "kit/QLNavigationController.h"
#include "tests/e2e/EndToEndApp.h"
#include "tools/sim/AppDriver.h"
#include "tools/sim/Session.h"
#include "ui/Application.h"
#include "videoplayer/VideoPlayer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The demo parent 李静 signed in, against the session's own demo server: the product pages
// of the learning park link "播放视频" to the demo lesson, the lecture's page to a file.
class ProductVideoTest : public qltest::EndToEndApp {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startApp());
    errorObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        videoplayer::kErrorNotification, nullptr,
        [this](const fnd::Notification& note) { lastError_ = note.userInfo.value("code", 0); });
  }
  void TearDown() override {
    errorObserver_ = {};
    EndToEndApp::TearDown();
  }

  // Opens a product from the park's tab and waits for its page, which loads in real time.
  std::shared_ptr<QLProductDeatilVC> openProduct(const std::string& title) {
    EXPECT_TRUE(configurationArrived());
    EXPECT_EQ(run("tap \"学习乐园\"\nwait 10s for \"" + title + "\"\ntap \"" + title +
                  "\"\nadvance 1s\n"),
              "");
    auto navigation = QLAppDelegate::current()->rootViewController()->learningParkNavigationController();
    auto product = std::dynamic_pointer_cast<QLProductDeatilVC>(navigation->topViewController());
    if (!product) return nullptr;
    bool shown = waitUntil([&] { return run("expect \"播放视频\"\n").empty(); });
    EXPECT_TRUE(shown) << run("expect \"播放视频\"\n");
    return shown ? product : nullptr;
  }
  // Lets the app run in real time, its clock going along (as the script's "wait" does), until
  // `done` holds; false after 30 s.
  bool waitUntil(const std::function<bool()>& done) {
    for (int slice = 0; slice < 300; ++slice) {
      if (done()) return true;
      session_->driver().wait(100ms);
    }
    return done();
  }
  // Waits until the shared player has played `seconds` of the video.
  bool playedFor(double seconds) {
    auto player = videoplayer::VideoPlayer::shared();
    return waitUntil([&] {
      return player->playbackState() == videoplayer::kPlaybackStatePlaying && player->currentTime() >= seconds;
    });
  }
  static std::size_t videoEvents() {
    std::size_t count = 0;
    for (const auto& record : analytics::AnalyticsClient::shared().records()) count += record.id == "study_vuzir_video";
    return count;
  }
  static bool barsHidden(QLProductDeatilVC& product) {
    return product.navigationController()->isNavigationBarHidden() && ui::Application::shared().isStatusBarHidden();
  }
  static bool barsShown(QLProductDeatilVC& product) {
    return !product.navigationController()->isNavigationBarHidden() && !ui::Application::shared().isStatusBarHidden();
  }

  std::atomic<int> lastError_{0};
  fnd::ObserverToken errorObserver_;
};

TEST_F(ProductVideoTest, TheLessonPlaysFullScreenWithoutBarsAndPausesWhenTheAppResigns) {
  auto product = openProduct("口算能力提升计划");
  ASSERT_TRUE(product);
  const std::size_t events = videoEvents();

  ASSERT_EQ(run("tap \"播放视频\"\n"), "");
  ASSERT_TRUE(waitUntil([&] { return product->videoView() != nullptr; }));
  EXPECT_EQ(videoEvents(), events + 1);
  EXPECT_TRUE(barsHidden(*product));
  EXPECT_TRUE(product->prefersStatusBarHidden());
  ASSERT_TRUE(playedFor(1.5));
  std::string tree;
  ASSERT_EQ(run("tree\nscreenshot " + shot("video.png") + "\n", &tree), "");
  // Turned a quarter and stretched over the whole 375 × 667 screen.
  auto video = product->videoView();
  gfx::Rect onScreen = video->convertRect(video->bounds(), nullptr);
  EXPECT_NEAR(onScreen.x(), 0, 1e-6);
  EXPECT_NEAR(onScreen.y(), 0, 1e-6);
  EXPECT_NEAR(onScreen.width(), 375, 1e-6);
  EXPECT_NEAR(onScreen.height(), 667, 1e-6);
  EXPECT_NEAR(video->transform().a, 0, 1e-9);
  EXPECT_GT(video->transform().b, 0) << "its width runs down the screen";
  EXPECT_NE(tree.find("VideoView"), std::string::npos) << tree;
  video.reset();
  // The lesson's subtitle runs down the left edge (the video's bottom, turned): white glyphs
  // outlined in black, over stripes of pure colour that have neither. The slider's white
  // line (device columns 41 to 46) is left out.
  auto frame = gfx::Image::decodeFile(shot("video.png"), 2);
  ASSERT_TRUE(frame);
  int outline = 0, glyph = 0;
  for (int y = 450; y < 870; ++y) {
    for (int x = 28; x < 60; ++x) {
      if (x >= 41 && x <= 46) continue;
      gfx::Color c = frame->pixelColor(x, y);
      double low = std::min({c.r, c.g, c.b}), high = std::max({c.r, c.g, c.b});
      outline += high < 0.1;
      glyph += low > 0.25 && high - low < 0.1;
    }
  }
  EXPECT_GT(outline, 600);
  EXPECT_GT(glyph, 150);

  // The end hands the page back with its bars.
  ASSERT_TRUE(waitUntil([&] { return product->videoView() == nullptr; }));
  EXPECT_TRUE(barsShown(*product));
  ASSERT_EQ(run("advance 1s\nexpect \"课程介绍\"\nscreenshot " + shot("after.png") + "\n"), "");

  ASSERT_EQ(run("tap \"播放视频\"\n"), "");
  ASSERT_TRUE(playedFor(0.5));
  ASSERT_EQ(run("resign\nadvance 1s\nscreenshot " + shot("paused.png") + "\n"), "");
  EXPECT_EQ(videoplayer::VideoPlayer::shared()->playbackState(), videoplayer::kPlaybackStatePaused);
  ASSERT_TRUE(product->videoView());
  EXPECT_EQ(product->videoView()->barView()->alpha(), 1);
  EXPECT_EQ(product->videoView()->topView()->alpha(), 1);
  EXPECT_TRUE(barsHidden(*product));
  ASSERT_EQ(run("activate\nadvance 1s\n"), "");
  EXPECT_EQ(videoplayer::VideoPlayer::shared()->playbackState(), videoplayer::kPlaybackStatePaused);
  EXPECT_EQ(lastError_, 0);
}

TEST_F(ProductVideoTest, AFileAddressIsRefusedAndThePageKeepsItsBars) {
  auto product = openProduct("家长课堂");
  ASSERT_TRUE(product);
  const std::size_t events = videoEvents();

  ASSERT_EQ(run("tap \"播放视频\"\n"), "");
  ASSERT_TRUE(waitUntil([&] { return lastError_ != 0; }));
  EXPECT_EQ(lastError_, videoplayer::kErrorBadContent);
  ASSERT_EQ(run("advance 1s\nexpect \"课程介绍\"\n"), "");
  EXPECT_EQ(videoEvents(), events + 1);
  EXPECT_EQ(product->videoView(), nullptr);
  EXPECT_TRUE(barsShown(*product));
  EXPECT_FALSE(product->prefersStatusBarHidden());
}

}  // namespace
