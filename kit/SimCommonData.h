#pragma once
#include <string>

// The app's library folder (private data: the upload tokens live there).
std::string SimLibraryDirectoryPath();

// Small facts of the running app and device, read once where they cannot change.
class SimCommonData {
 public:
  // The system version as a number ("9.3" gives 9.3), read once.
  static double systemFloatVersion();
  // The documents folder.
  static std::string appPath();
  // 40 lower-case hex digits, new for each process: an MD5 of a fresh UUID and 32 random bits.
  static std::string uuid();

  // Store addresses of the product with `storeId`: its web page; the page in the store app's
  // own scheme; the page to rate it, all on the settings' store host. Systems before 7 take
  // the older forms.
  static std::string updateAppHttpUrl(const std::string& storeId);
  static std::string updateAppUrl(const std::string& storeId);
  static std::string rateAppUrl(const std::string& storeId);

  // The bundle's "CFBundleShortVersionString" and "CFBundleVersion" (empty when absent).
  static std::string appVersion();
  static std::string appBuildVersion();
};
