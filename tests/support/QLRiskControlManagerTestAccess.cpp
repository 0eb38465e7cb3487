/*
 * Reads and clears the shared risk-control manager's private handling flag and alert reference
 * directly.
 */
#include "tests/support/QLRiskControlManagerTestAccess.h"

#include "core/services/QLRiskControlManager.h"

bool QLRiskControlManagerTestAccess::isHandling() { return QLRiskControlManager::shareManager().handling_; }

void QLRiskControlManagerTestAccess::reset() {
  auto& manager = QLRiskControlManager::shareManager();
  manager.handling_ = false;
  manager.alert_ = nullptr;
}
