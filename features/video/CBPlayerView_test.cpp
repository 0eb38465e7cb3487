/*
 * Drives the player view against a fake player that records calls. Every call the view makes shows
 * up in the fake's call list. Notifications are posted from a separate thread and reach the blocks
 * only when the main run loop is drained. The tests cover the play toggle for each state, the
 * error texts, the alternating position block, the full-screen layout, and surface ownership
 * between two views.
 */
#include "features/video/CBPlayerView.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "features/video/FakeVideoPlayer_testing.h"
#include "fnd/Clock.h"
#include "ui/Control.h"
#include "ui/Screen.h"

namespace {

using Calls = std::vector<std::string>;

class CBPlayerViewTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::Screen::setMain(ui::ScreenClass::iPhone5); }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  // Declared before view_ so the fake is already the shared player when make() reads it; members
  // initialise in declaration order.
  std::shared_ptr<FakeVideoPlayer> player_ = FakeVideoPlayer::install();
  std::shared_ptr<CBPlayerView> view_ = CBPlayerView::make({0, 0, 100, 100});
};

TEST_F(CBPlayerViewTest, PlayingWithoutAnAddressFailsWith301AndLeavesThePlayerAlone) {
  std::vector<std::string> failures;
  view_->setFailBlock([&](const std::string& text) { failures.push_back(text); });
  view_->play();
  EXPECT_EQ(failures, (std::vector<std::string>{"无视频地址"}));
  // The empty call list shows the toggle returned before touching the player.
  EXPECT_EQ(player_->calls, Calls{});
}

TEST_F(CBPlayerViewTest, TheToggleActsByThePlayersState) {
  struct Case {
    videoplayer::PlaybackState state;
    Calls calls;
  };
  // Stopped and ended both restart through autoplay and prepare; preparing and the unknown value 7
  // do nothing.
  const Case cases[] = {
      {videoplayer::kPlaybackStateStopped, {"autoplay on", "prepare"}},
      {videoplayer::kPlaybackStatePlaying, {"pause"}},
      {videoplayer::kPlaybackStatePaused, {"play"}},
      {videoplayer::kPlaybackStateEnded, {"autoplay on", "prepare"}},
      {videoplayer::kPlaybackStatePreparing, {}},
      {static_cast<videoplayer::PlaybackState>(7), {}},
  };
  view_->setVideoUrl("http://127.0.0.1/v.mp4");
  for (const auto& c : cases) {
    player_->calls.clear();
    player_->state = c.state;
    view_->playButClicked();
    EXPECT_EQ(player_->calls, c.calls) << "state " << c.state;
    // playState() reads the player afresh, so it matches the state just set.
    EXPECT_EQ(view_->playState(), c.state);
  }
}

TEST_F(CBPlayerViewTest, PostsFromThePlayersThreadReachTheBlocksOnTheMainQueue) {
  Calls seen;
  view_->setStartBlock([&](double current, double duration) {
    seen.push_back("start " + std::to_string(current) + " " + std::to_string(duration));
  });
  view_->setFinishBlock([&] { seen.push_back("finish"); });
  view_->setSeekingBlock([&](double current) { seen.push_back("seek " + std::to_string(current)); });
  player_->current = 0;
  player_->total = 10.5;
  player_->post(videoplayer::kPreparedNotification);
  // post() has joined the posting thread, yet the block waits for the main run loop.
  EXPECT_EQ(seen, Calls{}) << "nothing runs on the player's thread";
  fnd::RunLoop::main().runUntilIdle();
  player_->current = 4;
  player_->deliver(videoplayer::kSeekCompletedNotification);
  player_->deliver(videoplayer::kPlaybackCompletedNotification);
  // The view observes no bitrate notification, so this post adds nothing to seen.
  player_->deliver(videoplayer::kNetworkBitrateNotification, {{"bitsPerSecond", 800000}});
  EXPECT_EQ(seen, (Calls{"start 0.000000 10.500000", "seek 4.000000", "finish"}));
}

