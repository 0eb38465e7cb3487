/*
 * Keeps responses in memory by URL, each with an expiry in fnd::Clock seconds, plus a running byte
 * total and an insertion order used for eviction. storeResponse and storePageResponse decide
 * whether a response may be kept and what its expiry is. Both then hand it to insert, which checks
 * its size and its epoch, evicts the oldest entries under the lock and records the new one.
 * cachedResponse honours the expiry and cachedResponseIgnoringAge does not. Only removeLocked and
 * removeAllCachedResponses lower bytes_.
 */
#include "net/URLCache.h"

#include <algorithm>
#include <cctype>

#include "fnd/Clock.h"
#include "fnd/StorageEpoch.h"

namespace net {
namespace {

// Seconds the response may be served from cache; nullopt when it may not be kept.
std::string lowerCacheControl(const HttpResponse& response);

// Any "no-store" or "no-cache" in the lowered header refuses the response. Otherwise stod reads
// the number after "max-age=" and stops at the first character that is not part of it. For
// example, "public, max-age=60, private" gives 60. A missing directive, an unreadable number, or
// an age of zero or less all give nullopt.
std::optional<double> maxAgeOf(const HttpResponse& response) {
  std::string control = lowerCacheControl(response);
  if (control.find("no-store") != std::string::npos || control.find("no-cache") != std::string::npos) {
    return std::nullopt;
  }
  auto at = control.find("max-age=");
  if (at == std::string::npos) return std::nullopt;
  try {
    double age = std::stod(control.substr(at + 8));
    if (age > 0) return age;
  } catch (...) {
  }
  return std::nullopt;
}

// Lowers byte by byte through unsigned char, since std::tolower on a negative char value is
// undefined.
std::string lowerCacheControl(const HttpResponse& response) {
  std::string control = response.header("Cache-Control");
  std::transform(control.begin(), control.end(), control.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return control;
}

// The footprint counted against capacity is the body, the URL and every header name and value;
// object overhead is not counted. insert and removeLocked both measure with this, so bytes_
// returns to zero once every entry is removed.
std::size_t sizeOf(const HttpResponse& response) {
  std::size_t n = response.body.size() + response.url.size();
  for (const auto& [k, v] : response.headers) n += k.size() + v.size();
  return n;
}

}  // namespace

URLCache& URLCache::shared() {
  static URLCache* cache = new URLCache();
  return *cache;
}

URLCache::URLCache(std::size_t capacityBytes) : capacity_(capacityBytes) {}

std::optional<HttpResponse> URLCache::cachedResponse(const std::string& url) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(url);
  // An entry expiring exactly now already counts as stale. Stale entries are not removed here, so
  // cachedResponseIgnoringAge can still return them.
  if (it == entries_.end() || it->second.expiresAt <= fnd::Clock::current().now().count()) {
    return std::nullopt;
  }
  return it->second.response;
}

void URLCache::storeResponse(const std::string& url, const HttpResponse& response,
                             const fnd::StorageEpoch& fetchedIn) {
  // Only 200 responses whose body is held in memory are kept; a response saved to a downloaded
  // file is skipped.
  if (response.statusCode != 200 || !response.downloadedFile.empty()) return;
  auto maxAge = maxAgeOf(response);
  if (!maxAge) return;
  // For example, at time 1000 with max-age=60 the entry expires at 1060 and is fresh until then.
  insert(url, response, fnd::Clock::current().now().count() + *maxAge, fetchedIn);
}

std::optional<HttpResponse> URLCache::cachedResponseIgnoringAge(const std::string& url) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(url);
  if (it == entries_.end()) return std::nullopt;
  return it->second.response;
}

void URLCache::storePageResponse(const std::string& url, const HttpResponse& response,
                                 const fnd::StorageEpoch& fetchedIn) {
  if (response.statusCode != 200 || !response.downloadedFile.empty()) return;
  // Unlike storeResponse, "no-cache" does not stop a page from being kept.
  if (lowerCacheControl(response).find("no-store") != std::string::npos) return;
  double now = fnd::Clock::current().now().count();
  // Without a max-age the expiry is now itself, so cachedResponse treats the page as stale at
  // once, while cachedResponseIgnoringAge still returns it.
  insert(url, response, now + maxAgeOf(response).value_or(0), fetchedIn);
}

void URLCache::insert(const std::string& url, const HttpResponse& response, double expiresAt,
                      const fnd::StorageEpoch& fetchedIn) {
  std::size_t size = sizeOf(response);
  // Checked before taking the lock. With the default 4 MiB capacity, anything over 1 MiB is
  // refused, so eviction alone can always make room.
  if (size > capacity_ / 4) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Under the lock the purge takes too: an epoch ends before its purge, so a response either
  // lands before the purge (and goes with it) or sees the end and stays out.
  if (fetchedIn.hasEnded()) return;
  // A new store for the same URL first drops the old entry, along with its bytes and its place in
  // order_, so the URL moves to the newest position.
  removeLocked(url);
  while (bytes_ + size > capacity_ && !order_.empty()) removeLocked(order_.front());
  entries_[url] = Entry{response, expiresAt};
  order_.push_back(url);
  bytes_ += size;
}

void URLCache::removeLocked(const std::string& url) {
  auto it = entries_.find(url);
  if (it == entries_.end()) return;
  bytes_ -= sizeOf(it->second.response);
  entries_.erase(it);
  // entries_ and order_ always hold the same URLs, so the linear find here does locate the URL.
  order_.erase(std::find(order_.begin(), order_.end(), url));
}

void URLCache::removeAllCachedResponses() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  order_.clear();
  bytes_ = 0;
}

std::size_t URLCache::count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

std::size_t URLCache::currentBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}

}  // namespace net
