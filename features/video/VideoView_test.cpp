/*
 * Drives VideoView with a manual clock and a FakeVideoPlayer installed for each test: SetUp puts a
 * 100 × 100 view on a 320 × 568 page and records every full-screen report the owner gets, in
 * order. The fake records its calls as strings and delivers player notifications only when a test
 * asks, so each test moves the clock and then checks call lists, bar alphas, the hide timer and
 * the view's geometry. startFullScreen repeats the product's start and advances 100 ms, which lets
 * the turn's completion report YES before a test goes on.
 */
#include "features/video/VideoView.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "features/video/CBPlayerView.h"
#include "features/video/FakeVideoPlayer_testing.h"
#include "features/video/VideoToolBarView.h"
#include "features/video/VideoTopView.h"
#include "fnd/Clock.h"
#include "fnd/SystemNotifications.h"
#include "fnd/Timer.h"
#include "ui/AudioSession.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Slider.h"

namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;
// The last path component, "lesson.mp4", is what setVideoPath turns into the video name, as the
// first test checks.
constexpr const char* kVideoViewTestUrl = "http://127.0.0.1:8080/video/lesson.mp4";

class VideoViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The main screen is set before the view is made; its 320 × 568 size is the one the
    // full-screen geometry below is checked against (centre 160, 284).
    ui::Screen::setMain(ui::ScreenClass::iPhone5);
    video_ = VideoView::make({0, 0, 100, 100});
    page_->addSubview(video_);
    // Reports are appended rather than overwritten, so a test checks both how many YES/NO reports
    // came and their order.
    video_->setVideoAllScreenBlock([this](bool allScreen) { reports_.push_back(allScreen); });
    video_->setSectionName("第一课");
  }

  // Starts the video as the product page does and lets the turn finish.
  void startFullScreen(const std::string& url = kVideoViewTestUrl) {
    video_->setVideoPath(url);
    video_->startPlayVideo();
    // The player is marked preparing, not ended, so the turn is not cut short; the failure tests
    // set kPlaybackStateEnded instead.
    player_->state = videoplayer::kPlaybackStatePreparing;
    clock_.advance(100ms);
  }
  // A timer that exists but has been invalidated counts as not armed, and after the bars hide,
  // hideTimer() is null (see the first test), so both are checked.
  bool videoViewTimerArmed() const { return video_->hideTimer() && video_->hideTimer()->isValid(); }
  double toolBarAlpha() const { return video_->barView()->alpha(); }
  double topBarAlpha() const { return video_->topView()->alpha(); }

  // Timers and animations run only when a test advances this clock, so every wait below is exact
  // and instant.
  fnd::ManualClock& clock_ = fnd::useManualClock();
  // The view's player comes from this install, so every content, prepare, seek, pause and stop
  // call it makes lands in player_->calls.
  std::shared_ptr<FakeVideoPlayer> player_ = FakeVideoPlayer::install();
  std::shared_ptr<ui::View> page_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 568});
  std::shared_ptr<VideoView> video_;
  std::vector<bool> reports_;
};

TEST_F(VideoViewTest, StartingPlaysShowsTheToolBarGoesFullScreenAndHidesTheBarsAfterFiveSeconds) {
  EXPECT_EQ(toolBarAlpha(), 1);
  video_->setVideoPath(kVideoViewTestUrl);
  EXPECT_EQ(video_->videoName(), "lesson.mp4");
  // Setting a path hides the tool bar, which was shown when the view was made; starting playback
  // shows it again.
  EXPECT_EQ(toolBarAlpha(), 0);
  EXPECT_EQ(video_->topView()->nameLabel()->text(), "第一课");

  video_->startPlayVideo();
  // The player is given its content before autoplay is turned on, and only then asked to prepare.
  EXPECT_EQ(player_->calls, (Calls{"content http://127.0.0.1:8080/video/lesson.mp4", "autoplay on", "prepare"}));
  EXPECT_EQ(ui::AudioSession::sharedInstance().category(), ui::AudioSessionCategory::Playback);
  EXPECT_EQ(toolBarAlpha(), 1);
  EXPECT_TRUE(videoViewTimerArmed());
  EXPECT_EQ(reports_, std::vector<bool>{});
  clock_.advance(100ms);
  // No report comes before the clock moves; the 100 ms advance lets the turn finish, and its
  // completion reports YES.
  EXPECT_EQ(reports_, std::vector<bool>{true});
  EXPECT_EQ(topBarAlpha(), 1);
  EXPECT_TRUE(video_->barView()->allScreenStatus());
  EXPECT_TRUE(video_->playerView()->isAllScreen());

  player_->total = 10;
  player_->deliver(videoplayer::kPreparedNotification);
  // The label reads current/total as mm:ss, so a total of 10 seconds shows as 00:10 while the
  // position is still 0.
  EXPECT_EQ(video_->barView()->timeLabel()->text(), "00:00/00:10");
  player_->state = videoplayer::kPlaybackStatePlaying;
  player_->current = 1;
  player_->deliver(videoplayer::kCurrentPositionNotification);
  player_->deliver(videoplayer::kCurrentPositionNotification);
  EXPECT_EQ(video_->barView()->timeLabel()->text(), "00:01/00:10");
  EXPECT_TRUE(video_->barView()->btnPlayState());

  // Counted from startPlayVideo, the clock is now at 4.1 s, short of the 5 s bound; the next
  // second passes it, both bars hide and the timer is dropped.
  clock_.advance(4s);
  EXPECT_EQ(toolBarAlpha(), 1);
  clock_.advance(1s);
  EXPECT_EQ(toolBarAlpha(), 0);
  EXPECT_EQ(topBarAlpha(), 0);
  EXPECT_FALSE(video_->hideTimer());
}

