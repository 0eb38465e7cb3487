#pragma once
#include <functional>
#include <optional>
#include <string>

#include "fnd/Date.h"

// Small services of the kit: backup exclusion, microphone permission, the saved status-bar
// style, the keyboard's height and dates in a format.
class SimCommonTool {
 public:
  // Leaves the file at `path` out of backups; false when it does not exist or cannot be
  // marked.
  static bool skipICloud(const std::string& path);
  // Reports on the main queue whether the microphone may be used (the device's answer);
  // after a refusal, an alert tells the user where to allow it.
  static void checkRecordPermission(std::function<void(bool granted)> block);
  // Keeps the application's status-bar style, and puts the kept one back once.
  static void saveStatusBarStyle();
  static void restoreStatusBarStyle();
  // The height of the keyboard on screen; 0 when none is.
  static double visibleKeyboardHeight();
  // Dates read and written with a plain formatter of the pattern.
  static std::optional<fnd::Date> dateFromString(const std::string& text, const std::string& format);
  static std::string stringFromDate(fnd::Date date, const std::string& format);
};
