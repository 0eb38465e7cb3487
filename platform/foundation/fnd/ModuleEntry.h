#pragma once
#include <string>

namespace fnd {

// Modules of our own sit beside the executable and are opened on first use, so that the
// libraries they link (a web engine, codecs, a window system) load only in the runs that
// need them. A module's code calls back into the executable, which exports its symbols for
// it; once opened it stays loaded for the process.

// The address of `symbol` in the module `file` of the executable's folder; null with the
// reason in `error`.
void* openModuleEntry(const std::string& file, const std::string& symbol, std::string& error);

// The same for a feature that cannot go on without it: logs the reason and aborts, as the
// missing library would have stopped the program at its start had it been linked.
void* requireModuleEntry(const std::string& file, const std::string& symbol);

}  // namespace fnd