// The 100 × 100 view turns a quarter turn and stretches to 568 × 320, so the turned view covers
// the 320 × 568 page: b = 568 / 100 = 5.68 and c = −320 / 100 = −3.2, centred on the page centre
// (160, 284). Each subview is scaled back by 100 / 568 ≈ 0.176056338 and 100 / 320 = 0.3125. After
// layout the player's bounds are 568 × 320, while its frame in the view's own coordinates stays
// 100 × 100.
TEST_F(VideoViewTest, FullScreenTurnsAndStretchesTheViewOverTheScreen) {
  startFullScreen();
  const gfx::AffineTransform t = video_->transform();
  EXPECT_NEAR(t.a, 0, 1e-9);
  EXPECT_NEAR(t.b, 5.68, 1e-9);
  EXPECT_NEAR(t.c, -3.2, 1e-9);
  EXPECT_NEAR(t.d, 0, 1e-9);
  EXPECT_EQ(video_->center(), (gfx::Point{160, 284}));
  gfx::Rect frame = video_->frame();
  EXPECT_NEAR(frame.x(), 0, 1e-9);
  EXPECT_NEAR(frame.y(), 0, 1e-9);
  EXPECT_NEAR(frame.width(), 320, 1e-9);
  EXPECT_NEAR(frame.height(), 568, 1e-9);
  for (const auto& subview : video_->subviews()) {
    EXPECT_NEAR(subview->transform().a, 0.176056338, 1e-9);
    EXPECT_NEAR(subview->transform().d, 0.3125, 1e-9);
  }
  video_->layoutIfNeeded();
  EXPECT_EQ(video_->playerView()->bounds(), (gfx::Rect{0, 0, 568, 320}));
  EXPECT_EQ(video_->barView()->bounds().size, (gfx::Size{568, 44}));
  EXPECT_EQ(video_->topView()->bounds().size, (gfx::Size{568, 50}));
  gfx::Rect playerFrame = video_->playerView()->frame();
  EXPECT_NEAR(playerFrame.x(), 0, 1e-9);
  EXPECT_NEAR(playerFrame.y(), 0, 1e-9);
  EXPECT_NEAR(playerFrame.width(), 100, 1e-9);
  EXPECT_NEAR(playerFrame.height(), 100, 1e-9);
  // The top bar's back button leaves full screen; after 100 ms the NO report arrives and every
  // transform is back to identity.
  video_->topView()->backBut()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  clock_.advance(100ms);
  EXPECT_EQ(reports_, (std::vector<bool>{true, false}));
  EXPECT_EQ(video_->transform(), gfx::AffineTransform::identity());
  EXPECT_EQ(video_->frame(), (gfx::Rect{0, 0, 100, 100}));
  for (const auto& subview : video_->subviews()) EXPECT_TRUE(subview->transform().isIdentity());
  // Leaving full screen hides the top bar but leaves the tool bar shown, which is why the hide
  // timer is still armed.
  EXPECT_EQ(topBarAlpha(), 0);
  EXPECT_TRUE(videoViewTimerArmed()) << "the tool bar is still shown";
}

// A tap on hidden bars shows both and arms the 5 s timer; a second tap 2 s later hides them at
// once and disarms the timer instead of waiting out the remaining 3 s.
TEST_F(VideoViewTest, TapsShowTheBarsForFiveSecondsOrHideThemAtOnce) {
  startFullScreen();
  clock_.advance(5s);
  ASSERT_EQ(toolBarAlpha(), 0);

  video_->playerView()->tapView()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(toolBarAlpha(), 1);
  EXPECT_EQ(topBarAlpha(), 1);
  EXPECT_TRUE(videoViewTimerArmed());
  clock_.advance(2s);
  video_->playerView()->tapView()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(toolBarAlpha(), 0);
  EXPECT_EQ(topBarAlpha(), 0);
  EXPECT_FALSE(videoViewTimerArmed());
}

