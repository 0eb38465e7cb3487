#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fnd/Error.h"
#include "fnd/StorageEpoch.h"
#include "gfx/Geometry.h"
#include "net/Transport.h"
#include "webimage/ImageCache.h"

namespace gfx {
class Image;
}

namespace webimage {

class ImageDownloader;

// One caller's wait for the image of a URL.
class ImageOperation {
 public:
  // Nothing more is delivered to this caller; the download stops when nobody else waits.
  void cancel();
  bool isCancelled() const { return cancelled_; }
  const std::string& url() const { return url_; }

 private:
  friend class ImageDownloader;
  std::string url_;
  std::string fetchKey_;  // the picture's memory key: one fetch per URL and size needed
  bool cancelled_ = false;
  std::weak_ptr<ImageDownloader*> owner_;
};

// Gets the image of a URL: from the shared cache's memory, from its disk, or over the
// network, decoding (PNG, JPEG, WebP) off the main thread and keeping the result in the
// cache, unless every caller cancelled before it came or the storage epoch it began in has
// ended (fnd::StorageEpoch). Callers asking for a URL and size
// that are already on their way share the download.
// Call it on the main thread; callbacks run on the main queue.
class ImageDownloader {
 public:
  using Progress = std::function<void(std::int64_t received, std::int64_t expected)>;
  using Completion = std::function<void(std::shared_ptr<gfx::Image> image,
                                        const fnd::OptionalError& error, CacheType cacheType,
                                        const std::string& url)>;

  static ImageDownloader& shared();
  // Null transport: the process's network transport.
  ImageDownloader(ImageCache& cache, std::shared_ptr<net::Transport> transport = nullptr);
  ~ImageDownloader();
  ImageDownloader(const ImageDownloader&) = delete;
  ImageDownloader& operator=(const ImageDownloader&) = delete;

  ImageCache& imageCache() { return cache_; }
  // What later downloads go over; null: the process's network transport. Tests give the
  // shared downloader a fake one.
  void setTransport(std::shared_ptr<net::Transport> transport);

  // A memory hit completes at once, before this returns (so a view never flashes its
  // placeholder); everything else completes on a later turn of the main queue. An empty
  // URL fails with kErrorBadURL. `neededPixels`: the upright size in pixels the picture is
  // shown at, at most, for a JPEG to be decoded reduced to it (Image::decode), as a cell
  // needs; it is kept in memory apart from the whole picture (ImageCache::memoryKey), while
  // the disk keeps the file as it came. Zero: the whole picture.
  std::shared_ptr<ImageOperation> downloadImage(const std::string& url, Progress progress,
                                                Completion completion, gfx::Size neededPixels = {});

  // Keeps `image` under the URL, in memory and on disk.
  void saveImageToCache(std::shared_ptr<gfx::Image> image, const std::string& url);
  // In memory or on disk.
  bool cachedImageExists(const std::string& url) const;
  bool diskImageExists(const std::string& url) const;
  std::string cacheKeyForURL(const std::string& url) const { return ImageCache::cacheKeyForURL(url); }

  // Downloads on their way (tests).
  std::size_t runningDownloads() const { return fetches_.size(); }

 private:
  friend class ImageOperation;
  // Tests end what a test left through it (components-testing/ImageDownloaderTestAccess.h).
  friend struct ImageDownloaderTestAccess;
  struct Waiter {
    std::shared_ptr<ImageOperation> operation;
    Progress progress;
    Completion completion;
  };
  // Fetches are found by the picture's memory key.
  struct Fetch {
    // Tells this fetch from an earlier, cancelled one of the same picture whose news may
    // still be on its way.
    std::uint64_t id = 0;
    std::string url;
    gfx::Size neededPixels;
    std::vector<Waiter> waiters;
    std::shared_ptr<net::Transport::Task> task;
    // The epoch the fetch began in: a picture that comes after it ended is handed over, not kept.
    std::shared_ptr<const fnd::StorageEpoch> epoch;
  };

  // The running fetch under `fetchKey` when it is the one numbered `id`.
  Fetch* fetchFor(const std::string& fetchKey, std::uint64_t id);
  void afterCacheLookup(const std::string& fetchKey, std::uint64_t id, std::shared_ptr<gfx::Image> image,
                        CacheType type);
  void startNetwork(const std::string& fetchKey, std::uint64_t id);
  void reportProgress(const std::string& fetchKey, std::uint64_t id, std::int64_t received,
                      std::int64_t expected);
  void finish(const std::string& fetchKey, std::uint64_t id, std::shared_ptr<gfx::Image> image,
              fnd::OptionalError error, CacheType type);
  void cancelOperation(ImageOperation& operation);
  // Ends every download on its way as if each of its callers cancelled: nothing more is
  // delivered, and a later caller of the same picture starts a download of its own.
  void cancelAllDownloads();

  ImageCache& cache_;
  std::shared_ptr<net::Transport> transport_;
  std::map<std::string, Fetch> fetches_;
  std::uint64_t nextFetchId_ = 1;
  // Cleared on destruction, so callbacks still queued find no downloader.
  std::shared_ptr<ImageDownloader*> self_;
};

}  // namespace webimage
