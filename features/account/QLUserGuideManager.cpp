#include "features/account/QLUserGuideManager.h"

#include <nlohmann/json.hpp>

#include "core/model/QLVersion.h"
#include "fnd/UserDefaults.h"

bool QLUserGuideManager::hasShowUserGuideForKey(const std::string& key) {
  auto& defaults = fnd::UserDefaults::standard();
  if (key == kVersionGuideKey) return QLVersion::isNewerThan(defaults.string(key));
  return defaults.boolean(key);
}

void QLUserGuideManager::saveUserGuideForKey(const std::string& key) {
  fnd::Json value = key == kVersionGuideKey ? fnd::Json(QLVersion::version()) : fnd::Json(true);
  auto& defaults = fnd::UserDefaults::standard();
  defaults.set(key, value);
  // Unsaved (a full disk), the guide shows once more at the next start: nothing is lost.
  (void)defaults.synchronize();
}