TEST_F(VideoViewTest, ADragStopsTheTimerAndItsEndSeeksAndRearmsIt) {
  startFullScreen();
  player_->total = 10;
  player_->deliver(videoplayer::kPreparedNotification);
  player_->calls.clear();
  auto& slider = *video_->barView()->slider();
  clock_.advance(3s);
  // A touch on the slider stops the hide timer, so the bar stays shown through the 6 s that
  // follow.
  slider.sendActionsForControlEvents(ui::ControlEventTouchDown);
  EXPECT_FALSE(videoViewTimerArmed());
  clock_.advance(6s);
  EXPECT_EQ(toolBarAlpha(), 1);
  slider.setValue(4);
  // Releasing the slider seeks to its value; "seek 4.000000" is the value printed with six
  // decimals. The timer is armed again, and the seek's completion clears the dragging state.
  slider.sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(player_->calls, Calls{"seek 4.000000"});
  EXPECT_TRUE(videoViewTimerArmed());
  player_->current = 4;
  player_->deliver(videoplayer::kSeekCompletedNotification);
  EXPECT_FALSE(video_->barView()->isDraging());
  clock_.advance(5s);
  EXPECT_EQ(toolBarAlpha(), 0);
}

TEST_F(VideoViewTest, ResigningActivePausesAndShowsTheBarsUntilTheUserActs) {
  startFullScreen();
  player_->state = videoplayer::kPlaybackStatePlaying;
  clock_.advance(5s);
  ASSERT_EQ(toolBarAlpha(), 0);
  player_->calls.clear();
  // When the application resigns active, the player is paused, the play button is turned off, the
  // audio category falls back to SoloAmbient, and the bars are shown with no timer, so they are
  // still shown 10 s later.
  fnd::NotificationCenter::defaultCenter().post(fnd::kApplicationWillResignActiveNotification);
  EXPECT_EQ(player_->calls, Calls{"pause"});
  EXPECT_FALSE(video_->barView()->btnPlayState());
  EXPECT_EQ(ui::AudioSession::sharedInstance().category(), ui::AudioSessionCategory::SoloAmbient);
  EXPECT_EQ(toolBarAlpha(), 1);
  EXPECT_EQ(topBarAlpha(), 1);
  EXPECT_FALSE(videoViewTimerArmed());
  clock_.advance(10s);
  EXPECT_EQ(toolBarAlpha(), 1);
}

// Playback finishing and an error report are handled alike: the tool bar hides, the time label
// resets to 00:00/00:00, and after 100 ms the view is small again and reports NO. The final 5 s
// advance lets any leftover timer run out before the next case starts.
TEST_F(VideoViewTest, TheEndOrAFailureLeavesFullScreenAndReportsNo) {
  const std::pair<const char*, fnd::Json> cases[] = {
      {videoplayer::kPlaybackCompletedNotification, {}},
      {videoplayer::kErrorNotification, {{"code", 305}}},
  };
  for (const auto& [name, userInfo] : cases) {
    reports_.clear();
    startFullScreen();
    ASSERT_EQ(reports_, std::vector<bool>{true}) << name;
    player_->state = videoplayer::kPlaybackStateEnded;
    player_->deliver(name, userInfo);
    EXPECT_EQ(toolBarAlpha(), 0);
    EXPECT_EQ(video_->barView()->timeLabel()->text(), "00:00/00:00");
    clock_.advance(100ms);
    EXPECT_EQ(reports_, (std::vector<bool>{true, false})) << name;
    EXPECT_EQ(video_->frame(), (gfx::Rect{0, 0, 100, 100}));
    clock_.advance(5s);
  }
}

// Both cases end with a single NO and no YES: once when an empty path fails before the turn
// starts, and once when an error arrives while the turn is still running. The later completion of
// the full-screen turn reports nothing because it is no longer the last mode requested.
TEST_F(VideoViewTest, AnImmediateFailureEndsSmallWhateverTheOrder) {
  // Without an address the player view fails at once, before the turn begins.
  startFullScreen("");
  clock_.advance(1s);
  EXPECT_EQ(reports_, std::vector<bool>{false});
  EXPECT_TRUE(video_->transform().isIdentity());

  // A failure posted at once arrives while the turn is still running.
  reports_.clear();
  video_->setVideoPath(kVideoViewTestUrl);
  video_->startPlayVideo();
  player_->state = videoplayer::kPlaybackStateEnded;
  player_->deliver(videoplayer::kErrorNotification, {{"code", 513}});
  clock_.advance(1s);
  EXPECT_EQ(reports_, std::vector<bool>{false});
  EXPECT_TRUE(video_->transform().isIdentity());
}

// Once the page and the test both let go of the view, the player gets one stop call. Timer firings
// and notifications that come later do not reach the view, so the reports stay as they were.
TEST_F(VideoViewTest, AGoneViewStopsThePlayerAndItsTimerDoesNothing) {
  startFullScreen();
  player_->calls.clear();
  // The view is the page's only subview, added in SetUp, so front() is video_.
  page_->subviews().front()->removeFromSuperview();
  video_.reset();
  EXPECT_EQ(player_->calls, Calls{"stop"});
  clock_.advance(10s);
  player_->deliver(videoplayer::kPlaybackCompletedNotification);
  EXPECT_EQ(reports_, std::vector<bool>{true});
}

}  // namespace
