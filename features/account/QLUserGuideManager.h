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
  // Records the guide as done. Returns at once; the store happens on the global queue,
  // since nothing reads the key again in this run and the defaults are thread-safe.
  static void saveUserGuideForKey(const std::string& key);
};
