/*
 * Makes a fresh temporary folder the app's home on construction.
 */
#include "fnd-testing/TemporaryHome.h"

#include "fnd/Paths.h"

namespace qltest {

// folder_ is built before this body runs, so setHome gets an existing folder.
TemporaryHome::TemporaryHome() { fnd::Paths::setHome(folder_.path()); }

}  // namespace qltest
