#pragma once
#include <memory>
#include <string>

#include "core/net/SimRequest.h"

class SimAlertView;

// Asks the server whether a newer version of the app exists, at most once an hour unless
// forced, and offers (or, when the server requires it, demands) the update in one alert at
// a time. Main thread only.
class QLCheckUpdate {
 public:
  // Seconds that must pass after a successful check before an unforced one asks again.
  static constexpr double kCheckInterval = 3600;
  static constexpr long kRequiredUpdateType = 2;

  // A forced check always asks, unless a check is already waiting for its reply: the reply
  // hooks run before the check's own completion, so a forced check started by the version
  // reply itself would otherwise repeat without end.
  // The version request sent; null when none was.
  static SimRequest::Task checkUpdateForce(bool force);

  // The update alert on screen; null when none.
  static std::shared_ptr<SimAlertView> updateAlert();
  // Whether an update address from the server may be handed to the system.
  static bool isOpenableUpdateURL(const std::string& text);
};

inline constexpr const char* kQLCheckVersionLastTimeKey = "kQLCheckVersionLastTimeKey";
inline constexpr const char* kQLAppVersionPath = "/parent/app/version";
