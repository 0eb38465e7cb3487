#include "webimage/ImageCache.h"

#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "fnd/AtomicFile.h"
#include "fnd/Digest.h"
#include "fnd/Log.h"
#include "fnd/Paths.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "fnd/StorageEpoch.h"
#include "fnd/SystemNotifications.h"
#include "gfx/Image.h"

namespace webimage {
namespace {

namespace fs = std::filesystem;

// The extension of the URL's path, without query or fragment; kept only when it is short
// and plain, since it becomes part of a file name.
std::string extensionOf(const std::string& key) {
  std::string path = key.substr(0, key.find_first_of("?#"));
  auto slash = path.find_last_of('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  auto dot = last.find_last_of('.');
  if (dot == std::string::npos || dot + 1 == last.size()) return {};
  std::string ext = last.substr(dot + 1);
  if (ext.size() > 8) return {};
  for (char c : ext) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
  }
  return ext;
}

fs::file_time_type fileTimeAt(double wallSeconds) {
  using namespace std::chrono;
  return file_clock::from_sys(time_point_cast<system_clock::duration>(sys_time<duration<double>>(
      duration<double>(wallSeconds))));
}

double wallSecondsOf(fs::file_time_type t) {
  using namespace std::chrono;
  return duration<double>(file_clock::to_sys(t).time_since_epoch()).count();
}

// What follows a key in the memory key of a picture reduced from it.
constexpr std::string_view kReducedMark = "-Reduced(";

// What follows the cache folder's name in the name of a folder a purge took away.
constexpr std::string_view kTakenAwayMark = ".purged-";

// How often a purge that cannot take the folder away walks it to remove it in place.
constexpr int kWalksInPlace = 3;

// Removes `path` and, for a folder, what it holds. A name that went meanwhile (a sweep took a
// cut write's temp file) is as good as removed, where std::filesystem::remove_all would stop
// at it and leave the rest.
std::error_code removeTree(const fs::path& path) {
  std::error_code ec;
  const fs::file_type type = fs::symlink_status(path, ec).type();
  if (type == fs::file_type::not_found) return {};
  if (type == fs::file_type::directory) {
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
      if (const auto inner = removeTree(it->path())) return inner;
    }
    if (ec && ec != std::errc::no_such_file_or_directory) return ec;
  }
  ec.clear();
  fs::remove(path, ec);
  return ec == std::errc::no_such_file_or_directory ? std::error_code() : ec;
}

}  // namespace

double imageScaleForKey(const std::string& key) {
  std::string path = key.substr(0, key.find_first_of("?#"));
  std::string last = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  if (last.find("@3x.") != std::string::npos) return 3;
  if (last.find("@2x.") != std::string::npos) return 2;
  return 1;
}

ImageCache& ImageCache::shared() {
  // Never destroyed: downloads and queued disk writes may still reach it at exit.
  static ImageCache* cache = new ImageCache(
      fnd::HomePath([] { return fnd::Paths::caches() / "com.quillor.webimage.default"; }));
  return *cache;
}

ImageCache::ImageCache(fs::path directory) : ImageCache(fnd::HomePath(std::move(directory))) {}

ImageCache::ImageCache(fnd::HomePath directory)
    : directory_(std::move(directory)), memory_(fnd::Settings::shared().pictureMemoryCacheBytes) {
  memoryWarning_ = fnd::NotificationCenter::defaultCenter().addObserver(
      fnd::kMemoryWarningNotification, nullptr, [this](const fnd::Notification&) { clearMemory(); });
}

fs::path ImageCache::directory() const {
  std::lock_guard<std::mutex> lock(mutex_);
  followLocked();
  return directory_.path();
}

void ImageCache::followLocked() const {
  if (directory_.follow()) memory_.clear();
}

ImageCache::~ImageCache() {
  memoryWarning_.reset();
  waitForDiskWrites();
}

fnd::Seconds ImageCache::maxCacheAge() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return maxAge_;
}

void ImageCache::setMaxCacheAge(fnd::Seconds age) {
  std::lock_guard<std::mutex> lock(mutex_);
  maxAge_ = age;
}

std::string ImageCache::cacheKeyForURL(const std::string& url) { return url; }

fs::path ImageCache::defaultCachePathForKey(const std::string& key) const {
  std::string name = fnd::md5Hex(key, false);
  std::string ext = extensionOf(key);
  if (!ext.empty()) name += "." + ext;
  return directory() / name;
}

