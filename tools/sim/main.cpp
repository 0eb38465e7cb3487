// quillor-sim: runs the app as a phone would, headless (scripted or interactive) or in a
// window, against the demo server in-process unless a server is given.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/QuillorApp.h"
#include "fnd/DispatchQueue.h"
#include "tools/sim/Options.h"
#include "tools/sim/ScriptRunner.h"
#include "tools/sim/Session.h"
#include "tools/sim/WindowMode.h"
#include "ui/ApplicationDelegate.h"

int main(int argc, char** argv) {
  // A server that hangs up mid-reply must not end the simulator.
  std::signal(SIGPIPE, SIG_IGN);

  std::string error;
  auto options = sim::Options::parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "quillor-sim: %s\n%s", error.c_str(), sim::Options::kUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(sim::Options::kUsage, stdout);
    return 0;
  }

  std::ifstream script;
  if (options->script) {
    script.open(*options->script);
    if (!script) {
      std::fprintf(stderr, "quillor-sim: cannot read the script %s\n", options->script->c_str());
      return 2;
    }
  }

  auto session = sim::Session::start(*options, error);
  if (!session) {
    std::fprintf(stderr, "quillor-sim: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "quillor-sim: server %s, home %s\n", session->serverURL().c_str(),
               session->home().c_str());

  std::unique_ptr<sim::WindowMode> window;
  if (options->window) {
    window = sim::WindowMode::open(error);
    if (!window) {
      std::fprintf(stderr, "quillor-sim: %s\n", error.c_str());
      return 1;
    }
  }

  QLRegisterClassLoadHooks();
  session->launch(QLMakeAppDelegate(), options->launchOptions());
  if (!session->waitForDemoServer(error)) {
    std::fprintf(stderr, "quillor-sim: %s\n", error.c_str());
    return 1;
  }

  sim::ScriptRunner runner(session->driver(), std::cout, std::cerr);
  std::string scriptName = options->script ? options->script->string() : std::string();
  int status = 0;
  if (window) {
    status = window->run(session->driver(), runner, options->script ? &script : nullptr, scriptName,
                         !options->script);
    window.reset();
  } else if (options->script) {
    status = runner.runScript(script, scriptName) ? 0 : 1;
  } else {
    runner.runInteractive(std::cin, isatty(STDIN_FILENO));
  }
  // The session's end and the exit's wait for the queues' work share one bound.
  session->end(fnd::DispatchQueue::beginExit());
  return status;
}
