#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "fnd/Json.h"
#include "gfx/FontWarmUp.h"
#include "tools/sim/AppDriver.h"
#include "tools/sim/Options.h"

class DemoServer;

namespace ui {
class ApplicationDelegate;
}  // namespace ui

namespace sim {

// One run of the app in the simulator. Starting it makes this process the emulated phone,
// before anything of the app exists: the screen class, the home folder, a manual clock
// (started at the real wall time; only advance and wait move it), and the settings'
// server address, which is the in-process demo server's unless one is given. The app's
// singletons live for the process, so a process runs one session.
class Session {
 public:
  // nullptr with the reason in `error` when the settings cannot be read or the demo
  // server cannot start.
  static std::unique_ptr<Session> start(const Options& options, std::string& error);
  // Stops the demo server and removes a fresh home folder.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Hands the app its delegate, launches it with the options and runs what the launch posted.
  void launch(std::shared_ptr<ui::ApplicationDelegate> delegate, const fnd::Json& launchOptions = fnd::Json::object());

  AppDriver& driver() { return driver_; }
  // Null when the app talks to a server given on the command line.
  DemoServer* demoServer() const { return demoServer_.get(); }
  const std::string& serverURL() const { return serverURL_; }
  const std::filesystem::path& home() const { return home_; }

 private:
  Session() = default;

  // First, so the faces open while the rest of the start and the launch run.
  std::unique_ptr<gfx::FontWarmUp> fontWarmUp_;
  AppDriver driver_;
  std::unique_ptr<DemoServer> demoServer_;
  std::string serverURL_;
  std::filesystem::path home_;
  bool removeHome_ = false;
};

}  // namespace sim
