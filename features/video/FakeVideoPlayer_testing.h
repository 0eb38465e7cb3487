#pragma once
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "ui/View.h"
#include "videoplayer/VideoPlayer.h"

// A video player for view tests: it records the calls made to it, reports the state and
// times the test sets, and posts its notifications from a thread of its own, as the real
// player does. `post` returns once the posting thread has finished; the views' hops to the
// main queue run at the test's next `runUntilIdle`.
class FakeVideoPlayer : public videoplayer::VideoPlayer {
 public:
  // Installs a fresh double as the process's player.
  static std::shared_ptr<FakeVideoPlayer> install() {
    auto player = std::make_shared<FakeVideoPlayer>();
    videoplayer::VideoPlayer::installShared(player);
    return player;
  }

  void setContentString(const std::string& content) override {
    calls.push_back("content " + content);
    content_ = content;
  }
  std::string contentString() const override { return content_; }
  std::shared_ptr<ui::View> view() override { return view_; }
  void prepareToPlay() override { calls.push_back("prepare"); }
  void play() override { calls.push_back("play"); }
  void pause() override { calls.push_back("pause"); }
  void stop() override { calls.push_back("stop"); }
  bool shouldAutoplay() const override { return autoplay_; }
  void setShouldAutoplay(bool autoplay) override {
    calls.push_back(autoplay ? "autoplay on" : "autoplay off");
    autoplay_ = autoplay;
  }
  void seekTo(double seconds) override { calls.push_back("seek " + std::to_string(seconds)); }
  double currentTime() const override { return current; }
  double duration() const override { return total; }
  videoplayer::PlaybackState playbackState() const override { return state; }

  void post(const char* name, const fnd::Json& userInfo = {}) {
    const void* object = this;
    std::thread poster([name, object, userInfo] {
      fnd::NotificationCenter::defaultCenter().post(name, object, userInfo);
    });
    poster.join();
  }
  // Posts and lets the main queue deliver what the views handed to it.
  void deliver(const char* name, const fnd::Json& userInfo = {}) {
    post(name, userInfo);
    fnd::RunLoop::main().runUntilIdle();
  }

  std::vector<std::string> calls;
  std::atomic<double> current = 0;
  std::atomic<double> total = 0;
  std::atomic<videoplayer::PlaybackState> state = videoplayer::kPlaybackStateStopped;

 private:
  std::string content_;
  bool autoplay_ = false;
  std::shared_ptr<ui::View> view_ = std::make_shared<ui::View>();
};
