#pragma once
#include <iosfwd>
#include <string>

namespace sim {

class AppDriver;
class DisplayWindow;
class ScriptRunner;

// The simulator with a window: the app's clock follows real time while the window shows
// the screen and takes the mouse. A script, when given, runs first, step by step on screen;
// then the window stays until it is closed, taking commands from standard input meanwhile.
class WindowLoop {
 public:
  WindowLoop(DisplayWindow& window, AppDriver& driver, ScriptRunner& runner);

  // Runs `script` (may be null), then the window. Returns the process's exit status: 1
  // when a script line failed, else 0 (window closed, quit, or the end of input after a
  // script that quit).
  int run(std::istream* script, const std::string& scriptName, bool readStandardInput);

 private:
  void frame();

  DisplayWindow& window_;
  AppDriver& driver_;
  ScriptRunner& runner_;
  double lastPresent_ = -1;
};

}  // namespace sim
