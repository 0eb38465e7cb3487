#pragma once
#include <thread>

namespace gfx {

// Opens the text system (font configuration, the faces and their shaping tables) on a thread
// of its own, so the first text the main thread lays out finds it ready instead of paying for
// it then. Text laid out meanwhile waits for the warm-up rather than racing it: every use of
// the text system takes the same lock. The object waits for its thread when it goes.
class FontWarmUp {
 public:
  FontWarmUp();
  ~FontWarmUp();
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

 private:
  std::thread thread_;
};

}  // namespace gfx
