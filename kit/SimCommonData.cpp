/*
 * Answers small questions about the running app and device: the system version, the documents
 * path, a per-process identifier, store addresses and the bundle's versions. Values that cannot
 * change while the process runs are computed once and kept in function-local statics. The store
 * addresses read the host from the shared settings on every call and pick their form by the cached
 * system version.
 */
#include "kit/SimCommonData.h"

#include <cctype>
#include <cstdio>
#include <mutex>

#include "fnd/Bundle.h"
#include "fnd/Digest.h"
#include "fnd/Paths.h"
#include "fnd/Settings.h"
#include "fnd/Text.h"
#include "ui/Device.h"

namespace {

std::string infoString(const char* key) {
  auto value = fnd::Bundle::main().objectForInfoDictionaryKey(key);
  // Empty when the key is absent or its value is not a string.
  return value.is_string() ? value.get<std::string>() : std::string();
}

bool isBeforeSeven() { return SimCommonData::systemFloatVersion() < 7.0; }

std::string storeHost() { return fnd::Settings::shared().appStoreHost; }

}  // namespace

std::string SimLibraryDirectoryPath() { return fnd::Paths::library().string(); }

double SimCommonData::systemFloatVersion() {
  // Cached on the first call, so a later change to the device's version is never seen by this
  // process.
  static const double version = fnd::doubleValue(ui::Device::current().systemVersion());
  return version;
}

std::string SimCommonData::appPath() {
  static const std::string path = fnd::Paths::documents().string();
  return path;
}

std::string SimCommonData::uuid() {
  static const std::string identifier = [] {
    char random[9];
    // Eight zero-padded hex digits of a random 32-bit value; the ninth byte holds the terminator.
    std::snprintf(random, sizeof random, "%08x", fnd::randomUniform(4294967295u));
    // The UUID's sixteen bytes as lower-case hex pairs: its text without dashes, lowered.
    std::string bytesText;
    for (char c : fnd::makeUUID()) {
      if (c != '-') bytesText += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The 32 hex digits of the MD5 plus the 8 random ones make the 40 digits.
    return fnd::md5Hex(bytesText, false) + random;
  }();
  return identifier;
}

std::string SimCommonData::updateAppHttpUrl(const std::string& storeId) {
  if (isBeforeSeven())
    return "http://" + storeHost() + "/WebObjects/MZStore.woa/wa/viewSoftware?id=" + storeId;
  return "http://" + storeHost() + "/app/id" + storeId;
}

std::string SimCommonData::updateAppUrl(const std::string& storeId) {
  // Before 7 the store-scheme form is not used, and the web address is returned instead.
  if (isBeforeSeven()) return updateAppHttpUrl(storeId);
  return "itms-apps://" + storeHost() + "/app/id" + storeId;
}

std::string SimCommonData::rateAppUrl(const std::string& storeId) {
  if (isBeforeSeven())
    return "itms-apps://" + storeHost() +
           "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + storeId;
  // From 7 on, rating opens the same page as updating.
  return updateAppUrl(storeId);
}

std::string SimCommonData::appVersion() { return infoString(fnd::kBundleShortVersionKey); }

std::string SimCommonData::appBuildVersion() { return infoString(fnd::kBundleVersionKey); }
