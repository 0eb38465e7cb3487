#include "tools/sim/WindowMode.h"

#include "fnd/ModuleEntry.h"

namespace sim {

std::unique_ptr<WindowMode> WindowMode::open(std::string& error) {
  // The module's code calls into this executable's own (exported) symbols; it stays
  // loaded for the process, as SDL expects.
  auto* openWindow = reinterpret_cast<OpenWindowModeFunction*>(
      fnd::openModuleEntry(kWindowModuleFile, kOpenWindowModeSymbol, error));
  if (!openWindow) return nullptr;
  return std::unique_ptr<WindowMode>(openWindow(&error));
}

}  // namespace sim
