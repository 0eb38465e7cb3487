/*
 * Opens the process's audio device once on a background thread and lets one source at a time fill
 * its buffers. The device stays paused until attach() gives it a fill function. attach() and
 * detach() switch the source under the device's own lock, so the device's callback never sees a
 * half-changed pair.
 */
#include "videoplayer/AudioOutput.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace videoplayer {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;

}  // namespace

std::shared_future<AudioOutput*> AudioOutput::shared() {
  static const std::shared_future<AudioOutput*> output = std::async(std::launch::async, &open).share();
  return output;
}

AudioOutput* AudioOutput::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kChannels;
  wanted.samples = 1024;
  wanted.callback = &AudioOutput::play;
  SDL_AudioSpec obtained{};
  // The callback's user data is the output itself, made below: it is paused until then.
  static AudioOutput* output = nullptr;
  wanted.userdata = &output;
  SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) return nullptr;
  // Kept for the process: the device is closed by the system when the process ends.
  output = new AudioOutput(device, obtained.freq);
  return output;
}

void AudioOutput::play(void* self, std::uint8_t* stream, int length) {
  AudioOutput* output = *static_cast<AudioOutput**>(self);
  if (output->fill_) {
    output->fill_(output->source_, stream, length);
  } else {
    // No source attached: silence.
    std::memset(stream, 0, static_cast<std::size_t>(length));
  }
}

void AudioOutput::attach(void* source, Fill fill) {
  SDL_LockAudioDevice(device_);
  source_ = source;
  fill_ = fill;
  SDL_PauseAudioDevice(device_, 0);
  SDL_UnlockAudioDevice(device_);
}

void AudioOutput::detach(void* source) {
  SDL_LockAudioDevice(device_);
  if (source_ == source) {
    source_ = nullptr;
    fill_ = nullptr;
    SDL_PauseAudioDevice(device_, 1);
  }
  SDL_UnlockAudioDevice(device_);
}

}  // namespace videoplayer
