/*
 * Finds shipped resource files under one folder and reads JSON from them, with that folder's
 * Info.json cached as the info dictionary. A lookup joins the folder, an optional sub-folder and
 * name.type, and accepts only existing regular files. resourcesDir_ and the cached dictionary
 * share one mutex, and changing the folder drops the cache so the next read loads the new
 * Info.json.
 */
#include "fnd/Bundle.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "QuillorBuildPaths.h"

namespace fnd {
namespace {

namespace fs = std::filesystem;

// Missing, unreadable and malformed files all give nullopt, because parsing with exceptions off
// marks bad input as discarded instead of throwing.
std::optional<Json> readJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  Json json = Json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

}  // namespace

Bundle& Bundle::main() {
  // Built once, thread-safely, and never deleted; an unset or empty variable falls back to the
  // build-time folder.
  static Bundle* bundle = [] {
    const char* dir = std::getenv("QUILLOR_RESOURCES_DIR");
    return new Bundle(dir && *dir ? dir : QUILLOR_DEFAULT_RESOURCES_DIR);
  }();
  return *bundle;
}

Bundle::Bundle(std::string resourcesDir) : resourcesDir_(std::move(resourcesDir)) {}

std::string Bundle::resourcesDir() const {
  std::lock_guard lock(mutex_);
  return resourcesDir_;
}

void Bundle::setResourcesDir(std::string dir) {
  std::lock_guard lock(mutex_);
  resourcesDir_ = std::move(dir);
  info_.reset();
}

std::optional<std::string> Bundle::pathForResource(const std::string& name,
                                                   const std::string& type,
                                                   const std::string& subdirectory) const {
  if (name.empty()) return std::nullopt;
  // Reads the folder through resourcesDir(), which takes mutex_ itself, so this method must not
  // hold the lock.
  fs::path file = fs::path(resourcesDir()) / subdirectory / (type.empty() ? name : name + "." + type);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  return file.lexically_normal().string();
}

Json Bundle::infoDictionary() const {
  std::lock_guard lock(mutex_);
  if (!info_) {
    auto json = readJson(fs::path(resourcesDir_) / "Info.json");
    // A file that parses to something other than an object, such as an array, is cached as an
    // empty object.
    info_ = json && json->is_object() ? *json : Json::object();
  }
  return *info_;
}

Json Bundle::objectForInfoDictionaryKey(const std::string& key) const {
  Json info = infoDictionary();
  auto it = info.find(key);
  return it == info.end() ? Json() : *it;
}

std::string Bundle::bundleIdentifier() const {
  Json id = objectForInfoDictionaryKey(kBundleIdentifierKey);
  return id.is_string() ? id.get<std::string>() : std::string();
}

std::optional<Json> Bundle::jsonResource(const std::string& name) const {
  auto path = pathForResource(name, "json");
  if (!path) return std::nullopt;
  return readJson(*path);
}

}  // namespace fnd
