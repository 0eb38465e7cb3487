#pragma once

namespace ui {

// How the app's sound mixes with others'. Nothing routes sound by it here: the value is
// kept so that screens can set it as they would on the phone and tests can read it back.
enum class AudioSessionCategory { SoloAmbient, Playback };

// The process's audio session. Starts in solo-ambient, the phone's default. Main thread only.
class AudioSession {
 public:
  static AudioSession& sharedInstance();

  AudioSessionCategory category() const { return category_; }
  void setCategory(AudioSessionCategory category) { category_ = category; }

 private:
  AudioSessionCategory category_ = AudioSessionCategory::SoloAmbient;
};

}  // namespace ui
