#pragma once
#include <optional>
#include <string>
#include <string_view>

// The app's version texts and the comparison of versions of up to four numbers.
class QLVersion {
 public:
  // "CFBundleShortVersionString" ("1.2.0") and "CFBundleVersion" ("15"), read once.
  static std::string shortVersion();
  static std::string buildVersion();
  // The short version without its dots ("120").
  static std::string apiVersion();
  // "<short>.<build>" ("1.2.0.15"), made once.
  static std::string version();

  // Whether this app's version is newer than `other`; an unknown version is older.
  static bool isNewerThan(const std::optional<std::string>& other);
  // Whether this app's version is older than `other`; the same version is not.
  static bool isOlderThan(const std::optional<std::string>& other);

  // Compares `mine` with `other` number by number, at most four, missing numbers as 0:
  // negative when `mine` is older, 0 when equal, positive when newer.
  static int compare(std::string_view mine, std::string_view other);
};
