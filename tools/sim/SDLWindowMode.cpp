// The window module's entry: the one place that knows the window is SDL2's.
#include <type_traits>
#include <utility>

#include "tools/sim/DisplayWindow.h"
#include "tools/sim/WindowLoop.h"
#include "tools/sim/WindowMode.h"

namespace sim {
namespace {

// Owns the opened display window and builds a WindowLoop over it on each run, so the loop lives
// only as long as run does.
class SDLWindowMode : public WindowMode {
 public:
  explicit SDLWindowMode(std::unique_ptr<DisplayWindow> window) : window_(std::move(window)) {}

  int run(AppDriver& driver, ScriptRunner& runner, std::istream* script, const std::string& scriptName,
          bool readStandardInput) override {
    WindowLoop loop(*window_, driver, runner);
    return loop.run(script, scriptName, readStandardInput);
  }

 private:
  std::unique_ptr<DisplayWindow> window_;
};

}  // namespace
}  // namespace sim

// C linkage with default visibility keeps the name unmangled and visible outside the module. On
// failure it returns null with the reason in *error; the caller owns the new object.
extern "C" __attribute__((visibility("default"))) sim::WindowMode* quillor_sim_open_window_mode(std::string* error) {
  auto window = sim::DisplayWindow::open(*error);
  return window ? new sim::SDLWindowMode(std::move(window)) : nullptr;
}
// Keeps this signature in step with OpenWindowModeFunction.
static_assert(std::is_same_v<decltype(quillor_sim_open_window_mode), sim::OpenWindowModeFunction>);