std::string ImageCache::memoryKey(const std::string& key, gfx::Size neededPixels) {
  if (neededPixels.width <= 0 || neededPixels.height <= 0) return key;
  return key + std::string(kReducedMark) + std::to_string(std::lround(neededPixels.width)) + "x" +
         std::to_string(std::lround(neededPixels.height)) + ")";
}

void ImageCache::storeImage(std::shared_ptr<gfx::Image> image, std::string data,
                            const std::string& key, bool toDisk, gfx::Size neededPixels) {
  if (!image || key.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    followLocked();
    keepInMemory(memoryKey(key, neededPixels), image);
  }
  if (!toDisk) return;
  fs::path path = defaultCachePathForKey(key);
  double storedAt = fnd::Clock::current().wallTime();
  // The write holds the picture only when it must encode it: writes queue behind each other,
  // and a decoded photo held by one outlives the screen that let it go.
  std::shared_ptr<gfx::Image> toEncode = data.empty() ? std::move(image) : nullptr;
  io_.async([this, toEncode = std::move(toEncode), data = std::move(data), path, storedAt,
             epoch = fnd::StorageEpoch::current(), purgesBefore = purgesRequested()]() mutable {
    // Queued under a sign-in that has ended, or before a purge: not kept.
    auto outlived = [&] { return epoch->hasEnded() || purgesRequested() != purgesBefore; };
    if (outlived()) return;
    if (toEncode) data = toEncode->encodePNG();
    if (data.empty()) return;
    waitForPurges(purgesBefore);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::permissions(path.parent_path(), fs::perms::owner_all, ec);
    // Written aside and renamed, so a reader never sees half a file; the user's alone, as
    // the pictures may show the family.
    if (fnd::writeFileAtomically(path, data, 0600)) return;
    // A write that outlived its sign-in (a disk that took long to answer) may have landed
    // after the purge that followed: it takes its picture back itself.
    if (outlived()) {
      fs::remove(path, ec);
      return;
    }
    fs::last_write_time(path, fileTimeAt(storedAt), ec);
  });
}

std::uint64_t ImageCache::purgesRequested() const {
  std::lock_guard lock(purges_.mutex);
  return purges_.requested;
}

void ImageCache::waitForPurges(std::uint64_t requested) {
  std::unique_lock lock(purges_.mutex);
  purges_.finishedOne.wait(lock, [&] { return purges_.finished >= requested; });
}

bool ImageCache::isPurging() const {
  std::lock_guard lock(purges_.mutex);
  return purges_.finished < purges_.requested;
}

std::size_t ImageCache::costOf(const gfx::Image& image) {
  return static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight()) *
         sizeof(std::uint32_t);
}

void ImageCache::keepInMemory(const std::string& key, std::shared_ptr<gfx::Image> image) {
  const std::size_t cost = costOf(*image);
  memory_.insert(key, std::move(image), cost);
}

std::shared_ptr<gfx::Image> ImageCache::imageFromMemoryCache(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  followLocked();
  return memory_.find(key).value_or(nullptr);
}

bool ImageCache::isExpired(const fs::path& file) const {
  std::error_code ec;
  auto written = fs::last_write_time(file, ec);
  if (ec) return true;
  return fnd::Clock::current().wallTime() - wallSecondsOf(written) > maxCacheAge().count();
}

bool ImageCache::diskImageExists(const std::string& key) const {
  // What the disk holds until a purge is done is what the purge takes.
  if (isPurging()) return false;
  fs::path path = defaultCachePathForKey(key);
  std::error_code ec;
  return fs::is_regular_file(path, ec) && !isExpired(path);
}

std::shared_ptr<gfx::Image> ImageCache::readDiskImage(const std::string& key, gfx::Size neededPixels) const {
  fs::path path = defaultCachePathForKey(key);
  if (!diskImageExists(key)) return nullptr;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  return gfx::Image::decode(bytes, imageScaleForKey(key), neededPixels);
}

std::shared_ptr<gfx::Image> ImageCache::imageFromDiskCache(const std::string& key) {
  if (auto image = imageFromMemoryCache(key)) return image;
  auto image = readDiskImage(key);
  if (image) {
    std::lock_guard<std::mutex> lock(mutex_);
    keepInMemory(key, image);
  }
  return image;
}

