#pragma once
#include <string>

// Whether a guide is due, kept in the standard user defaults: under the version-guide key
// the app version that last completed the first-run guide, under any other key a flag.
class QLUserGuideManager {
 public:
  static constexpr const char* kVersionGuideKey = "QLShowVersionGuide";

  // For the version-guide key: whether this app's version is newer than the stored one
  // (so true when none is stored); otherwise the stored flag.
  static bool hasShowUserGuideForKey(const std::string& key);
  // Records the guide as done, written through before it returns. Not on a queue: the end of
  // the process cuts the work left on queues after a bounded wait, and a record cut there
  // would show the guide again at the next start. The write is one small file, written
  // aside and renamed as every change of the defaults is.
  static void saveUserGuideForKey(const std::string& key);
};