TEST_F(CBPlayerViewTest, ThePlayingBlockRunsOnEverySecondPosition) {
  Calls seen;
  for (int i = 1; i <= 4; ++i) {
    player_->current = i * 0.5;
    player_->total = 2;
    if (i == 2) {
      view_->setPlayingBlock([&](double current, double duration) {
        seen.push_back(std::to_string(current) + "/" + std::to_string(duration));
      });
    }
    // Position 0.5 arms the flag, 1.0 runs the block set just before it, 1.5 arms again and 2.0
    // runs it: two entries, and the flag ends disarmed.
    player_->deliver(videoplayer::kCurrentPositionNotification, {{"position", i * 0.5}, {"duration", 2}});
  }
  EXPECT_EQ(seen, (Calls{"1.000000/2.000000", "2.000000/2.000000"}));
  EXPECT_FALSE(view_->goBlock());
}

TEST_F(CBPlayerViewTest, ErrorCodesReadAsTexts) {
  const std::pair<long, const char*> cases[] = {
      {301, "无视频地址"}, {302, "无效视频文件地址"}, {303, "视频编码格式不支持"}, {304, "显示初始化失败"},
      {305, "网络视频IO错误"}, {513, "参数错误"},       {999, "播放错误"},
  };
  std::vector<std::string> failures;
  view_->setFailBlock([&](const std::string& text) { failures.push_back(text); });
  for (const auto& [code, text] : cases) {
    // The code travels in userInfo; 999 has no text of its own and gets the generic one.
    player_->deliver(videoplayer::kErrorNotification, {{"code", code}});
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures.back(), text) << code;
  }
  EXPECT_EQ(failures.size(), 7u);
  EXPECT_EQ(player_->calls, Calls{}) << "a failure neither retries nor stops";
}

TEST_F(CBPlayerViewTest, FullScreenLaysOutTheLandscapeAreaAtTheOrigin) {
  auto view = CBPlayerView::make({10, 20, 100, 100});
  view->setIsAllScreen(true);
  view->layoutSubviews();
  // iPhone 5 is 320 × 568, so the landscape size is 568 × 320, placed at the origin, while the
  // surface and tap view keep the original frame's 10, 20 offset.
  EXPECT_EQ(view->frame(), (gfx::Rect{0, 0, 568, 320}));
  EXPECT_EQ(player_->view()->frame(), (gfx::Rect{10, 20, 568, 320}));
  EXPECT_EQ(view->tapView()->frame(), (gfx::Rect{10, 20, 568, 320}));
  // The surface was moved into this newest view when it was made.
  EXPECT_EQ(player_->view()->superview(), view);

  view->setIsAllScreen(false);
  view->layoutSubviews();
  EXPECT_EQ(view->frame(), (gfx::Rect{10, 20, 100, 100}));
  EXPECT_EQ(player_->view()->frame(), (gfx::Rect{10, 20, 100, 100}));
}

TEST_F(CBPlayerViewTest, AnOlderViewIgnoresThePlayerOnceANewerOneTookTheSurface) {
  Calls seen;
  view_->setStartBlock([&](double, double) { seen.push_back("old start"); });
  view_->setFinishBlock([&] { seen.push_back("old finish"); });
  auto newer = CBPlayerView::make({0, 0, 100, 100});
  newer->setStartBlock([&](double, double) { seen.push_back("new start"); });
  // Making newer moved the surface and took ownership from the fixture's view.
  EXPECT_FALSE(view_->ownsPlayer());
  EXPECT_TRUE(newer->ownsPlayer());

  player_->deliver(videoplayer::kPreparedNotification);
  player_->deliver(videoplayer::kPlaybackCompletedNotification);
  view_->stop();
  // The older view's stop is ignored, and its blocks never ran for these posts.
  EXPECT_EQ(player_->calls, Calls{});
  newer->stop();
  EXPECT_EQ(seen, Calls{"new start"});
  EXPECT_EQ(player_->calls, Calls{"stop"});
}

TEST_F(CBPlayerViewTest, ATapOnTheVideoCallsTheClickBlock) {
  int clicks = 0;
  view_->setPlayerClickBlock([&] { ++clicks; });
  view_->tapView()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(clicks, 1);
}

// At exit the process's reference to its player goes before the view trees do; a view that
// stops the player as it goes must still reach it.
TEST_F(CBPlayerViewTest, AViewKeepsItsPlayerAfterTheProcessLetItGo) {
  // The fixture's view still holds the first player after the test drops its reference and a
  // second one is installed. Only destroying the view frees the first player, and nothing reaches
  // the second.
  std::weak_ptr<FakeVideoPlayer> first = player_;
  player_.reset();
  auto second = FakeVideoPlayer::install();
  ASSERT_FALSE(first.expired());
  view_.reset();
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(second->calls, Calls{});
}

}  // namespace
