/*
 * Finds an entry point in a module that sits beside the running executable. The executable's
 * folder is read through /proc/self/exe. The module is loaded with all its symbols bound at once,
 * then the symbol is looked up. requireModuleEntry turns any failure into a log line and an abort.
 */
#include "fnd/ModuleEntry.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "fnd/Log.h"

namespace fnd {

void* openModuleEntry(const std::string& file, const std::string& symbol, std::string& error) {
  std::error_code ec;
  auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "cannot find the executable's own folder: " + ec.message();
    return nullptr;
  }
  const std::string path = (executable.parent_path() / file).string();
  // Local: the module's own symbols stay out of the way of anything loaded later.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    // dlerror() can return null, so a fixed text stands in for the reason.
    const char* reason = dlerror();
    error = "cannot load the module " + path + ": " + (reason ? reason : "unknown error");
    return nullptr;
  }
  void* entry = dlsym(module, symbol.c_str());
  if (!entry) {
    error = "the module " + path + " has no entry point " + symbol;
    return nullptr;
  }
  return entry;
}

void* requireModuleEntry(const std::string& file, const std::string& symbol) {
  std::string error;
  void* entry = openModuleEntry(file, symbol, error);
  // The reason is logged before aborting so the run shows which module or symbol was missing.
  if (!entry) {
    log(error);
    std::abort();
  }
  return entry;
}

}  // namespace fnd
