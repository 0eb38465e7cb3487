/*
 * Runs a script string through a ScriptRunner named e2e, hands back what it printed, and returns
 * the error stream only when the run failed.
 */
#include "tests/e2e/SimScript.h"

#include <sstream>

#include "tools/sim/AppDriver.h"
#include "tools/sim/ScriptRunner.h"

std::string runSimScript(sim::AppDriver& driver, const std::string& script, std::string* output) {
  std::ostringstream out, err;
  sim::ScriptRunner runner(driver, out, err);
  std::istringstream in(script);
  const bool passed = runner.runScript(in, "e2e");
  if (output) *output = out.str();
  return passed ? "" : err.str();
}
