#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace gfx {
class Image;
}  // namespace gfx

// Bundle pictures by name, decoded once and shared, because the same icons fill every list
// cell; dropped on a memory warning, when decoding again is cheaper than being killed. A
// name resolves to the file that suits the screen's scale. Thread-safe.
class SimImageCache {
 public:
  static SimImageCache& sharedInstance();

  // The picture of `name` (with or without an extension), kept in the cache under its
  // resolved name when `cache` is on; nullptr when the bundle has no such file.
  static std::shared_ptr<const gfx::Image> imageNamed(const std::string& name, bool cache);
  // A fresh picture read from the file, never cached.
  static std::shared_ptr<const gfx::Image> imageAtFilePath(const std::string& path);
  // The bundle path of the picture: of `ext` when given, else "png", else "jpg".
  static std::optional<std::string> existPathForNoExtName(const std::string& name,
                                                          const std::string& ext);
  static void removeAllImageCache();

  // The bundle folder the pictures live in.
  static constexpr const char* kImagesDirectory = "images";

  std::shared_ptr<const gfx::Image> objectForKey(const std::string& key) const;
  void setObject(const std::string& key, std::shared_ptr<const gfx::Image> image);
  void removeAllObjects();
  std::size_t count() const;

 private:
  SimImageCache();
  ~SimImageCache();
  SimImageCache(const SimImageCache&) = delete;
  SimImageCache& operator=(const SimImageCache&) = delete;

  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const gfx::Image>> images_;
  std::shared_ptr<void> memoryWarningObserver_;
};
