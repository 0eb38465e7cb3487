#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "fnd/Clock.h"
#include "fnd/DispatchQueue.h"
#include "fnd/HomePath.h"
#include "fnd/LruCache.h"
#include "fnd/NotificationCenter.h"
#include "gfx/Geometry.h"

namespace gfx {
class Image;
}

namespace webimage {

enum class CacheType { kNone, kDisk, kMemory };

// Images of URLs, kept decoded in memory and as their original bytes on disk, one file per
// key under Library/Caches. The memory part holds at most a total cost, the decoded bytes
// of its pictures (4 a pixel): past it the least recently stored or read go first, and a
// picture that costs more than the whole limit is not kept. It empties on the system's
// memory warning. Disk files older than the maximum age count as missing. Safe to use from
// any thread; the synchronous disk calls read files on the calling thread.
class ImageCache {
 public:
  // The process's cache, in Library/Caches/com.quillor.webimage.default. It follows the
  // home: after fnd::Paths::setHome() it keeps the new home's files, and forgets the pictures
  // it held in memory (the app keeps one home for its life; a test process sets one for each
  // test).
  static ImageCache& shared();
  // Limited to the setting pictureMemoryCacheBytes.
  explicit ImageCache(std::filesystem::path directory);
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // One week unless set (the app sets 30 days).
  fnd::Seconds maxCacheAge() const;
  void setMaxCacheAge(fnd::Seconds age);

  // The key of a URL: its text.
  static std::string cacheKeyForURL(const std::string& url);
  // Where the disk copy of `key` lives: MD5 of the key plus the URL's extension, if any.
  std::filesystem::path defaultCachePathForKey(const std::string& key) const;
  std::filesystem::path directory() const;

  // The key a picture decoded for `neededPixels` (Image::decode) is kept under in memory: the
  // key itself for the whole picture (a zero size), else one of its own, so that a view
  // showing the whole picture (a zoomable browser) never gets one reduced for a cell.
  static std::string memoryKey(const std::string& key, gfx::Size neededPixels);

  // Keeps `image` in memory (under memoryKey(key, neededPixels): what it was decoded for)
  // and, with `toDisk`, its bytes on disk under `key`: `data` when given (the downloaded file
  // as it came), else the image encoded as PNG. The disk write happens on the cache's own
  // queue, and not at all once the storage epoch it was asked in has ended or a purge
  // (clearDisk) was asked for after it: the parent it was for has signed out.
  void storeImage(std::shared_ptr<gfx::Image> image, std::string data, const std::string& key,
                  bool toDisk = true, gfx::Size neededPixels = {});

  std::shared_ptr<gfx::Image> imageFromMemoryCache(const std::string& key) const;
  // Memory first, then the disk (the decoded image then stays in memory).
  std::shared_ptr<gfx::Image> imageFromDiskCache(const std::string& key);
  bool diskImageExists(const std::string& key) const;
  // Looks in memory, then reads and decodes the disk copy off the main thread, for
  // `neededPixels` (see memoryKey); `done` runs on the main queue with the image (or
  // nullptr) and where it was found.
  void queryDiskCache(const std::string& key,
                      std::function<void(std::shared_ptr<gfx::Image>, CacheType)> done,
                      gfx::Size neededPixels = {});

  void removeImage(const std::string& key);
  void clearMemory();
  // Removes every disk copy, in the background, and returns at once: the sign-out asks it on
  // the main thread, and the cache's own queue may be held by a write that never returns.
  // From the call on the disk counts as empty until the purge is done, a write asked for
  // before it is not made (or, already running, takes its picture back), and one asked for
  // after it waits for it. Whatever lands meanwhile, nothing stored before the call is left:
  // the folder is taken away whole by one rename and then deleted. What cannot be deleted is
  // logged and tried again by the next purge.
  void clearDisk();
  // Removes the disk copies older than the maximum age.
  void cleanDisk();
  std::size_t memoryCount() const;
  // Decoded bytes kept in memory, and the most it keeps; a lower limit evicts at once.
  std::size_t totalCost() const;
  std::size_t totalCostLimit() const;
  void setTotalCostLimit(std::size_t bytes);
  // What a picture costs in memory: its decoded bytes.
  static std::size_t costOf(const gfx::Image& image);

  // Waits for the disk writes and purges asked for so far (tests).
  void waitForDiskWrites();
  // Waits until no disk write or purge is queued or running, at most `limit` (a write to a
  // file system that stopped answering never returns); false when one still was.
  bool waitForDiskWrites(std::chrono::milliseconds limit);

 private:
  explicit ImageCache(fnd::HomePath directory);

  // Under the lock, after a setHome(): moves to the home's folder, if it is another one.
  void followLocked() const;
  bool isExpired(const std::filesystem::path& file) const;
  std::shared_ptr<gfx::Image> readDiskImage(const std::string& key, gfx::Size neededPixels = {}) const;
  // Under the lock.
  void keepInMemory(const std::string& key, std::shared_ptr<gfx::Image> image);
  std::uint64_t purgesRequested() const;
  // Until the first `requested` purges are done.
  void waitForPurges(std::uint64_t requested);
  bool isPurging() const;
  // On the purge queue.
  void purge(const std::filesystem::path& directory);
  // Deletes the folders purges took away from beside `directory`.
  static void removeTakenAway(const std::filesystem::path& directory);

  // Mutable: a cache that follows the home moves on a read too.
  mutable fnd::HomePath directory_;
  mutable std::mutex mutex_;
  // Mutable: a lookup makes its picture the most recently used.
  mutable fnd::LruCache<std::string, std::shared_ptr<gfx::Image>> memory_;
  fnd::Seconds maxAge_{7 * 24 * 3600};
  // The purges asked for and those done, counted (clearDisk). Before the queue:
  // its work asks them until it has stopped.
  struct Purges {
    std::mutex mutex;
    std::condition_variable finishedOne;
    std::uint64_t requested = 0;
    std::uint64_t finished = 0;
  };
  mutable Purges purges_;
  fnd::SerialQueue io_{"webimage.cache"};
  // The purges', apart from the writes.
  fnd::SerialQueue purge_{"webimage.purge"};
  fnd::ObserverToken memoryWarning_;
};

// The scale an image of that URL or key is drawn at: 2 or 3 for "@2x." or "@3x." in its
// last path component, else 1.
double imageScaleForKey(const std::string& key);

}  // namespace webimage
