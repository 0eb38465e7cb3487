#pragma once
#include <cstdint>
#include <future>

namespace videoplayer {

// The process's sound device, opened once and kept open: opening one costs from milliseconds
// to tens of milliseconds, which every video would otherwise pay before it starts. One source
// at a time feeds it; with none the device is paused.
class AudioOutput {
 public:
  // Fills `length` bytes of interleaved 16-bit stereo at sampleRate(); runs on the device's
  // thread, with the device locked.
  using Fill = void (*)(void* source, std::uint8_t* stream, int length);

  // The device, opened on a thread of its own on the first call; the result (nullptr when no
  // device can be opened: the video then plays silently) is kept for the process. Any thread.
  static std::shared_future<AudioOutput*> shared();

  int sampleRate() const { return sampleRate_; }
  // Makes `source` the one the device plays, in place of any other, and starts the device.
  void attach(void* source, Fill fill);
  // Stops playing `source` if it is the one attached; once this returns it is not called.
  // Both wait while the device's thread is filling: the device's own lock is the only one,
  // since a second one taken in either order with it would let a stop and the device's next
  // fill wait for each other for good.
  void detach(void* source);

 private:
  AudioOutput(std::uint32_t device, int sampleRate) : device_(device), sampleRate_(sampleRate) {}
  static AudioOutput* open();
  static void play(void* self, std::uint8_t* stream, int length);

  const std::uint32_t device_;
  const int sampleRate_;
  void* source_ = nullptr;
  Fill fill_ = nullptr;
};

}  // namespace videoplayer
