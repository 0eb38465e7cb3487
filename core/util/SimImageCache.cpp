/*
 * Keeps decoded bundle pictures in one process-wide map keyed by the scale-resolved base name,
 * guarded by a mutex. imageNamed splits off the extension, adds the @2x suffix on a
 * high-resolution screen, then looks the picture up or loads it; loading looks for the base name
 * with the given extension, or png then jpg, and falls back to the other scale's name. A
 * memory-warning notification empties the map.
 */
#include "core/util/SimImageCache.h"

#include "fnd/Bundle.h"
#include "fnd/NotificationCenter.h"
#include "fnd/SystemNotifications.h"
#include "gfx/Image.h"
#include "ui/Screen.h"

namespace {

constexpr std::string_view kRetinaSuffix = "@2x";

bool isHighResolutionScreen() { return ui::Screen::main().scale() > 1; }

bool endsWithRetinaSuffix(const std::string& base) {
  return base.size() >= kRetinaSuffix.size() &&
         base.compare(base.size() - kRetinaSuffix.size(), kRetinaSuffix.size(), kRetinaSuffix) == 0;
}

// The name split as the phone splits a path's extension: after the last "." of the last
// path component, unless the component starts with it.
std::pair<std::string, std::string> splitExtension(const std::string& name) {
  const auto slash = name.find_last_of('/');
  const auto componentStart = slash == std::string::npos ? 0 : slash + 1;
  const auto dot = name.find_last_of('.');
  // No dot, a dot that begins the last component or sits in a folder name, or a trailing dot
  // leaves the name whole: "a/.png" and "icon." keep no extension, while "icon.png" splits into
  // icon and png.
  if (dot == std::string::npos || dot <= componentStart || dot + 1 == name.size()) {
    return {name, ""};
  }
  return {name.substr(0, dot), name.substr(dot + 1)};
}

std::shared_ptr<const gfx::Image> loadImage(const std::string& base, const std::string& ext) {
  auto path = SimImageCache::existPathForNoExtName(base, ext);
  if (!path) {
    const bool highResolution = isHighResolutionScreen();
    const bool retinaBase = endsWithRetinaSuffix(base);
    // When the exact file is missing, the other scale is tried: a plain name on a low-resolution
    // screen tries its @2x file, and an @2x name on a high-resolution screen tries the plain one.
    if (!highResolution && !retinaBase) {
      path = SimImageCache::existPathForNoExtName(base + std::string(kRetinaSuffix), ext);
    } else if (highResolution && retinaBase) {
      path = SimImageCache::existPathForNoExtName(base.substr(0, base.size() - kRetinaSuffix.size()), ext);
    }
  }
  return path ? SimImageCache::imageAtFilePath(*path) : nullptr;
}

}  // namespace

SimImageCache& SimImageCache::sharedInstance() {
  // Kept for the life of the process, as every view may still show what it handed out.
  static SimImageCache* instance = new SimImageCache();
  return *instance;
}

SimImageCache::SimImageCache() {
  memoryWarningObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
      fnd::kMemoryWarningNotification, nullptr,
      [this](const fnd::Notification&) { removeAllObjects(); });
}

SimImageCache::~SimImageCache() = default;

std::shared_ptr<const gfx::Image> SimImageCache::imageNamed(const std::string& name, bool cache) {
  if (name.empty()) return nullptr;
  auto [base, ext] = splitExtension(name);
  // Cached images are keyed by this resolved base without its extension, so "icon" and "icon.png"
  // share one entry on the same screen.
  if (isHighResolutionScreen() && !endsWithRetinaSuffix(base)) base += kRetinaSuffix;

  if (!cache) return loadImage(base, ext);
  auto& shared = sharedInstance();
  // Only found images are stored, so a missing picture is searched for in the bundle again on
  // every call.
  if (auto image = shared.objectForKey(base)) return image;
  auto image = loadImage(base, ext);
  if (image) shared.setObject(base, image);
  return image;
}

std::shared_ptr<const gfx::Image> SimImageCache::imageAtFilePath(const std::string& path) {
  return gfx::Image::decodeFile(path);
}

std::optional<std::string> SimImageCache::existPathForNoExtName(const std::string& name,
                                                                const std::string& ext) {
  const auto& bundle = fnd::Bundle::main();
  if (!ext.empty()) return bundle.pathForResource(name, ext, kImagesDirectory);
  // With no extension given, png is tried before jpg, so a png wins when both exist.
  if (auto png = bundle.pathForResource(name, "png", kImagesDirectory)) return png;
  return bundle.pathForResource(name, "jpg", kImagesDirectory);
}

void SimImageCache::removeAllImageCache() { sharedInstance().removeAllObjects(); }

std::shared_ptr<const gfx::Image> SimImageCache::objectForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = images_.find(key);
  return it == images_.end() ? nullptr : it->second;
}

void SimImageCache::setObject(const std::string& key, std::shared_ptr<const gfx::Image> image) {
  std::lock_guard lock(mutex_);
  images_[key] = std::move(image);
}

void SimImageCache::removeAllObjects() {
  std::lock_guard lock(mutex_);
  images_.clear();
}

std::size_t SimImageCache::count() const {
  std::lock_guard lock(mutex_);
  return images_.size();
}
