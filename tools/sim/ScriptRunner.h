#pragma once
#include <iosfwd>
#include <optional>
#include <string>

#include "tools/sim/AppDriver.h"
#include "tools/sim/Command.h"

namespace sim {

// Runs simulator commands against the app through an AppDriver: a whole script, which
// stops at the first failing line, or an interactive session, which reports a failure and
// goes on. What a command prints (the tree, notes) goes to `out`; failures to `err`,
// naming the line.
class ScriptRunner {
 public:
  struct Step {
    std::optional<std::string> error;  // set when the step failed
    std::string output;
    bool quit = false;
  };

  ScriptRunner(AppDriver& driver, std::ostream& out, std::ostream& err);

  // Parses and runs one line.
  Step runLine(const std::string& line);
  Step run(const Command& command);

  // Runs every line of `script` (named `name` in messages) until quit or the end.
  // Returns false, after writing "NAME:LINE: ...", at the first line that fails.
  bool runScript(std::istream& script, const std::string& name);
  // Reads commands until quit or the end of `in`; failures are reported and the session
  // goes on. With `prompt`, a prompt is written before each line.
  void runInteractive(std::istream& in, bool prompt);

 private:
  AppDriver& driver_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace sim
