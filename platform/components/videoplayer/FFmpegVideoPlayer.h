#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "fnd/Json.h"
#include "videoplayer/VideoPlayer.h"

namespace ui {
class ImageView;
}

namespace videoplayer {

class PlaybackSession;

// The player over FFmpeg and SDL audio. Keeps the state numbers and the notification
// contract of VideoPlayer; one PlaybackSession per prepare does the work on its threads.
// Every notification is posted after the player's lock is released; stop() joins the
// session's threads, which never wait for the main thread.
class FFmpegVideoPlayer : public VideoPlayer {
 public:
  FFmpegVideoPlayer();
  ~FFmpegVideoPlayer() override;

  void setContentString(const std::string& content) override;
  std::string contentString() const override;
  std::shared_ptr<ui::View> view() override;

  void prepareToPlay() override;
  void play() override;
  void pause() override;
  void stop() override;
  bool shouldAutoplay() const override;
  void setShouldAutoplay(bool autoplay) override;
  void seekTo(double seconds) override;

  double currentTime() const override;
  double duration() const override;
  PlaybackState playbackState() const override;

 private:
  struct FrameSlot;
  // The session events of `generation`, dropped once a stop or a new prepare replaced it.
  void onPrepared(int generation, double duration);
  void onFailed(int generation, int code);
  void onCompleted(int generation);
  void onSeekCompleted(int generation, int requests);
  void onPosition(int generation, double position);
  void post(const char* name, const fnd::Json& userInfo);

  mutable std::mutex mutex_;
  std::string content_;
  bool autoplay_ = false;
  PlaybackState state_ = kPlaybackStateStopped;
  bool completed_ = false;
  double duration_ = 0;
  int generation_ = 0;
  std::unique_ptr<PlaybackSession> session_;
  std::shared_ptr<FrameSlot> frames_;
};

}  // namespace videoplayer
