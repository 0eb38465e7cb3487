#pragma once
#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string>

#include "fnd/Json.h"

namespace fnd {

// The app's bundle: the folder of its shipped resources and its info dictionary
// (Info.json, the phone's Info.plist). Property-list files ship as JSON of the same name.
// Thread-safe.
class Bundle {
 public:
  static Bundle& main();

  explicit Bundle(std::string resourcesDir);

  // $QUILLOR_RESOURCES_DIR, else the project's resources folder.
  std::string resourcesDir() const;
  void setResourcesDir(std::string dir);

  // The path of "<name>.<type>" (just `name` when `type` is empty) in the resources folder
  // or the given sub-folder of it, when such a file exists.
  std::optional<std::string> pathForResource(const std::string& name, const std::string& type,
                                             const std::string& subdirectory = {}) const;

  // Info.json's object, read once per resources folder; empty when it is missing.
  Json infoDictionary() const;
  // One entry of the info dictionary; null when absent.
  Json objectForInfoDictionaryKey(const std::string& key) const;
  // CFBundleIdentifier, or empty.
  std::string bundleIdentifier() const;

  // "<name>.json" parsed; empty when missing or not valid JSON.
  std::optional<Json> jsonResource(const std::string& name) const;

 private:
  mutable std::mutex mutex_;
  std::string resourcesDir_;
  mutable std::optional<Json> info_;
};

inline constexpr const char* kBundleIdentifierKey = "CFBundleIdentifier";
inline constexpr const char* kBundleDisplayNameKey = "CFBundleDisplayName";
inline constexpr const char* kBundleShortVersionKey = "CFBundleShortVersionString";
inline constexpr const char* kBundleVersionKey = "CFBundleVersion";
inline constexpr const char* kBundleURLTypesKey = "CFBundleURLTypes";

}  // namespace fnd
