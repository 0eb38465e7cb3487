#pragma once
#include <chrono>
#include <mutex>

namespace videoplayer {

// The master clock of one playback: a media time that runs with the steady clock while not
// paused. The audio output sets it from the samples it hands the device, so with sound the
// picture follows the audio; without sound it is the steady clock alone.
class PlaybackClock {
 public:
  double now() const;
  void set(double mediaSeconds);
  void setPaused(bool paused);
  bool isPaused() const;

 private:
  using Steady = std::chrono::steady_clock;
  mutable std::mutex mutex_;
  double base_ = 0;
  Steady::time_point since_ = Steady::now();
  bool paused_ = true;
};

}  // namespace videoplayer
