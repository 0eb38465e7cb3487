#include "tools/sim/WindowMode.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace sim {

std::unique_ptr<WindowMode> WindowMode::open(std::string& error) {
  std::error_code ec;
  auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "cannot find the simulator's own folder: " + ec.message();
    return nullptr;
  }
  const std::string path = (executable.parent_path() / kWindowModuleFile).string();
  // The module's code calls into this executable's own (exported) symbols; it stays
  // loaded for the process, as SDL expects.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    error = std::string("cannot load the window module: ") + dlerror();
    return nullptr;
  }
  auto* openWindow = reinterpret_cast<OpenWindowModeFunction*>(dlsym(module, kOpenWindowModeSymbol));
  if (!openWindow) {
    error = "the window module " + path + " has no entry point";
    return nullptr;
  }
  return std::unique_ptr<WindowMode>(openWindow(&error));
}

}  // namespace sim
