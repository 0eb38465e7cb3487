#pragma once
#include <chrono>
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
// server address, which is the in-process demo server's unless one is given; that server
// keeps what the parent changed in the home, for the next session on it. The web engine's
// start at idle is off: an engine is opened only for what needs it. The app's singletons
// live for the process: a process that runs another session after this one (the end-to-end
// tests do) closes the app and signs its parent out first.
class Session {
 public:
  // The in-process demo server keeps its state in this folder of the home.
  static constexpr const char* kDemoServerFolder = "DemoServer";

  // nullptr with the reason in `error` when the settings cannot be read, or the demo
  // server cannot bind a port or take the home's kDemoServerFolder, which another process
  // keeps (two on one home would each overwrite what the other saved). The demo server reads its data on a thread of its own
  // meanwhile, while the app launches; waitForDemoServer tells whether it could.
  static std::unique_ptr<Session> start(const Options& options, std::string& error);
  // The same with the demo server's data read from `demoData`.
  static std::unique_ptr<Session> start(const Options& options, const std::filesystem::path& demoData,
                                        std::string& error);
  // Ends the session (see end) by the exit's bound from now, unless it has ended.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Hands the app its delegate, launches it with the options and runs what the launch posted,
  // then waits for the demo server: the clock moves only after it has read the time its data
  // is dated by.
  void launch(std::shared_ptr<ui::ApplicationDelegate> delegate, const fnd::Json& launchOptions = fnd::Json::object());
  // Waits until the in-process demo server has loaded its data (at once when there is none);
  // false with the reason in `error` when that data is broken.
  bool waitForDemoServer(std::string& error);

  // Stops the demo server and lets the pictures still arriving (a stopped server answers at
  // once) and the picture cache's disk writes land, all by `deadline`, then removes a fresh
  // home folder. What has not ended by then (a save or a write to a file system that stopped
  // answering) is named in one log line and left to itself, and so is the home, which it may
  // still write into: the process is ending. The simulator ends a session with the deadline
  // of its exit (fnd::DispatchQueue::beginExit), so the session's end and the exit's wait for
  // the queues' work share one bound. Once; later calls do nothing.
  void end(std::chrono::steady_clock::time_point deadline);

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
  bool ended_ = false;
};

}  // namespace sim
