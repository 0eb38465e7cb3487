/*
 * Gives callers images of URLs, first from the cache's memory at once, else from its disk copy,
 * else from the network, and merges callers who ask for the same picture at the same size into one
 * fetch. Each fetch is keyed by the memory key, numbered, and collects waiters. The disk lookup,
 * progress reports and decoded result come back on the main queue and find their fetch by key and
 * number, so news of a fetch that has finished or was cancelled is dropped. Responses are checked
 * and decoded on a global queue, then stored in the cache only while a waiter remains and the
 * fetch's storage epoch has not ended. Callbacks hold only a weak reference to a pointer that the
 * destructor clears, so none of them reaches a destroyed downloader.
 */
#include "webimage/ImageDownloader.h"

#include <utility>

#include "fnd/DispatchQueue.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "net/NetError.h"

namespace webimage {

void ImageOperation::cancel() {
  // A second cancel, or a cancel made after cancelAllDownloads marked this operation, does
  // nothing.
  if (cancelled_) return;
  cancelled_ = true;
  if (auto owner = owner_.lock()) (*owner)->cancelOperation(*this);
}

ImageDownloader& ImageDownloader::shared() {
  // Made once and never destroyed, like the cache it writes to.
  static ImageDownloader* downloader = new ImageDownloader(ImageCache::shared());
  return *downloader;
}

ImageDownloader::ImageDownloader(ImageCache& cache, std::shared_ptr<net::Transport> transport)
    : cache_(cache),
      transport_(transport ? std::move(transport) : net::defaultTransport()),
      self_(std::make_shared<ImageDownloader*>(this)) {}

void ImageDownloader::setTransport(std::shared_ptr<net::Transport> transport) {
  transport_ = transport ? std::move(transport) : net::defaultTransport();
}

ImageDownloader::~ImageDownloader() {
  *self_ = nullptr;
  // self_ is cleared first, so queued callbacks that lock their weak pointer find null and run
  // nothing.
  cancelAllDownloads();
}

void ImageDownloader::cancelAllDownloads() {
  // Taken out first: news of a cancelled task, and lookups and decodes still on their way,
  // find no fetch of their number and deliver nothing.
  auto fetches = std::exchange(fetches_, {});
  for (auto& [key, fetch] : fetches) {
    for (auto& waiter : fetch.waiters) waiter.operation->cancelled_ = true;
    if (fetch.task) fetch.task->cancel();
  }
}

std::shared_ptr<ImageOperation> ImageDownloader::downloadImage(const std::string& url,
                                                               Progress progress,
                                                               Completion completion,
                                                               gfx::Size neededPixels) {
  auto operation = std::make_shared<ImageOperation>();
  operation->url_ = url;
  operation->owner_ = self_;
  // An empty URL still answers asynchronously, on the main queue, so a caller may cancel it before
  // the error arrives.
  if (url.empty()) {
    fnd::mainQueue().async([operation, completion, url] {
      if (!operation->isCancelled() && completion) {
        completion(nullptr, net::makeNetError(net::kErrorBadURL, url), CacheType::kNone, url);
      }
    });
    return operation;
  }
  std::string key = ImageCache::cacheKeyForURL(url);
  std::string fetchKey = ImageCache::memoryKey(key, neededPixels);
  // A memory hit completes synchronously and never registers the operation, so a later cancel
  // finds no fetch under its empty fetchKey_.
  if (auto image = cache_.imageFromMemoryCache(fetchKey)) {
    if (completion) completion(image, std::nullopt, CacheType::kMemory, url);
    return operation;
  }

  operation->fetchKey_ = fetchKey;
  // A second caller for the same URL and size joins the existing fetch as one more waiter, and
  // only the first caller starts the disk lookup.
  auto [it, isNew] = fetches_.try_emplace(fetchKey);
  it->second.waiters.push_back(Waiter{operation, std::move(progress), std::move(completion)});
  if (isNew) {
    // The number separates fetches that reuse one key. For example, if fetch 3 of "k" is cancelled
    // and fetch 4 of "k" begins, fetch 3's late lookup meets number 4 and is ignored.
    std::uint64_t id = it->second.id = nextFetchId_++;
    it->second.url = url;
    it->second.neededPixels = neededPixels;
    // The epoch is taken when the fetch begins, so a sign-out during the download stops it from
    // storing.
    it->second.epoch = fnd::StorageEpoch::current();
    std::weak_ptr<ImageDownloader*> weak = self_;
    cache_.queryDiskCache(
        key,
        [weak, fetchKey, id](std::shared_ptr<gfx::Image> image, CacheType type) {
          auto owner = weak.lock();
          if (owner && *owner) (*owner)->afterCacheLookup(fetchKey, id, std::move(image), type);
        },
        neededPixels);
  }
  return operation;
}

ImageDownloader::Fetch* ImageDownloader::fetchFor(const std::string& fetchKey, std::uint64_t id) {
  auto it = fetches_.find(fetchKey);
  return it != fetches_.end() && it->second.id == id ? &it->second : nullptr;
}

void ImageDownloader::afterCacheLookup(const std::string& fetchKey, std::uint64_t id,
                                       std::shared_ptr<gfx::Image> image, CacheType type) {
  Fetch* fetch = fetchFor(fetchKey, id);
  if (!fetch) return;  // every waiter cancelled meanwhile
  if (image) {
    finish(fetchKey, id, std::move(image), std::nullopt, type);
  } else {
    startNetwork(fetchKey, id);
  }
}

void ImageDownloader::startNetwork(const std::string& fetchKey, std::uint64_t id) {
  // Callers must have checked that the fetch exists: afterCacheLookup does so just before this
  // call, on the same main-queue pass.
  const std::string url = fetchFor(fetchKey, id)->url;
  const gfx::Size neededPixels = fetchFor(fetchKey, id)->neededPixels;
  net::HttpRequest request;
  request.url = url;
  request.timeout = fnd::Seconds(15);
  request.headers.emplace_back("Accept", "image/*,*/*;q=0.8");

  std::weak_ptr<ImageDownloader*> weak = self_;
  auto onMain = [weak](std::function<void(ImageDownloader&)> work) {
    fnd::mainQueue().async([weak, work = std::move(work)] {
      auto owner = weak.lock();
      if (owner && *owner) work(**owner);
    });
  };
  net::Transport::Handlers handlers;
  handlers.progress = [onMain, fetchKey, id](std::int64_t received, std::int64_t expected) {
    onMain([fetchKey, id, received, expected](ImageDownloader& d) {
      d.reportProgress(fetchKey, id, received, expected);
    });
  };
  handlers.completion = [onMain, url, fetchKey, neededPixels, id,
                         key = ImageCache::cacheKeyForURL(url)](net::HttpResponse response, fnd::OptionalError error) {
    fnd::globalQueue().async([onMain, url, fetchKey, neededPixels, id, key, response = std::move(response),
                              error]() mutable {
      std::shared_ptr<gfx::Image> image;
      // Only 2xx responses count. A 304 or a 404 becomes a bad-server-response error that carries
      // the status code.
      if (!error && (response.statusCode < 200 || response.statusCode > 299)) {
        error = net::makeNetError(net::kErrorBadServerResponse, url,
                                  "Request failed: status " + std::to_string(response.statusCode));
        error->userInfo[net::kErrorStatusCodeKey] = response.statusCode;
      }
      if (!error) {
        image = gfx::Image::decode(response.body, imageScaleForKey(key), neededPixels);
        if (!image) error = net::makeNetError(net::kErrorCannotDecodeContentData, url, "Downloaded image decode failed");
      }
      // The downloaded bytes are kept only when they decoded; otherwise an empty string is passed,
      // because nothing will be stored.
      onMain([fetchKey, id, key, neededPixels, image, bytes = image ? std::move(response.body) : std::string(),
              error](ImageDownloader& d) mutable {
        // Kept only while someone still waits: a picture whose last caller cancelled during its
        // decode would otherwise fill memory that its screen has already given back. Nor when
        // its epoch has ended: the purge after that end must stay whole.
        const Fetch* fetch = d.fetchFor(fetchKey, id);
        if (image && fetch && !fetch->epoch->hasEnded()) {
          d.cache_.storeImage(image, std::move(bytes), key, true, neededPixels);
        }
        d.finish(fetchKey, id, image, error, CacheType::kNone);
      });
    });
  };
  fetchFor(fetchKey, id)->task = transport_->start(std::move(request), std::move(handlers));
}

void ImageDownloader::reportProgress(const std::string& fetchKey, std::uint64_t id,
                                     std::int64_t received, std::int64_t expected) {
  Fetch* fetch = fetchFor(fetchKey, id);
  if (!fetch) return;
  // The callbacks work on a copy because a callback may start or cancel downloads, which changes
  // fetches_ and invalidates fetch.
  auto waiters = fetch->waiters;  // a callback may start or cancel downloads
  for (auto& w : waiters) {
    if (!w.operation->isCancelled() && w.progress) w.progress(received, expected);
  }
}

void ImageDownloader::finish(const std::string& fetchKey, std::uint64_t id,
                             std::shared_ptr<gfx::Image> image, fnd::OptionalError error,
                             CacheType type) {
  Fetch* fetch = fetchFor(fetchKey, id);
  if (!fetch) return;
  // The fetch is erased before any completion runs, so a completion that asks for the same URL
  // again starts a new fetch with a new number.
  auto waiters = std::move(fetch->waiters);
  const std::string url = fetch->url;
  fetches_.erase(fetchKey);
  for (auto& w : waiters) {
    if (!w.operation->isCancelled() && w.completion) w.completion(image, error, type, url);
  }
}

void ImageDownloader::cancelOperation(ImageOperation& operation) {
  auto it = fetches_.find(operation.fetchKey_);
  if (it == fetches_.end()) return;
  auto& waiters = it->second.waiters;
  std::erase_if(waiters, [&](const Waiter& w) { return w.operation.get() == &operation; });
  // When the last waiter leaves, the network task is cancelled and the fetch is erased. A lookup
  // or decode still on its way then finds no fetch and neither stores nor delivers anything.
  if (!waiters.empty()) return;
  if (it->second.task) it->second.task->cancel();
  fetches_.erase(it);
}

void ImageDownloader::saveImageToCache(std::shared_ptr<gfx::Image> image, const std::string& url) {
  if (url.empty()) return;
  cache_.storeImage(std::move(image), {}, ImageCache::cacheKeyForURL(url), true);
}

bool ImageDownloader::cachedImageExists(const std::string& url) const {
  std::string key = ImageCache::cacheKeyForURL(url);
  // The memory check uses the whole-picture key, so a copy decoded for a smaller size, which is
  // kept under its own memory key, does not count here.
  return cache_.imageFromMemoryCache(key) != nullptr || cache_.diskImageExists(key);
}

bool ImageDownloader::diskImageExists(const std::string& url) const {
  return cache_.diskImageExists(ImageCache::cacheKeyForURL(url));
}

}  // namespace webimage
