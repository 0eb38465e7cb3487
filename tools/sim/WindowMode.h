#pragma once
#include <iosfwd>
#include <memory>
#include <string>

namespace sim {

class AppDriver;
class ScriptRunner;

// The simulator's window: the screen in a window on the desktop, with the app's clock
// following real time. It lives in a module of its own, loaded only when asked for, so
// that headless runs never load SDL2 and the dozens of libraries it brings.
class WindowMode {
 public:
  // Loads the module beside the executable and opens the window; nullptr with the reason
  // in `error` when either cannot be done.
  static std::unique_ptr<WindowMode> open(std::string& error);
  virtual ~WindowMode() = default;

  // Runs `script` (may be null), then the window, as WindowLoop::run does.
  virtual int run(AppDriver& driver, ScriptRunner& runner, std::istream* script, const std::string& scriptName,
                  bool readStandardInput) = 0;
};

// The module's one entry point: the opened window, or null with the reason in `error`.
using OpenWindowModeFunction = WindowMode*(std::string* error);
inline constexpr const char* kOpenWindowModeSymbol = "quillor_sim_open_window_mode";
inline constexpr const char* kWindowModuleFile = "quillor-sim-window.so";

}  // namespace sim
