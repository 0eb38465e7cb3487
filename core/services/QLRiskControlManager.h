#pragma once
#include <memory>

#include "fnd/NotificationCenter.h"

class SimAlertView;

// Handles the server's word that the parent's sign-in is no longer valid: signs out on this
// device once, as an expiry (she may come back to what she left), says so, and brings up the
// start screen for a new sign-in. Replies that say
// the same while this is under way change nothing. Main thread only.
class QLRiskControlManager {
 public:
  static QLRiskControlManager& shareManager();

  QLRiskControlManager(const QLRiskControlManager&) = delete;
  QLRiskControlManager& operator=(const QLRiskControlManager&) = delete;

  // The code plays no part: every such reply means the same.
  void handleRiskError(long code);

  // The re-login alert on screen; null when none.
  const std::shared_ptr<SimAlertView>& reloginAlert() const { return alert_; }

 private:
  // Tests read and put back the handling through it (tests/support/QLRiskControlManagerTestAccess.h).
  friend struct QLRiskControlManagerTestAccess;
  QLRiskControlManager();

  // True from the first expired sign-in until the next sign-in of any kind.
  bool handling_ = false;
  std::shared_ptr<SimAlertView> alert_;
  // Any sign-in ends the handling, also one through a start screen that was already up
  // (which keeps no block of ours), so later expiries are announced again.
  fnd::ObserverToken didLoginObserver_;
};