void ImageCache::queryDiskCache(const std::string& key,
                                std::function<void(std::shared_ptr<gfx::Image>, CacheType)> done,
                                gfx::Size neededPixels) {
  if (auto image = imageFromMemoryCache(memoryKey(key, neededPixels))) {
    fnd::mainQueue().async([done = std::move(done), image] { done(image, CacheType::kMemory); });
    return;
  }
  io_.async([this, key, neededPixels, done = std::move(done)] {
    auto image = readDiskImage(key, neededPixels);
    if (image) {
      std::lock_guard<std::mutex> lock(mutex_);
      keepInMemory(memoryKey(key, neededPixels), image);
    }
    fnd::mainQueue().async([done, image] { done(image, image ? CacheType::kDisk : CacheType::kNone); });
  });
}

void ImageCache::removeImage(const std::string& key) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    memory_.erase(key);
    // And the pictures reduced from it.
    const std::string reduced = key + std::string(kReducedMark);
    memory_.eraseIf([&](const std::string& kept) { return kept.starts_with(reduced); });
  }
  io_.async([path = defaultCachePathForKey(key)] {
    std::error_code ec;
    fs::remove(path, ec);
  });
}

void ImageCache::clearMemory() {
  std::lock_guard<std::mutex> lock(mutex_);
  memory_.clear();
}

void ImageCache::clearDisk() {
  {
    std::lock_guard lock(purges_.mutex);
    ++purges_.requested;
  }
  // Not behind the writes on the disk queue: one of them may never return.
  purge_.async([this, directory = directory()] {
    purge(directory);
    {
      std::lock_guard lock(purges_.mutex);
      ++purges_.finished;
    }
    purges_.finishedOne.notify_all();
  });
}

void ImageCache::purge(const fs::path& directory) {
  // One rename takes every file at once: a write that lands meanwhile lands in the folder
  // taken away, or in one made afresh that it then empties itself (storeImage), and the walk
  // that deletes them meets no write's rename.
  std::string aside = directory.string() + std::string(kTakenAwayMark) + "XXXXXX";
  const char* failedStep = nullptr;
  if (!::mkdtemp(aside.data())) {
    // No folder above it: nothing was ever stored.
    if (errno == ENOENT) return;
    failedStep = "cannot make a folder beside it to take it away to";
  } else if (::rename(directory.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
    failedStep = "cannot take it away";
  }
  if (failedStep) {
    // The parent folder refuses new names: the files go one by one instead.
    fnd::log("ImageCache: " + std::string(failedStep) + " (" + std::strerror(errno) + "); removing " +
             directory.string() + " in place");
    // Writes may still land in it: a folder that gained a name meanwhile is removed again.
    std::error_code ec = removeTree(directory);
    for (int walk = 1; walk < kWalksInPlace && ec; ++walk) ec = removeTree(directory);
    if (ec) {
      fnd::log("ImageCache: cannot remove " + directory.string() + ": " + ec.message());
    }
  }
  removeTakenAway(directory);
}

void ImageCache::removeTakenAway(const fs::path& directory) {
  // What an earlier purge could not delete (a crash, an error) goes with this one's.
  const std::string prefix = directory.filename().string() + std::string(kTakenAwayMark);
  std::error_code ec;
  for (fs::directory_iterator it(directory.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->path().filename().string().starts_with(prefix)) continue;
    if (const auto removal = removeTree(it->path())) {
      fnd::log("ImageCache: cannot delete the pictures taken away to " + it->path().filename().string() + " (" +
               removal.message() + "); the next purge tries again");
    }
  }
}

void ImageCache::cleanDisk() {
  io_.sync([this, directory = directory()] {
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file() && isExpired(it->path())) fs::remove(it->path(), ec);
    }
  });
}

std::size_t ImageCache::memoryCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  followLocked();
  return memory_.size();
}

std::size_t ImageCache::totalCost() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return memory_.totalCost();
}

std::size_t ImageCache::totalCostLimit() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return memory_.costLimit();
}

void ImageCache::setTotalCostLimit(std::size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  memory_.setCostLimit(bytes);
}

void ImageCache::waitForDiskWrites() {
  io_.sync([] {});
  waitForPurges(purgesRequested());
}

bool ImageCache::waitForDiskWrites(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  if (!io_.waitUntilIdle(limit)) return false;
  std::unique_lock lock(purges_.mutex);
  return purges_.finishedOne.wait_until(lock, deadline, [&] { return purges_.finished >= purges_.requested; });
}

}  // namespace webimage
