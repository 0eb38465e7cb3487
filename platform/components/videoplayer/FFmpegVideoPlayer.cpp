/*
 * Drives one PlaybackSession per prepare and turns its events into the VideoPlayer state machine
 * and notifications. Each session event carries the generation it was created with. stop() and
 * prepareToPlay() bump generation_ under mutex_, so events from a replaced session find a mismatch
 * and do nothing. Sessions are destroyed outside the lock, because their threads call back into
 * the on* methods, which take it. Decoded pictures bypass the lock entirely and reach the view
 * through FrameSlot.
 */
#include "videoplayer/FFmpegVideoPlayer.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "ui/ImageView.h"
#include "videoplayer/PlaybackSession.h"

namespace videoplayer {

// The newest decoded picture on its way to the main queue: one post at a time however fast
// the presenter runs, so a busy main thread only ever skips pictures.
struct FFmpegVideoPlayer::FrameSlot {
  std::mutex mutex;
  std::shared_ptr<gfx::Image> latest;
  // True while a post is queued; until it runs, later pictures only replace latest.
  bool posted = false;
  std::shared_ptr<ui::ImageView> view;  // main thread only

  static void deliver(const std::shared_ptr<FrameSlot>& slot, std::shared_ptr<gfx::Image> image) {
    {
      std::lock_guard lock(slot->mutex);
      slot->latest = std::move(image);
      // Already posted: the queued task will pick up this newer picture. Three pictures arriving
      // before the main thread runs give one post, which shows the third.
      if (slot->posted) return;
      slot->posted = true;
    }
    std::weak_ptr<FrameSlot> weak = slot;
    // Weak, so a queued post does nothing once the player and its slot are gone.
    fnd::RunLoop::main().post([weak] {
      auto strong = weak.lock();
      if (!strong) return;
      std::shared_ptr<gfx::Image> picture;
      {
        std::lock_guard lock(strong->mutex);
        picture = std::move(strong->latest);
        strong->posted = false;
      }
      // Only a view created by view() shows pictures; without one they are dropped.
      if (picture && strong->view) strong->view->setImage(std::move(picture));
    });
  }
};

FFmpegVideoPlayer::FFmpegVideoPlayer() : frames_(std::make_shared<FrameSlot>()) {}

FFmpegVideoPlayer::~FFmpegVideoPlayer() { stop(); }

void FFmpegVideoPlayer::setContentString(const std::string& content) {
  // Content is only changed on a stopped player.
  if (playbackState() != kPlaybackStateStopped) stop();
  std::lock_guard lock(mutex_);
  content_ = content;
}

std::string FFmpegVideoPlayer::contentString() const {
  std::lock_guard lock(mutex_);
  return content_;
}

std::shared_ptr<ui::View> FFmpegVideoPlayer::view() {
  if (!frames_->view) {
    frames_->view = std::make_shared<ui::ImageView>();
    frames_->view->setBackgroundColor(gfx::Color::white(0, 1));
    frames_->view->setContentMode(ui::ContentMode::ScaleAspectFit);
  }
  return frames_->view;
}

void FFmpegVideoPlayer::prepareToPlay() {
  std::unique_ptr<PlaybackSession> old;
  {
    std::lock_guard lock(mutex_);
    // Only a stopped or ended player prepares; during prepare or playback the call is ignored.
    if (state_ != kPlaybackStateStopped && state_ != kPlaybackStateEnded) return;
    old = std::move(session_);
    int generation = ++generation_;
    state_ = kPlaybackStatePreparing;
    completed_ = false;
    duration_ = 0;
    // The state events capture this, and stop(), also run by the destructor, joins the session
    // before the player goes; pictures capture the slot by shared pointer instead.
    PlaybackSession::Events events{
        [this, generation](double d) { onPrepared(generation, d); },
        [this, generation](int code) { onFailed(generation, code); },
        [this, generation] { onCompleted(generation); },
        [this, generation](int requests) { onSeekCompleted(generation, requests); },
        [this, generation](double p) { onPosition(generation, p); },
        [slot = frames_](std::shared_ptr<gfx::Image> image) {
          FrameSlot::deliver(slot, std::move(image));
        },
    };
    const fnd::Settings& settings = fnd::Settings::shared();
    session_ = std::make_unique<PlaybackSession>(content_, settings.allowLocalVideoFiles,
                                                 settings.maxPicturePixels, autoplay_, std::move(events));
  }
  // The previous session is destroyed here, after the lock is released, for the same reason as in
  // stop().
  old.reset();
}

void FFmpegVideoPlayer::play() {
  std::lock_guard lock(mutex_);
  // Play only resumes a paused player; while preparing, autoplay decides instead.
  if (state_ != kPlaybackStatePaused || !session_) return;
  session_->setPaused(false);
  state_ = kPlaybackStatePlaying;
}

void FFmpegVideoPlayer::pause() {
  std::lock_guard lock(mutex_);
  if (state_ != kPlaybackStatePlaying || !session_) return;
  session_->setPaused(true);
  state_ = kPlaybackStatePaused;
}

void FFmpegVideoPlayer::stop() {
  std::unique_ptr<PlaybackSession> old;
  {
    std::lock_guard lock(mutex_);
    ++generation_;
    old = std::move(session_);
    state_ = kPlaybackStateStopped;
    completed_ = false;
    duration_ = 0;
  }
  // Joins the threads outside the lock: an event in flight takes the lock, sees the new
  // generation and posts nothing.
  old.reset();
}

bool FFmpegVideoPlayer::shouldAutoplay() const {
  std::lock_guard lock(mutex_);
  return autoplay_;
}

void FFmpegVideoPlayer::setShouldAutoplay(bool autoplay) {
  std::lock_guard lock(mutex_);
  autoplay_ = autoplay;
}

void FFmpegVideoPlayer::seekTo(double seconds) {
  {
    std::lock_guard lock(mutex_);
    bool seekable = (state_ == kPlaybackStatePlaying || state_ == kPlaybackStatePaused) && session_;
    if (seekable) {
      // NaN or negative goes to 0, and anything past a known duration goes to the end: seekTo(90)
      // on a 60-second video seeks to 60.
      double target = std::isnan(seconds) || seconds < 0 ? 0 : seconds;
      if (duration_ > 0 && target > duration_) target = duration_;
      session_->seek(target);
      return;
    }
  }
  // Nothing to seek in: the request still completes, once.
  post(kSeekCompletedNotification, nullptr);
}

double FFmpegVideoPlayer::currentTime() const {
  std::lock_guard lock(mutex_);
  double time = 0;
  switch (state_) {
    case kPlaybackStatePlaying:
    case kPlaybackStatePaused:
      time = session_ ? session_->position() : 0;
      break;
    case kPlaybackStateEnded:
      // Ended by completion reports the full duration; ended by a failure reports where the
      // session stopped.
      time = completed_ ? duration_ : (session_ ? session_->position() : 0);
      break;
    default:
      break;
  }
  if (std::isnan(time) || time < 0) time = 0;
  if (duration_ > 0 && time > duration_) time = duration_;
  return time;
}

double FFmpegVideoPlayer::duration() const {
  std::lock_guard lock(mutex_);
  return duration_;
}

PlaybackState FFmpegVideoPlayer::playbackState() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void FFmpegVideoPlayer::onPrepared(int generation, double duration) {
  {
    std::lock_guard lock(mutex_);
    if (generation != generation_) return;
    // A NaN or negative duration counts as unknown, 0.
    duration_ = std::isnan(duration) || duration < 0 ? 0 : duration;
    state_ = autoplay_ ? kPlaybackStatePlaying : kPlaybackStatePaused;
    // Autoplay may have been switched since the session began.
    session_->setPaused(state_ != kPlaybackStatePlaying);
  }
  post(kPreparedNotification, nullptr);
}

void FFmpegVideoPlayer::onFailed(int generation, int code) {
  {
    std::lock_guard lock(mutex_);
    if (generation != generation_) return;
    state_ = kPlaybackStateEnded;
  }
  post(kErrorNotification, fnd::Json{{"code", code}});
}

void FFmpegVideoPlayer::onCompleted(int generation) {
  {
    std::lock_guard lock(mutex_);
    if (generation != generation_) return;
    state_ = kPlaybackStateEnded;
    completed_ = true;
  }
  post(kPlaybackCompletedNotification, nullptr);
}

void FFmpegVideoPlayer::onSeekCompleted(int generation, int requests) {
  {
    std::lock_guard lock(mutex_);
    if (generation != generation_) return;
  }
  // One notification for each request the session counted.
  for (int i = 0; i < requests; ++i) post(kSeekCompletedNotification, nullptr);
}

void FFmpegVideoPlayer::onPosition(int generation, double position) {
  double duration = 0;
  {
    std::lock_guard lock(mutex_);
    // Positions are reported only while playing, so a paused or ended player posts none.
    if (generation != generation_ || state_ != kPlaybackStatePlaying) return;
    duration = duration_;
  }
  // Clamped like currentTime(): 61.2 with a 60-second duration posts 60.
  if (duration > 0 && position > duration) position = duration;
  post(kCurrentPositionNotification, fnd::Json{{"position", position}, {"duration", duration}});
}

void FFmpegVideoPlayer::post(const char* name, const fnd::Json& userInfo) {
  fnd::NotificationCenter::defaultCenter().post(name, this, userInfo);
}

}  // namespace videoplayer
