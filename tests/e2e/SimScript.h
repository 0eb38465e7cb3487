#pragma once
#include <string>

namespace sim {
class AppDriver;
}  // namespace sim

// Runs the lines through the simulator's script runner on `driver`: empty when every line
// passed, else the first failing line's error. `output`, when given, gets what the lines
// printed.
std::string runSimScript(sim::AppDriver& driver, const std::string& script, std::string* output = nullptr);
