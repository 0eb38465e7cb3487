#pragma once
#include <optional>
#include <string>

// The app's identity, as the bundle and the device give it.
class QLAppInfo {
 public:
  // Read from the main bundle, the bundle file "DefaultAppInfo" and the device.
  static QLAppInfo current();

  // The app's own URL scheme, "quillor".
  const std::string& scheme() const { return scheme_; }
  void setScheme(std::string v) { scheme_ = std::move(v); }
  // The bundle identifier.
  const std::string& packageName() const { return packageName_; }
  void setPackageName(std::string v) { packageName_ = std::move(v); }
  // "channel" and "platform" of "DefaultAppInfo"; absent with the file.
  const std::optional<std::string>& channel() const { return channel_; }
  void setChannel(std::optional<std::string> v) { channel_ = std::move(v); }
  const std::optional<std::string>& platform() const { return platform_; }
  void setPlatform(std::optional<std::string> v) { platform_ = std::move(v); }
  // The device's marketing name ("iPhone 6").
  const std::string& platformString() const { return platformString_; }
  void setPlatformString(std::string v) { platformString_ = std::move(v); }
  // "CFBundleDisplayName".
  const std::string& appDisplayName() const { return appDisplayName_; }
  void setAppDisplayName(std::string v) { appDisplayName_ = std::move(v); }

 private:
  std::string scheme_;
  std::string packageName_;
  std::optional<std::string> channel_;
  std::optional<std::string> platform_;
  std::string platformString_;
  std::string appDisplayName_;
};

inline constexpr const char* kQLAppScheme = "quillor";
// The bundle file of the build's platform and channel.
inline constexpr const char* kQLDefaultAppInfoResource = "DefaultAppInfo";
