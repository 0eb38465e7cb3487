/*
 * A root tab bar controller that returns a null navigation controller for every tab. It passes
 * each rebuild on to a test's callback.
 */
#include "tests/support/TablessRoot.h"

#include "kit/QLNavigationController.h"

namespace qltest {

std::shared_ptr<QLNavigationController> TablessRoot::childActivityNavigationController() { return nullptr; }
std::shared_ptr<QLNavigationController> TablessRoot::classNewsNavigationController() { return nullptr; }
std::shared_ptr<QLNavigationController> TablessRoot::studyAnalyticsNavigationController() { return nullptr; }
std::shared_ptr<QLNavigationController> TablessRoot::learningParkNavigationController() { return nullptr; }
std::shared_ptr<QLNavigationController> TablessRoot::mineNavigationController() { return nullptr; }

// With onReset unset, a rebuild does nothing.
void TablessRoot::resetViewControllers() {
  if (onReset) onReset();
}

}  // namespace qltest
