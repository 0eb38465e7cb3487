/*
 * Keeps the media time as a base plus the steady time since it was last set or resumed. While
 * paused the base alone is the time.
 */
#include "videoplayer/PlaybackClock.h"

namespace videoplayer {

double PlaybackClock::now() const {
  std::lock_guard lock(mutex_);
  if (paused_) return base_;
  return base_ + std::chrono::duration<double>(Steady::now() - since_).count();
}

void PlaybackClock::set(double mediaSeconds) {
  std::lock_guard lock(mutex_);
  base_ = mediaSeconds;
  since_ = Steady::now();
}

void PlaybackClock::setPaused(bool paused) {
  std::lock_guard lock(mutex_);
  if (paused == paused_) return;
  // Folds the elapsed run into the base, so the time resumes from where it stopped. Paused at 3.0
  // after 1.2 s of running from a base of 1.8: the base becomes 3.0.
  if (paused) base_ += std::chrono::duration<double>(Steady::now() - since_).count();
  since_ = Steady::now();
  paused_ = paused;
}

bool PlaybackClock::isPaused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

}  // namespace videoplayer
